/*
 * Builds the start scene and the splash template it shows. BuildStartScene creates the context, a
 * camera with a white background and a root object, then registers the installers; the logotype
 * installer receives the splash template and the root's transform. When the template is built, it
 * stacks a white back, the video picture and a white fade, and gives the fade and the player to
 * LogotypeView.
 */
#include "content/StartScene.h"

#include "Packages/LogotypeWindow/Scripts/LogotypeInstaller.h"
#include "Packages/LogotypeWindow/Scripts/LogotypeView.h"
#include "Scripts/Scene/Start/StartInstaller.h"
#include "Scripts/Services/SimpleUI/SimpleUi/SimpleUiInstaller.h"
#include "engine/core/GameObject.h"
#include "engine/di/SceneContext.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

namespace content {

namespace {
constexpr engine::Vector2 kReference{2560, 1440};
// Below the 1000 of the bootstrap scene's start-up canvas, so the splash is drawn under that
// overlay where both are present.
constexpr int kSplashCanvasOrder = 100;

// Anchors on opposite corners with a zero size delta make the rect exactly as large as its parent,
// at any resolution.
engine::RectTransform* Stretch(engine::GameObject* go) {
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return rect;
}
}  // namespace

engine::PrefabPtr SplashPrefab(const char* clip) {
    // Copied into a string because the builder may run after the caller's character pointer has
    // gone.
    std::string clipPath = clip;
    return engine::MakePrefab("Logotype", [clipPath](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>();
        root.AddComponent<engine::Canvas>()->SetSortingOrder(kSplashCanvasOrder);
        auto* scaler = root.AddComponent<engine::CanvasScaler>();
        scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution(kReference);

        // The order of the children matters: Back, Video, Fade. The fade comes last so that it
        // covers the picture.
        auto* back = root.AddChild("Back");
        Stretch(back);
        back->AddComponent<engine::Image>()->SetColor(engine::Color::white());

        // The clip is 16:9 like the reference screen: it fills it.
        auto* picture = root.AddChild("Video");
        Stretch(picture);
        auto* raw = picture->AddComponent<engine::RawImage>();
        auto* player = picture->AddComponent<engine::VideoPlayer>();
        // The player doesn't start by itself; the view gets the handle below, and the clip runs
        // once without looping.
        player->SetPlayOnAwake(false);
        player->SetLooping(false);
        player->SetTargetRawImage(raw);
        player->SetClip(engine::VideoClip::FromAsset(clipPath));

        auto* fade = root.AddChild("Fade");
        Stretch(fade);
        auto* fadeImage = fade->AddComponent<engine::Image>();
        fadeImage->SetColor(engine::Color::white());

        auto* view = root.AddComponent<LogotypeView>();
        view->_fadeScreen = fadeImage;
        view->_videoPlayer = player;
    });
}

void BuildStartScene() {
    auto* context = engine::GameObject::Create("SceneContext")->AddComponent<engine::di::SceneContext>();
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->AddComponent<engine::Camera>()->SetBackgroundColor(engine::Color::white());
    auto* root = engine::GameObject::Create("Start");
    context->AddInstaller<Scene::Start::StartInstaller>();
    // The window layer here is Local, belonging to this scene; ConfigureProject registers the same
    // installer for the Project layer, which outlives scene switches.
    context->AddInstaller<SimpleUi::SimpleUiInstaller>(SimpleUi::Signals::EWindowLayer::Local);
    context->AddInstaller<LogotypeInstaller>(SplashPrefab(), root->transform());
}

}  // namespace content
