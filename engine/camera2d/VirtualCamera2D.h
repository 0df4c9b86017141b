#pragma once
// A virtual camera: a place the real camera may look from. It sits on an object of its own (its transform's
// x and y are the centre of its view), carries an orthographic lens size, and may follow a target.
//
// Following: the camera aims at the target's position plus followOffset. While the aim lies inside the dead
// zone (a rectangle about the view's centre, deadZone times the view's width and height) the camera stays;
// outside it the camera moves so that the aim comes back to the dead zone's edge, and with damping it gets
// there gradually: per axis, each update closes 1 - exp(-dt / damping) of the way (damping in seconds, 0 goes
// at once). A new follow target, and switching the camera on, make the next update centre on the aim
// without damping.
//
// Virtual cameras do nothing on their own: the CameraBrain2D on a real camera updates every enabled one once
// per frame (LateUpdate, scaled game time) and shows the live one: the highest priority, ties going to the
// camera switched on last. A CameraConfiner2D on the same object keeps the view inside a box.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;
class CameraConfiner2D;

// What a virtual camera (or a blend of two) shows: the view's centre and its orthographic half height.
struct CameraState2D {
    Vector2 position;
    float orthographicSize = 5.0f;
    // Half the view's width and height for a screen of the given aspect (width over height).
    Vector2 HalfExtents(float aspect) const { return {orthographicSize * aspect, orthographicSize}; }
};

class VirtualCamera2D final : public Behaviour {
public:
    int priority() const { return priority_; }
    void SetPriority(int p) { priority_ = p; }

    Transform* follow() const { return follow_.get(); }
    // A different target (or none) makes the next update centre on it at once.
    void SetFollow(Transform* target);
    Vector2 followOffset() const { return followOffset_; }
    void SetFollowOffset(Vector2 o) { followOffset_ = o; }

    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    // Seconds per axis; 0 follows at once.
    Vector2 damping() const { return damping_; }
    void SetDamping(Vector2 d) { damping_ = d; }
    // Fractions (0..1) of the view's width and height, centred on the view.
    Vector2 deadZone() const { return deadZone_; }
    void SetDeadZone(Vector2 z) { deadZone_ = z; }

    // The view as it stands now (the object's position and the lens).
    CameraState2D state() const;
    // Whether a brain shows this camera now (alone or as the incoming side of a blend).
    bool isLive() const;

    // Moves the camera towards its target for dt seconds of game time and applies the confiner; aspect is
    // that of the real camera that will show it. Runs at most once per frame (a second call in the same
    // frame does nothing), so several brains share one update.
    void UpdateCameraState(float dt, float aspect);
    // Puts the camera at the aim (target plus offset) now, confined, without damping.
    void SnapToTarget(float aspect);

    void OnEnable() override;
    void OnDisable() override;

    // Used by the registry of virtual cameras.
    uint64_t activationOrder() const { return activation_; }

private:
    Vector2 Confine(Vector2 centre, float aspect) const;
    void WritePosition(Vector2 p);

    int priority_ = 10;
    Ref<Transform> follow_;
    Vector2 followOffset_;
    float orthographicSize_ = 5.0f;
    Vector2 damping_{0.5f, 0.5f};
    Vector2 deadZone_;
    bool snapPending_ = true;
    int updatedFrame_ = -1;
    uint64_t activation_ = 0;
};

}  // namespace engine
