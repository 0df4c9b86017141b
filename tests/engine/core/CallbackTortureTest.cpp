// Every life-cycle callback may add, destroy (deferred or at once) and re-parent objects and components.
// One table of callback x action: each case builds a small cast, lets the chosen callback perform the chosen
// action once, runs the cast through its whole life (frames, a deferred destruction, a scene load, the end
// of the world) and checks that the hierarchy stays consistent and that every behaviour saw a balanced life:
// at most one Awake, OnEnable/OnDisable in pairs, exactly one OnDestroy once it woke, and its destructor.
// Run under AddressSanitizer, it also proves that no engine loop touches a freed object or a reallocated list.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

enum class When {
    Awake,
    OnEnable,
    Start,
    FixedUpdate,
    Update,
    LateUpdate,
    OnDisable,
    OnDestroy,
    ComponentDestroyed,  // a destroy listener of the behaviour
    ObjectDestroyed,     // a destroy listener of its object
    SceneLoaded,
};

enum class Do {
    AddComponentToSelf,
    AddComponentToSibling,
    DestroySelfNow,
    DestroySelfLater,
    DestroyOtherComponentNow,
    DestroyOwnObjectNow,
    DestroyOwnObjectLater,
    DestroySiblingNow,
    DestroySiblingLater,
    DestroyParentNow,
    DestroyChildNow,
    CreateChild,
    CreateRoot,
    InstantiateUnderSelf,
    ReparentSelfUnderSibling,
    ReparentChildUnderSibling,
    ReparentSiblingUnderSelf,
    DeactivateOwnObject,
    DeactivateSibling,
};

struct Counts {
    int awake = 0, enable = 0, disable = 0, destroy = 0, destructed = 0;
};
std::map<int, Counts> g_counts;  // by a serial number of each probe
int g_nextProbe = 0;
std::vector<std::string> g_broken;  // balance rules broken while running

// Counts its own callbacks and checks the order rules as they happen.
class Probe : public Behaviour {
public:
    Probe() : serial_(g_nextProbe++) { g_counts[serial_]; }
    ~Probe() override { ++g_counts[serial_].destructed; }
    void Awake() override {
        if (++c().awake > 1) g_broken.push_back("second Awake");
    }
    void OnEnable() override {
        ++c().enable;
        if (c().awake == 0) g_broken.push_back("OnEnable before Awake");
        if (c().enable - c().disable != 1) g_broken.push_back("OnEnable twice");
        if (c().destroy > 0) g_broken.push_back("OnEnable after OnDestroy");
    }
    void OnDisable() override {
        ++c().disable;
        if (c().enable != c().disable) g_broken.push_back("OnDisable without OnEnable");
        if (c().destroy > 0) g_broken.push_back("OnDisable after OnDestroy");
    }
    void OnDestroy() override {
        if (++c().destroy > 1) g_broken.push_back("second OnDestroy");
        if (c().enable != c().disable) g_broken.push_back("OnDestroy while enabled");
    }

protected:
    Counts& c() { return g_counts[serial_]; }

private:
    int serial_;
};

// The named members of the cast, by handle (any of them may be gone).
struct Cast {
    Ref<GameObject> parent, actorObject, child, sibling, siblingChild;
    Ref<Component> other;  // a second behaviour on the actor's object
};
Cast g_cast;

PrefabPtr SmallPrefab() {
    static PrefabPtr prefab = MakePrefab("Small", [](GameObject& root) {
        root.AddComponent<Probe>();
        root.AddChild("SmallChild")->AddComponent<Probe>();
    });
    return prefab;
}

