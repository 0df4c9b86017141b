// Clips, the clip player and the animator: sampling, looping, transitions by bools, triggers and exit
// times, and events that call methods by name, on the manual clock.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Linear keys on float positions: 1e-4 is far above float rounding and far below a frame's motion.
constexpr float kEps = 1e-4f;

// Parses one clip and records the loader's message as a test failure if that goes wrong. The null
// pointer is still returned then, because EXPECT_TRUE does not leave the function; ASSERT_TRUE
// would need a function that returns void.
std::shared_ptr<AnimationClip> Clip(const std::string& json) {
    AnimationClip::LoadError error;
    auto c = AnimationClip::FromJson(json, &error);
    EXPECT_TRUE(c) << error.message;
    return c;
}

// "tap": 0.5 s, scale x 1 → 0.5, event "Tapped" at 0.25. "idle": 1 s looped, child "Hand" moves y 0 → 2,
// event "Tick" at 0. "collect": 0.4 s, events "Sparkle" at 0.1 and "Gone" at 0.4.
std::vector<std::shared_ptr<AnimationClip>> Clips() {
    // Each call parses the clips anew, so no two tests share one. The order counts in one place:
    // EventWithoutAReceiverIsAnError takes "tap" as element 0.
    return {Clip(R"({ "name": "tap", "length": 0.5, "curves": [ { "path": "", "property": "localScale.x",
                      "keys": [ { "time": 0, "value": 1 }, { "time": 0.5, "value": 0.5 } ] } ],
                      "events": [ { "time": 0.25, "function": "Tapped", "string": "hi", "int": 3 } ] })"),
            Clip(R"({ "name": "idle", "length": 1, "loop": true, "curves": [ { "path": "Hand", "property": "localPosition.y",
                      "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 2 } ] } ],
                      "events": [ { "time": 0, "function": "Tick" } ] })"),
            Clip(R"({ "name": "collect", "length": 0.4, "curves": [ { "property": "active",
                      "keys": [ { "time": 0, "value": 1 } ] } ],
                      "events": [ { "time": 0.1, "function": "Sparkle" }, { "time": 0.4, "function": "Gone" } ] })")};
}

// Records the animation events it receives by name; "Gone" destroys its object at once, as a pick-up does.
struct Receiver : Behaviour, AnimationEventReceiver {
    // Not owned. The handlers use it without a null check, so it must be set before the first
    // event arrives.
    std::vector<std::string>* heard = nullptr;
    Receiver() {
        // This handler takes the event itself to show that its parameters arrive: string "hi" and
        // int 3 are recorded as "Tapped hi 3".
        AddAnimationEvent("Tapped", [this](const AnimationEvent& e) {
            heard->push_back("Tapped " + e.stringParameter + " " + std::to_string(e.intParameter));
        });
        AddAnimationEvent("Tick", [this] { heard->push_back("Tick"); });
        AddAnimationEvent("Sparkle", [this] { heard->push_back("Sparkle"); });
        AddAnimationEvent("Gone", [this] {
            // Recorded before the destruction, since this receiver goes with its object and its
            // members must not be touched afterwards.
            heard->push_back("Gone");
            DestroyImmediate(gameObject());
        });
    }
};

struct Fixture : ::testing::Test {
    testing_support::TestWorld tw;
    std::vector<std::string> heard;
    // Plain pointers that the fixture never deletes. Once "Gone" has run, go points to a destroyed
    // object.
    GameObject* go = nullptr;
    Transform* hand = nullptr;
    void SetUp() override {
        go = GameObject::Create("Finger");
        // The child's name must stay "Hand": the curve in "idle" finds its target by that path.
        hand = GameObject::Create("Hand", go->transform())->transform();
        go->AddComponent<Receiver>()->heard = &heard;
    }
};

using ClipTest = Fixture;
using AnimatorTest = Fixture;

