/*
 * Builds a looping horizontal strip of banners as a small object tree: a window, a masking
 * viewport inside it and the content inside that. The adapter sits on the window and receives the
 * viewport, the content and the banner prefab through its parameters. Nothing here creates a
 * banner; the prefab's builder does so when it is run.
 */
#include "content/CrossPromoStrip.h"

#include <memory>

#include "Packages/CrossPromo/CrossPromoAdapter.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace content {

namespace {

// Anchors on the parent's corners with a zero size delta make the rect match its parent's size and
// follow its changes. It adds the RectTransform itself, so pass an object without one.
engine::RectTransform* Stretch(engine::GameObject* go) {
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return rect;
}

// One banner: the picture (its button's graphic) inside a rounded frame.
engine::PrefabPtr BannerPrefab() {
    // The outer pointer is a slot shared by all copies of the builder, so the frame loads on the
    // first build and is reused afterwards. A failed load leaves it empty and the next build tries
    // again.
    auto frame = std::make_shared<std::shared_ptr<engine::Sprite>>();
    return engine::MakePrefab("CrossPromoBanner", [frame](engine::GameObject& root) {
        if (!*frame) {
            auto texture = engine::Texture2D::LoadFromFile(engine::AssetRoot::Path("ui/banner_frame.png"));
            if (texture) *frame = engine::Sprite::Create(texture, 100.0f);
        }
        root.AddComponent<engine::RectTransform>();
        auto* picture = root.AddComponent<engine::Image>();
        picture->SetPreserveAspect(true);
        root.AddComponent<engine::Button>()->SetTargetGraphic(picture);
        auto* border = root.AddChild("Frame");
        Stretch(border);
        auto* image = border->AddComponent<engine::Image>();
        image->SetSprite(*frame);
        // The frame covers the whole banner, so it must let clicks through to the button's
        // picture.
        image->SetRaycastTarget(false);
    });
}

}  // namespace

engine::GameObject* BuildCrossPromoStrip(engine::Transform* parent) {
    auto* window = engine::GameObject::Create("CrossPromoWindow", parent);
    Stretch(window);
    window->AddComponent<engine::CanvasGroup>();

    auto* viewport = window->AddChild("Viewport");
    auto* viewportRect = Stretch(viewport);
    viewport->AddComponent<engine::RectMask2D>();
    auto* content = viewport->AddChild("Content");
    auto* contentRect = Stretch(content);

    auto* adapter = window->AddComponent<CrossPromoAdapter>();
    adapter->SetWindow(window);
    engine::ListParams& p = adapter->parameters();
    p.viewport = viewportRect;
    p.content = contentRect;
    p.itemPrefab = BannerPrefab();
    p.orientation = engine::ListOrientation::Horizontal;
    p.itemSize = kCrossPromoBannerWidth;
    p.spacing = kCrossPromoBannerSpacing;
    p.loop = true;
    return window;
}

}  // namespace content
