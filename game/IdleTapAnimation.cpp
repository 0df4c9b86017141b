/*
 * Runs a looping tween sequence that switches between walking and resting, and keeps _isStopped in
 * step with it so that OnPointerDown knows whether a tap counts.
 */
#include "IdleTapAnimation.h"

#include "TapAnimation.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using namespace engine;

void IdleTapAnimation::Start() {
    auto walk = [this] {
        _isStopped = false;
        if (skeletonAnimation && skeletonAnimation->animationState())
            skeletonAnimation->animationState()->SetAnimation(0, walkAnimationName, true);
    };
    // Starts a separate tween and returns at once, so the sequence needs its own interval of
    // kWalkSeconds. The goal is taken from the current x each time, so five cycles cover 5 * 3 =
    // 15 units.
    auto move = [this] {
        if (!skeletonAnimation) return;
        Transform* t = skeletonAnimation->transform();
        DOMoveX(t, t->position().x + kWalkDistance, kWalkSeconds).SetEase(Ease::Linear);
    };
    auto idle = [this] {
        _isStopped = true;
        if (skeletonAnimation && skeletonAnimation->animationState())
            skeletonAnimation->animationState()->SetAnimation(0, idleAnimationName, true);
    };
    _sequence = Tweens::Sequence()
                    .AppendCallback(walk)
                    .AppendCallback(move)
                    .AppendInterval(kWalkSeconds)
                    .AppendCallback(idle)
                    .AppendInterval(kRestSeconds)
                    .SetLoops(kCycles, LoopType::Restart)
                    .SetLink(gameObject());
}

void IdleTapAnimation::OnDestroy() { _sequence.Kill(false); }

void IdleTapAnimation::OnPointerDown(PointerEventData&) {
    // _isStopped starts false, so taps are also ignored before the first rest.
    if (!_isStopped) return;
    level_block::PlayTapThenIdle(skeletonAnimation, tapAnimationName, idleAnimationName);
}
