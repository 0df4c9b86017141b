/*
 * Handles a pick-up in two stages: the car's entry starts the animation and the sound, and events
 * in that animation then play the particles and destroy the object. Awake finds the components
 * once, and each may be missing, which skips only its own effect.
 */
#include "Scripts/Play/Collectable.h"

#include "LevelBlockChecks.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

const int Collectable::IsCollected = Animator::StringToHash("isCollected");

Collectable::Collectable() {
    // These strings must match the event names in the animation clip exactly, as they are the only
    // link between the two.
    AddAnimationEvent("PlayParticleEventHandler", [this](const AnimationEvent&) { PlayParticleEventHandler(); });
    AddAnimationEvent("DestroyEventHandler", [this](const AnimationEvent&) { DestroyEventHandler(); });
}

void Collectable::Awake() {
    _animator = GetComponentInChildren<Animator>();
    _particle = GetComponentInChildren<ParticleSystem>();
    _collectSound = GetComponent<AudioSource>();
}

void Collectable::OnTriggerEnter2D(Collider2D* other) {
    if (!level_block::HasWheelJoint(other)) return;
    if (_animator) _animator->SetTrigger(IsCollected);
    if (_collectSound) _collectSound->Play();
}

void Collectable::PlayParticleEventHandler() {
    if (_particle) _particle->Play();
}

// Removes the whole object, not just this component.
void Collectable::DestroyEventHandler() { Destroy(gameObject()); }
