#pragma once
// The inside of a tween, shared by the handles, the service and the value tweens. Game code includes
// engine/tween/Tweens.h instead.
//
// Every tween is a Core: its settings, its callbacks and where it stands. Goto(time) moves it to a time
// (delay included, loops included) and is the only way values change, whether the service advances a tween
// by a frame, a sequence moves its children, or a tween is completed or rewound.
#include <cmath>
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

// How a value type is interpolated: Add, Sub, Scale and Snap. Specialise it to tween your own types.
template <class T>
struct TweenTraits;

template <>
struct TweenTraits<float> {
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
    static float Scale(float a, float s) { return a * s; }
    static float Snap(float v) { return std::round(v); }
};
template <>
struct TweenTraits<Vector2> {
    static Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
    static Vector2 Sub(Vector2 a, Vector2 b) { return a - b; }
    static Vector2 Scale(Vector2 a, float s) { return a * s; }
    static Vector2 Snap(Vector2 v) { return {std::round(v.x), std::round(v.y)}; }
};
template <>
struct TweenTraits<Vector3> {
    static Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
    static Vector3 Sub(Vector3 a, Vector3 b) { return a - b; }
    static Vector3 Scale(Vector3 a, float s) { return a * s; }
    static Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
};
template <>
struct TweenTraits<Vector4> {
    static Vector4 Add(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    static Vector4 Sub(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    static Vector4 Scale(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    static Vector4 Snap(Vector4 v) { return {std::round(v.x), std::round(v.y), std::round(v.z), std::round(v.w)}; }
};
template <>
struct TweenTraits<Color> {
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Scale(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
    static Color Snap(Color v) { return v; }  // colours are never snapped
};

template <class T>
concept Tweenable = std::copyable<T> && requires(T a, T b, float s) {
    { TweenTraits<T>::Add(a, b) } -> std::convertible_to<T>;
    { TweenTraits<T>::Sub(a, b) } -> std::convertible_to<T>;
    { TweenTraits<T>::Scale(a, s) } -> std::convertible_to<T>;
    { TweenTraits<T>::Snap(a) } -> std::convertible_to<T>;
};

namespace tween_detail {

// Frame times are floats summed in doubles; a tween whose end is within this much counts as finished, so a
// 1 s tween on 0.02 s frames ends on the 50th frame and not the 51st.
inline constexpr double kTimeEpsilon = 1e-6;

// Runs a callback, logging anything it throws. The callback is moved out while it runs, so it may replace
// itself (or its tween may be completed from inside it) safely.
void Fire(std::function<void()>& slot);

class Core {
public:
    explicit Core(bool isSequence) : isSequence(isSequence) {}
    virtual ~Core() = default;
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // Moves to `time` (seconds since the tween began, its delay included). Starts the tween (captures its
    // start values) once the delay is over; fires callbacks when `callbacks` is set.
    void Goto(double time, bool callbacks);
    // The total length with loops, without the delay (+infinity for infinite loops).
    double FullDuration() const;
    int EffectiveLoops() const { return (loops < 0 && duration <= 0) ? 1 : loops; }
    bool TargetAlive() const {
        return (!targetLive || targetLive->object) && (!linkLive || linkLive->object);
    }
    float EaseAt(float t) const {
        return customEase ? (t <= 0 ? 0.0f : t >= 1 ? 1.0f : customEase(t)) : Easing::Evaluate(ease, t, easeParam, easePeriod);
    }

    // Captures start values (tweeners); a sequence has none.
    virtual void Begin() {}
    // Shows the tween at a loop and a time inside it (0..duration).
    virtual void Render(int loop, double local, bool callbacks) = 0;
    // From(): reads the current value as the end and applies the given one at once.
    virtual void ApplyFrom(bool /*relative*/) {}
    // Rewinding a sequence puts its playhead before the start, so callbacks at time 0 run again.
    virtual void ResetCursor() {}

    // Identity in the service.
    uint64_t id = 0;
    uint32_t slot = 0;
    const bool isSequence;

    // Settings.
    double duration = 0;
    double delay = 0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float easeParam = 0, easePeriod = 0;
    std::function<float(float)> customEase;
    bool independent = false;
    bool autoKill = true;
    bool relative = false;
    bool snapping = false;

    // What it animates and what it is tied to; the liveness tokens read null once those are destroyed.
    const void* targetKey = nullptr;
    std::shared_ptr<detail::Liveness> targetLive;
    const GameObject* link = nullptr;
    std::shared_ptr<detail::Liveness> linkLive;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::vector<std::function<void(bool)>> finishListeners;

    // Where it stands.
    Core* parent = nullptr;  // the sequence it belongs to
    double elapsed = -1;     // the time of the last Goto (-1: never moved)
    int completedLoops = 0;
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool paused = false;
    bool dead = false;  // nested and its target or link is gone: the sequence skips it
};

// A tween that sets one value through a setter.
class Tweener : public Core {
public:
    Tweener() : Core(false) {}
    void Render(int loop, double local, bool callbacks) override;
    // Applies the eased progress `e`; `cycles` whole changes are added before it (incremental loops).
    virtual void Apply(float e, int cycles) = 0;
};

template <Tweenable T>
class ValueTweener final : public Tweener {
    using Tr = TweenTraits<T>;

public:
    ValueTweener(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), endParam_(end) {}

    // Euler angles: each axis goes the short way round (RotateMode::Fast).
    bool shortestAngles = false;

    void Begin() override {
        if (!fromApplied_) {
            start_ = getter_();
            end_ = relative ? Tr::Add(start_, endParam_) : endParam_;
            if constexpr (std::is_same_v<T, Vector3>) {
                if (shortestAngles && !relative) {
                    end_ = {start_.x + Mathf::DeltaAngle(start_.x, end_.x), start_.y + Mathf::DeltaAngle(start_.y, end_.y),
                            start_.z + Mathf::DeltaAngle(start_.z, end_.z)};
                }
            } else if constexpr (std::is_same_v<T, float>) {
                if (shortestAngles && !relative) end_ = start_ + Mathf::DeltaAngle(start_, end_);
            }
        }
        change_ = Tr::Sub(end_, start_);
    }

    void Apply(float e, int cycles) override {
        T v;
        if (cycles == 0 && e == 1.0f)
            v = end_;
        else if (cycles == 0 && e == 0.0f)
            v = start_;
        else
            v = Tr::Add(start_, Tr::Scale(change_, static_cast<float>(cycles) + e));
        if (snapping) v = Tr::Snap(v);
        setter_(v);
    }

    void ApplyFrom(bool isRelative) override {
        if (started) return;
        T current = getter_();
        end_ = current;
        start_ = isRelative ? Tr::Add(current, endParam_) : endParam_;
        change_ = Tr::Sub(end_, start_);
        fromApplied_ = true;
        setter_(snapping ? Tr::Snap(start_) : start_);
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T endParam_;
    T start_{}, end_{}, change_{};
    bool fromApplied_ = false;
};

// A sequence's timeline: tweens and callbacks at times. Its duration is the end of its last item.
class SequenceCore final : public Core {
public:
    SequenceCore() : Core(true) { ease = Ease::Linear; }
    struct Item {
        double start = 0;
        double span = 0;       // a tween's delay plus all its loops
        Core* tween = nullptr;  // null: a callback
        std::function<void()> callback;
    };
    void Render(int loop, double local, bool callbacks) override;
    void ResetCursor() override {
        curLoop_ = 0;
        curPos_ = -1;
    }
    // Adds a tween at a time; false when it cannot be nested.
    bool Add(Core* t, double at);
    void AddCallback(std::function<void()> fn, double at);
    void AddInterval(double seconds);
    double lastStart = 0;  // where the last added item starts (Join places the next one there)
    std::vector<Item> items;

private:
    // Moves every child from one playhead position to another, firing the callbacks crossed on the way.
    void Move(double from, double to, bool callbacks);
    double LoopBegin(int loop) const { return (loopType == LoopType::Yoyo && (loop & 1)) ? duration : 0.0; }
    double LoopEnd(int loop) const { return (loopType == LoopType::Yoyo && (loop & 1)) ? 0.0 : duration; }

    int curLoop_ = 0;
    double curPos_ = -1;  // -1: before the start
};

}  // namespace tween_detail
}  // namespace engine
