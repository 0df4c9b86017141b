/*
 * Derives the car's place and the bar's fill from one clock, elapsed_, in Apply, which the setters
 * also call so that a newly set part takes its place at once.
 */
#include "Packages/LoadingWindow/Scripts/LoadingAnimation.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void LoadingAnimation::SetCar(engine::RectTransform* car, float fromX, float toX, float roadY) {
    car_ = car;
    fromX_ = fromX;
    toX_ = toX;
    roadY_ = roadY;
    Apply();
}

void LoadingAnimation::SetBarFill(engine::Image* fill) {
    fill_ = fill;
    Apply();
}

void LoadingAnimation::OnEnable() {
    elapsed_ = 0;
    Apply();
}

void LoadingAnimation::Update() {
    elapsed_ += engine::Time::unscaledDeltaTime();
    Apply();
}

void LoadingAnimation::Apply() {
    // At 3 s the remainder is 0.5 s, so lap is 0.5 / 2.5 = 0.2, a fifth of the way.
    const float lap = std::fmod(elapsed_, kLapSeconds) / kLapSeconds;
    if (auto* car = car_.get()) {
        // fabs folds the sine's negative half up, so the offset stays between 0 and 6 and peaks
        // three times a second.
        const float bob = kBobPixels * std::fabs(std::sin(elapsed_ * kBobsPerSecond * 3.14159265f));
        car->SetAnchoredPosition({fromX_ + (toX_ - fromX_) * lap, roadY_ + bob});
    }
    if (auto* fill = fill_.get()) fill->SetFillAmount(lap);
}
