#pragma once
// The things a task or a component coroutine waits for on the frame loop: a delay in game, unscaled or real
// time, a number of frames, the next tick of a loop point, the end of the frame, a condition.
//
// Rules (checked at every tick of the wait's PlayerLoopTiming, see Timing.h):
// - A wait is never resumed inside the code that started it: the earliest resumption is the next tick of
//   its timing (the same frame when that tick has not run yet, e.g. a Yield started in a behaviour's Update
//   resumes in that frame's Update tick; one started during the tick or between frames resumes next frame).
// - NextFrame and DelayFrame(n) resume at the first tick of frame F + n, F being the frame current when the
//   wait starts (frames are counted by Time::frameCount). DelayFrame(0) does not wait.
// - Delay(s) measures time from the moment it is awaited and resumes at the first tick at which the
//   elapsed time reaches s (with a rounding slack of one microsecond per second of delay, plus one
//   microsecond). With 1/60 s frames and a delay of 2 s started anywhere in frame k (or between frames k
//   and k + 1), the wait resumes in the tick of frame k + 120. Game time (DeltaTime) stands still at time
//   scale 0 and counts at most World::time().maximumDeltaTime per frame; unscaled time counts every frame's
//   real duration; Realtime reads the Clock directly.
// - WaitUntil(pred) checks pred when awaited (no wait at all if it already holds), then at every tick;
//   WaitWhile is its negation. An exception escaping pred fails the wait with that exception.
// - A token checked at every tick: once it is cancelled the wait resumes (at the next tick) by throwing
//   OperationCanceledException; one cancelled before the wait starts throws at once. The predicate of a
//   cancelled WaitUntil is not called again.
// - Time counts from the co_await, not from the call that made the wait object.
#include <chrono>
#include <concepts>
#include <coroutine>
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/async/CancellationToken.h"
#include "engine/async/Timing.h"

namespace engine {

namespace detail {

class AsyncLoop;

enum class WaitKind : uint8_t { Tick, Frames, GameTime, UnscaledTime, Realtime, Until };
enum class WaitOutcome : uint8_t { Pending, Ready, Canceled, Faulted };

class Wait;
template <class Pred>
class UntilWait;

struct WaitCondition {
    WaitKind kind = WaitKind::Tick;
    PlayerLoopTiming timing = PlayerLoopTiming::Update;
    bool untilValue = true;  // WaitUntil waits for true, WaitWhile for false
    int frames = 0;
    double duration = 0;
    bool (*predicate)(Wait*) = nullptr;
    // Set when the wait starts.
    double start = 0;
    int64_t firstTick = 0;
    int firstFrame = 0;
};

// An awaitable wait on the frame loop. Awaited by a task it parks the task with the current World's loop;
// awaited by a component coroutine it parks the coroutine with its owner.
class Wait {
public:
    Wait(WaitCondition c, CancellationToken token) : cond_(c), token_(std::move(token)) {}
    Wait(const Wait&) = default;
    Wait(Wait&&) = default;
    Wait& operator=(const Wait&) = default;
    Wait& operator=(Wait&&) = default;
    // A condition wait keeps its predicate in the derived part: it must not be sliced into a plain Wait.
    template <class Pred>
    Wait(const UntilWait<Pred>&) = delete;
    template <class Pred>
    Wait(UntilWait<Pred>&&) = delete;

    bool await_ready();
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const;

