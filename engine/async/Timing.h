#pragma once
// Where in the frame an asynchronous wait is checked and resumed, and which time a delay counts.
#include <cstdint>

namespace engine {

// The frame-loop point at which a waiting task or coroutine is checked and resumed.
//   FixedUpdate  once per fixed step, after the behaviours' FixedUpdate
//   Update       once per frame, after the behaviours' Update (and after update hooks of a lower order)
//   LateUpdate   once per frame, after the behaviours' LateUpdate
//   EndOfFrame   once per frame, after rendering, before deferred destruction
enum class PlayerLoopTiming : uint8_t { FixedUpdate, Update, LateUpdate, EndOfFrame };
inline constexpr int kPlayerLoopTimingCount = 4;

// Which time a delay counts.
//   DeltaTime          scaled game time: stands still at time scale 0
//   UnscaledDeltaTime  the frame loop's unscaled time: ignores the time scale
//   Realtime           the clock itself, read when the wait starts and at every check
enum class DelayType : uint8_t { DeltaTime, UnscaledDeltaTime, Realtime };

// The order of the frame-loop hooks that resume tasks and coroutines: hooks of a lower order in the same phase
// (tickables use 0) run first.
inline constexpr int kAsyncHookOrder = 100;

}  // namespace engine
