#pragma once
// A booster on the road: the car driving into its trigger gets a kick forwards, once per entry.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision2D.h"

class Booster : public engine::Behaviour, public engine::IPhysics2DCallbacks {
public:
    // The impulse the car's body receives, in world space (to the right, the driving direction).
    static constexpr engine::Vector2 kImpulse{250.0f, 0.0f};

    void OnTriggerEnter2D(engine::Collider2D* other) override;
};
