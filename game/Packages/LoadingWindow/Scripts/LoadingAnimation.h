#pragma once
// The loading screen's motion while it is up: the little car drives along the road from the left edge to
// the right one, bobbing on its wheels, and the bar fills with it; then both start again. It counts real
// time (a switch may run with game time frozen) and starts from the left each time the screen is shown.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class LoadingAnimation : public engine::Behaviour {
public:
    static constexpr float kLapSeconds = 2.5f;
    static constexpr float kBobPixels = 6.0f;
    static constexpr float kBobsPerSecond = 3.0f;

    void SetCar(engine::RectTransform* car, float fromX, float toX, float roadY);
    void SetBarFill(engine::Image* fill);

    // Seconds since the screen was last shown.
    float elapsed() const { return elapsed_; }

    void OnEnable() override;
    void Update() override;

private:
    void Apply();

    engine::Ref<engine::RectTransform> car_;
    engine::Ref<engine::Image> fill_;
    float fromX_ = 0, toX_ = 0, roadY_ = 0;
    float elapsed_ = 0;
};
