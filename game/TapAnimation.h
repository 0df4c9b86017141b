#pragma once
// A figure that plays its tap animation when the child taps it, then goes back to its idle loop. Every
// tap starts the tap animation again.
#include <string>

#include "engine/core/Component.h"
#include "engine/input/EventSystem.h"

namespace engine {
class SkeletonAnimation;
}

class TapAnimation : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    std::string idleAnimationName;
    std::string tapAnimationName;

    void OnPointerDown(engine::PointerEventData& e) override;
};

namespace level_block {
// Plays `tap` once on track 0 of the figure, and queues `idle`, looped, for when the tap animation ends.
void PlayTapThenIdle(engine::SkeletonAnimation* figure, const std::string& tap, const std::string& idle);
}  // namespace level_block
