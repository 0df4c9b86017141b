// Pictures of the interface drawn through the renderer's overlay pass, compared with tests/golden/ui_*.png
// (DD_UPDATE_GOLDEN=1 rewrites them).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/host/Host.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"
#include "engine/ui/UI.h"
#include "app/demos/UIDemo.h"
#include "engine/render/internal/GlState.h"
#include "engine/ui/internal/TextGenerator.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::RectSpec;

namespace {

// Screen size in pixels for the pictures here. The layouts below place things by pixel, so a
// change moves them against the screen edges and no longer fits the golden images.
constexpr int kW = 640, kH = 360;

// Holds the one host, and with it the GL context, that the tests here share. It is empty until the
// first SetUp fills it.
std::unique_ptr<HeadlessHost>& HostSlot() {
    static std::unique_ptr<HeadlessHost> host;
    return host;
}
struct ContextEnvironment : ::testing::Environment {
    // Frees the host once all tests have run, instead of leaving it to the destruction of statics
    // at program exit.
    void TearDown() override { HostSlot().reset(); }
};
// The variable exists for its initialiser, which registers the environment before main starts the
// tests. GoogleTest takes ownership of the pointer, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new ContextEnvironment);

// Wraps a whole image file in a sprite with a centred pivot. Returns null when the file does not
// load, so callers assert on the result before using it. The border is in texture pixels.
std::shared_ptr<Sprite> AssetSprite(const std::string& relative, Vector4 border = {}) {
    auto tex = Texture2D::LoadFromFile(AssetRoot::Path(relative));
    if (!tex) return nullptr;
    return Sprite::Create(tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())), {0.5f, 0.5f},
                          100.0f, border);
}

class UiGolden : public ::testing::Test {
protected:
    void SetUp() override {
        // The host must come before the world, since drawing needs its context. It is made only
        // once, while each test gets a new world.
        if (!HostSlot()) HostSlot() = std::make_unique<HeadlessHost>(1.0 / 60.0, kW, kH);
        Screen::SetSize(kW, kH);
        tw = std::make_unique<testing_support::TestWorld>();
    }
    // The world goes while the host is still alive, so GPU resources it owns can be released in a
    // live context.
    void TearDown() override { tw.reset(); }

    // A canvas whose units are screen pixels, over a plain background.
    Canvas* PixelCanvas(Color background = {0.74f, 0.88f, 1.0f, 1}) {
        auto* go = GameObject::Create("Canvas");
        go->AddComponent<RectTransform>();
        auto* c = go->AddComponent<Canvas>();
        // Constant pixel size keeps one canvas unit equal to one screen pixel, which is what lets
        // the tests place things with Px.
        go->AddComponent<CanvasScaler>()->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
        // Anchored to all four corners with no size of its own, so it fills the canvas. Being the
        // first child, it is drawn behind whatever a test adds later.
        Add<Image>(go->transform(), "Background", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})->SetColor(background);
        return c;
    }
    // Makes a child object with its rectangle fully set before T is added, so T starts out with
    // its final size and place. Returns the new T, and the object belongs to the world.
    template <class T>
    T* Add(Transform* parent, const std::string& name, RectSpec s) {
        auto* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(s.anchorMin, s.anchorMax);
        rt->SetPivot(s.pivot);
        rt->SetSizeDelta(s.sizeDelta);
        rt->SetAnchoredPosition(s.anchoredPosition);
        return go->AddComponent<T>();
    }
    // A rectangle placed by its bottom-left corner in screen pixels.
    static RectSpec Px(float x, float y, float w, float h) { return {{0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h}}; }

    // Steps the world and returns a picture of the screen as the last frame left it. Each frame
    // starts from opaque black, so nothing from an earlier frame or test can show through.
    std::shared_ptr<Texture2D> Render(int frames = 2) {
        for (int i = 0; i < frames; ++i) {
            GraphicsDevice::ClearScreen({0, 0, 0, 1});
            tw->Step();
        }
        return ScreenCapture::CaptureScreenshotAsTexture();
    }

    std::unique_ptr<testing_support::TestWorld> tw;
};

TEST_F(UiGolden, EveryWidgetOnOneCanvas) {
    // Goes into the world made by SetUp, which is why no canvas is created here.
    app::demos::BuildUIDemoScene();
    auto shot = Render();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(render_test::MatchesGolden("ui_widgets", *shot));
    // With no camera the frame's draw calls are the canvas's batches, and the batches are as few as the
    // pictures allow: far fewer than the graphics drawn.
    Canvas* canvas = FindObjectOfType<Canvas>();
    ASSERT_NE(canvas, nullptr);
    const CanvasDrawList& dl = canvas->drawList();
    EXPECT_EQ(RenderPipeline::Of(*tw->world).stats().drawCalls, dl.batchCount());
    EXPECT_EQ(dl.drawnGraphics(), 32);  // four rings are off (alpha 0) and one tool is clipped away
    EXPECT_EQ(dl.culledGraphics(), 1);
    // An upper bound, so better batching does not fail the test while a lost merge does.
    EXPECT_LE(dl.batchCount(), 22);  // 21 different pictures, the text atlas drawn twice
}

