#include "engine/ui/ScrollMotion.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ScrollMotion::SetRange(float maxOffset, float viewLength) {
    max_ = std::max(0.0f, maxOffset);
    view_ = std::max(1e-3f, viewLength);
}

void ScrollMotion::SetLoop(float period) {
    period_ = period > 0 ? period : 0.0f;
    offset_ = Wrap(offset_);
}

float ScrollMotion::Wrap(float offset) const {
    if (period_ <= 0) return offset;
    float w = std::fmod(offset, period_);
    if (w < 0) w += period_;
    return w >= period_ ? 0.0f : w;
}

void ScrollMotion::SetOffset(float offset) {
    offset_ = period_ > 0 ? Wrap(offset) : std::clamp(offset, 0.0f, max_);
    lastOffset_ = offset_;
    if (dragging_) BeginDrag();
}

float ScrollMotion::Overshoot(float offset) const {
    if (period_ > 0) return 0;
    if (offset < 0) return offset;
    if (offset > max_) return offset - max_;
    return 0;
}

float ScrollMotion::RubberBand(float overshoot, float viewLength) {
    // Grows like the pull for small pulls and tends to one view length for long ones.
    const float s = overshoot < 0 ? -1.0f : 1.0f;
    const float a = std::fabs(overshoot);
    return s * (1.0f - 1.0f / (a * 0.55f / viewLength + 1.0f)) * viewLength;
}

void ScrollMotion::BeginDrag() {
    dragging_ = true;
    velocity_ = 0;
    dragStart_ = offset_;
    lastOffset_ = offset_;
}

void ScrollMotion::DragTo(float travel) {
    if (!dragging_) return;
    float raw = dragStart_ + travel;
    if (period_ > 0) {
        offset_ = Wrap(raw);
        return;
    }
    const float over = Overshoot(raw);
    if (over == 0) offset_ = raw;
    else if (!settings.elastic) offset_ = std::clamp(raw, 0.0f, max_);
    else offset_ = (over < 0 ? 0.0f : max_) + RubberBand(over, view_);
}

namespace {
// A critically damped spring from `current` to `target` that takes about smoothTime seconds; updates the
// velocity it carries.
float SpringTo(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(1e-4f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float next = target + (change + temp) * decay;
    // No overshoot past the target.
    if ((target - current > 0) == (next > target)) {
        next = target;
        velocity = 0;
    }
    return next;
}
}  // namespace

void ScrollMotion::Update(float dt) {
    if (dt <= 0) return;
    if (dragging_) {
        // The release velocity: the drag's recent speed, smoothed over a few frames.
        const float d = period_ > 0 ? std::remainder(offset_ - lastOffset_, period_) : offset_ - lastOffset_;
        const float now = d / dt;
        velocity_ += (now - velocity_) * std::min(1.0f, dt * 10.0f);
        lastOffset_ = offset_;
        return;
    }
    const float over = Overshoot(offset_);
    if (over != 0 && settings.elastic) {
        const float end = over < 0 ? 0.0f : max_;
        offset_ = SpringTo(offset_, end, velocity_, settings.elasticity, dt);
        // Within a hundredth of a unit the spring has arrived (it would only creep closer).
        if (std::fabs(offset_ - end) < 0.01f) {
            offset_ = end;
            velocity_ = 0;
        }
    } else if (settings.inertia) {
        velocity_ *= std::pow(settings.decelerationRate, dt);
        if (std::fabs(velocity_) < 1.0f) velocity_ = 0;
        offset_ += velocity_ * dt;
    } else {
        velocity_ = 0;
    }
    if (period_ > 0) offset_ = Wrap(offset_);
    else if (!settings.elastic && Overshoot(offset_) != 0) {
        offset_ = std::clamp(offset_, 0.0f, max_);
        velocity_ = 0;
    }
    lastOffset_ = offset_;
}

}  // namespace engine
