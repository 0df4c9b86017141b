/*
 * These tests run engine objects through creation, activation, destruction and prefab
 * instantiation, and check which callbacks run and in what order. A recording behaviour appends
 * its tag and the callback's name to a log shared by the whole file, and each test compares that
 * log with an exact list. The fixture empties the log before a test and holds the test world whose
 * Step() runs frames. Several tests also clear the log midway, so a later comparison covers just
 * the calls made since then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

std::vector<std::string> g_log;

class Recorder : public Behaviour {
public:
    // AddComponent<Recorder> takes these arguments in the same order. The second comes back from
    // ExecutionOrder(), where a lower number wakes earlier: -10 goes before 10 in the prefab test.
    explicit Recorder(std::string tag = "r", int order = 0) : tag_(std::move(tag)), order_(order) {}
    int ExecutionOrder() const override { return order_; }
    void Awake() override { g_log.push_back(tag_ + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag_ + ".OnEnable"); }
    void Start() override { g_log.push_back(tag_ + ".Start"); }
    void Update() override {
        if (logUpdates) g_log.push_back(tag_ + ".Update");
    }
    void LateUpdate() override {
        if (logUpdates) g_log.push_back(tag_ + ".LateUpdate");
    }
    void FixedUpdate() override {
        if (logUpdates) g_log.push_back(tag_ + ".FixedUpdate");
    }
    void OnDisable() override { g_log.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag_ + ".OnDestroy"); }
    // Off by default, so that tests which step frames can compare life cycle calls without an
    // entry for each per-frame callback. Set it before the first Step() whose updates should show.
    bool logUpdates = false;

private:
    std::string tag_;
    int order_;
};

class LifecycleTest : public ::testing::Test {
protected:
    // Ending a world can still run OnDestroy on live recorders, so a finished test may leave
    // entries behind. Clearing here keeps them out of the next test.
    void SetUp() override { g_log.clear(); }
    TestWorld tw;
};

}  // namespace

TEST_F(LifecycleTest, AddComponentWakesAtOnceAndStartsBeforeFirstUpdate) {
    auto* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>("a");
    r->logUpdates = true;
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_log.clear();
    tw.Step();
    // 1/60 s of scaled time holds no 0.02 s fixed step yet.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    g_log.clear();
    // Two frames make about 0.0333 s, which is past one 0.02 s step, so a single FixedUpdate runs,
    // ahead of Update. Start does not come again.
    tw.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    auto* parent = GameObject::Create("P");
    // The parent must be off before the child gets its recorder, since adding a component to an
    // active object wakes it at once.
    parent->SetActive(false);
    auto* child = parent->AddChild("C");
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the child's own flag and stays true. activeInHierarchy also depends on the
    // parent, which is off.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_log.clear();
    // Awake belongs to the first activation alone, so switching off and on again gives just the
    // disable and enable pair.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButNeitherEnablesNorStarts) {
    auto* go = GameObject::Create("A");
    // Add to an inactive object so the flag can be cleared before it wakes.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>("a");
    r->SetEnabled(false);
    go->SetActive(true);
    tw.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake"}));
    // Enabling calls OnEnable at once, but Start waits for the next frame. The log was not
    // cleared, so the list below also proves that Awake did not repeat.
    r->SetEnabled(true);
    tw.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndEmptiesRefs) {
    auto* go = GameObject::Create("A");
    auto* child = go->AddChild("B");
    // The recorder sits on the child, so its entries show that destroying the parent takes the
    // children along.
    child->AddComponent<Recorder>("b");
    Ref<GameObject> ref(go);
    Ref<Recorder> childRef(child->GetComponent<Recorder>());
    tw.Step();
    g_log.clear();
    Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_TRUE(g_log.empty());
    tw.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(g_log, (std::vector<std::string>{"b.OnDisable", "b.OnDestroy"}));
    EXPECT_TRUE(tw.world->scenes().GetActiveScene()->GetRootGameObjects().empty());
}

TEST_F(LifecycleTest, DestroyImmediateAndComponentAlone) {
    auto* go = GameObject::Create("A");
    auto* r1 = go->AddComponent<Recorder>("one");
    go->AddComponent<Recorder>("two");
    g_log.clear();
    Ref<Recorder> ref(r1);
    Destroy(r1);
    tw.Step();  // both start in this frame; the first is destroyed at its end
    EXPECT_FALSE(ref);
    // The lookup now finds the second recorder, because destroying one component leaves its object
    // and the other components in place.
    ASSERT_NE(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(g_log, (std::vector<std::string>{"one.Start", "two.Start", "one.OnDisable", "one.OnDestroy"}));
    Ref<GameObject> goRef(go);
    // No Step() follows: the immediate form empties the reference before it returns.
    DestroyImmediate(go);
    EXPECT_FALSE(goRef);
}

TEST_F(LifecycleTest, DestroyingTwiceIsHarmless) {
    auto* go = GameObject::Create("A");
    go->AddComponent<Recorder>("a");
    tw.Step();
    g_log.clear();
    Destroy(go);
    // The pointer is still valid here because the first call merely queued the object. The second
    // request must not add another OnDisable and OnDestroy pair.
    Destroy(go);
    tw.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ExceptionInCallbackIsLoggedAndFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    engine::ScopedLogCapture cap;
    GameObject::Create("T")->AddComponent<Thrower>();
    auto* r = GameObject::Create("R")->AddComponent<Recorder>("r");
    r->logUpdates = true;
    tw.Step();
    EXPECT_TRUE(cap->Contains("boom"));
    // LateUpdate comes after Update in a frame, so finding it proves the frame went on past the
    // throw, whichever of the two objects was updated first.
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "r.LateUpdate"), g_log.end());
}

TEST_F(LifecycleTest, PrefabAssetNeverWakesAndInstancesWakeInExecutionOrder) {
    auto prefab = MakePrefab("Thing", [](GameObject& root) {
        root.AddComponent<Recorder>("late", 10);
        // The child has the lower order, so the expected wake order below cannot come from walking
        // the hierarchy from the root down.
        root.AddChild("Child")->AddComponent<Recorder>("early", -10);
        root.transform()->SetLocalPosition({1, 2, 0});
    });
    // Reading the asset builds it but runs no callback, and it is in no scene.
    ASSERT_NE(prefab->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(prefab->asset().scene(), nullptr);
    EXPECT_TRUE(prefab->asset().IsPrefabAsset());

    auto* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    std::vector<std::string> seenBeforeWake;
    // The callback receives the new copy before anything on it wakes, which leaves room to set
    // fields that Awake will read. Here it takes a snapshot of the log.
    GameObject* copy = Instantiate(*prefab, parent->transform(), [&](GameObject&) { seenBeforeWake = g_log; });
    EXPECT_TRUE(seenBeforeWake.empty());
    // Each behaviour finishes Awake and OnEnable before the next one begins, rather than all
    // Awakes running first.
    EXPECT_EQ(g_log, (std::vector<std::string>{"early.Awake", "early.OnEnable", "late.Awake", "late.OnEnable"}));
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    // The prefab's position is kept as a local one under the parent: (10, 0, 0) + (1, 2, 0) = (11,
    // 2, 0).
    EXPECT_EQ(copy->transform()->position(), Vector3(11, 2, 0));

    GameObject* placed = Instantiate(*prefab, Vector3(5, 5, 0), Quaternion::Euler(0, 0, 90));
    // The position passed in replaces the prefab's own (1, 2, 0) and is not added to it.
    EXPECT_EQ(placed->transform()->position(), Vector3(5, 5, 0));
    EXPECT_NEAR(placed->transform()->eulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(LifecycleTest, FindObjectsOfTypeSeesActiveSceneObjectsOnly) {
    GameObject::Create("A")->AddComponent<Recorder>("a");
    auto* b = GameObject::Create("B");
    b->AddComponent<Recorder>("b");
    b->SetActive(false);
    auto prefab = MakePrefab("P", [](GameObject& g) { g.AddComponent<Recorder>("p"); });
    (void)prefab->asset();
    // Three recorders exist: one active, one on an inactive object and one in the prefab asset.
    // Passing true adds the inactive one, giving 2, but never the asset's.
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(LifecycleTest, ComponentsInChildrenRespectActiveFlag) {
    auto* root = GameObject::Create("Root");
    auto* a = root->AddChild("A");
    auto* b = root->AddChild("B");
    a->AddComponent<Recorder>("a");
    b->AddComponent<Recorder>("b");
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // A comes first among the children but is inactive, so the search passes over it and returns
    // B's recorder.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), b->GetComponent<Recorder>());
    // The upward search begins at the component's own object, so it finds B's transform and not
    // the root's.
    EXPECT_EQ(b->GetComponent<Recorder>()->GetComponentInParent<Transform>(), b->transform());
}