void Act(Do action, Component* self) {
    GameObject* own = self->gameObject();
    switch (action) {
        case Do::AddComponentToSelf: {
            auto* p = own->AddComponent<Probe>();
            EXPECT_EQ(own->components().back().get(), p);
            break;
        }
        case Do::AddComponentToSibling:
            if (g_cast.sibling) {
                auto* p = g_cast.sibling->AddComponent<Probe>();
                EXPECT_TRUE(p->awakeCalled() || g_cast.sibling->IsDestroying() ||
                            !g_cast.sibling->activeInHierarchy() || World::Current().lifecycleSuspended());
            }
            break;
        case Do::DestroySelfNow: {
            Ref<Component> me(self);
            DestroyImmediate(self);
            // Refused only while the object itself is already being destroyed (the behaviour goes with it).
            EXPECT_TRUE(!me || own->IsDestroying());
            break;
        }
        case Do::DestroySelfLater: Destroy(self); break;
        case Do::DestroyOtherComponentNow:
            if (Component* o = g_cast.other.get(); o && o != self) {
                bool dying = o->gameObject()->IsDestroying();
                DestroyImmediate(o);
                EXPECT_TRUE(!g_cast.other || dying);
            }
            break;
        case Do::DestroyOwnObjectNow: {
            Ref<GameObject> me(own);
            bool dying = own->IsDestroying();
            DestroyImmediate(own);
            EXPECT_TRUE(!me || dying);
            break;
        }
        case Do::DestroyOwnObjectLater: Destroy(own); break;
        case Do::DestroySiblingNow:
            if (GameObject* s = g_cast.sibling.get()) {
                bool dying = s->IsDestroying();
                DestroyImmediate(s);
                EXPECT_TRUE(!g_cast.sibling || dying);
            }
            break;
        case Do::DestroySiblingLater: Destroy(g_cast.sibling.get()); break;
        case Do::DestroyParentNow:
            if (GameObject* p = g_cast.parent.get()) {
                bool dying = p->IsDestroying();
                DestroyImmediate(p);
                EXPECT_TRUE(!g_cast.parent || dying);
            }
            break;
        case Do::DestroyChildNow:
            if (GameObject* c = g_cast.child.get()) {
                bool dying = c->IsDestroying();
                DestroyImmediate(c);
                EXPECT_TRUE(!g_cast.child || dying);
            }
            break;
        case Do::CreateChild: {
            GameObject* kid = own->AddChild("Late");
            kid->AddComponent<Probe>();
            EXPECT_EQ(kid->transform()->parent(), own->transform());
            break;
        }
        case Do::CreateRoot: GameObject::Create("LateRoot")->AddComponent<Probe>(); break;
        case Do::InstantiateUnderSelf: {
            GameObject* copy = Instantiate(*SmallPrefab(), own->transform());
            if (copy) {
                EXPECT_EQ(copy->transform()->parent(), own->transform());
            }
            break;
        }
        case Do::ReparentSelfUnderSibling:
            if (g_cast.sibling && !g_cast.sibling->transform()->IsChildOf(own->transform()))
                own->transform()->SetParent(g_cast.sibling->transform());
            break;
        case Do::ReparentChildUnderSibling:
            if (g_cast.child && g_cast.sibling && !g_cast.sibling->transform()->IsChildOf(g_cast.child->transform()))
                g_cast.child->transform()->SetParent(g_cast.sibling->transform());
            break;
        case Do::ReparentSiblingUnderSelf:
            if (g_cast.sibling && !own->transform()->IsChildOf(g_cast.sibling->transform()))
                g_cast.sibling->transform()->SetParent(own->transform());
            break;
        case Do::DeactivateOwnObject: own->SetActive(false); break;
        case Do::DeactivateSibling:
            if (g_cast.sibling) g_cast.sibling->SetActive(false);
            break;
    }
}

struct Case {
    When when;
    Do action;
};
Case g_case;
bool g_acted = false;

void MaybeAct(When when, Component* self) {
    if (g_acted || g_case.when != when) return;
    g_acted = true;
    Act(g_case.action, self);
}

// The behaviour that performs the case's action from inside the case's callback.
class Actor : public Probe {
public:
    void Awake() override {
        Probe::Awake();
        Ref<Component> me(this);
        AddDestroyListener([me] {
            // The listener runs while the behaviour is still readable, during its destruction.
            if (Component* c = me.get()) MaybeAct(When::ComponentDestroyed, c);
        });
        Ref<GameObject> own(gameObject());
        gameObject()->AddDestroyListener([own, me] {
            if (Component* c = me.get(); c && own) MaybeAct(When::ObjectDestroyed, c);
        });
        MaybeAct(When::Awake, this);
    }
    void OnEnable() override {
        Probe::OnEnable();
        MaybeAct(When::OnEnable, this);
    }
    void Start() override { MaybeAct(When::Start, this); }
    void FixedUpdate() override { MaybeAct(When::FixedUpdate, this); }
    void Update() override { MaybeAct(When::Update, this); }
    void LateUpdate() override { MaybeAct(When::LateUpdate, this); }
    void OnDisable() override {
        Probe::OnDisable();
        MaybeAct(When::OnDisable, this);
    }
    void OnDestroy() override {
        Probe::OnDestroy();
        MaybeAct(When::OnDestroy, this);
    }
};

void BuildStage() {
    GameObject* parent = GameObject::Create("Parent");
    parent->AddComponent<Probe>();
    GameObject* actor = parent->AddChild("Actor");
    actor->AddComponent<Actor>();
    g_cast.other = actor->AddComponent<Probe>();
    GameObject* child = actor->AddChild("Child");
    child->AddComponent<Probe>();
    GameObject* sibling = GameObject::Create("Sibling");
    sibling->AddComponent<Probe>();
    GameObject* siblingChild = sibling->AddChild("SiblingChild");
    siblingChild->AddComponent<Probe>();
    g_cast.parent = parent;
    g_cast.actorObject = actor;
    g_cast.child = child;
    g_cast.sibling = sibling;
    g_cast.siblingChild = siblingChild;
}