TEST_F(UiGolden, TextSizesAndAlignments) {
    Canvas* c = PixelCanvas();
    // Both arrays run row by row from the top left and must stay in the same order, because one
    // index picks the alignment and the label that names it.
    const TextAnchor anchors[] = {TextAnchor::UpperLeft,  TextAnchor::UpperCenter,  TextAnchor::UpperRight,
                                  TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight,
                                  TextAnchor::LowerLeft,  TextAnchor::LowerCenter,  TextAnchor::LowerRight};
    const char* names[] = {"upper left", "upper centre", "upper right", "middle left", "middle centre",
                           "middle right", "lower left", "lower centre", "lower right"};
    for (int i = 0; i < 9; ++i) {
        // Three columns 206 apart and three rows 74 apart, for cells of 200 x 68 with gaps of 6.
        // Cell 4, the middle one, lands at x = 12 + 206 = 218 and y = 250 - 74 = 176.
        float x = 12 + static_cast<float>(i % 3) * 206, y = 250 - static_cast<float>(i / 3) * 74;
        Add<Image>(c->transform(), "cell", Px(x, y, 200, 68))->SetColor({1, 1, 1, 0.8f});
        // Inset by 4 pixels on each side, so the alignment shows against the edges of the cell
        // behind it.
        auto* t = Add<Text>(c->transform(), names[i], Px(x + 4, y + 4, 192, 60));
        t->SetText(names[i]);
        t->SetFontSize(18);
        t->SetAlignment(anchors[i]);
        t->SetColor({0.17f, 0.13f, 0.25f, 1});
    }
    float x = 12;
    for (int size : {12, 18, 26, 36, 50}) {
        auto* t = Add<Text>(c->transform(), "size", Px(x, 8, 200, 60));
        t->SetText("Aa");
        t->SetFontSize(size);
        t->SetAlignment(TextAnchor::LowerLeft);
        t->SetColor({0.95f, 0.36f, 0.33f, 1});
        // The step grows with the font size to keep the samples apart: after size 12 it is 12 *
        // 1.6 + 10 = 29.2, after size 36 it is 67.6.
        x += static_cast<float>(size) * 1.6f + 10;
    }
    auto* wrapped = Add<Text>(c->transform(), "wrapped", Px(380, 8, 250, 60));
    wrapped->SetText("Wrapped text breaks at the spaces between words");
    wrapped->SetFontSize(16);
    wrapped->SetFontStyle(FontStyle::Bold);
    wrapped->SetColor({0.3f, 0.59f, 1, 1});
    auto shot = Render();
    EXPECT_TRUE(render_test::MatchesGolden("ui_text", *shot));
}

TEST_F(UiGolden, NineSlicedPanel) {
    auto panel = AssetSprite("ui/panel_round.png", {64, 64, 64, 64});
    ASSERT_TRUE(panel);
    Canvas* c = PixelCanvas();
    // One row for each panel shape to compare. Borders shrink separately on each axis when they do
    // not fit: the tall panel is 110 wide, less than 64 + 64, so its side borders become 55 while
    // top and bottom keep 64. In the 60 x 60 panel all borders become 30.
    struct Item {
        RectSpec at;
        Image::Type type;
        float ppuMultiplier;
        bool fillCenter;
    } items[] = {
        {Px(10, 190, 380, 160), Image::Type::Sliced, 1, true},    // wide: corners keep 64 px
        {Px(400, 10, 110, 340), Image::Type::Sliced, 1, true},    // tall
        {Px(520, 250, 110, 100), Image::Type::Sliced, 2, true},   // borders at half size
        {Px(520, 140, 100, 100), Image::Type::Sliced, 1, false},  // a frame without its centre
        {Px(520, 10, 60, 60), Image::Type::Sliced, 1, true},      // smaller than its borders: they shrink
        {Px(10, 10, 380, 160), Image::Type::Simple, 1, true},     // stretched, for comparison
    };
    for (const auto& it : items) {
        auto* img = Add<Image>(c->transform(), "panel", it.at);
        img->SetSprite(panel);
        img->SetType(it.type);
        img->SetPixelsPerUnitMultiplier(it.ppuMultiplier);
        img->SetFillCenter(it.fillCenter);
        // The frame without a centre gets its own tint, which sets it apart from the filled panels
        // in the picture.
        img->SetColor(it.fillCenter ? Color::white() : Color(0.95f, 0.36f, 0.33f, 1));
    }
    auto shot = Render();
    EXPECT_TRUE(render_test::MatchesGolden("ui_sliced_panel", *shot));
}

