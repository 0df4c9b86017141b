/*
 * Checks the draw lists that UIService builds from a canvas tree: how graphics are grouped into
 * batches, what render state each batch carries, and where the vertices land. Tests set up
 * graphics under one canvas from the fixture, call Build, then read batches and vertices from the
 * list it returns. Others read a graphic's own mesh through GetMesh, before any batching. Layout
 * is in canvas units about the centre, while draw list vertices are in screen pixels at half a
 * pixel per unit, so unit (0, 0) is pixel (640, 360).
 */
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::ExpectNear;
using ui_test::RectSpec;

namespace {

// Makes a new texture on each call, so two sprites from here never share a texture even when they
// look alike. The batch counts below depend on that.
std::shared_ptr<Sprite> SolidSprite(int w, int h, Vector4 border = {}) {
    auto tex = std::make_shared<Texture2D>(w, h);
    tex->Fill(Color32(255, 255, 255, 255));
    return Sprite::Create(tex, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {0.5f, 0.5f}, 100.0f, border);
}

// Anchors and pivot all sit at the centre, so x and y are the offset of the rectangle's middle
// from its parent's middle.
RectSpec At(float x, float y, float w = 100, float h = 100) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {w, h}};
}

class DrawLists : public ui_test::UiTest {
protected:
    void SetUp() override {
        // The base class goes first, because the canvas and sprites are made on top of what it
        // sets up.
        UiTest::SetUp();
        canvas = MakeCanvas();
        red = SolidSprite(8, 8);
        blue = SolidSprite(8, 8);
    }
    // Returns the canvas's own list by reference. Read what you need from it before changing the
    // scene and building again.
    const CanvasDrawList& Build() {
        UIService::Get().BuildDrawLists();
        return canvas->drawList();
    }
    // With no parent given the picture goes directly under the canvas. Call order is sibling
    // order, and so the draw order the overlap tests rely on.
    Image* Img(const std::shared_ptr<Sprite>& s, RectSpec spec, Transform* parent = nullptr) {
        auto* img = MakeGraphic<Image>(parent ? parent : canvas->transform(), "img", spec);
        img->SetSprite(s);
        return img;
    }
    Canvas* canvas = nullptr;
    std::shared_ptr<Sprite> red, blue;
};

// Batches may be regrouped by texture only while no overlapping pair changes its order. Both cases
// alternate red and blue, four pictures of 100 units.
TEST_F(DrawLists, SameTextureAndMaterialDrawInOneBatch) {
    struct Case {
        const char* name;
        bool overlapping;
        int expectedBatches;
    } cases[] = {
        {"apart: pictures regroup by texture", false, 2},
        {"stacked: hierarchy order must be kept", true, 4},
    };
    for (const auto& c : cases) {
        RectTransform* holder = MakeRect(canvas->transform(), "holder", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        // Steps of 10 units make all four overlap, so red, blue, red, blue stays as four batches.
        // Steps of 300 leave gaps of 200, so the two reds and the two blues can each join.
        for (int i = 0; i < 4; ++i) Img(i % 2 ? blue : red, c.overlapping ? At(i * 10.0f, 0) : At(i * 300.0f - 600, 0), holder);
        const CanvasDrawList& dl = Build();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dl.batchCount(), c.expectedBatches);
        EXPECT_EQ(dl.drawnGraphics(), 4);
        EXPECT_EQ(dl.vertices().size(), 16u);
        // Clears the canvas for the next case, whose counts would otherwise include these four
        // pictures.
        DestroyImmediate(holder->gameObject());
    }
    // Ten of one sprite and texts in between that do not overlap them: one batch for the pictures, one for the
    // texts.
    for (int i = 0; i < 10; ++i) Img(red, At(-1200 + i * 240.0f, 500));
    for (int i = 0; i < 3; ++i) {
        auto* t = MakeGraphic<Text>(canvas->transform(), "t", At(-800 + i * 800.0f, -300, 600, 200));
        t->SetText("Play");
        t->SetFontSize(80);
        Img(blue, At(-800 + i * 800.0f, 0));
    }
    // Red pictures, blue pictures and texts make one batch each. The rows are centred at y 500, 0
    // and -300 and are at most 200 high, so nothing overlaps and the interleaved creation order
    // does not matter.
    EXPECT_EQ(Build().batchCount(), 3);
}