TEST_F(ClipTest, PlayByNameLoopsAndHoldsTheLastFrame) {
    // No world step happens in this test, so the clip's time is exactly the sum of the Advance
    // calls.
    auto* anim = go->AddComponent<Animation>();
    for (auto& c : Clips()) anim->AddClip(c);
    anim->SetPlayAutomatically(false);
    EXPECT_FLOAT_EQ(anim->GetClip("tap")->averageDuration(), 0.5f);
    ASSERT_TRUE(anim->Play("tap"));
    // 0.2 of 0.5 s is 0.4 of the way from 1 to 0.5: 1 - 0.4 × 0.5 = 0.8.
    anim->Advance(0.2f);
    EXPECT_NEAR(go->transform()->localScale().x, 0.8f, kEps);
    // Reaches 0.8 s, past the end at 0.5. The event at 0.25 lies inside this one step and must
    // still fire, once.
    anim->Advance(0.6f);
    EXPECT_NEAR(go->transform()->localScale().x, 0.5f, kEps);  // held
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(heard, (std::vector<std::string>{"Tapped hi 3"}));

    // Drops "Tapped hi 3", so that the list compared below holds the events of "idle" alone.
    heard.clear();
    ASSERT_TRUE(anim->Play("idle"));
    anim->Advance(0.25f);
    EXPECT_NEAR(hand->localPosition().y, 0.5f, kEps);
    // 1.25 s wraps to 0.25 s, so the hand is back at 2 × 0.25 = 0.5, the same height as before the
    // step.
    anim->Advance(1.0f);  // 1.25 s: wrapped
    EXPECT_NEAR(hand->localPosition().y, 0.5f, kEps);
    EXPECT_TRUE(anim->IsPlaying("idle"));
    EXPECT_EQ(heard, (std::vector<std::string>{"Tick", "Tick"}));  // at the start and at the wrap
}

TEST_F(ClipTest, StartPlaysTheDefaultClipAndUnknownNamesChangeNothing) {
    auto* anim = go->AddComponent<Animation>();
    for (auto& c : Clips()) anim->AddClip(c);
    // Automatic playing is left on here, unlike in the test above, and no Play call is made before
    // the step.
    anim->SetDefaultClip("idle");
    tw.Step(1);
    EXPECT_TRUE(anim->IsPlaying("idle"));
    // Opened after the clip has started, so it holds just what the failed Play logs.
    ScopedLogCapture log;
    EXPECT_FALSE(anim->Play("wiggle"));
    EXPECT_EQ(log->Messages(LogType::Error), (std::vector<std::string>{"[Animation] 'Finger' has no clip named 'wiggle'"}));
    EXPECT_TRUE(anim->IsPlaying("idle"));
    // Game time drives it: 30 frames of 1/60 s after the first.
    tw.Step(30);
    // The step that started the clip also moved it by one frame, hence 31 and not 30: 2 × 31/60 ≈
    // 1.033.
    EXPECT_NEAR(hand->localPosition().y, 2 * 31.0f / 60.0f, 1e-3f);  // 31 frames' worth, float sums of 1/60
}

