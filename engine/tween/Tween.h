#pragma once
// Tween handles. A Tween (or a Sequence) names one running animation in the current world's tween service;
// it is a small value (a slot and a process-unique id) that stays safe to hold after the animation ended:
// then IsActive() is false and every call on it does nothing.
//
// Settings chain: DOMove(t, {3, 0, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete([] { ... });
// Settings that shape the timing (delay, loops, ease, update mode, relative, from) are meant to be set right
// after creation, before the tween starts; a tween placed in a sequence follows the sequence's clock.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

class Object;
class GameObject;
class Component;
class TweenService;
class Tween;
class Sequence;

enum class LoopType : uint8_t {
    Restart,      // every loop runs from the start value to the end value
    Yoyo,         // every other loop runs backwards (end to start, the ease mirrored)
    Incremental,  // every loop starts where the last one ended (end - start is added each loop)
};

// How rotation tweens read an Euler target.
enum class RotateMode : uint8_t {
    Fast,           // each angle takes the shortest way round (350 -> 10 turns +20)
    FastBeyond360,  // the angles are taken literally (350 -> 10 turns -340; 0 -> 720 turns twice)
};

namespace tween_detail {
class Core;

// What every handle can do; the setters live in Settings<Self> so chains keep their type.
class Handle {
public:
    // Alive: not killed and not finished (a finished tween with auto-kill off stays alive).
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Alive, started or waiting for its delay, not paused and not complete.
    bool IsPlaying() const;
    bool IsPaused() const;
    bool IsComplete() const;
    // Placed in a sequence: the sequence drives it.
    bool IsNested() const;
    // The length of one loop (or of all loops; infinite loops give +infinity), without the delay.
    float Duration(bool includeLoops = true) const;
    // Time played since the delay ended (within the current loop, or in total).
    float Elapsed(bool includeLoops = true) const;
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;
    // Whether the start values were captured (the delay ended and the tween ran at least once).
    bool HasStarted() const;

    // Kills it. With complete = true it first jumps to its end value and runs OnComplete. Killing a tween
    // runs OnKill. A tween inside a sequence cannot be killed on its own (kill the sequence).
    void Kill(bool complete = false) const;
    // Jumps to the end value and runs OnComplete; then kills it unless auto-kill is off. With infinite loops
    // it finishes the current loop.
    void Complete() const;
    // Runs once when the tween is gone: `completed` is true when it reached its end (or was completed),
    // false when it was killed before that. Any number may be added and they do not replace OnComplete or
    // OnKill; on a dead handle it runs at once with false. For code that awaits a tween.
    void WhenFinished(std::function<void(bool completed)> fn) const;

    uint64_t id() const { return id_; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }

protected:
    Core* Get() const;

    void DoSetEase(Ease ease, float param, float period) const;
    void DoSetEaseCurve(std::function<float(float)> curve) const;
    void DoSetDelay(float seconds) const;
    void DoSetLoops(int loops, LoopType type) const;
    void DoSetLink(GameObject* go) const;
    void DoSetLink(Component* c) const;
    void DoSetTarget(const Object* target) const;
    void DoSetUpdate(bool independent) const;
    void DoSetAutoKill(bool autoKill) const;
    void DoSetRelative(bool relative) const;
    void DoSetSnapping(bool snapping) const;
    void DoFrom(bool relative) const;
    enum class Callback : uint8_t { Start, Update, StepComplete, Complete, Kill };
    void DoSetCallback(Callback which, std::function<void()> fn) const;
    void DoPause() const;
    void DoPlay() const;
    void DoTogglePause() const;
    void DoRestart() const;
    void DoRewind() const;
    void DoGoto(float time, bool andPlay) const;

    // The service of the world the tween runs in (it may be gone, or not the current world's).
    TweenService* Owner() const;

