/*
 * Points both cameras at the car and picks one by speed each frame; without a target the
 * priorities stay as they were.
 */
#include "Scripts/Scene/Play/PlayView.h"

#include "engine/camera2d/VirtualCamera2D.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace Scene::Play {

void PlayView::SetFollowTarget(engine::Rigidbody2D* body) {
    _targetRb2d = body;
    if (closeCam) closeCam->SetFollow(body ? body->transform() : nullptr);
    if (mainCam) mainCam->SetFollow(body ? body->transform() : nullptr);
}

// At a speed of -6 mainCam gets 11 and closeCam 10; at exactly 5 closeCam leads.
void PlayView::LateUpdate() {
    if (!_targetRb2d || !closeCam || !mainCam) return;
    float vx = _targetRb2d->velocity().x;
    bool fast = vx > 5 || vx < -5;
    closeCam->SetPriority(fast ? 10 : 11);
    mainCam->SetPriority(fast ? 11 : 10);
}

}  // namespace Scene::Play
