/*
 * Plays clips as a state machine read from JSON. The loader turns state and parameter names into
 * indexes, so conditions look straight into the values kept beside the controller's parameters. A
 * step takes at most one transition, then moves the state's time, samples its clip onto the object
 * and last sends the events it passed. A controller has to be set first: without one, a step does
 * nothing and the setters only log an error.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

using json = nlohmann::ordered_json;

int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name) {
        // The cast keeps bytes of 128 and up from sign-extending into the high bits, so the id is
        // the same whether char is signed or not.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(int id) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].id == id) return static_cast<int>(i);
    return -1;
}

namespace {
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw Bad(where + ": " + what); }
std::string Str(const json& o, const char* key, const std::string& w) {
    auto it = o.find(key);
    if (it == o.end()) Fail(w, std::string("missing \"") + key + "\"");
    if (!it->is_string() || it->get<std::string>().empty()) Fail(w + "." + key, "must be a non-empty string");
    return it->get<std::string>();
}
// A missing key counts as an empty list, so optional parts can be left out. The empty array is
// static because the result is a reference and must outlive the call.
const json& Array(const json& o, const char* key, const std::string& w) {
    static const json empty = json::array();
    auto it = o.find(key);
    if (it == o.end()) return empty;
    if (!it->is_array()) Fail(w + "." + key, "must be an array");
    return *it;
}
}  // namespace

// Parameters and states are read before transitions, which name both and are stored as indexes.
// The first problem throws and ends the load, so a half-filled controller is never returned.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text,
                                                                 const std::vector<std::shared_ptr<AnimationClip>>& clips,
                                                                 LoadError* error) {
    auto c = std::make_shared<AnimatorController>();
    try {
        json root = json::parse(text.begin(), text.end());
        if (!root.is_object()) Fail("(top)", "must be an object");
        const json& params = Array(root, "parameters", "(top)");
        for (size_t i = 0; i < params.size(); ++i) {
            std::string w = "parameters[" + std::to_string(i) + "]";
            if (!params[i].is_object()) Fail(w, "must be an object");
            Parameter p;
            p.name = Str(params[i], "name", w);
            p.id = Animator::StringToHash(p.name);
            // The test is by id, so it also refuses a different name that hashes to the same
            // number, which lookups by id could not tell apart.
            if (c->FindParameter(p.id) >= 0) Fail(w + ".name", "'" + p.name + "' is used by an earlier parameter");
            std::string type = Str(params[i], "type", w);
            if (type == "bool") p.type = ParameterType::Bool;
            else if (type == "trigger") p.type = ParameterType::Trigger;
            else Fail(w + ".type", "'" + type + "' is not a parameter type (bool, trigger)");
            if (auto d = params[i].find("default"); d != params[i].end()) {
                if (!d->is_boolean()) Fail(w + ".default", "must be true or false");
                p.defaultValue = d->get<bool>();
            }
            c->parameters.push_back(std::move(p));
        }
        const json& states = Array(root, "states", "(top)");
        if (states.empty()) Fail("states", "a controller needs at least one state");
        for (size_t i = 0; i < states.size(); ++i) {
            std::string w = "states[" + std::to_string(i) + "]";
            if (!states[i].is_object()) Fail(w, "must be an object");
            State s;
            s.name = Str(states[i], "name", w);
            if (c->FindState(s.name) >= 0) Fail(w + ".name", "'" + s.name + "' is used by an earlier state");
            if (states[i].contains("clip")) {
                std::string clip = Str(states[i], "clip", w);
                // There is no break, so among clips that share a name the last one wins.
                for (const auto& k : clips)
                    if (k && k->name() == clip) s.clip = k;
                if (!s.clip) Fail(w + ".clip", "no clip named '" + clip + "'");
            }
            if (auto sp = states[i].find("speed"); sp != states[i].end()) {
                if (!sp->is_number() || !std::isfinite(sp->get<double>())) Fail(w + ".speed", "must be a number");
                s.speed = sp->get<float>();
            }
            c->states.push_back(std::move(s));
        }
        if (root.contains("defaultState")) {
            std::string d = Str(root, "defaultState", "(top)");
            c->defaultState = c->FindState(d);
            if (c->defaultState < 0) Fail("defaultState", "'" + d + "' is not a state");
        }
        const json& transitions = Array(root, "transitions", "(top)");
        for (size_t i = 0; i < transitions.size(); ++i) {
            std::string w = "transitions[" + std::to_string(i) + "]";
            const json& t = transitions[i];
            if (!t.is_object()) Fail(w, "must be an object");
            Transition tr;
            std::string from = Str(t, "from", w), to = Str(t, "to", w);
            // Any is stored as -1, the same number FindState gives for an unknown name, so the
            // check below has to look at the text as well.
            tr.from = from == "Any" ? -1 : c->FindState(from);
            if (from != "Any" && tr.from < 0) Fail(w + ".from", "'" + from + "' is not a state");
            tr.to = c->FindState(to);
            if (tr.to < 0) Fail(w + ".to", "'" + to + "' is not a state");
            const json& conds = Array(t, "conditions", w);
            for (size_t k = 0; k < conds.size(); ++k) {
                std::string cw = w + ".conditions[" + std::to_string(k) + "]";
                if (!conds[k].is_object()) Fail(cw, "must be an object");
                std::string pname = Str(conds[k], "parameter", cw);
                Condition cond;
                cond.parameter = c->FindParameter(Animator::StringToHash(pname));
                if (cond.parameter < 0) Fail(cw + ".parameter", "'" + pname + "' is not a parameter");
                std::string mode = Str(conds[k], "mode", cw);
                if (mode == "if") cond.when = true;
                else if (mode == "ifNot") cond.when = false;
                else Fail(cw + ".mode", "'" + mode + "' is not a condition mode (if, ifNot)");
                tr.conditions.push_back(cond);
            }
            if (auto e = t.find("exitTime"); e != t.end()) {
                if (!e->is_number() || e->get<double>() < 0 || !std::isfinite(e->get<double>()))
                    Fail(w + ".exitTime", "must be a number from 0");
                tr.exitTime = e->get<float>();
            }
            if (tr.conditions.empty() && tr.exitTime < 0) Fail(w, "needs conditions or an exitTime, or it fires every frame");
            c->transitions.push_back(std::move(tr));
        }
    } catch (const Bad& e) {
        if (error) error->message = std::string("[AnimatorController] ") + e.what();
        return nullptr;
    } catch (const json::exception& e) {
        if (error) error->message = std::string("[AnimatorController] not valid JSON (") + e.what() + ")";
        return nullptr;
    }
    return c;
}

// values_ runs parallel to the controller's parameters, index for index. Triggers start unset even
// if the data gives them a default of true. Entering the default state samples its clip, so the
// object is posed before the first step.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    state_ = -1;
    if (!controller_) return;
    for (const auto& p : controller_->parameters) values_.push_back(p.type == AnimatorController::ParameterType::Bool && p.defaultValue);
    Enter(controller_->defaultState);
}

int Animator::Param(int id, AnimatorController::ParameterType type, const char* what) const {
    int i = controller_ ? controller_->FindParameter(id) : -1;
    if (i < 0 || controller_->parameters[static_cast<size_t>(i)].type != type) {
        Debug::LogError(std::string("[Animator] '") + gameObject()->name() + "': no " + what + " parameter with that name");
        return -1;
    }
    return i;
}

void Animator::SetBool(int id, bool value) {
    int i = Param(id, AnimatorController::ParameterType::Bool, "bool");
    if (i >= 0) values_[static_cast<size_t>(i)] = value;
}

// Has no type check, unlike the setters: a trigger's id tells whether it is still set, and an
// unknown id gives false without an error.
bool Animator::GetBool(int id) const {
    int i = controller_ ? controller_->FindParameter(id) : -1;
    return i >= 0 && values_[static_cast<size_t>(i)];
}

void Animator::SetTrigger(int id) {
    int i = Param(id, AnimatorController::ParameterType::Trigger, "trigger");
    if (i >= 0) values_[static_cast<size_t>(i)] = true;
}

void Animator::ResetTrigger(int id) {
    int i = Param(id, AnimatorController::ParameterType::Trigger, "trigger");
    if (i >= 0) values_[static_cast<size_t>(i)] = false;
}

bool Animator::Play(std::string_view name) {
    int s = controller_ ? controller_->FindState(name) : -1;
    if (s < 0) {
        Debug::LogError("[Animator] '" + gameObject()->name() + "': no state named '" + std::string(name) + "'");
        return false;
    }
    Enter(s);
    return true;
}

std::string_view Animator::currentStateName() const {
    if (!controller_ || state_ < 0) return {};
    return controller_->states[static_cast<size_t>(state_)].name;
}

// Not wrapped for loops: 3 s into a 2 s clip gives 1.5. A state without a clip stays at 0, so a
// transition with an exitTime above 0 never leaves it.
float Animator::normalizedTime() const {
    if (!controller_ || state_ < 0) return 0;
    const auto& clip = controller_->states[static_cast<size_t>(state_)].clip;
    return clip && clip->length() > 0 ? time_ / clip->length() : 0;
}

// Poses the first frame but sends no events; fresh_ tells the next Advance to include those at
// time 0.
void Animator::Enter(int state) {
    state_ = state;
    time_ = 0;
    fresh_ = true;
    if (const auto& clip = controller_->states[static_cast<size_t>(state)].clip) clip->SampleAnimation(gameObject(), 0);
}

void Animator::Update() { Advance(Time::deltaTime()); }

// Transitions are tested against the time the previous step reached. At speed 1 with a 1 s clip,
// exitTime 1 and steps of 0.4 s, time goes 0.4, 0.8, 1.2; the fourth step sees 1.2, enters the new
// state and moves it to 0.4, so the 0.2 s past the end is not carried over.
void Animator::Advance(float dt) {
    if (!controller_ || state_ < 0) return;
    auto controller = controller_;  // an event may change the controller
    // The first due transition: Any-state ones first, then the current state's.
    for (int pass = 0; pass < 2; ++pass) {
        bool taken = false;
        for (const auto& t : controller->transitions) {
            if ((pass == 0) != (t.from < 0) || (t.from >= 0 && t.from != state_)) continue;
            if (t.from < 0 && t.to == state_) continue;  // Any does not re-enter the state it is in
            bool ok = t.exitTime < 0 || normalizedTime() >= t.exitTime;
            for (const auto& c : t.conditions) ok = ok && values_[static_cast<size_t>(c.parameter)] == c.when;
            if (!ok) continue;
            // Only the transition taken uses up its triggers; one held back by another condition
            // leaves them set for a later step. Bools keep their value.
            for (const auto& c : t.conditions)
                if (controller->parameters[static_cast<size_t>(c.parameter)].type == AnimatorController::ParameterType::Trigger)
                    values_[static_cast<size_t>(c.parameter)] = false;
            Enter(t.to);
            taken = true;
            break;
        }
        if (taken) break;
    }
    const auto& st = controller->states[static_cast<size_t>(state_)];
    const float t0 = time_, t1 = time_ + dt * speed_ * st.speed;
    const bool includeStart = fresh_;
    fresh_ = false;
    time_ = t1;
    if (!st.clip) return;
    std::shared_ptr<AnimationClip> clip = st.clip;
    const float len = clip->length();
    // time_ keeps growing; only the sampled time is brought into the clip. At t1 = 2.5 with a 1 s
    // clip, a loop samples 0.5 and a one-shot holds 1.
    clip->SampleAnimation(gameObject(), clip->loop() ? std::fmod(t1, len) : std::min(t1, len));
    due_.clear();
    anim_detail::CollectClipEvents(*clip, t0, t1, includeStart, due_);
    // The list moves to a local because a method called by an event may run Advance again or
    // destroy this animator, and either would touch due_ during the loop. The local clip pointer
    // keeps the clip alive meanwhile.
    std::vector<const AnimationEvent*> due;
    due.swap(due_);
    Ref<Animator> self(this);
    for (const AnimationEvent* e : due) {
        if (!self || IsDestroying()) break;
        SendAnimationEvent(gameObject(), *e, "Animator", clip->name());
    }
    // Hands the buffer back to save an allocation; its old entries are cleared before the next
    // use. If a nested step already left its own buffer with entries there, that one stays.
    if (self && due_.empty()) due_.swap(due);
}

}  // namespace engine
