#pragma once
// The motion of a scrolling list along its axis, in list units: the offset is how far the list has scrolled
// from its start (0) towards its end (maxOffset), and velocity is the offset's change per second.
//
// A finger drags the offset directly; past either end an elastic list follows it less and less (a rubber
// band that never passes one view length), a clamped one stops at the end. Let go, the list keeps its
// velocity with inertia (multiplied by decelerationRate every second, stopping below 1 unit per second), or
// stops at once without it; an elastic list past an end springs back within about `elasticity` seconds. A
// looping list has no ends: its offset wraps into [0, period).
namespace engine {

struct ScrollMotionSettings {
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    bool elastic = true;              // false: clamped at the ends
    float elasticity = 0.1f;          // seconds the spring takes back to an end
};

class ScrollMotion {
public:
    ScrollMotionSettings settings;

    // The end of the range (0 when everything fits) and the view's length, which bounds the rubber band.
    void SetRange(float maxOffset, float viewLength);
    // A looping list of the given period (> 0), or none (0).
    void SetLoop(float period);
    float maxOffset() const { return max_; }
    float period() const { return period_; }

    float offset() const { return offset_; }
    // Moves the list (a jump): no rubber band, clamped unless looping, velocity kept.
    void SetOffset(float offset);
    float velocity() const { return velocity_; }
    void SetVelocity(float v) { velocity_ = v; }
    bool dragging() const { return dragging_; }

    // A finger went down: the list stops.
    void Press() { velocity_ = 0; }
    void BeginDrag();
    // The finger has moved `travel` list units (towards the end when positive) since BeginDrag.
    void DragTo(float travel);
    void EndDrag() { dragging_ = false; }

    // Advances the motion by dt seconds.
    void Update(float dt);

    // How far past an end an offset lies (negative before the start, 0 inside).
    float Overshoot(float offset) const;
    // The rubber band: how far a finger pulling `overshoot` past an end moves the list.
    static float RubberBand(float overshoot, float viewLength);

private:
    float Wrap(float offset) const;

    float offset_ = 0, velocity_ = 0;
    float max_ = 0, view_ = 1, period_ = 0;
    bool dragging_ = false;
    float dragStart_ = 0, lastOffset_ = 0;
};

}  // namespace engine