TEST_F(UiGolden, FilledLoadingBars) {
    auto back = AssetSprite("ui/loading_bar_back.png");
    auto fill = AssetSprite("ui/loading_bar_fill.png");
    ASSERT_TRUE(back && fill);
    Canvas* c = PixelCanvas();
    const float amounts[] = {0.0f, 0.3f, 0.7f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        // Bars go downwards from y = 300 in steps of 60, each a back with a fill of the same
        // rectangle added after it, so the fill is drawn on top.
        float y = 300 - static_cast<float>(i) * 60;
        Add<Image>(c->transform(), "back", Px(20, y, 480, 32))->SetSprite(back);
        auto* f = Add<Image>(c->transform(), "fill", Px(20, y, 480, 32));
        f->SetSprite(fill);
        f->SetType(Image::Type::Filled);
        f->SetFillAmount(amounts[i]);
        // The bar at 0.7 covers the right 336 of its 480 pixels, from x = 164 to 500. The one at
        // 0.3 covers the left 144, from 20 to 164.
        f->SetFillOrigin(i == 2 ? 1 : 0);  // one fills from the right
    }
    // A vertical bar filling from the bottom, tinted.
    auto* v = Add<Image>(c->transform(), "vertical", Px(560, 40, 50, 280));
    v->SetType(Image::Type::Filled);
    v->SetFillMethod(Image::FillMethod::Vertical);
    // 0.4 of 280 pixels is 112, so the bar reaches from y = 40 to 152. It has no sprite, so the
    // tint is all that shows.
    v->SetFillAmount(0.4f);
    v->SetColor({0.42f, 0.8f, 0.47f, 1});
    auto shot = Render();
    EXPECT_TRUE(render_test::MatchesGolden("ui_filled_bar", *shot));
}

TEST_F(UiGolden, OutlineAndShadow) {
    Canvas* c = PixelCanvas();
    auto* title = Add<Text>(c->transform(), "outlined", Px(20, 240, 600, 100));
    title->SetText("Outline");
    title->SetFontSize(72);
    title->SetFontStyle(FontStyle::Bold);
    title->SetAlignment(TextAnchor::MiddleCenter);
    title->SetColor({1, 0.82f, 0.25f, 1});
    auto* o = title->gameObject()->AddComponent<Outline>();
    o->SetEffectColor({0.17f, 0.13f, 0.25f, 1});
    // Canvas units are pixels here, so the copies sit exactly 3 pixels away from the letters.
    o->SetEffectDistance({3, -3});

    auto* shadowed = Add<Text>(c->transform(), "shadowed", Px(20, 140, 600, 90));
    shadowed->SetText("Shadow");
    shadowed->SetFontSize(56);
    shadowed->SetAlignment(TextAnchor::MiddleCenter);
    shadowed->SetColor(Color::white());
    auto* sh = shadowed->gameObject()->AddComponent<Shadow>();
    // Positive x and negative y put the shadow to the lower right. Its colour is partly
    // transparent, so the background shows through it.
    sh->SetEffectDistance({4, -4});
    sh->SetEffectColor({0, 0, 0, 0.6f});

    auto dot = AssetSprite("ui/btn_play.png");
    ASSERT_TRUE(dot);
    auto* pic = Add<Image>(c->transform(), "picture", Px(270, 20, 100, 100));
    pic->SetSprite(dot);
    // The effect works on the graphic's mesh and not on letters, so a picture can take it too: its
    // copies carry the same texture in the effect colour.
    auto* po = pic->gameObject()->AddComponent<Outline>();
    po->SetEffectColor({0.95f, 0.36f, 0.33f, 1});
    po->SetEffectDistance({5, 5});
    auto shot = Render();
    EXPECT_TRUE(render_test::MatchesGolden("ui_outline", *shot));
}

TEST_F(UiGolden, RectMaskAndStencilMask) {
    Canvas* c = PixelCanvas();
    auto tools = AssetSprite("ui/tool_brush.png");
    auto panel = AssetSprite("ui/panel_round.png", {64, 64, 64, 64});
    auto logo = AssetSprite("ui/loading_bg.png");
    ASSERT_TRUE(tools && panel && logo);
    // A viewport that clips a row of pictures at its edges.
    auto* viewport = Add<Image>(c->transform(), "viewport", Px(20, 100, 280, 160));
    viewport->SetColor({1, 1, 1, 0.5f});
    viewport->gameObject()->AddComponent<RectMask2D>();
    for (int i = 0; i < 4; ++i) {
        // Positions are relative to the viewport's bottom-left corner. The rectangles start at x =
        // -60, 60, 180 and 300 in a viewport 280 wide: the first crosses the left edge, the third
        // the right, and the last lies wholly outside.
        auto* img = Add<Image>(viewport->transform(), "tool", Px(-60 + static_cast<float>(i) * 120, -20, 120, 200));
        img->SetSprite(tools);
        img->SetPreserveAspect(true);
    }
    // A rounded panel whose shape cuts a big picture (its own graphic hidden).
    auto* maskImg = Add<Image>(c->transform(), "mask", Px(340, 60, 270, 240));
    maskImg->SetSprite(panel);
    maskImg->SetType(Image::Type::Sliced);
    maskImg->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    // At 480 x 270 the picture is larger than the 270 x 240 mask on both axes, so the whole
    // outline of the mask has something to cut.
    auto* inside = Add<Image>(maskImg->transform(), "inside", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {480, 270}});
    inside->SetSprite(logo);
    auto shot = Render();
    EXPECT_TRUE(render_test::MatchesGolden("ui_masks", *shot));
}

