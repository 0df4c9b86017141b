/*
 * Builds the tweens that drive a Transform. Plain moves, rotations and scales wrap a getter and a
 * setter in lambdas and pass them through Vec or Scalar to MakeValueTween. Shakes and punches
 * first work out a list of offsets, then MakePath hands it to an OffsetPathTweener that adds the
 * offsets to the value found at the start. The lambdas hold the raw transform pointer, so every
 * tween is also tied to the transform as its target. A null transform gives an empty handle.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {

using tween_detail::MakeValueTween;

// Follows a polyline of offsets from the start value: the first and last points are zero, so the value
// leaves the start value and ends exactly on it.
class OffsetPathTweener final : public tween_detail::Tweener {
public:
    // Takes over the accessors and the offsets; the offsets stay fixed afterwards, so a looping
    // shake repeats the same path.
    OffsetPathTweener(std::function<Vector3()> getter, std::function<void(Vector3)> setter, std::vector<Vector3> points)
        : getter_(std::move(getter)), setter_(std::move(setter)), points_(std::move(points)) {}

    // Reads the start value when the tween really starts, after any delay, so the offsets swing
    // around where the transform is by then.
    void Begin() override { start_ = getter_(); }

    // Writes start plus offset, not a step from the current value, so errors do not build up and
    // changes made to the property by others are overwritten. The loop count is ignored:
    // incremental loops repeat in place.
    void Apply(float e, int /*cycles*/) override {
        Vector3 v = start_;
        const int segments = static_cast<int>(points_.size()) - 1;
        // At or beyond either end, including where a custom ease overshoots, the start value is
        // written back untouched and unsnapped.
        if (e > 0.0f && e < 1.0f && segments > 0) {
            float f = e * static_cast<float>(segments);
            // Picks the segment and the fraction within it: with 12 points and e = 0.25, f is
            // 2.75, so the value lies three quarters of the way from point 2 to point 3. The clamp
            // matters when e just below 1 rounds f up to the segment count, where points_[i + 1]
            // would lie past the end.
            int i = std::clamp(static_cast<int>(std::floor(f)), 0, segments - 1);
            v = start_ + Vector3::LerpUnclamped(points_[i], points_[i + 1], f - static_cast<float>(i));
            if (snapping) v = TweenTraits<Vector3>::Snap(v);
        }
        setter_(v);
    }

private:
    std::function<Vector3()> getter_;
    std::function<void(Vector3)> setter_;
    std::vector<Vector3> points_;
    Vector3 start_;
};

// Lays out one offset per swing between two zero points. Random numbers are drawn in a fixed
// order, first the angle, then turn and depth for each swing, so reordering the draws changes what
// a given seed produces.
std::vector<Vector3> ShakePoints(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    // vibrato is a rate here: 10 over 0.5 s gives 5 swings. Zero or negative input still yields
    // one swing.
    const int swings = std::max(1, static_cast<int>(std::lround(std::max(0, vibrato) * duration)));
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    std::vector<Vector3> pts;
    pts.reserve(static_cast<size_t>(swings) + 2);
    pts.push_back(Vector3::zero());
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 0; i < swings; ++i) {
        // Turns to the opposite side, give or take randomness. At 0 the shake goes back and forth
        // along one line in x and y; at 180 the next direction may be anything.
        if (i > 0) angle += 180.0f + Random::Range(-randomness, randomness);
        float a = angle * Mathf::Deg2Rad;
        float depth = Random::Range(-1.0f, 1.0f);
        // With 5 swings the factors run 1, 0.8, 0.6, 0.4, 0.2, and the closing zero point finishes
        // the fade.
        float decay = fadeOut ? static_cast<float>(swings - i) / static_cast<float>(swings) : 1.0f;
        // The direction lies on the unit circle in x and y, with z drawn on its own; strength then
        // scales the axes separately, so a zero component keeps that axis still.
        pts.push_back(Vector3::Scale({std::cos(a), std::sin(a), depth}, strength) * decay);
    }
    pts.push_back(Vector3::zero());
    return pts;
}

