#pragma once
// The play scene's references, set by the scene builder, and the per-frame camera choice: the close camera
// shows the car while it is slow, the main camera while it drives faster than 5 either way.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

namespace engine {
class Animator;
class BoxCollider2D;
class Button;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Rigidbody2D;
class Transform;
class VirtualCamera2D;
}  // namespace engine

namespace Scene::Play {

class PlayView final : public engine::Behaviour {
public:
    using Blocks = std::vector<engine::PrefabPtr>;

    engine::Animator* TutorialFingerAnimation() const { return tutorialFingerAnimation; }
    engine::ParticleSystem* Snow() const { return snow; }
    engine::RectTransform* TutorialFinger() const { return tutorialFinger; }
    engine::Button* HomeButton() const { return homeButton; }
    engine::GameObject* SpawnPosition() const { return spawnPosition; }
    const Blocks& CityLocationBlocks() const { return cityLocationBlocks; }
    const Blocks& JungleLocationBlocks() const { return jungleLocationBlocks; }
    const Blocks& DesertLocationBlocks() const { return desertLocationBlocks; }
    const Blocks& FarmLocationBlocks() const { return farmLocationBlocks; }
    const Blocks& CastleLocationBlocks() const { return castleLocationBlocks; }
    const Blocks& SnowLocationBlocks() const { return snowLocationBlocks; }
    engine::Transform* StartPosition() const { return startPosition; }
    engine::Image* LeftButton() const { return leftButton; }
    engine::Image* RightButton() const { return rightButton; }
    engine::BoxCollider2D* ConfinerCameraCollider() const { return confinerCameraCollider; }

    // Both cameras follow the body's transform; its horizontal speed picks the camera.
    void SetFollowTarget(engine::Rigidbody2D* body);
    engine::Rigidbody2D* followTarget() const { return _targetRb2d; }

    // After the other per-frame work, so the brain sees this frame's priorities.
    int ExecutionOrder() const override { return 1000; }
    void LateUpdate() override;

    // Scene data, in the order the scene sets them.
    engine::VirtualCamera2D* closeCam = nullptr;
    engine::VirtualCamera2D* mainCam = nullptr;
    engine::GameObject* spawnPosition = nullptr;
    engine::BoxCollider2D* confinerCameraCollider = nullptr;
    engine::Image* leftButton = nullptr;
    engine::Image* rightButton = nullptr;
    Blocks cityLocationBlocks, jungleLocationBlocks, desertLocationBlocks, farmLocationBlocks, castleLocationBlocks,
        snowLocationBlocks;
    engine::Transform* startPosition = nullptr;
    engine::Button* homeButton = nullptr;
    engine::RectTransform* tutorialFinger = nullptr;
    engine::Animator* tutorialFingerAnimation = nullptr;
    engine::ParticleSystem* snow = nullptr;

private:
    engine::Rigidbody2D* _targetRb2d = nullptr;
};

}  // namespace Scene::Play
