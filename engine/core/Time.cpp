/*
 * Gives game code static access to the time state of the current world, which World::Frame
 * advances. Each call looks that world up afresh and throws std::logic_error when none is running.
 * During a fixed step, deltaTime and time switch to the fixed values.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

static TimeState& T() { return World::Current().time(); }

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::timeScale() { return T().timeScale; }
// A negative scale becomes 0, so scaled time can stop but not run backwards.
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
double Time::timeAsDouble() { return T().inFixedStep ? T().fixedTime : T().time; }
double Time::unscaledTimeAsDouble() { return T().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::realtimeSinceStartupAsDouble() {
    // Read live from the clock, as a real-time wait inside a frame expects.
    World& w = World::Current();
    return w.clock().Now() - w.time().startNow;
}
int Time::frameCount() { return T().frameCount; }
float Time::timeSinceLevelLoad() { return static_cast<float>(T().time - T().levelLoadTime); }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
// Zero and negative steps are ignored, since World::Frame subtracts the step from an accumulator
// that would then never drain.
void Time::SetFixedDeltaTime(float dt) {
    if (dt > 0) T().fixedDeltaTime = dt;
}
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
bool Time::inFixedTimeStep() { return T().inFixedStep; }

}  // namespace engine
