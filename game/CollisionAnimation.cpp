/*
 * Starts the named animation, unlooped on track 0, at the car's first entry.
 */
#include "CollisionAnimation.h"

#include "LevelBlockChecks.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"

using namespace engine;

void CollisionAnimation::OnTriggerEnter2D(Collider2D* other) {
    if (isAnimationPlayed || !level_block::IsCar(other)) return;
    if (skeletonAnimation && skeletonAnimation->animationState())
        skeletonAnimation->animationState()->SetAnimation(0, animationName, false);
    // Set even if there was no skeleton to animate, so later entries do nothing.
    isAnimationPlayed = true;
}
