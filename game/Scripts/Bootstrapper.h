#pragma once
// The first scene's behaviour: fades the start-up overlay out (game time), loads the scene at list position
// 1, freezes game time there for 2 s of real time, fades the overlay back in (unscaled), restores the time
// scale and removes itself.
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
    std::optional<engine::Event<void(engine::Scene*, engine::Scene*)>::Handle> _sceneChanged;
};
