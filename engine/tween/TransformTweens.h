#pragma once
// Tweens of a Transform: position, rotation, scale, shakes and punches. Each one targets the transform, so
// Tweens::Kill(transform) / DOKill(transform) stops them and they die untouched with it.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// World position.
Tween DOMove(Transform* t, Vector3 end, float duration, bool snapping = false);
Tween DOMoveX(Transform* t, float end, float duration, bool snapping = false);
Tween DOMoveY(Transform* t, float end, float duration, bool snapping = false);
Tween DOMoveZ(Transform* t, float end, float duration, bool snapping = false);
// Local position (one axis at a time leaves the others free for other tweens).
Tween DOLocalMove(Transform* t, Vector3 end, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform* t, float end, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform* t, float end, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform* t, float end, float duration, bool snapping = false);

// Rotation to Euler angles in degrees (world or local). Fast takes the shortest way round each axis;
// FastBeyond360 takes the angles literally; with SetRelative the angles are added to the current ones.
Tween DORotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);

// Local scale.
Tween DOScale(Transform* t, Vector3 end, float duration);
Tween DOScale(Transform* t, float end, float duration);
Tween DOScaleX(Transform* t, float end, float duration);
Tween DOScaleY(Transform* t, float end, float duration);
Tween DOScaleZ(Transform* t, float end, float duration);

// Shakes around the start value and comes back to it exactly. strength is the largest offset on each axis;
// vibrato is how many direction changes per second; randomness (0..180 degrees) how far each new direction
// may turn from the opposite of the last one; with fadeOut the swings shrink to nothing towards the end.
// The path is drawn from engine::Random when the tween is made (seed it for repeatable shakes). Ease: Linear.
Tween DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90.0f,
                      bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90.0f,
                   bool fadeOut = true);

// Punches: out by `punch`, then swings back and forth around the start value, shrinking, and ends on it
// exactly. vibrato is the number of swings; elasticity (0..1) how far each swing goes past the start value.
Tween DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f,
                      bool snapping = false);
Tween DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween DOPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

}  // namespace engine