TEST_F(ClipTest, DamagedClipsGiveClearErrors) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message gives the path to the fault with indices from 0: keys[1] is the key at 0.2,
    // which comes after one at 0.5.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({ "length": 1 })", "clip: missing \"name\""},
        {R"({ "name": "a", "length": 0 })", "clip.length: must be positive"},
        {R"({ "name": "a", "length": 1, "curves": [ { "property": "wobble", "keys": [ { "time": 0, "value": 1 } ] } ] })",
         "clip.curves[0].property: 'wobble' is not a property a clip can move"},
        {R"({ "name": "a", "length": 1, "curves": [ { "property": "localScale.x", "keys": [] } ] })", "clip.curves[0].keys: must be a non-empty array"},
        {R"({ "name": "a", "length": 1, "curves": [ { "property": "localScale.x", "keys": [ { "time": 0.5, "value": 1 }, { "time": 0.2, "value": 1 } ] } ] })",
         "clip.curves[0].keys[1].time: must be greater than the key before it"},
        {R"({ "name": "a", "length": 1, "events": [ { "time": 2, "function": "F" } ] })", "clip.events[0].time: lies outside the clip"},
        {R"({ "name": "a", "length": 1, "events": [ { "time": 0.5 } ] })", "clip.events[0]: missing \"function\""},
    };
    for (const Case& c : cases) {
        // A new error for each case, so a message left from the case before cannot satisfy the
        // check.
        AnimationClip::LoadError error;
        EXPECT_EQ(AnimationClip::FromJson(c.json, &error), nullptr) << c.json;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

// "Tap" runs at speed 2, so its 0.5 s clip lasts 0.25 s of animator time. "Rest" has no clip, and
// the sole way out of it is the transition from "Any". Parameter names differ in the case of their
// first letter, "IsClick" but "isCollected", and the tests rely on that.
const char* kController = R"({
  "parameters": [ { "name": "IsClick", "type": "bool" }, { "name": "isCollected", "type": "trigger" } ],
  "defaultState": "Idle",
  "states": [ { "name": "Idle", "clip": "idle" }, { "name": "Tap", "clip": "tap", "speed": 2 },
              { "name": "Collect", "clip": "collect" }, { "name": "Rest" } ],
  "transitions": [
    { "from": "Idle", "to": "Tap", "conditions": [ { "parameter": "IsClick", "mode": "if" } ] },
    { "from": "Tap", "to": "Idle", "conditions": [ { "parameter": "IsClick", "mode": "ifNot" } ] },
    { "from": "Tap", "to": "Rest", "exitTime": 1 },
    { "from": "Any", "to": "Collect", "conditions": [ { "parameter": "isCollected", "mode": "if" } ] }
  ] })";

// The states name their clips, and FromJson looks the names up in the list passed with the text. A
// failed parse is reported here, but the function still goes on, as in Clip.
Animator* MakeAnimator(GameObject* go) {
    AnimatorController::LoadError error;
    auto controller = AnimatorController::FromJson(kController, Clips(), &error);
    EXPECT_TRUE(controller) << error.message;
    auto* a = go->AddComponent<Animator>();
    a->SetController(controller);
    return a;
}

TEST_F(AnimatorTest, BoolsDriveTransitionsBothWays) {
    Animator* a = MakeAnimator(go);
    // The default state is current as soon as the controller is set, before any Advance.
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->Advance(0.1f);
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->SetBool("IsClick", true);
    EXPECT_TRUE(a->GetBool("IsClick"));
    // The transition is taken first and the whole step then goes to "Tap": 0.1 × 2 = 0.2 s, which
    // gives scale 1 - 0.4 × 0.5 = 0.8.
    a->Advance(0.1f);
    EXPECT_EQ(a->currentStateName(), "Tap");
    EXPECT_NEAR(a->stateTime(), 0.2f, kEps);  // the state's speed 2
    EXPECT_NEAR(go->transform()->localScale().x, 0.8f, kEps);
    // The hash overload must reach the same parameter that was set by name above.
    a->SetBool(Animator::StringToHash("IsClick"), false);
    a->Advance(0.1f);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClipToPlayThrough) {
    Animator* a = MakeAnimator(go);
    // Stays true for the whole test, so the "ifNot" transition back to "Idle" cannot get in before
    // the exit time.
    a->SetBool("IsClick", true);
    a->Advance(0.1f);  // into Tap; 0.2 of its 0.5 s
    a->Advance(0.1f);  // 0.4
    EXPECT_EQ(a->currentStateName(), "Tap");
    a->Advance(0.1f);  // 0.6: played through, but the transition is checked before time moves
    EXPECT_EQ(a->currentStateName(), "Tap");
    // This check sees 0.6 s and leaves. An exitTime of 1 therefore counts lengths of the clip, not
    // seconds, as 0.6 s would fall short of one second.
    a->Advance(0.1f);
    EXPECT_EQ(a->currentStateName(), "Rest");
    // Idle was left before its first update, so its event at 0 never fired.
    EXPECT_EQ(heard, (std::vector<std::string>{"Tapped hi 3"}));
}