TEST_F(DrawLists, OverlapKeepsDrawOrderOnScreen) {
    Image* back = Img(red, At(0, 0, 400, 400));
    Image* front = Img(blue, At(0, 0, 200, 200));
    const CanvasDrawList& dl = Build();
    ASSERT_EQ(dl.batchCount(), 2);
    EXPECT_EQ(dl.batches()[0].state.texture, back->mainTexture());
    EXPECT_EQ(dl.batches()[1].state.texture, front->mainTexture());
    // Vertices are in screen pixels: the front picture is 100 px wide round the screen centre.
    const auto& v = dl.vertices();
    // Batches index into one shared vertex array, so the front picture's corners start at
    // firstVertex. Its 200 units become 100 pixels, which gives 640 - 50 = 590 and 640 + 50 = 690.
    const CanvasBatch& fb = dl.batches()[1];
    float x0 = 1e9f, x1 = -1e9f;
    for (uint32_t i = 0; i < fb.vertexCount; ++i) {
        x0 = std::min(x0, v[fb.firstVertex + i].position.x);
        x1 = std::max(x1, v[fb.firstVertex + i].position.x);
    }
    EXPECT_NEAR(x0, 590, 1e-3f);
    EXPECT_NEAR(x1, 690, 1e-3f);
}

TEST_F(DrawLists, ColoursTintAndGroupAlphaMultiply) {
    RectTransform* panel = MakeRect(canvas->transform(), "panel", At(0, 0));
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    Image* img = Img(red, At(0, 0), panel);
    img->SetColor(Color(1, 0.5f, 0, 0.8f));
    img->SetCanvasRendererColor(Color(0.5f, 1, 1, 1));
    const CanvasDrawList& dl = Build();
    ASSERT_EQ(dl.vertices().size(), 4u);
    // Red is 1 * 0.5 and green is 0.5 * 1, both 127.5 and rounded up to 128. Blue stays 0, and
    // alpha is 0.4 * 255 = 102.
    EXPECT_EQ(dl.vertices()[0].color, Color32(128, 128, 0, 102));  // 0.8 * 0.5 alpha
    // Fully transparent graphics are left out; a tween on the group's alpha brings them back.
    group->SetAlpha(0);
    EXPECT_EQ(Build().drawnGraphics(), 0);
    DOFade(group, 1.0f, 0.5f);
    DOFade(img, 1.0f, 0.5f);
    // Runs past the 0.5 s of both fades, so the exact comparisons below see end values and not a
    // value from the last frame before the end.
    tw.StepSeconds(0.6);
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(img->color().a, 1.0f);
    EXPECT_EQ(Build().vertices()[0].color.a, 255);
}

TEST_F(DrawLists, RectMaskClipsAndCullsWhatIsOutside) {
    RectTransform* viewport = MakeRect(canvas->transform(), "viewport", At(0, 0, 400, 400));
    viewport->gameObject()->AddComponent<RectMask2D>();
    Img(red, At(100, 0, 400, 100), viewport);    // partly inside
    Img(red, At(1000, 0, 100, 100), viewport);  // wholly outside
    Img(red, At(1000, 300, 100, 100));          // outside the mask, not under it
    const CanvasDrawList& dl = Build();
    // Culled graphics are counted apart from drawn ones. The partly covered picture spans -100 to
    // 300 against a mask edge at 200, so it is still drawn and left to the clip rectangle.
    EXPECT_EQ(dl.drawnGraphics(), 2);
    EXPECT_EQ(dl.culledGraphics(), 1);
    // Both drawn pictures use the red texture, yet a batch has a single clip state, so the masked
    // and the unmasked one cannot join.
    ASSERT_EQ(dl.batchCount(), 2);
    ClipRect clip = dl.batches()[0].state.clip;
    EXPECT_TRUE(clip.enabled);
    // The clip rectangle is in pixels from the bottom-left: 400 units are 200 pixels, so it starts
    // at 640 - 100 = 540 and 360 - 100 = 260.
    EXPECT_EQ(clip.x, 540);
    EXPECT_EQ(clip.y, 260);
    EXPECT_EQ(clip.width, 200);
    EXPECT_EQ(clip.height, 200);
    EXPECT_FALSE(dl.batches()[1].state.clip.enabled);
}

TEST_F(DrawLists, StencilMaskWrapsWhatItMasks) {
    Image* maskImg = Img(red, At(0, 0, 400, 400));
    maskImg->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    Img(blue, At(0, 0, 600, 100), maskImg->transform());
    Img(blue, At(0, 500, 100, 100));  // outside the mask: may not join the masked batch
    const CanvasDrawList& dl = Build();
    // Order matters here: write the mask, draw its content, undo the mask, then draw the rest. The
    // two blue pictures share a texture but differ in stencil state, so they stay in separate
    // batches.
    ASSERT_EQ(dl.batchCount(), 4);
    const auto& b = dl.batches();
    EXPECT_EQ(b[0].state.colorMask, ColorWriteNone);  // the mask's shape into the stencil
    EXPECT_EQ(b[0].state.stencil.pass, StencilOp::IncrementSaturate);
    EXPECT_EQ(b[1].state.stencil.compare, CompareFunction::Equal);  // the content, inside the mask
    // One mask deep, so the content is compared with a stencil value of 1.
    EXPECT_EQ(b[1].state.stencil.reference, 1);
    EXPECT_EQ(b[2].state.stencil.pass, StencilOp::DecrementSaturate);  // the mask taken out again
    EXPECT_FALSE(b[3].state.stencil.enabled);
}