// Unlike ShakePoints, vibrato is a plain count that does not depend on the duration, and nothing
// random is used, so equal arguments give equal paths.
std::vector<Vector3> PunchPoints(Vector3 punch, int vibrato, float elasticity) {
    const int swings = std::max(1, vibrato);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    std::vector<Vector3> pts;
    pts.reserve(static_cast<size_t>(swings) + 2);
    pts.push_back(Vector3::zero());
    for (int i = 0; i < swings; ++i) {
        float decay = static_cast<float>(swings - i) / static_cast<float>(swings);
        // Even swings go the way of the punch, odd ones to the other side. With 10 swings and
        // elasticity 0.5 the factors start 1, -0.45, 0.8, -0.35; with elasticity 0 the odd points
        // are zero, so the value returns to the start without passing it.
        float side = (i & 1) ? -elasticity : 1.0f;
        pts.push_back(punch * (decay * side));
    }
    pts.push_back(Vector3::zero());
    return pts;
}

// Needs a non-null transform, because its liveness is read here; callers check before they build
// the points.
Tween MakePath(Transform* t, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
               std::vector<Vector3> points, float duration, bool snapping) {
    TweenService& s = TweenService::For(t);
    auto* c = s.Make<OffsetPathTweener>(std::move(getter), std::move(setter), std::move(points));
    c->duration = std::max(0.0f, duration);
    // Linear gives the segments equal time. Another ease would bunch the swings together at one
    // end.
    c->ease = Ease::Linear;
    c->snapping = snapping;
    c->targetKey = t;
    // Tweener::Render checks the target before it calls Apply, which keeps the setter from using
    // the raw pointer once the transform is gone.
    c->targetLive = t->liveness();
    return s.HandleOf<Tween>(c);
}

// The null check comes before the accessors are used, so callers may build lambdas around a null
// pointer. `angles` is set for Euler values that should turn the short way.
template <class Get, class Set>
Tween Vec(Transform* t, Get get, Set set, Vector3 end, float duration, bool snapping, bool angles = false) {
    if (!t) return {};
    return MakeValueTween<Vector3>(get, set, end, duration, t, t, angles).SetSnapping(snapping);
}

template <class Get, class Set>
Tween Scalar(Transform* t, Get get, Set set, float end, float duration, bool snapping) {
    if (!t) return {};
    return MakeValueTween<float>(get, set, end, duration, t, t).SetSnapping(snapping);
}

}  // namespace

// ---------------------------------------------------------------------------------------------- moves

Tween DOMove(Transform* t, Vector3 end, float duration, bool snapping) {
    return Vec(t, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, end, duration, snapping);
}

Tween DOMoveX(Transform* t, float end, float duration, bool snapping) {
    return Scalar(
        t, [t] { return t->position().x; },
        [t](float v) {
            // Reads the whole position afresh for each write and replaces one axis, so DOMoveY and
            // DOMoveZ can run on the same transform at the same time.
            Vector3 p = t->position();
            p.x = v;
            t->SetPosition(p);
        },
        end, duration, snapping);
}

Tween DOMoveY(Transform* t, float end, float duration, bool snapping) {
    return Scalar(
        t, [t] { return t->position().y; },
        [t](float v) {
            Vector3 p = t->position();
            p.y = v;
            t->SetPosition(p);
        },
        end, duration, snapping);
}

Tween DOMoveZ(Transform* t, float end, float duration, bool snapping) {
    return Scalar(
        t, [t] { return t->position().z; },
        [t](float v) {
            Vector3 p = t->position();
            p.z = v;
            t->SetPosition(p);
        },
        end, duration, snapping);
}

Tween DOLocalMove(Transform* t, Vector3 end, float duration, bool snapping) {
    return Vec(t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, end, duration,
               snapping);
}

Tween DOLocalMoveX(Transform* t, float end, float duration, bool snapping) {
    return Scalar(
        t, [t] { return t->localPosition().x; },
        [t](float v) {
            Vector3 p = t->localPosition();
            p.x = v;
            t->SetLocalPosition(p);
        },
        end, duration, snapping);
}

Tween DOLocalMoveY(Transform* t, float end, float duration, bool snapping) {
    return Scalar(
        t, [t] { return t->localPosition().y; },
        [t](float v) {
            Vector3 p = t->localPosition();
            p.y = v;
            t->SetLocalPosition(p);
        },
        end, duration, snapping);
}