    const WaitCondition& condition() const { return cond_; }
    const CancellationToken& token() const { return token_; }

private:
    friend class AsyncLoop;
    WaitCondition cond_;
    CancellationToken token_;
    std::coroutine_handle<> handle_;
    WaitOutcome outcome_ = WaitOutcome::Pending;
    std::exception_ptr error_;
};

template <class Pred>
class UntilWait final : public Wait {
public:
    UntilWait(Pred pred, bool untilValue, PlayerLoopTiming timing, CancellationToken token)
        : Wait(MakeCondition(untilValue, timing), std::move(token)), pred_(std::move(pred)) {}

private:
    static WaitCondition MakeCondition(bool untilValue, PlayerLoopTiming timing) {
        WaitCondition c;
        c.kind = WaitKind::Until;
        c.timing = timing;
        c.untilValue = untilValue;
        c.predicate = &Call;
        return c;
    }
    static bool Call(Wait* w) {
        auto* self = static_cast<UntilWait*>(w);
        return static_cast<bool>(self->pred_()) == self->condition().untilValue;
    }
    Pred pred_;
};

Wait MakeDelay(double seconds, DelayType type, PlayerLoopTiming timing, CancellationToken token);

}  // namespace detail

// A delay of the given seconds (negative counts as zero).
inline detail::Wait Delay(double seconds, DelayType type = DelayType::DeltaTime,
                          PlayerLoopTiming timing = PlayerLoopTiming::Update, CancellationToken token = {}) {
    return detail::MakeDelay(seconds, type, timing, std::move(token));
}
inline detail::Wait Delay(double seconds, CancellationToken token) {
    return detail::MakeDelay(seconds, DelayType::DeltaTime, PlayerLoopTiming::Update, std::move(token));
}
inline detail::Wait Delay(double seconds, DelayType type, CancellationToken token) {
    return detail::MakeDelay(seconds, type, PlayerLoopTiming::Update, std::move(token));
}
template <class Rep, class Period>
detail::Wait Delay(std::chrono::duration<Rep, Period> d, DelayType type = DelayType::DeltaTime,
                   PlayerLoopTiming timing = PlayerLoopTiming::Update, CancellationToken token = {}) {
    return detail::MakeDelay(std::chrono::duration<double>(d).count(), type, timing, std::move(token));
}
template <class Rep, class Period>
detail::Wait Delay(std::chrono::duration<Rep, Period> d, CancellationToken token) {
    return Delay(d, DelayType::DeltaTime, PlayerLoopTiming::Update, std::move(token));
}
// Delays take seconds as a floating-point number or a std::chrono duration. A bare integer is refused so
// that a count of milliseconds cannot silently become that many seconds.
template <std::integral I, class... Rest>
void Delay(I, Rest&&...) = delete;

detail::Wait DelayFrame(int frames, PlayerLoopTiming timing = PlayerLoopTiming::Update, CancellationToken token = {});
inline detail::Wait DelayFrame(int frames, CancellationToken token) {
    return DelayFrame(frames, PlayerLoopTiming::Update, std::move(token));
}
detail::Wait NextFrame(PlayerLoopTiming timing = PlayerLoopTiming::Update, CancellationToken token = {});
inline detail::Wait NextFrame(CancellationToken token) { return NextFrame(PlayerLoopTiming::Update, std::move(token)); }
detail::Wait Yield(PlayerLoopTiming timing = PlayerLoopTiming::Update, CancellationToken token = {});
inline detail::Wait Yield(CancellationToken token) { return Yield(PlayerLoopTiming::Update, std::move(token)); }
// The end of the current frame (after rendering); the next frame's when awaited at the end of a frame.
inline detail::Wait WaitForEndOfFrame(CancellationToken token = {}) {
    return Yield(PlayerLoopTiming::EndOfFrame, std::move(token));
}
// The next fixed step.
inline detail::Wait WaitForFixedUpdate(CancellationToken token = {}) {
    return Yield(PlayerLoopTiming::FixedUpdate, std::move(token));
}
// Seconds of game time (stands still at time scale 0).
inline detail::Wait WaitForSeconds(double seconds, CancellationToken token = {}) {
    return Delay(seconds, DelayType::DeltaTime, PlayerLoopTiming::Update, std::move(token));
}
// Seconds of real (clock) time.
inline detail::Wait WaitForSecondsRealtime(double seconds, CancellationToken token = {}) {
    return Delay(seconds, DelayType::Realtime, PlayerLoopTiming::Update, std::move(token));
}

template <class Pred>
    requires std::invocable<Pred&>
detail::UntilWait<std::decay_t<Pred>> WaitUntil(Pred&& pred, PlayerLoopTiming timing = PlayerLoopTiming::Update,
                                                CancellationToken token = {}) {
    return {std::forward<Pred>(pred), true, timing, std::move(token)};
}
template <class Pred>
    requires std::invocable<Pred&>
detail::UntilWait<std::decay_t<Pred>> WaitUntil(Pred&& pred, CancellationToken token) {
    return {std::forward<Pred>(pred), true, PlayerLoopTiming::Update, std::move(token)};
}
template <class Pred>
    requires std::invocable<Pred&>
detail::UntilWait<std::decay_t<Pred>> WaitWhile(Pred&& pred, PlayerLoopTiming timing = PlayerLoopTiming::Update,
                                                CancellationToken token = {}) {
    return {std::forward<Pred>(pred), false, timing, std::move(token)};
}
template <class Pred>
    requires std::invocable<Pred&>
detail::UntilWait<std::decay_t<Pred>> WaitWhile(Pred&& pred, CancellationToken token) {
    return {std::forward<Pred>(pred), false, PlayerLoopTiming::Update, std::move(token)};
}

}  // namespace engine