TEST_F(DrawLists, SlicedFilledAndOutlinedGeometry) {
    auto panel = SolidSprite(256, 256, {64, 64, 64, 64});
    Image* sliced = Img(panel, At(0, 0, 600, 300));
    sliced->SetType(Image::Type::Sliced);
    const VertexHelper& m = sliced->GetMesh();
    // Nine quads of four vertices, not shared between quads. In each quad vertex 0 is the
    // bottom-left corner and vertex 2 the top-right, and quad 4 is the centre.
    ASSERT_EQ(m.currentVertCount(), 9 * 4);
    // Corners keep 64 units; the centre stretches and samples the middle of the texture.
    ExpectNear(Vector2(m.vertex(0).position), {-300, -150});
    ExpectNear(Vector2(m.vertex(2).position), {-236, -86});
    // A 64 pixel border of a 256 pixel texture ends at 64 / 256 = 0.25.
    ExpectNear(m.vertex(2).uv0, {0.25f, 0.25f});
    const UIVertex& centreTopRight = m.vertex(4 * 4 + 2);
    ExpectNear(Vector2(centreTopRight.position), {236, 86});
    ExpectNear(centreTopRight.uv0, {0.75f, 0.75f});
    sliced->SetFillCenter(false);
    EXPECT_EQ(sliced->GetMesh().currentVertCount(), 8 * 4);
    sliced->SetFillCenter(true);
    // Smaller than its borders: they shrink together.
    sliced->rectTransform()->SetSizeDelta({64, 300});
    // The side borders want 64 + 64 = 128 units but have 64, so each becomes 32 and the left one
    // ends at -32 + 32 = 0. The height has room, so y is still -150 + 64 = -86.
    ExpectNear(Vector2(sliced->GetMesh().vertex(2).position), {0, -86});
    EXPECT_EQ(sliced->GetMesh().currentVertCount(), 6 * 4);  // the centre column is empty at this width

    Image* bar = Img(red, At(0, 0, 1000, 80));
    bar->SetType(Image::Type::Filled);
    bar->SetFillAmount(0.25f);
    const VertexHelper& fm = bar->GetMesh();
    ASSERT_EQ(fm.currentVertCount(), 4);
    ExpectNear(Vector2(fm.vertex(0).position), {-500, -40});
    // A quarter of 1000 units is 250, so the bar runs from -500 to -250. The texture is cut at
    // 0.25 as well, not squeezed into the shorter bar.
    ExpectNear(Vector2(fm.vertex(2).position), {-250, 40});
    ExpectNear(fm.vertex(2).uv0, {0.25f, 1});
    bar->SetFillOrigin(1);
    // Origin 1 fills from the right edge: 500 - 250 = 250.
    ExpectNear(Vector2(bar->GetMesh().vertex(0).position), {250, -40});
    bar->SetFillAmount(0);
    EXPECT_EQ(bar->GetMesh().currentVertCount(), 0);

    Image* outlined = Img(red, At(0, 0, 100, 100));
    outlined->SetColor(Color(1, 1, 1, 0.5f));
    auto* outline = outlined->gameObject()->AddComponent<Outline>();
    outline->SetEffectDistance({3, 2});
    outline->SetEffectColor(Color(0, 0, 0, 1));
    const VertexHelper& om = outlined->GetMesh();
    // Four shifted copies and the original, each a quad of 4 vertices and 6 indices.
    ASSERT_EQ(om.currentVertCount(), 5 * 4);
    ASSERT_EQ(om.currentIndexCount(), 5 * 6);
    ExpectNear(Vector2(om.vertex(0).position), {-47, -48});   // the first copy, moved (+3, +2)
    EXPECT_EQ(om.vertex(0).color, Color32(0, 0, 0, 128));     // effect colour with the graphic's alpha
    ExpectNear(Vector2(om.vertex(16).position), {-50, -50});  // the original comes last, on top
    // Index 24 is the first one after four copies of 6 indices, and it points at the original's
    // first vertex. Indices are drawn in order, which puts the original on top.
    EXPECT_EQ(om.indices()[24], 16u);
    outline->SetEnabled(false);
    EXPECT_EQ(outlined->GetMesh().currentVertCount(), 4);
}

