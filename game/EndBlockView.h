#pragma once
// The last block of every level: it watches the block's two triggers and tells the play scene when the car
// enters them. The disable-controls trigger lies before the finish line; each trigger sits on an object of
// its own. Only colliders on the car's root object (the one with the VehicleController) count, and every
// entry counts again.
#include <vector>

#include "Scripts/Play/Listeners.h"
#include "engine/core/Component.h"
#include "engine/rx/Disposable.h"

namespace engine {
class BoxCollider2D;
class ParticleSystem;
}  // namespace engine

class EndBlockView final : public engine::Behaviour {
public:
    const std::vector<engine::ParticleSystem*>& Fireworks() const { return fireworks; }

    void Start() override;
    void OnDestroy() override;

    // Editor-set.
    std::vector<engine::ParticleSystem*> fireworks;
    engine::BoxCollider2D* finishTrigger = nullptr;
    engine::BoxCollider2D* disableControlsTrigger = nullptr;

    Play::Listeners OnPlayerCollideDisableControls;
    Play::Listeners OnPlayerCollideFinish;

private:
    std::vector<engine::rx::Disposable> _disposables;
};
