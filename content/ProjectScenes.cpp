#include "content/ProjectScenes.h"

#include "content/MainMenuScene.h"
#include "content/MapScene.h"
#include "content/StartScene.h"

#include "Scripts/Bootstrapper.h"
#include "content/PlayScene.h"
#include "engine/core/GameObject.h"
#include "engine/di/SceneContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace content {

namespace {
// Every scene has a context, so the project context starts with the first scene of the run.
engine::di::SceneContext* AddSceneContext() {
    return engine::GameObject::Create("SceneContext")->AddComponent<engine::di::SceneContext>();
}

// The first scene: the bootstrapper with its white start-up overlay (under it, so it goes with it), on a
// canvas above everything.
void BuildBootstrap() {
    AddSceneContext();
    auto* root = engine::GameObject::Create("Bootstrapper");
    auto* boot = root->AddComponent<Bootstrapper>();
    auto* canvasObject = root->AddChild("StartupCanvas");
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>()->SetSortingOrder(1000);
    canvasObject->AddComponent<engine::CanvasScaler>();
    auto* fadeObject = canvasObject->AddChild("Fade");
    auto* rect = fadeObject->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* fade = fadeObject->AddComponent<engine::Image>();
    fade->SetColor(engine::Color::white());
    boot->_fade = fade;
}

engine::SceneBuilder Placeholder(const char* name) {
    return [name] {
        AddSceneContext();
        engine::GameObject::Create(name);
    };
}
}  // namespace

std::vector<engine::SceneEntry> ProjectScenes() {
    return {
        {"Bootstrap", BuildBootstrap},
        {"Start", BuildStartScene},
        {"MainMenu", BuildMainMenuScene},
        {"Map", BuildMapScene},
        {"Garage", Placeholder("Garage")},
        {"Modification", Placeholder("Modification")},
        {"Play", BuildPlayScene},
    };
}

}  // namespace content
