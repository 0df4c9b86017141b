#pragma once
// Decoration that drifts along its own x axis by `speed` every frame (a fixed step per frame, not scaled by
// the frame's length).
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class NonInteractable : public engine::Behaviour {
public:
    float speed = 0;

    void Start() override;
    void Update() override;

private:
    engine::Transform* _transform = nullptr;
};