TEST_F(AnimatorTest, TriggerIsUsedOnceFromAnyStateAndEventsMayDestroyTheObject) {
    Animator* a = MakeAnimator(go);
    // Taken while the object lives, because go itself cannot tell that its object has been
    // destroyed.
    Ref<GameObject> alive(go);
    a->SetTrigger("isCollected");
    a->Advance(0.05f);
    EXPECT_EQ(a->currentStateName(), "Collect");
    // Reaches 0.1 s exactly, and an event at the very end of a step belongs to that step. Had
    // "Any" fired again, the state would have restarted and stood at 0.05 s, with no "Sparkle"
    // yet.
    a->Advance(0.05f);
    EXPECT_EQ(a->currentStateName(), "Collect");  // the trigger was used: Any does not fire again
    EXPECT_EQ(heard, (std::vector<std::string>{"Sparkle"}));
    // From 0.1 to 0.5 s, across "Gone" at 0.4. Neither a nor go may be used after this call.
    a->Advance(0.4f);  // "Gone" destroys the object inside the animator's own event
    EXPECT_EQ(heard, (std::vector<std::string>{"Sparkle", "Gone"}));
    EXPECT_FALSE(alive);
    // The world must go on running frames after an object vanished in the middle of its own
    // update.
    tw.Step(2);
}

TEST_F(AnimatorTest, DisabledAnimatorStandsStillAndBadNamesAreErrors) {
    Animator* a = MakeAnimator(go);
    tw.Step(6);
    // Kept as a copy, to compare with the time after six more frames while disabled.
    float t = a->stateTime();
    EXPECT_NEAR(t, 0.1f, 1e-3f);  // six 1/60 s frames of game time
    a->SetEnabled(false);
    tw.Step(6);
    EXPECT_FLOAT_EQ(a->stateTime(), t);
    ScopedLogCapture log;
    a->SetBool("isClick", true);       // the name is case-sensitive
    a->SetTrigger("IsClick");          // a bool, not a trigger
    EXPECT_FALSE(a->Play("Dance"));
    // The messages come in the order of the three calls above; the two about parameters give the
    // object's name but not the parameter's.
    EXPECT_EQ(log->Messages(LogType::Error),
              (std::vector<std::string>{"[Animator] 'Finger': no bool parameter with that name",
                                        "[Animator] 'Finger': no trigger parameter with that name",
                                        "[Animator] 'Finger': no state named 'Dance'"}));
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, EventWithoutAReceiverIsAnError) {
    // Has no Receiver. The one on "Finger" must not be found in its place.
    GameObject* plain = GameObject::Create("Plain");
    auto* anim = plain->AddComponent<Animation>();
    anim->AddClip(Clips()[0]);
    anim->SetPlayAutomatically(false);
    anim->Play("tap");
    ScopedLogCapture log;
    // Passes the event at 0.25 s, so the player has to look for a receiver.
    anim->Advance(0.3f);
    EXPECT_EQ(log->Messages(LogType::Error),
              (std::vector<std::string>{"[Animation] 'Plain': animation event 'Tapped' of clip 'tap' has no receiver"}));
}

TEST_F(AnimatorTest, DamagedControllersGiveClearErrors) {
    struct Case {
        const char* json;
        const char* message;
    };
    // A state without a clip is allowed, so the cases with a bare state "A" fail for their own
    // fault and not for a missing clip.
    const Case cases[] = {
        {"[]", "(top): must be an object"},
        {R"({ "states": [] })", "states: a controller needs at least one state"},
        {R"({ "states": [ { "name": "A", "clip": "nope" } ] })", "states[0].clip: no clip named 'nope'"},
        {R"({ "states": [ { "name": "A" } ], "defaultState": "B" })", "defaultState: 'B' is not a state"},
        {R"({ "parameters": [ { "name": "p", "type": "float" } ], "states": [ { "name": "A" } ] })", "'float' is not a parameter type"},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "A" } ] })", "needs conditions or an exitTime"},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "A", "conditions": [ { "parameter": "q", "mode": "if" } ] } ] })",
         "transitions[0].conditions[0].parameter: 'q' is not a parameter"},
    };
    for (const Case& c : cases) {
        AnimatorController::LoadError error;
        // The real clips are passed in, so 'nope' fails as an unknown name and not because the
        // list is empty.
        EXPECT_EQ(AnimatorController::FromJson(c.json, Clips(), &error), nullptr) << c.json;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

}  // namespace
