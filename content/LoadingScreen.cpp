/*
 * Builds the prefab of the loading overlay: a canvas whose stretched window holds a background, a
 * car and a progress bar. The pictures are loaded when the prefab is first built, not when it is
 * requested, and later builds share them through the captured pointer. The components that drive
 * the overlay are added last, since they are handed the car, the bar's fill and the window made
 * before them.
 */
#include "content/LoadingScreen.h"

#include <memory>

#include "Packages/LoadingWindow/Scripts/LoadingAnimation.h"
#include "Packages/LoadingWindow/Scripts/LoadingView.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace content {

namespace {

// Layout in the canvas's reference pixels (2560x1440, origin at the centre).
constexpr engine::Vector2 kReference{2560, 1440};
constexpr float kCarScale = 1.5f;      // the car picture is 220x150
constexpr float kRoadY = -560;         // the car's centre, its wheels on the road's lane
constexpr float kBarY = -100;          // the bar sits in the clear sky between the clouds and the hills
// The scaled car is 330 wide, so its outer edge clears the 2560-wide reference at 1280 + 165 =
// 1445, leaving 5 pixels to spare. A larger kCarScale needs a longer travel.
constexpr float kCarTravel = 1450;     // from just outside the left edge to just outside the right one

struct LoadingPictures {
    std::shared_ptr<engine::Sprite> background, car, barBack, barFill;
};

// Returns null when the file cannot be read.
std::shared_ptr<engine::Sprite> Picture(const char* file) {
    auto texture = engine::Texture2D::LoadFromFile(engine::AssetRoot::Path(std::string("ui/") + file));
    return texture ? engine::Sprite::Create(texture, 100.0f) : nullptr;
}

// Anchors on the parent's opposite corners with no extra size make the rectangle follow the parent
// at any screen shape.
engine::RectTransform* Stretch(engine::GameObject* go) {
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return rect;
}

engine::Image* Picture(engine::GameObject* parent, const char* name, const std::shared_ptr<engine::Sprite>& sprite,
                       engine::Vector2 size, engine::Vector2 position) {
    auto* go = parent->AddChild(name);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(sprite);
    // These pictures do not take touches themselves.
    image->SetRaycastTarget(false);
    return image;
}

}  // namespace

engine::PrefabPtr LoadingScreenPrefab() {
    auto pictures = std::make_shared<LoadingPictures>();
    return engine::MakePrefab("LoadingWindow", [pictures](engine::GameObject& root) {
        // The background stands for all four pictures: if it failed to load, the next build reads
        // the whole set again.
        if (!pictures->background) {
            pictures->background = Picture("loading_bg.png");
            pictures->car = Picture("loading_car.png");
            pictures->barBack = Picture("loading_bar_back.png");
            pictures->barFill = Picture("loading_bar_fill.png");
        }
        root.AddComponent<engine::RectTransform>();
        root.AddComponent<engine::Canvas>()->SetSortingOrder(kLoadingCanvasOrder);
        auto* scaler = root.AddComponent<engine::CanvasScaler>();
        scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution(kReference);
        root.AddComponent<engine::GraphicRaycaster>();  // the overlay takes every touch while it is up

        auto* window = root.AddChild("Window");
        Stretch(window);
        auto* background = window->AddChild("Background");
        Stretch(background);
        background->AddComponent<engine::Image>()->SetSprite(pictures->background);

        auto* car = Picture(window, "Car", pictures->car, {220 * kCarScale, 150 * kCarScale}, {-kCarTravel, kRoadY});
        auto* barBack = Picture(window, "BarBack", pictures->barBack, {1200, 80}, {0, kBarY});
        // As a child of the bar's back with the same size and no offset, the fill covers it
        // exactly and moves with it.
        auto* fill = Picture(barBack->gameObject(), "BarFill", pictures->barFill, {1200, 80}, {0, 0});
        // The filled type reveals the picture along the bar by a fill amount instead of stretching
        // it, so its rectangle can keep its full size.
        fill->SetType(engine::Image::Type::Filled);
        fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
        fill->SetFillOrigin(0);

        auto* animation = root.AddComponent<LoadingAnimation>();
        animation->SetCar(car->rectTransform(), -kCarTravel, kCarTravel, kRoadY);
        animation->SetBarFill(fill);

        root.AddComponent<LoadingView>()->SetRootWindow(window);
    });
}

}  // namespace content
