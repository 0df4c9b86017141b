/*
 * Adds one fixed impulse to the entering car's Rigidbody2D, and does nothing when the object has
 * no body.
 */
#include "Booster.h"

#include "LevelBlockChecks.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

void Booster::OnTriggerEnter2D(Collider2D* other) {
    if (!level_block::IsCar(other)) return;
    if (auto* body = other->gameObject()->GetComponent<Rigidbody2D>()) body->AddForce(kImpulse, ForceMode2D::Impulse);
}