    std::weak_ptr<TweenService* const> service_;
    uint32_t slot_ = 0;
    uint64_t id_ = 0;  // 0: a handle to nothing
    friend class engine::TweenService;
    friend class engine::Sequence;
};

template <class Self>
class Settings : public Handle {
public:
    // The easing curve; param is the overshoot of Back eases or the amplitude of Elastic ones (0: default),
    // period the period of Elastic ones (0: default). Tweens default to OutQuad, sequences to Linear.
    Self& SetEase(Ease ease, float param = 0.0f, float period = 0.0f) {
        DoSetEase(ease, param, period);
        return self();
    }
    // A custom curve from [0, 1] to progress (it should map 0 to 0 and 1 to 1).
    Self& SetEase(std::function<float(float)> curve) {
        DoSetEaseCurve(std::move(curve));
        return self();
    }
    // Seconds to wait before starting (once, not per loop). Start values are captured when it ends.
    Self& SetDelay(float seconds) {
        DoSetDelay(seconds);
        return self();
    }
    // Number of loops; -1 loops forever (inside a sequence, infinite loops count as one).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        DoSetLoops(loops, type);
        return self();
    }
    // Kills the tween when the object is destroyed (OnComplete does not run; OnKill does).
    Self& SetLink(GameObject* go) {
        DoSetLink(go);
        return self();
    }
    Self& SetLink(Component* c) {
        DoSetLink(c);
        return self();
    }
    // The object the tween animates: Tweens::Kill(target) finds it, and once the object is destroyed the tween
    // is removed without touching it. Transform and colour helpers set it themselves.
    Self& SetTarget(const Object* target) {
        DoSetTarget(target);
        return self();
    }
    // true: runs on unscaled time (menus while the game is paused); false (default): on scaled game time.
    Self& SetUpdate(bool isIndependentUpdate) {
        DoSetUpdate(isIndependentUpdate);
        return self();
    }
    // Off: a finished tween stays alive (complete, not playing) so it can be restarted or rewound.
    Self& SetAutoKill(bool autoKill = true) {
        DoSetAutoKill(autoKill);
        return self();
    }
    // The end value is an offset from the start value (captured when the tween starts).
    Self& SetRelative(bool relative = true) {
        DoSetRelative(relative);
        return self();
    }
    // Rounds tweened values to whole numbers (pixel-exact moves).
    Self& SetSnapping(bool snapping = true) {
        DoSetSnapping(snapping);
        return self();
    }
    // Plays from the given value to the current one: the current value is read and the given one applied at
    // once (not when the delay ends), so staggered pop-ins start hidden. With isRelative the given value is an
    // offset from the current one.
    Self& From(bool isRelative = false) {
        DoFrom(isRelative);
        return self();
    }
    // Runs once when the delay has ended and the start values were captured.
    Self& OnStart(std::function<void()> fn) {
        DoSetCallback(Callback::Start, std::move(fn));
        return self();
    }
    // Runs every time the tween moved (after the new value was applied).
    Self& OnUpdate(std::function<void()> fn) {
        DoSetCallback(Callback::Update, std::move(fn));
        return self();
    }
    // Runs at the end of every loop.
    Self& OnStepComplete(std::function<void()> fn) {
        DoSetCallback(Callback::StepComplete, std::move(fn));
        return self();
    }
    // Runs when the tween reaches its end (not when it is killed before that).
    Self& OnComplete(std::function<void()> fn) {
        DoSetCallback(Callback::Complete, std::move(fn));
        return self();
    }
    // Runs when the tween is killed, whatever the reason (finished, Kill, link or target destroyed).
    Self& OnKill(std::function<void()> fn) {
        DoSetCallback(Callback::Kill, std::move(fn));
        return self();
    }
    Self& Pause() {
        DoPause();
        return self();
    }
    Self& Play() {
        DoPlay();
        return self();
    }
    Self& TogglePause() {
        DoTogglePause();
        return self();
    }
    // Back to the start (the delay runs again) and playing. A finished tween can restart only with
    // auto-kill off.
    Self& Restart() {
        DoRestart();
        return self();
    }
    // Back to the start values, paused.
    Self& Rewind() {
        DoRewind();
        return self();
    }
    // Jumps to a time (seconds after the delay, loops included) without running callbacks; paused unless
    // andPlay. Landing on the end counts as finished: with auto-kill on, the tween dies in the next Tween
    // phase (OnComplete does not run).
    Self& Goto(float time, bool andPlay = false) {
        DoGoto(time, andPlay);
        return self();
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
};
}  // namespace tween_detail

class Tween : public tween_detail::Settings<Tween> {};

// A timeline of tweens, intervals and callbacks. Nested tweens belong to the sequence: it starts, moves,
// loops and kills them. Build it before its first frame: a sequence that started takes no new items.
class Sequence : public tween_detail::Settings<Sequence> {
public:
    // Adds the tween at the end of the sequence (its delay and loops count towards its length).
    Sequence& Append(const Tween& t);
    // Adds the tween at the time the last added item starts (so they run together).
    Sequence& Join(const Tween& t);
    // Adds the tween at the given time; it may make the sequence longer.
    Sequence& Insert(float atTime, const Tween& t);
    // Adds a pause at the end.
    Sequence& AppendInterval(float seconds);
    // Adds a callback at the end; it runs when the playhead reaches it.
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);

    operator Tween() const {  // NOLINT: a sequence is a tween (nest it, keep it as a Tween)
        Tween t;
        static_cast<tween_detail::Handle&>(t) = *this;
        return t;
    }
};

}  // namespace engine
