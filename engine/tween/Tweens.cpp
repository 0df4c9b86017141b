/*
 * Most calls go straight to the current world's TweenService. Calls that create something or
 * reserve room use Get, which makes the service on first use; the kill, complete and query calls
 * use Find, so in a world without tweens they return 0 or false and create nothing.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace engine::Tweens {

Tween Float(float from, float to, float duration, std::function<void(float)> onValue) {
    // Getter and setter are separate closures, so they share the float through a shared_ptr, which
    // lives as long as either closure does.
    auto value = std::make_shared<float>(from);
    return To([value] { return *value; },
              [value, onValue = std::move(onValue)](float v) {
                  *value = v;
                  if (onValue) onValue(v);
              },
              to, duration);
}

Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    // The wait is an interval in a sequence with fn appended behind it; a negative delay counts as
    // 0.
    return engine::Tweens::Sequence().AppendInterval(std::max(0.0f, delay)).AppendCallback(std::move(fn)).SetUpdate(ignoreTimeScale);
}

engine::Sequence Sequence() {
    TweenService& s = TweenService::Get();
    return s.HandleOf<engine::Sequence>(s.Make<tween_detail::SequenceCore>());
}

int Kill(const void* target, bool complete) {
    TweenService* s = TweenService::Find();
    return s ? s->KillTarget(target, complete) : 0;
}

int Complete(const void* target) {
    TweenService* s = TweenService::Find();
    return s ? s->CompleteTarget(target) : 0;
}

int KillAll(bool complete) {
    TweenService* s = TweenService::Find();
    return s ? s->KillAll(complete) : 0;
}

bool IsTweening(const void* target) {
    TweenService* s = TweenService::Find();
    return s && s->IsTweening(target);
}

int TotalActiveTweens() {
    TweenService* s = TweenService::Find();
    return s ? s->ActiveCount() : 0;
}

int TotalPlayingTweens() {
    TweenService* s = TweenService::Find();
    return s ? s->PlayingCount() : 0;
}

void SetCapacity(int tweens) {
    if (tweens > 0) TweenService::Get().Reserve(static_cast<size_t>(tweens));
}

}  // namespace engine::Tweens
