/*
 * Answers a pointer press by playing a one-off animation on the figure, followed by a looping one.
 */
#include "TapAnimation.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"

using namespace engine;

namespace level_block {
void PlayTapThenIdle(SkeletonAnimation* figure, const std::string& tap, const std::string& idle) {
    if (!figure || !figure->animationState()) return;
    AnimationState* state = figure->animationState();
    std::shared_ptr<TrackEntry> entry = state->SetAnimation(0, tap, false);
    // Without an entry there is no length to time the idle animation by, so none is queued.
    if (!entry) return;
    state->AddAnimation(0, idle, true, entry->animationEnd());
}
}  // namespace level_block

void TapAnimation::OnPointerDown(PointerEventData&) {
    level_block::PlayTapThenIdle(skeletonAnimation, tapAnimationName, idleAnimationName);
}
