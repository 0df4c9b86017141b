/*
 * Builds the play scene's objects in code and hands the ones the game needs to PlayView, which
 * serves as the shared list of handles. The scene context and main camera come first, then the
 * Play object with its view and installer; the confiner must exist before the two virtual cameras
 * that take it as their bounds. The canvas follows, and last the block templates of all six
 * places, whose files are therefore read while the scene is built. A place that fails to load
 * leaves its list empty without stopping the build.
 */
#include "content/PlayScene.h"

#include "Scripts/Scene/Play/PlayInstaller.h"
#include "Scripts/Scene/Play/PlayView.h"
#include "content/DrivableCars.h"
#include "content/PlaceBlocks.h"
#include "engine/camera2d/CameraBrain2D.h"
#include "engine/camera2d/CameraConfiner2D.h"
#include "engine/camera2d/VirtualCamera2D.h"
#include "engine/core/GameObject.h"
#include "engine/di/SceneContext.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2DRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace content {

namespace {
using namespace engine;

// The main camera stands this far in front of the road, looking along +z (the fling aims through it).
constexpr float kCameraZ = -20.0f;

// The anchor also serves as the pivot, so position is the gap between a corner of the canvas and
// the same corner of the image. The left button, at anchor (0,0), position (80,80) and size 360,
// covers 80 to 440 on both axes; the right one mirrors it with x = -80.
Image* CanvasImage(GameObject* canvas, const char* name, Vector2 anchor, Vector2 position, Vector2 size, Color color) {
    auto* go = canvas->AddChild(name);
    auto* rect = go->AddComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    auto* image = go->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

// The close and main cameras share damping, size and bounds, and differ only in name and follow
// offset; a change here affects both.
VirtualCamera2D* VirtualCamera(GameObject* parent, const char* name, Vector2 offset, BoxCollider2D* bounds) {
    auto* go = parent->AddChild(name);
    auto* cam = go->AddComponent<VirtualCamera2D>();
    cam->SetFollowOffset(offset);
    cam->SetDamping({0.5f, 0.8f});
    cam->SetOrthographicSize(7);
    go->AddComponent<CameraConfiner2D>()->SetBoundingShape(bounds);
    return cam;
}
}  // namespace

void BuildPlayScene() {
    EnsureCarSortingLayer();
    auto* context = GameObject::Create("SceneContext")->AddComponent<di::SceneContext>();

    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    // The same x and y as the spawn position below, so the view begins on the spot where the car
    // appears.
    cameraObject->transform()->SetPosition({8, 3, kCameraZ});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographic(false);
    camera->SetFieldOfView(40);
    camera->SetBackgroundColor({0.62f, 0.84f, 0.97f, 1});
    cameraObject->AddComponent<CameraBrain2D>()->SetBlendDuration(1.0f);
    cameraObject->AddComponent<Physics2DRaycaster>()->SetEventCamera(camera);

    auto* root = GameObject::Create("Play");
    auto* view = root->AddComponent<Scene::Play::PlayView>();
    // The view's fields are filled in further down, so the installer must not read them during
    // this call.
    context->AddMonoInstaller(root->AddComponent<Scene::Play::PlayInstaller>());

    // The confiner keeps the cameras from showing what lies left of the start while the car settles.
    auto* confinerObject = root->AddChild("CameraConfiner");
    confinerObject->transform()->SetPosition({60, 8, 0});
    auto* confiner = confinerObject->AddComponent<BoxCollider2D>();
    // Centred on (60, 8), the box spans x from 0 to 120 and y from -12 to 28. Its left edge at 0
    // is what hides the space before the start. It is a trigger so that it bounds the cameras
    // without the car colliding with it.
    confiner->SetSize({120, 40});
    confiner->SetIsTrigger(true);
    view->confinerCameraCollider = confiner;
    view->closeCam = VirtualCamera(root, "CloseCamera", {3, 1}, confiner);
    view->mainCam = VirtualCamera(root, "MainCamera2D", {8, 2}, confiner);

    view->spawnPosition = root->AddChild("SpawnPosition");
    view->spawnPosition->transform()->SetPosition({8, 3, 0});
    view->startPosition = root->AddChild("StartPosition")->transform();

    auto* snowObject = cameraObject->AddChild("Snow");
    // The particle system is set up while its object is inactive, so playOnAwake is already off
    // when the object is switched on again and the snow doesn't start by itself.
    snowObject->SetActive(false);
    // The snow hangs from the camera and follows it. The camera stands at z = -20, so a local z of
    // 20 brings the snow back to the road's plane, 10 units above the camera's centre.
    snowObject->transform()->SetLocalPosition({0, 10, -kCameraZ});
    view->snow = snowObject->AddComponent<ParticleSystem>();
    view->snow->main().playOnAwake = false;
    snowObject->SetActive(true);

    auto* canvas = root->AddChild("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>()->SetSortingOrder(10);
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<GraphicRaycaster>();
    const Color button{1, 1, 1, 0.75f};
    // The two hold buttons are plain images without a Button component; only the home image gets
    // one.
    view->leftButton = CanvasImage(canvas, "LeftButton", {0, 0}, {80, 80}, {360, 360}, button);
    view->rightButton = CanvasImage(canvas, "RightButton", {1, 0}, {-80, 80}, {360, 360}, button);
    Image* home = CanvasImage(canvas, "HomeButton", {0, 1}, {60, -60}, {200, 200}, button);
    view->homeButton = home->gameObject()->AddComponent<Button>();
    Image* finger = CanvasImage(canvas, "TutorialFinger", {0.5f, 0.5f}, {0, 0}, {180, 180}, {1, 0.85f, 0.6f, 1});
    // The finger is only a hint, so touches must pass through it to what lies beneath.
    finger->SetRaycastTarget(false);
    view->tutorialFinger = finger->gameObject()->GetComponent<RectTransform>();
    finger->gameObject()->SetActive(false);

    view->cityLocationBlocks = PlaceBlocks("City");
    view->jungleLocationBlocks = PlaceBlocks("Jungle");
    view->desertLocationBlocks = PlaceBlocks("Desert");
    view->farmLocationBlocks = PlaceBlocks("Farm");
    view->castleLocationBlocks = PlaceBlocks("Castle");
    // The snow list is filled from the place named "Winter"; ColoursOf uses that name too, so the
    // two must stay the same.
    view->snowLocationBlocks = PlaceBlocks("Winter");
}

}  // namespace content