TEST_F(DrawLists, PreserveAspectAndNativeSize) {
    auto wide = SolidSprite(200, 100);
    Image* img = Img(wide, At(0, 0, 400, 400));
    img->SetPreserveAspect(true);
    const VertexHelper& m = img->GetMesh();
    // The sprite is twice as wide as high, so in a 400 x 400 rectangle the width limits it: 400 x
    // 200, centred.
    ExpectNear(Vector2(m.vertex(0).position), {-200, -100});
    ExpectNear(Vector2(m.vertex(2).position), {200, 100});
    img->SetNativeSize();
    ExpectNear(img->rectTransform()->sizeDelta(), {200, 100});
    EXPECT_NEAR(img->preferredWidth(), 200, 1e-4f);
    auto* raw = MakeGraphic<RawImage>(canvas->transform(), "raw", At(0, 0));
    raw->SetTexture(wide->texture());
    raw->SetUvRect({0.5f, 0, 0.5f, 1});
    raw->SetNativeSize();
    // The UV rectangle covers half the texture's width, so the native size is 200 * 0.5 = 100 by
    // 100.
    ExpectNear(raw->rectTransform()->sizeDelta(), {100, 100});
    ExpectNear(raw->GetMesh().vertex(0).uv0, {0.5f, 0});
}

TEST_F(DrawLists, AnchorTweensMoveTheRectangle) {
    RectTransform* rt = MakeRect(canvas->transform(), "slider", At(0, 0));
    DOAnchorPosX(rt, 300, 1.0f).SetEase(Ease::Linear);
    DOAnchorPosY(rt, -100, 0.5f).SetEase(Ease::Linear);
    tw.StepSeconds(0.5);
    // Halfway through a linear second, 300 * 0.5 = 150. The vertical tween is half as long and has
    // already arrived.
    EXPECT_NEAR(rt->anchoredPosition().x, 150, 1.0f);
    EXPECT_NEAR(rt->anchoredPosition().y, -100, 1e-3f);
    tw.StepSeconds(0.6);
    ExpectNear(rt->anchoredPosition(), {300, -100});
    // Anchored position is in canvas units but position is in pixels, so 300 and -100 become
    // offsets of 150 and -50 from the centre.
    ExpectNear(rt->position(), Vector3{640 + 150, 360 - 50, 0});
    DOSizeDelta(rt, {10, 10}, 0.1f);
    DestroyImmediate(rt->gameObject());
    tw.Step(10);  // the tween dies with its target, untouched
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

}  // namespace

namespace {

TEST_F(DrawLists, CameraCanvasVerticesAreProjectedToTheScreen) {
    auto* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(5);
    // The camera is moved off the origin on purpose: the expected pixels hold only if the canvas
    // plane follows it.
    camGo->transform()->SetPosition({-4, 2, -10});
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
    canvas->SetPlaneDistance(5);
    for (bool perspective : {false, true}) {
        cam->SetOrthographic(!perspective);
        Img(red, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {400, 200}});  // the top-right corner, 200 x 100 px
        const CanvasDrawList& dl = Build();
        ASSERT_EQ(dl.vertices().size(), 4u);
        SCOPED_TRACE(perspective);
        // Pinned to the top-right corner, the picture ends at (1280, 720) and starts at 1280 - 200
        // = 1080 and 720 - 100 = 620. Both projections must agree, within a small tolerance for
        // the way there and back.
        ExpectNear(Vector2(dl.vertices()[0].position), {1080, 620}, 0.05f);
        ExpectNear(Vector2(dl.vertices()[2].position), {1280, 720}, 0.05f);
        // Removes the picture so that the next projection again finds exactly four vertices.
        DestroyImmediate(canvas->transform()->GetChild(0)->gameObject());
    }
}

}  // namespace

namespace {

TEST_F(DrawLists, NestedCanvasesDrawInPlaceUnlessSwitchedOff) {
    Img(red, At(-600, 0));
    RectTransform* nestedRt = MakeRect(canvas->transform(), "nested", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* nested = nestedRt->gameObject()->AddComponent<Canvas>();
    Img(blue, At(0, 0), nestedRt);
    Img(red, At(600, 0));
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), canvas);
    EXPECT_EQ(UIService::Get().drawnCanvases().size(), 1u);
    // The root's list takes in the nested canvas's picture. Switching the nested canvas off below
    // removes its whole content, here one picture.
    EXPECT_EQ(Build().drawnGraphics(), 3);
    nested->SetEnabled(false);
    EXPECT_EQ(Build().drawnGraphics(), 2);
    // Overriding sorting, it becomes a canvas of its own.
    nested->SetEnabled(true);
    nested->SetOverrideSorting(true);
    // The root keeps its two red pictures, and the blue one moves to the nested canvas's own list.
    EXPECT_EQ(Build().drawnGraphics(), 2);
    EXPECT_EQ(nested->drawList().drawnGraphics(), 1);
    EXPECT_EQ(UIService::Get().drawnCanvases().size(), 2u);
}

}  // namespace
