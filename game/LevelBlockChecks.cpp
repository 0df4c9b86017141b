/*
 * Decides what touched a level object by looking for a component on a GameObject. Trigger tests
 * look at the collider's own object, while collision tests go through TouchingObject; a null along
 * the way counts as no match.
 */
#include "LevelBlockChecks.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace level_block {

using namespace engine;

bool IsCar(const Collider2D* entering) {
    return entering && entering->gameObject() && entering->gameObject()->GetComponent<CarController>() != nullptr;
}

bool HasWheelJoint(const Collider2D* entering) {
    return entering && entering->gameObject() && entering->gameObject()->GetComponent<WheelJoint2D>() != nullptr;
}

GameObject* TouchingObject(const Collision2D& collision) {
    // The body's object comes first, so a collider on a child still leads to the object holding
    // the body.
    if (collision.rigidbody) return collision.rigidbody->gameObject();
    return collision.collider ? collision.collider->gameObject() : collision.gameObject;
}

bool HasWheelJoint(const Collision2D& collision) {
    GameObject* touching = TouchingObject(collision);
    return touching && touching->GetComponent<WheelJoint2D>() != nullptr;
}

}  // namespace level_block