Tween DOLocalMoveZ(Transform* t, float end, float duration, bool snapping) {
    return Scalar(
        t, [t] { return t->localPosition().z; },
        [t](float v) {
            Vector3 p = t->localPosition();
            p.z = v;
            t->SetLocalPosition(p);
        },
        end, duration, snapping);
}

// ---------------------------------------------------------------------------------------------- rotation

Tween DORotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    return Vec(t, [t] { return t->eulerAngles(); }, [t](Vector3 v) { t->SetEulerAngles(v); }, endEuler, duration,
               false, mode == RotateMode::Fast);
}

Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    return Vec(t, [t] { return t->localEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); }, endEuler,
               duration, false, mode == RotateMode::Fast);
}

// ---------------------------------------------------------------------------------------------- scale

Tween DOScale(Transform* t, Vector3 end, float duration) {
    return Vec(t, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, end, duration, false);
}

Tween DOScale(Transform* t, float end, float duration) { return DOScale(t, Vector3{end, end, end}, duration); }

Tween DOScaleX(Transform* t, float end, float duration) {
    return Scalar(
        t, [t] { return t->localScale().x; },
        [t](float v) {
            // The other two axes are read back at write time, so separate tweens can stretch x, y
            // and z independently.
            Vector3 s = t->localScale();
            s.x = v;
            t->SetLocalScale(s);
        },
        end, duration, false);
}

Tween DOScaleY(Transform* t, float end, float duration) {
    return Scalar(
        t, [t] { return t->localScale().y; },
        [t](float v) {
            Vector3 s = t->localScale();
            s.y = v;
            t->SetLocalScale(s);
        },
        end, duration, false);
}

Tween DOScaleZ(Transform* t, float end, float duration) {
    return Scalar(
        t, [t] { return t->localScale().z; },
        [t](float v) {
            Vector3 s = t->localScale();
            s.z = v;
            t->SetLocalScale(s);
        },
        end, duration, false);
}

// ---------------------------------------------------------------------------------------------- shakes, punches

Tween DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
    // Checked before ShakePoints runs, so a null transform draws no random numbers and leaves a
    // seeded series undisturbed.
    if (!t) return {};
    // Shakes the local position, so a parent that moves meanwhile carries the shake along. The
    // setter writes all three axes, hence another tween of the local position running at the same
    // time competes with it.
    return MakePath(
        t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
        ShakePoints(duration, strength, vibrato, randomness, fadeOut), duration, snapping);
}

Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
    return DOShakePosition(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, snapping, fadeOut);
}

Tween DOShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    if (!t) return {};
    // Strength counts in degrees and is added to the local Euler angles: x and y share the
    // swinging direction, z gets its own random amount.
    return MakePath(
        t, [t] { return t->localEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); },
        ShakePoints(duration, strength, vibrato, randomness, fadeOut), duration, false);
}

Tween DOShakeScale(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    if (!t) return {};
    // Offsets are added, not multiplied: a scale of 2 with strength 0.5 stays between 1.5 and 2.5.
    return MakePath(
        t, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
        ShakePoints(duration, strength, vibrato, randomness, fadeOut), duration, false);
}

Tween DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity, bool snapping) {
    if (!t) return {};
    // The first peak comes after one segment, not at once: 10 swings make 11 segments, so over 1.1
    // s the full punch is reached at 0.1 s.
    return MakePath(
        t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
        PunchPoints(punch, vibrato, elasticity), duration, snapping);
}

Tween DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!t) return {};
    // The punch adds to the scale, so 0.2 on a scale of 1 peaks at 1.2 and, with full elasticity
    // and 10 swings, first swings back to 0.82.
    return MakePath(
        t, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
        PunchPoints(punch, vibrato, elasticity), duration, false);
}

Tween DOPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!t) return {};
    // The punch is an offset in degrees on top of the local Euler angles, added as given without
    // any shortest-way handling.
    return MakePath(
        t, [t] { return t->localEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); },
        PunchPoints(punch, vibrato, elasticity), duration, false);
}

}  // namespace engine
