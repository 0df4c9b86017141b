#pragma once
// A pushable obstacle on the road. Its body wakes a moment after the level starts (it waits asleep in the
// block so the level settles first). When the car's body bumps into it, it makes its sound and, a few seconds
// later, lets the car through: the car's colliders stop colliding with it, it fades a little, and this
// component removes itself.
#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/physics/Collision2D.h"

namespace engine {
class AudioSource;
class Collider2D;
class GameObject;
class Rigidbody2D;
}  // namespace engine

class Interactable : public engine::Behaviour, public engine::IPhysics2DCallbacks, public engine::CoroutineHost {
public:
    float physicsAwakeDelay = 2.0f;    // seconds of game time before the body wakes
    float interactiveOffDelay = 3.0f;  // seconds between the car's bump and letting it through
    float alphaReducer = 0.2f;         // taken from the sprite's alpha when it lets the car through

    void Awake() override;
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    engine::IEnumerator WakeBody();
    engine::IEnumerator LetThrough(engine::GameObject* car);

    engine::AudioSource* _soundService = nullptr;
    engine::Collider2D* _collider = nullptr;
    engine::Rigidbody2D* _rb2d = nullptr;
    bool letThrough_ = false;  // set by the first routine to finish; the component is on its way out
};