// The overlay pass clears depth and stencil only for a canvas that uses them. A sprite mask in the world
// leaves the whole screen's stencil marked; an interface mask drawn after it must still cut its content
// to its own rectangle.
TEST_F(UiGolden, InterfaceMasksStartFromACleanStencil) {
    auto* camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    // Half the view height is 1.8 units, so at 640 x 360 the camera sees 6.4 x 3.6 units, less
    // than the 8 x 8 of the world mask.
    cam->SetOrthographicSize(1.8f);
    auto white = std::make_shared<Texture2D>(8, 8);
    white->Fill({255, 255, 255, 255});
    white->Apply();
    GameObject::Create("World mask")->AddComponent<SpriteMask>()->SetSprite(Sprite::Create(white, 1));  // 8 units: all of it
    Canvas* c = PixelCanvas();
    auto* maskImg = Add<Image>(c->transform(), "mask", Px(100, 100, 200, 100));
    maskImg->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    // Centred on the mask, whose middle is pixel (200, 150), the picture would cover x 0 to 400
    // and y 50 to 250 if nothing cut it. The mask itself covers x 100 to 300 and y 100 to 200.
    auto* inside = Add<Image>(maskImg->transform(), "inside", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
    inside->SetColor({1, 0, 0, 1});
    auto shot = Render();
    // Pixel (5, 5) lies below the uncut picture, so it gives the background as it was really
    // drawn, with no need to work out its rounded colour.
    const Color32 background = shot->GetPixel32(5, 5);
    EXPECT_EQ(shot->GetPixel32(200, 150), (Color32{255, 0, 0, 255})) << "inside the mask";
    EXPECT_EQ(shot->GetPixel32(50, 150), background) << "left of the mask, inside the picture";
    EXPECT_EQ(shot->GetPixel32(350, 220), background) << "above right of the mask, inside the picture";
    // One clear, for the one canvas that masks through the stencil.
    EXPECT_EQ(RenderPipeline::Of(*tw->world).stats().overlayDepthStencilClears, 1);
}

TEST_F(UiGolden, ACanvasWithoutMasksLeavesDepthAndStencilAlone) {
    Canvas* c = PixelCanvas();
    Add<Image>(c->transform(), "panel", Px(100, 100, 200, 100))->SetColor({1, 0, 0, 1});
    auto* clipped = Add<Image>(c->transform(), "clipped", Px(320, 100, 200, 100));
    clipped->gameObject()->AddComponent<RectMask2D>();  // scissor, not stencil
    // The screenshot is dropped, since only the frame's statistics matter here.
    Render();
    EXPECT_EQ(RenderPipeline::Of(*tw->world).stats().overlayDepthStencilClears, 0);
}

// The glyph atlas and the interface's white texture are the world's: its end frees them on the GPU.
TEST_F(UiGolden, TheWorldsEndFreesTheAtlasAndTheWhiteTexture) {
    Canvas* c = PixelCanvas();
    Add<Text>(c->transform(), "text", Px(10, 10, 300, 60))->SetText("Doodle Drive");
    // The text and the plain background must be drawn first, so that both textures exist on the
    // GPU when their ids are read.
    Render();
    const GLuint atlas = ui_detail::TextGenerator::atlas()->GetNativeTexture().id;
    const GLuint white = Graphic::whiteTexture()->GetNativeTexture().id;
    // Shows that the ids name real textures while the world lives. Without this, an id that was
    // never valid would pass the checks after the reset.
    ASSERT_TRUE(glIsTexture(atlas));
    ASSERT_TRUE(glIsTexture(white));
    // Ends the world early but leaves the host's context alive, so the ids can still be queried.
    // TearDown resets the same pointer again, which does nothing once it is empty.
    tw.reset();
    EXPECT_FALSE(glIsTexture(atlas)) << "the glyph atlas outlived its world";
    EXPECT_FALSE(glIsTexture(white)) << "the white texture outlived its world";
}

}  // namespace
