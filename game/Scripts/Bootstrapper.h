#pragma once
// The first scene's behaviour: fades the start-up overlay out (game time), loads the scene at list position
// 1, freezes game time there for 2 s of real time, fades the overlay back in (unscaled), restores the time
// scale and removes itself. Without an overlay, or when the overlay dies on the way, each fade becomes a wait
// of the same length, so start-up always ends with the time scale back at 1.
#include <functional>
#include <optional>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"

class Bootstrapper : public engine::Behaviour {
public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr double kWaitSeconds = 2.0;  // 2000 ms of real time

    // The overlay that covers the screen (set by the scene).
    engine::Ref<engine::Image> _fade;

    void Start() override;
    void OnDestroy() override;

private:
    void OnSceneChanged(engine::Scene* oldScene, engine::Scene* newScene);
    engine::Task<> Wait(engine::CancellationToken cancellationToken);
    // Fades the overlay to alpha (or waits as long when there is none), then runs next unless this is gone.
    void FadeThen(float alpha, bool unscaled, std::function<void()> next);
    engine::Task<> AfterFadeTime(bool unscaled, engine::CancellationToken token, std::function<void()> next);
    std::optional<engine::Event<void(engine::Scene*, engine::Scene*)>::Handle> _sceneChanged;
};
