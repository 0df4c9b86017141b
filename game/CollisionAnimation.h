#pragma once
// A figure by the road that plays one animation, once, when the car drives into its trigger.
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/Collision2D.h"

namespace engine {
class SkeletonAnimation;
}

class CollisionAnimation : public engine::Behaviour, public engine::IPhysics2DCallbacks {
public:
    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    std::string animationName;
    // Set once the animation has started; while set, nothing more happens (set it in a block to keep the
    // figure still).
    bool isAnimationPlayed = false;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
};
