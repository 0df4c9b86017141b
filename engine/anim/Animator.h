#pragma once
// State machines of clips. An AnimatorController (data) lists parameters (bools and triggers), states (a
// clip each, with a speed) and transitions between them; an Animator plays one controller on its object.
//
// Every Update, before time moves, the first transition whose conditions all hold is taken: transitions
// from "Any" state first, then those of the current state, in the order the data lists them. A condition
// tests a bool or trigger parameter ("if": true or set, "ifNot": false); a transition with an exitTime
// also waits until the state has played that fraction of its clip (1 = once through). A trigger stays set
// until a transition uses it (or ResetTrigger). A state change is immediate: the new state's clip starts
// from its first frame. The state's clip loops as the clip says; its events call methods by name on the
// object's behaviours (AnimationEvent.h).
//
//   { "parameters": [ { "name": "IsClick", "type": "bool" }, { "name": "isCollected", "type": "trigger" } ],
//     "defaultState": "Idle",
//     "states": [ { "name": "Idle", "clip": "idle" }, { "name": "Tap", "clip": "tap", "speed": 1 } ],
//     "transitions": [ { "from": "Idle", "to": "Tap", "conditions": [ { "parameter": "IsClick", "mode": "if" } ] },
//                      { "from": "Tap", "to": "Idle", "exitTime": 1 } ] }
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

class AnimatorController {
public:
    enum class ParameterType : uint8_t { Bool, Trigger };
    struct Parameter {
        std::string name;
        int id = 0;
        ParameterType type = ParameterType::Bool;
        bool defaultValue = false;
    };
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;  // may be null: a state that poses nothing
        float speed = 1;
    };
    struct Condition {
        int parameter = 0;  // index into parameters
        bool when = true;   // "if" (true) or "ifNot" (false)
    };
    struct Transition {
        int from = -1;  // state index; -1 for Any
        int to = 0;
        std::vector<Condition> conditions;
        float exitTime = -1;  // normalized; negative: none
    };
    struct LoadError {
        std::string message;
    };

    // Reads a controller; clips are found by name in `clips`. Null and the error filled for damaged data.
    static std::shared_ptr<AnimatorController> FromJson(std::string_view json,
                                                        const std::vector<std::shared_ptr<AnimationClip>>& clips,
                                                        LoadError* error);

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    int FindState(std::string_view name) const;
    int FindParameter(int id) const;
};

class Animator final : public Behaviour {
public:
    // The id of a parameter name (the same number for the same name everywhere).
    static int StringToHash(std::string_view name);

    // Starts the controller in its default state, parameters at their defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Unknown parameters (or the wrong type) log an error and change nothing.
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);

    // Jumps to a state now (its clip from the start); false (and an error) for an unknown state.
    bool Play(std::string_view state);
    // The current state's name; empty without a controller.
    std::string_view currentStateName() const;
    bool IsInState(std::string_view name) const { return currentStateName() == name; }
    // Seconds of the current state's clip played, and that over the clip's length.
    float stateTime() const { return time_; }
    float normalizedTime() const;
    // Plays game time × speed.
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }

    // Takes a due transition, then moves the current state by dt seconds (Update does it with the frame's
    // game time while the animator is enabled).
    void Advance(float dt);
    void Update() override;

private:
    int Param(int id, AnimatorController::ParameterType type, const char* what) const;
    void Enter(int state);
    std::shared_ptr<const AnimatorController> controller_;
    std::vector<bool> values_;
    int state_ = -1;
    float time_ = 0, speed_ = 1;
    bool fresh_ = false;
    std::vector<const AnimationEvent*> due_;
};

}  // namespace engine
