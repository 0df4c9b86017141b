#pragma once
// Tweens: values that move over time. The one header game code includes.
//
//   Tweens::To([&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 0.5f);
//   DOLocalMoveY(t, 2.0f, 0.3f).SetEase(Ease::OutBack).SetLink(gameObject());
//   Tweens::Sequence().Append(DOScale(t, 1.2f, 0.1f)).Append(DOScale(t, 1.0f, 0.1f)).SetLoops(-1);
//
// Timing rules:
// - Every running tween moves once per frame, in the world's Tween phase (after Update, before LateUpdate):
//   scaled tweens by the frame's game delta (Time::deltaTime), unscaled ones (SetUpdate(true)) by the real
//   delta, so at time scale 0 only unscaled tweens move. Elapsed time is summed in doubles.
// - A tween moves in every Tween phase that begins after it was created. Created during Update (or before
//   the first frame), it takes that frame's delta; created in LateUpdate, a render hook or a tween callback,
//   it starts with the next frame's. A 1 s tween created before the first frame reaches its end value in the
//   first Tween phase where the summed deltas reach 1 s (within a microsecond), i.e. on the 60th 1/60 s frame.
// - Delay first, once (not per loop). When it is over the tween starts: it reads its start values then (not
//   when it was created), runs OnStart, and the rest of that frame's delta already counts towards it.
//   Exception: From() reads and applies its values at once.
// - At the end the value is exactly the end value (for loops: the end of the last loop, so an even number of
//   yoyo loops ends exactly on the start value). Then OnUpdate, OnStepComplete, OnComplete, and the tween
//   is killed (OnKill) unless auto-kill is off.
// - A tween whose target (transform and colour helpers, SetTarget) or link (SetLink) was destroyed is removed
//   without touching it and without OnComplete. Linked tweens die the moment their object is destroyed.
// - Callbacks may create, kill or complete tweens (their own included); an exception thrown by a callback
//   is logged and the frame goes on.
#include <concepts>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenService.h"

namespace engine {

namespace tween_detail {
template <Tweenable T>
Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                     const void* targetKey, const Object* target, bool shortestAngles = false) {
    TweenService& s = TweenService::For(target);
    auto* c = s.Make<ValueTweener<T>>(std::move(getter), std::move(setter), end);
    c->duration = std::max(0.0f, duration);
    c->shortestAngles = shortestAngles;
    c->targetKey = targetKey;
    if (target) c->targetLive = target->liveness();
    return s.HandleOf<Tween>(c);
}

template <class T>
const Object* AsObject(const T* p) {
    if constexpr (std::is_base_of_v<Object, T>)
        return static_cast<const Object*>(p);
    else
        return nullptr;
}
}  // namespace tween_detail

namespace Tweens {

// Tweens any value read by getter and written by setter to `end` over `duration` seconds. The value type is
// what the getter returns (float, Vector2, Vector3, Vector4, Color, or a type with TweenTraits).
template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
    requires Tweenable<T> && std::invocable<Setter&, T>
Tween To(Getter getter, Setter setter, std::type_identity_t<T> end, float duration) {
    return tween_detail::MakeValueTween<T>(std::move(getter), std::move(setter), end, duration, nullptr, nullptr);
}

// The same, animating `target`: Tweens::Kill(target) finds it and it dies (untouched) with the target.
// This is how other modules add one-line helpers for their own properties.
template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
    requires Tweenable<T> && std::invocable<Setter&, T>
Tween To(const Object* target, Getter getter, Setter setter, std::type_identity_t<T> end, float duration) {
    return tween_detail::MakeValueTween<T>(std::move(getter), std::move(setter), end, duration, target, target);
}

// A float from `from` to `to`, handed to onValue each frame (a tween with no target of its own).
Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
// Calls fn after `delay` seconds (real time unless ignoreTimeScale is false).
Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = true);
// A new, empty sequence.
engine::Sequence Sequence();

// Kills (or completes, then kills) every top-level tween whose target is `target`; returns how many.
int Kill(const void* target, bool complete = false);
// Completes every top-level tween of `target`; returns how many.
int Complete(const void* target);
int KillAll(bool complete = false);
bool IsTweening(const void* target);
// Alive top-level tweens and sequences (nested ones count with their sequence).
int TotalActiveTweens();
int TotalPlayingTweens();
// Room for this many tweens so that creating them does not grow the pool.
void SetCapacity(int tweens);

}  // namespace Tweens

// Anything with a colour (sprite renderers, images, text): DOColor and DOFade work on it as they are.
template <class T>
concept ColorTweenTarget = requires(T& t, const T& ct, Color c) {
    { ct.color() } -> std::convertible_to<Color>;
    t.SetColor(c);
};
// Anything with an alpha of its own (canvas groups): DOFade tweens that.
template <class T>
concept AlphaTweenTarget = requires(T& t, const T& ct, float a) {
    { ct.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};

template <ColorTweenTarget T>
Tween DOColor(T* target, Color end, float duration) {
    return tween_detail::MakeValueTween<Color>([target] { return Color(target->color()); },
                                               [target](Color c) { target->SetColor(c); }, end, duration, target,
                                               tween_detail::AsObject(target));
}

// Tweens only the alpha: the colour's other channels are read fresh each frame, so another tween (or code)
// may change them meanwhile. A type with its own alpha() is faded through that.
template <class T>
    requires ColorTweenTarget<T> || AlphaTweenTarget<T>
Tween DOFade(T* target, float endAlpha, float duration) {
    if constexpr (AlphaTweenTarget<T>) {
        return tween_detail::MakeValueTween<float>([target] { return static_cast<float>(target->alpha()); },
                                                   [target](float a) { target->SetAlpha(a); }, endAlpha, duration,
                                                   target, tween_detail::AsObject(target));
    } else {
        return tween_detail::MakeValueTween<float>(
            [target] { return Color(target->color()).a; },
            [target](float a) {
                Color c = target->color();
                c.a = a;
                target->SetColor(c);
            },
            endAlpha, duration, target, tween_detail::AsObject(target));
    }
}

// Kills every tween whose target is this object (transform and colour helpers target what they animate).
inline int DOKill(const void* target, bool complete = false) { return Tweens::Kill(target, complete); }
inline int DOComplete(const void* target) { return Tweens::Complete(target); }

}  // namespace engine
