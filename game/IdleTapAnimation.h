#pragma once
// A figure that walks a little way to the right and rests, five times over, then stays. While it rests a
// tap plays its tap animation and it goes back to resting; while it walks taps do nothing.
#include <string>

#include "engine/core/Component.h"
#include "engine/input/EventSystem.h"
#include "engine/tween/Tween.h"

namespace engine {
class SkeletonAnimation;
}

class IdleTapAnimation : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    // One walk: this far to the right, in this many seconds; then a rest as long; this many cycles.
    static constexpr float kWalkDistance = 3.0f;
    static constexpr float kWalkSeconds = 5.0f;
    static constexpr float kRestSeconds = 5.0f;
    static constexpr int kCycles = 5;

    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    std::string idleAnimationName;
    std::string tapAnimationName;
    std::string walkAnimationName;

    bool isStopped() const { return _isStopped; }
    const engine::Sequence& sequence() const { return _sequence; }

    void Start() override;
    void OnDestroy() override;
    void OnPointerDown(engine::PointerEventData& e) override;

private:
    bool _isStopped = false;
    engine::Sequence _sequence;
};