// The hierarchy between frames: no object is left half destroyed, parents and children agree, and every root
// sits in its scene's root list exactly once.
void ExpectConsistent(World& w, const std::string& when) {
    SCOPED_TRACE(when);
    for (const auto& owned : w.pool().objects()) {
        GameObject* go = owned.get();
        if (!go) continue;
        EXPECT_FALSE(go->IsDestroying()) << go->name();
        Transform* t = go->transform();
        EXPECT_EQ(go->GetComponent<Transform>(), t);
        if (Transform* p = t->parent()) {
            const auto& siblings = p->children();
            EXPECT_EQ(std::count(siblings.begin(), siblings.end(), t), 1) << go->name();
            EXPECT_EQ(go->scene(), p->gameObject()->scene()) << go->name();
        } else if (Scene* s = go->scene()) {
            auto roots = s->GetRootGameObjects();
            EXPECT_EQ(std::count(roots.begin(), roots.end(), go), 1) << go->name();
        }
        for (Transform* c : t->children()) EXPECT_EQ(c->parent(), t) << go->name();
    }
    for (Scene* s : w.scenes().LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects()) {
            ASSERT_TRUE(Ref<GameObject>(root)) << s->name();
            EXPECT_EQ(root->transform()->parent(), nullptr) << root->name();
        }
}

const char* Name(When w) {
    static const char* names[] = {"Awake",       "OnEnable",  "Start",     "FixedUpdate",
                                  "Update",      "LateUpdate", "OnDisable", "OnDestroy",
                                  "ComponentDestroyed", "ObjectDestroyed", "SceneLoaded"};
    return names[static_cast<int>(w)];
}
const char* Name(Do d) {
    static const char* names[] = {"AddComponentToSelf",   "AddComponentToSibling", "DestroySelfNow",
                                  "DestroySelfLater",     "DestroyOtherComponentNow", "DestroyOwnObjectNow",
                                  "DestroyOwnObjectLater", "DestroySiblingNow",     "DestroySiblingLater",
                                  "DestroyParentNow",     "DestroyChildNow",       "CreateChild",
                                  "CreateRoot",           "InstantiateUnderSelf",  "ReparentSelfUnderSibling",
                                  "ReparentChildUnderSibling", "ReparentSiblingUnderSelf", "DeactivateOwnObject",
                                  "DeactivateSibling"};
    return names[static_cast<int>(d)];
}

class CallbackTorture : public ::testing::TestWithParam<std::tuple<When, Do>> {
protected:
    void SetUp() override {
        g_counts.clear();
        g_broken.clear();
        g_cast = {};
        g_acted = false;
        g_case = {std::get<0>(GetParam()), std::get<1>(GetParam())};
    }
    void TearDown() override { g_cast = {}; }
};

}  // namespace

TEST_P(CallbackTorture, CallbackChangesTheHierarchySafely) {
    ScopedLogCapture log;
    {
        TestWorld tw;
        World& w = *tw.world;
        w.scenes().SetSceneList({{"Stage", BuildStage}, {"Next", [] { GameObject::Create("Calm")->AddComponent<Probe>(); }}});
        auto loaded = w.scenes().sceneLoaded.Add([](Scene* s, LoadSceneMode) {
            if (s->name() != "Stage" || !g_cast.actorObject) return;
            if (auto* a = g_cast.actorObject->GetComponent<Actor>()) MaybeAct(When::SceneLoaded, a);
        });
        w.scenes().LoadSceneImmediate(0);
        ExpectConsistent(w, "after the load");
        tw.Step(3);  // the second 1/60 s frame holds the first 0.02 s fixed step
        ExpectConsistent(w, "after three frames");

        // Deferred destruction of the actor's object (its OnDisable, OnDestroy and listeners run here).
        if (g_cast.actorObject) Destroy(g_cast.actorObject.get());
        tw.Step();
        ExpectConsistent(w, "after the deferred destruction");
        EXPECT_FALSE(g_cast.actorObject);
        // Whatever is left of the cast goes at once.
        if (g_cast.parent) DestroyImmediate(g_cast.parent.get());
        ExpectConsistent(w, "after destroying the parent at once");

        w.scenes().LoadScene(1);
        tw.Step(2);
        ExpectConsistent(w, "after loading the next scene");
        EXPECT_FALSE(g_cast.sibling);
        EXPECT_FALSE(g_cast.siblingChild);
        // Only the next scene's probe is alive: everything the action made in the stage went with it.
        int alive = 0;
        for (auto& [serial, c] : g_counts) alive += c.destructed == 0 ? 1 : 0;
        EXPECT_EQ(alive, 1);
        w.scenes().sceneLoaded.Remove(loaded);
    }
    EXPECT_TRUE(g_acted) << "the callback under test never ran";
    EXPECT_EQ(g_broken, std::vector<std::string>{});
    for (auto& [serial, c] : g_counts) {
        SCOPED_TRACE("probe " + std::to_string(serial));
        EXPECT_EQ(c.destructed, 1);
        EXPECT_LE(c.awake, 1);
        EXPECT_EQ(c.destroy, c.awake);  // every behaviour that woke was told it is going, once
        EXPECT_EQ(c.enable, c.disable);
    }
    EXPECT_TRUE(log->Messages(LogType::Exception).empty());
    EXPECT_TRUE(log->Messages(LogType::Error).empty()) << log->Messages(LogType::Error).front();
}

