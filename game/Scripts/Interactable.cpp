#include "Scripts/Interactable.h"

#include "LevelBlockChecks.h"
#include "engine/async/Wait.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

void Interactable::Awake() {
    _collider = GetComponent<Collider2D>();
    _rb2d = GetComponent<Rigidbody2D>();
    _soundService = GetComponent<AudioSource>();
}

void Interactable::Start() { StartCoroutine(WakeBody()); }

IEnumerator Interactable::WakeBody() {
    co_await WaitForSeconds(physicsAwakeDelay);
    if (_rb2d) _rb2d->WakeUp();
}

void Interactable::OnCollisionEnter2D(const Collision2D& collision) {
    if (!level_block::HasWheelJoint(collision)) return;
    if (_soundService) _soundService->Play();
    GameObject* touching = level_block::TouchingObject(collision);
    // The car's root sits under the object the play scene placed it in, whose hierarchy holds every one of
    // the car's colliders (wheels included). A car at the top of the scene stands for itself.
    Transform* parent = touching->transform()->parent();
    StartCoroutine(LetThrough(parent ? parent->gameObject() : touching));
}

IEnumerator Interactable::LetThrough(GameObject* car) {
    // The car may be gone by the time the wait ends (a finished level): hold on to its liveness only.
    Ref<GameObject> carRef(car);
    co_await WaitForSeconds(interactiveOffDelay);
    if (letThrough_) co_return;
    letThrough_ = true;
    if (GameObject* carNow = carRef.get(); carNow && _collider) {
        for (Collider2D* c : carNow->GetComponentsInChildren<Collider2D>())
            if (c->isActiveAndEnabled()) Physics2D::IgnoreCollision(_collider, c, true);
    }
    if (auto* sprite = GetComponent<SpriteRenderer>()) {
        Color colour = sprite->color();
        colour.a -= alphaReducer;
        sprite->SetColor(colour);
    }
    Destroy(this);
}
