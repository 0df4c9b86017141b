#pragma once
// Frame time, read by game code. Scaled time advances by the real frame time times the time scale;
// unscaled time ignores the time scale. Inside FixedUpdate, deltaTime is the fixed step.
namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static int frameCount();
    static float timeSinceLevelLoad();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float dt);
    static float fixedTime();
    static bool inFixedTimeStep();
};

}  // namespace engine