INSTANTIATE_TEST_SUITE_P(
    EveryCallbackEveryAction, CallbackTorture,
    ::testing::Combine(::testing::Values(When::Awake, When::OnEnable, When::Start, When::FixedUpdate, When::Update,
                                         When::LateUpdate, When::OnDisable, When::OnDestroy, When::ComponentDestroyed,
                                         When::ObjectDestroyed, When::SceneLoaded),
                       ::testing::Values(Do::AddComponentToSelf, Do::AddComponentToSibling, Do::DestroySelfNow,
                                         Do::DestroySelfLater, Do::DestroyOtherComponentNow, Do::DestroyOwnObjectNow,
                                         Do::DestroyOwnObjectLater, Do::DestroySiblingNow, Do::DestroySiblingLater,
                                         Do::DestroyParentNow, Do::DestroyChildNow, Do::CreateChild, Do::CreateRoot,
                                         Do::InstantiateUnderSelf, Do::ReparentSelfUnderSibling,
                                         Do::ReparentChildUnderSibling, Do::ReparentSiblingUnderSelf,
                                         Do::DeactivateOwnObject, Do::DeactivateSibling)),
    [](const ::testing::TestParamInfo<std::tuple<When, Do>>& info) {
        return std::string(Name(std::get<0>(info.param))) + "_" + Name(std::get<1>(info.param));
    });

namespace {
// Each one, when destroyed, makes another and destroys it at the end of the frame: a chain of deferred
// destruction that is longer than one frame's end may take.
class Chain : public Behaviour {
public:
    explicit Chain(int left, int* made) : left_(left), made_(made) {}
    void OnDestroy() override {
        if (left_ == 0) return;
        GameObject* next = GameObject::Create("Link");
        next->AddComponent<Chain>(left_ - 1, made_);
        ++*made_;
        Destroy(next);
    }

private:
    int left_;
    int* made_;
};

int LiveLinks(World& w) {
    int n = 0;
    for (auto& o : w.pool().objects())
        if (o && o->name() == "Link") ++n;
    return n;
}
}  // namespace

TEST(DeferredDestruction, ChainLongerThanTheRoundCapWarnsAndFinishesNextFrame) {
    ScopedLogCapture log;
    TestWorld tw;
    int made = 0;
    GameObject* first = GameObject::Create("Link");
    first->AddComponent<Chain>(19, &made);  // 20 links in all
    Destroy(first);
    tw.Step();
    // The frame's end takes 16 rounds: links 1..16 are destroyed, link 17 waits in the queue.
    EXPECT_EQ(made, 16);
    EXPECT_EQ(LiveLinks(*tw.world), 1);
    EXPECT_EQ(log->Messages(LogType::Warning),
              std::vector<std::string>{"[World] Deferred destruction stopped after 16 rounds; 1 objects were left for "
                                       "the end of the next frame"});
    tw.Step();
    EXPECT_EQ(made, 19);
    EXPECT_EQ(LiveLinks(*tw.world), 0);
    EXPECT_EQ(log->Messages(LogType::Warning).size(), 1u);  // the rest fit in one frame's end
}

TEST(DeferredDestruction, ChainWithinTheRoundCapFinishesQuietly) {
    ScopedLogCapture log;
    TestWorld tw;
    int made = 0;
    GameObject* first = GameObject::Create("Link");
    first->AddComponent<Chain>(15, &made);  // 16 links: exactly the cap
    Destroy(first);
    tw.Step();
    EXPECT_EQ(made, 15);
    EXPECT_EQ(LiveLinks(*tw.world), 0);
    EXPECT_TRUE(log->Messages(LogType::Warning).empty());
}
