/*
 * Builds a scene that shows skeletal figures in a centred grid, each looping through its
 * animations and skins, plus one figure drawn through a UI canvas. The builder loads each named
 * figure, scales and places it by its setup box, then hands its skeleton and animation state to a
 * cycler component. From there the cycler runs on the state's Complete event, with no per-frame
 * update of its own: each finished animation starts the next. A skeleton must therefore be set on
 * its component before the cycler begins.
 */
#include "app/demos/FiguresDemo.h"

#include <algorithm>
#include <memory>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace app::demos {

using namespace engine;

namespace {

constexpr int kColumns = 5;
// World units. The orthographic size is half the view's height, so 9.2 units are visible, enough
// for two rows of 4.2.
constexpr float kCellWidth = 3.4f, kCellHeight = 4.2f, kOrthoSize = 4.6f;

// Plays a figure's animations one after another, each once, and starts again; every round the figure
// wears its next skin.
struct FigureCycler : Behaviour {
    std::vector<std::string> animations, skins;
    // next is the index of the animation to start next; round counts the finished passes through
    // the list and selects the skin.
    size_t next = 0, round = 0;
    AnimationState* state = nullptr;
    Skeleton* skeleton = nullptr;

    // Call once per component: a second call would append the names again and add a second
    // Complete handler. Both pointers are kept, not owned, and must outlive the cycling.
    void Begin(Skeleton* sk, AnimationState* st) {
        skeleton = sk;
        state = st;
        for (const AnimationData& a : sk->data().animations()) animations.push_back(a.name);
        std::sort(animations.begin(), animations.end());  // "1.appear" before "3.idle" before "9.Idle2"
        for (const Skin& s : sk->data().skins())
            if (s.name != "default") skins.push_back(s.name);
        if (!skins.empty()) skeleton->SetSkin(skins.front());
        state->SetDefaultMix(0.15f);
        // Only the entry still current on track 0 may advance the list; without the identity test,
        // an entry already replaced could skip an animation when it completes. The handler
        // captures this, so the component must live as long as the state can raise the event.
        state->Complete.Add([this](TrackEntry& e) {
            if (e.trackIndex() == 0 && state->GetCurrent(0).get() == &e) PlayNext();
        });
        PlayNext();
    }
    void PlayNext() {
        if (animations.empty()) return;
        // With three animations and two skins, the fourth call finds next at 3, goes back to 0 and
        // puts on skin 1; the seventh returns to skin 0.
        if (next == animations.size()) {
            next = 0;
            ++round;
            if (!skins.empty()) skeleton->SetSkin(skins[round % skins.size()]);
        }
        // Played without looping, as the following step waits for this entry to complete.
        state->SetAnimation(0, animations[next++], false);
    }
};

}  // namespace

const std::vector<std::string>& FiguresDemoFigures() {
    static const std::vector<std::string> figures = {"driver",        "menu",         "map",
                                                     "figure_City",   "figure_Jungle", "figure_Farm",
                                                     "figure_Desert", "figure_Castle", "figure_Winter"};
    return figures;
}

void BuildFiguresDemoScene() {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(kOrthoSize);
    cam->SetBackgroundColor({0.93f, 0.96f, 0.88f, 1.0f});

    const auto& figures = FiguresDemoFigures();
    // Rounds up: 9 figures in 5 columns give (9 + 4) / 5 = 2 rows.
    const int rows = static_cast<int>((figures.size() + kColumns - 1) / kColumns);
    for (size_t i = 0; i < figures.size(); ++i) {
        SkeletonDataAsset asset = SkeletonDataAsset::LoadFigure(figures[i]);
        if (!asset) continue;  // the loader logged why
        // The cell comes from the list index, so a figure that failed to load leaves a gap and the
        // others keep their places.
        const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        const int inRow = std::min<int>(kColumns, static_cast<int>(figures.size()) - row * kColumns);
        // Each figure stands on the bottom of its cell, scaled so its setup box fits the cell.
        Rect box = asset.data->setupBox();
        // The box is in skeleton units, 0.01 world units each. A box of 544 by 336 gives min(2.72
        // / 5.44, 3.36 / 3.36) = 0.5; small figures are not enlarged, because of the cap at 1
        // below.
        float scale = std::min(kCellWidth * 0.8f / (box.width * 0.01f), kCellHeight * 0.8f / (box.height * 0.01f));
        scale = std::min(scale, 1.0f);
        // Centres each row on its own count: the second row holds 4 figures, so its first stands
        // at (0 - 1.5) * 3.4 = -5.1.
        float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) * 0.5f) * kCellWidth;
        float yBottom = (static_cast<float>(rows) * 0.5f - static_cast<float>(row) - 1) * kCellHeight + 0.3f;
        auto* go = GameObject::Create(figures[i]);
        // Subtracts the box's scaled centre and bottom, since the skeleton's origin need not lie
        // at either.
        go->transform()->SetPosition({x - (box.x + box.width * 0.5f) * 0.01f * scale, yBottom - box.y * 0.01f * scale, 0});
        go->transform()->SetLocalScale({scale, scale, 1});
        auto* fig = go->AddComponent<SkeletonAnimation>();
        fig->SetSkeletonDataAsset(asset);
        go->AddComponent<FigureCycler>()->Begin(fig->skeleton(), fig->animationState());
    }

    // The mascot again, drawn by the interface in the bottom-right corner.
    auto* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(0.5f);
    auto* figGo = GameObject::Create("Menu figure (interface)", root->transform());
    auto* rt = figGo->AddComponent<RectTransform>();
    // Anchor and pivot together put the figure's bottom centre 160 canvas units left of the right
    // edge and 40 above the bottom.
    rt->SetAnchors({1, 0}, {1, 0});
    rt->SetPivot({0.5f, 0});
    rt->SetAnchoredPosition({-160, 40});
    rt->SetLocalScale({0.3f, 0.3f, 1});
    auto* graphic = figGo->AddComponent<SkeletonGraphic>();
    graphic->SetRaycastTarget(false);
    graphic->SetSkeletonDataAsset(SkeletonDataAsset::LoadFigure("menu"));
    // Begin uses both pointers at once, so it must not run when the figure did not load.
    if (graphic->valid()) figGo->AddComponent<FigureCycler>()->Begin(graphic->skeleton(), graphic->animationState());
}

}  // namespace app::demos
