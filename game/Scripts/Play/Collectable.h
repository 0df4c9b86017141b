#pragma once
// A pick-up along the road. When the car's body drives through it, its animator's "isCollected" trigger is
// set and its sound plays (again on every entry). Its collect animation calls back by name: the sparkle
// ("PlayParticleEventHandler") and the end of the pick-up ("DestroyEventHandler").
#include "engine/anim/AnimationEvent.h"
#include "engine/core/Component.h"
#include "engine/physics/Collision2D.h"

namespace engine {
class Animator;
class AudioSource;
class ParticleSystem;
}  // namespace engine

class Collectable : public engine::Behaviour,
                    public engine::IPhysics2DCallbacks,
                    public engine::AnimationEventReceiver {
public:
    // The animator parameter id of "isCollected", the collect trigger.
    static const int IsCollected;

    Collectable();

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    void PlayParticleEventHandler();
    void DestroyEventHandler();

private:
    engine::Animator* _animator = nullptr;
    engine::ParticleSystem* _particle = nullptr;
    engine::AudioSource* _collectSound = nullptr;
};
