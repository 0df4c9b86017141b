// A figure posed mid-animation and drawn by the renderer, compared with tests/golden/figure_driver_fox_joy.png,
// plus checks that say what the picture must show whatever the golden holds.
#include <algorithm>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using render_test::MatchesGolden;

namespace {

class FigureGolden : public render_test::RenderTest {
protected:
    // The driver in `skin`, half-way through its hop and wave, standing at (0, -2.2) at 0.7 scale.
    SkeletonAnimation* Driver(const char* skin) {
        auto* go = GameObject::Create("Driver");
        go->transform()->SetPosition({0, -2.2f, 0});
        go->transform()->SetLocalScale({0.7f, 0.7f, 1});
        auto* fig = go->AddComponent<SkeletonAnimation>();
        fig->SetInitialSkin(skin);
        fig->SetSkeletonDataAsset(SkeletonDataAsset::LoadFigure("driver"));
        fig->animationState()->SetAnimation(0, "_joy-2", false);
        fig->Advance(0.5f);
        return fig;
    }
};

constexpr Color kBackground{0.1f, 0.1f, 0.15f, 1};

bool IsBackground(Color32 c) {
    Color32 bg(kBackground);
    return std::abs(c.r - bg.r) <= 1 && std::abs(c.g - bg.g) <= 1 && std::abs(c.b - bg.b) <= 1;
}

TEST_F(FigureGolden, DriverFoxMidHop) {
    Camera* cam = MakeCamera(2.4f, kBackground);
    SkeletonAnimation* fig = Driver("fox");
    ASSERT_TRUE(fig->valid());
    Render();
    auto frame = Capture();
    ASSERT_TRUE(frame);

    // Nothing is drawn outside the figure's bounds (one pixel of bilinear spill allowed), and the figure
    // covers a good part of them.
    Bounds b = fig->bounds();
    Vector3 lo = cam->WorldToScreenPoint(b.min()), hi = cam->WorldToScreenPoint(b.max());
    int inside = 0, drawn = 0, strays = 0;
    for (int y = 0; y < frame->height(); ++y)
        for (int x = 0; x < frame->width(); ++x) {
            bool in = x >= lo.x - 1 && x <= hi.x + 1 && y >= lo.y - 1 && y <= hi.y + 1;
            bool bg = IsBackground(frame->GetPixel32(x, y));
            if (in) {
                ++inside;
                drawn += bg ? 0 : 1;
            } else if (!bg) {
                ++strays;
            }
        }
    EXPECT_EQ(strays, 0);
    EXPECT_GT(drawn, inside / 3);
    EXPECT_GT(hi.x - lo.x, 60);  // ≈ 426 px × 0.7 × 0.01 units × 50 screen px per unit ≈ 150: not a speck
    EXPECT_TRUE(MatchesGolden("figure_driver_fox_joy", *frame));
}

TEST_F(FigureGolden, SkinsDrawDifferentAnimalsOnTheSameRig) {
    MakeCamera(2.4f, kBackground);
    SkeletonAnimation* fig = Driver("fox");
    Render();
    auto fox = Capture();
    ASSERT_TRUE(fig->skeleton()->SetSkin("panda"));
    fig->Advance(0);
    Render();
    auto panda = Capture();
    ASSERT_TRUE(fox && panda);
    int differing = 0, background = 0;
    for (int y = 0; y < fox->height(); ++y)
        for (int x = 0; x < fox->width(); ++x) {
            Color32 a = fox->GetPixel32(x, y), p = panda->GetPixel32(x, y);
            if (!(a == p)) ++differing;
            if (IsBackground(a) != IsBackground(p)) ++background;
        }
    EXPECT_GT(differing, 2000);  // the fox is orange, the panda black and white: most of the figure changes
    // The outline moves a little (ears differ), the rig does not: few pixels change between figure and
    // background compared with the figure's own.
    EXPECT_LT(background, differing / 2);
}

}  // namespace
