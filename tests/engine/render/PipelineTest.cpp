// The frame's render pass: batching into few draw calls, culling by view and layer, meshes for one frame,
// camera order, overlays after everything (with stencil and clipping for the interface), 2D lights.
#include <gtest/gtest.h>

#include "engine/render/Graphics.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPipeline.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// Drives whole frames and checks what reached the screen. A test builds a scene in the fixture's
// world, calls Render(), then compares pixels read back from the screen or the counts in Stats(),
// which cover the latest frame. Changes to a renderer, camera or light show at the next Render(),
// so tests alternate changes and renders in one scene. With the default camera, 4.8 units fill 240
// rows, which makes 50 pixels a unit and puts the world origin at pixel (160, 120).
class Pipeline : public render_test::RenderTest {
protected:
    // Reads the screen as the last Render() left it, so a scene change needs a new frame first.
    // The cast drops the fraction: with the default camera {1.5, 0.5, 0} gives about x = 160 + 75
    // and y = 120 + 25.
    Color32 Pixel(const Camera& cam, Vector3 world) {
        auto frame = Capture();
        Vector3 s = cam.WorldToScreenPoint(world);
        return frame->GetPixel32(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    Color32 ScreenPixel(int x, int y) { return Capture()->GetPixel32(x, y); }
    const RenderStats& Stats() { return RenderPipeline::Of(*tw->world).stats(); }
    // Corners run clockwise as a camera at negative z sees them, and the two triangles share
    // corners 0 and 2.
    std::shared_ptr<Mesh> Quad(float half) {
        auto m = std::make_shared<Mesh>();
        std::vector<Vector3> v{{-half, -half, 0}, {-half, half, 0}, {half, half, 0}, {half, -half, 0}};
        std::vector<int> t{0, 1, 2, 2, 3, 0};
        m->SetVertices(v);
        m->SetTriangles(t);
        return m;
    }
};

TEST_F(Pipeline, SpritesSharingATextureAreOneDrawCall) {
    MakeCamera();
    auto a = render_test::SolidTexture({255, 0, 0, 255}), b = render_test::SolidTexture({0, 0, 255, 255});
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 100; ++i) {
        // At 40 pixels a unit the 16-pixel picture is 0.4 units wide. Centres run from -2.5 to 2
        // across and -2 to 1.6 up, inside a view reaching 3.2 and 2.4 units each way, so culling
        // takes none of them.
        sprites.push_back(MakeSprite("S", i % 2 ? b : a, {(i % 10) * 0.5f - 2.5f, (i / 10) * 0.4f - 2, 0}, 40));
        sprites.back()->SetSortingOrder(i % 2);  // all of texture a, then all of texture b
    }
    Render();
    EXPECT_EQ(Stats().drawCalls, 2);
    EXPECT_EQ(Stats().renderersDrawn, 100);
    EXPECT_EQ(Stats().vertices, 400);
    // Neighbours in the order now differ in texture, and a batch cannot join sprites across one
    // that must be drawn between them, so each sprite costs a call.
    for (int i = 0; i < 100; ++i) sprites[static_cast<size_t>(i)]->SetSortingOrder(i);  // textures alternate in order
    Render();
    EXPECT_EQ(Stats().drawCalls, 100);
    // The sorting orders stay 0 to 99; with one texture they no longer split the batch, though
    // each renderer holds its own Sprite.
    for (auto* s : sprites) s->SetSprite(Sprite::Create(a, 40));
    Render();
    EXPECT_EQ(Stats().drawCalls, 1);
}

TEST_F(Pipeline, SpriteTintAndFlipsAroundThePivot) {
    Camera* cam = MakeCamera();
    auto tex = std::make_shared<Texture2D>(2, 2);
    // Point filtering keeps each texel's exact colour; a blend with its neighbours would break the
    // equality checks.
    tex->SetFilterMode(FilterMode::Point);
    const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255}, white{255, 255, 255, 255};
    tex->SetPixel32(0, 0, red);
    tex->SetPixel32(1, 0, blue);
    tex->SetPixel32(0, 1, green);
    tex->SetPixel32(1, 1, white);
    tex->Apply();
    auto* go = GameObject::Create("Flip");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(Sprite::Create(tex, Rect{0, 0, 2, 2}, {0, 0}, 1));  // pivot at the bottom-left corner
    Render();
    EXPECT_EQ(Pixel(*cam, {0.5f, 0.5f, 0}), red);
    EXPECT_EQ(Pixel(*cam, {1.5f, 0.5f, 0}), blue);
    EXPECT_EQ(Pixel(*cam, {0.5f, 1.5f, 0}), green);
    sr->SetFlipX(true);  // mirrored about the pivot: now to the left of it
    Render();
    EXPECT_EQ(Pixel(*cam, {-0.5f, 0.5f, 0}), red);
    EXPECT_EQ(Pixel(*cam, {-1.5f, 0.5f, 0}), blue);
    // The sprite has left this spot, so the camera's background shows: 0.1 * 255 = 25.5 gives 26
    // and 0.15 * 255 = 38.25 gives 38.
    EXPECT_EQ(Pixel(*cam, {0.5f, 0.5f, 0}), (Color32{26, 26, 38, 255}));
    sr->SetFlipY(true);
    sr->SetColor({1, 0.5f, 0.25f, 1});
    Render();
    // Red has no green or blue for the tint to scale, so the white texel is needed to show all
    // three factors: 0.5 * 255 rounds to 128, 0.25 * 255 to 64.
    EXPECT_EQ(Pixel(*cam, {-0.5f, -0.5f, 0}), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(*cam, {-1.5f, -1.5f, 0}), (Color32{255, 128, 64, 255})) << "white tinted";
    EXPECT_EQ(sr->bounds().center, (Vector3{-1, -1, 0}));
}

TEST_F(Pipeline, CullingByViewAndByLayer) {
    Camera* cam = MakeCamera();
    auto tex = render_test::SolidTexture({255, 255, 255, 255});
    auto* seen = MakeSprite("Seen", tex, {0, 0, 0});
    auto* away = MakeSprite("Away", tex, {50, 0, 0});
    // Covers 0.2 to 1.8 on both axes and overlaps Seen, which covers -0.8 to 0.8. With order 10 it
    // would paint (0.5, 0.5) red if the mask let it through.
    auto* hidden = MakeSprite("Hidden", tex, {1, 1, 0});
    hidden->gameObject()->SetLayer(5);
    hidden->SetSortingOrder(10);
    hidden->SetColor(Color::red());
    cam->SetCullingMask(~(1 << 5));
    Render();
    EXPECT_TRUE(seen->isVisible());
    EXPECT_FALSE(away->isVisible());
    EXPECT_FALSE(hidden->isVisible());
    // Two sprites are skipped but one is counted, so the view test and the layer mask do not both
    // feed this number.
    EXPECT_EQ(Stats().renderersCulled, 1);
    EXPECT_EQ(Pixel(*cam, {0.5f, 0.5f, 0}), (Color32{255, 255, 255, 255})) << "the layer-5 sprite is not drawn";
    cam->SetCullingMask(-1);
    away->transform()->SetPosition({-1.5f, 0, 0});  // moved into view: its cached vertices follow
    Render();
    EXPECT_TRUE(away->isVisible());
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_EQ(Pixel(*cam, {1.2f, 1.2f, 0}), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(*cam, {-1.5f, 0, 0}), (Color32{255, 255, 255, 255}));
    seen->SetEnabled(false);
    Render();
    EXPECT_FALSE(seen->isVisible());
    EXPECT_EQ(Pixel(*cam, {0, -0.5f, 0}), (Color32{26, 26, 38, 255})) << "a disabled renderer is not drawn";
}

TEST_F(Pipeline, DrawMeshLastsOneFrameAndCanTargetOneCamera) {
    Camera* cam = MakeCamera();
    auto white = std::make_shared<Material>("Unlit/Transparent");
    Graphics::DrawMesh(Quad(0.5f), Vector3{1, 0, 0}, Quaternion::identity(), white, 0);
    Render();
    EXPECT_EQ(Pixel(*cam, {1, 0, 0}), (Color32{255, 255, 255, 255}));
    Render();
    EXPECT_EQ(Pixel(*cam, {1, 0, 0}), (Color32{26, 26, 38, 255})) << "gone the next frame";
    // For another camera only, or on a layer this camera does not draw: not drawn here.
    auto* otherGo = GameObject::Create("Other");
    auto* other = otherGo->AddComponent<Camera>();
    // Its own target keeps this camera's clear and its mesh off the screen that Pixel() reads.
    other->SetTargetTexture(std::make_shared<RenderTexture>(8.0f, 8.0f));
    Graphics::DrawMesh(Quad(0.5f), Vector3{1, 0, 0}, Quaternion::identity(), white, 0, other);
    Graphics::DrawMesh(Quad(0.5f), Vector3{-1, 0, 0}, Quaternion::identity(), white, 3);
    cam->SetCullingMask(~(1 << 3));
    Render();
    EXPECT_EQ(Pixel(*cam, {1, 0, 0}), (Color32{26, 26, 38, 255}));
    EXPECT_EQ(Pixel(*cam, {-1, 0, 0}), (Color32{26, 26, 38, 255}));
}

TEST_F(Pipeline, CamerasRenderInDepthOrder) {
    // The scene holds no sprites, so the pixels below are the cameras' background clears.
    Camera* a = MakeCamera(2.4f, {1, 0, 0, 1});
    Camera* b = MakeCamera(2.4f, {0, 1, 0, 1});
    b->SetRect({0, 0, 0.5f, 1});  // the left half only
    a->SetDepth(1);
    b->SetDepth(0);
    Render();
    EXPECT_EQ(ScreenPixel(40, 100), (Color32{255, 0, 0, 255})) << "the deeper camera draws last, over the other";
    a->SetDepth(-1);
    Render();
    EXPECT_EQ(ScreenPixel(40, 100), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(ScreenPixel(280, 100), (Color32{255, 0, 0, 255})) << "a viewport clears only its own rectangle";
}

// Overlays as the interface will use them: pixel coordinates, stencil masks and clip rectangles.
struct Panel : OverlayRenderer {
    int order = 0;
    Color32 color;
    Rect rect;
    bool masked = false;
    ClipRect clip;
    int overlayOrder() const override { return order; }
    // A masked panel draws two quads, and their order matters: the first marks the left half of
    // the rectangle with 1 in the stencil and writes no colour, the second passes only where it
    // finds that 1. A rectangle at x = 200, 100 wide, therefore shows from 200 to 250.
    void DrawOverlay(OverlayContext& ctx) override {
        DrawState s;
        s.clip = clip;
        if (masked) {
            // A round-cornered mask would be a picture; a square one shows the mechanism.
            DrawState mask;
            mask.stencil = {true, CompareFunction::Always, 1, 0xFF, 0xFF, StencilOp::Replace};
            mask.colorMask = ColorWriteNone;
            ctx.batch.DrawQuad(mask, Rect{rect.x, rect.y, rect.width * 0.5f, rect.height}, Rect{0, 0, 1, 1}, color);
            s.stencil = {true, CompareFunction::Equal, 1, 0xFF, 0};
        }
        ctx.batch.DrawQuad(s, rect, Rect{0, 0, 1, 1}, color);
    }
};

TEST_F(Pipeline, OverlaysDrawAfterCamerasInOverlayOrder) {
    MakeCamera(2.4f, {0, 0, 0, 1});
    MakeSprite("Front", render_test::SolidTexture({255, 255, 255, 255}), {0, 0, 0}, 1);  // covers the screen
    Panel top, bottom, masked, clipped;
    top.order = 5;
    top.color = {255, 0, 0, 255};
    top.rect = {0, 0, 100, 100};
    bottom.order = -1;
    bottom.color = {0, 0, 255, 255};
    bottom.rect = {50, 50, 100, 100};
    masked.order = 10;
    masked.color = {0, 255, 0, 255};
    masked.rect = {200, 0, 100, 100};
    masked.masked = true;
    clipped.order = 10;
    clipped.color = {255, 255, 0, 255};
    clipped.rect = {200, 120, 100, 100};
    clipped.clip = {true, 200, 120, 30, 100};
    auto& pipeline = RenderPipeline::Of(*tw->world);
    // Top goes in before bottom although it must end up in front, so overlayOrder() has to decide
    // and not the order of adding.
    for (Panel* p : {&top, &bottom, &masked, &clipped}) pipeline.AddOverlay(p);
    Render();
    EXPECT_EQ(ScreenPixel(75, 75), (Color32{255, 0, 0, 255})) << "order 5 over order -1";
    EXPECT_EQ(ScreenPixel(120, 120), (Color32{0, 0, 255, 255})) << "overlays over the camera's sprites";
    EXPECT_EQ(ScreenPixel(160, 200), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(ScreenPixel(220, 50), (Color32{0, 255, 0, 255})) << "inside the stencil mask";
    EXPECT_EQ(ScreenPixel(280, 50), (Color32{255, 255, 255, 255})) << "outside the stencil mask";
    EXPECT_EQ(ScreenPixel(210, 150), (Color32{255, 255, 0, 255})) << "inside the clip";
    EXPECT_EQ(ScreenPixel(260, 150), (Color32{255, 255, 255, 255})) << "clipped away";
    pipeline.RemoveOverlay(&top);
    Render();
    EXPECT_EQ(ScreenPixel(75, 75), (Color32{0, 0, 255, 255}));
    // The panels are locals, while the world lives until TearDown, so the pipeline must let go of
    // them here.
    for (Panel* p : {&bottom, &masked, &clipped}) pipeline.RemoveOverlay(p);
}

TEST_F(Pipeline, LightsMultiplyLitSpritesOnly) {
    Camera* cam = MakeCamera();
    auto white = render_test::SolidTexture({255, 255, 255, 255});
    auto* lit = MakeSprite("Lit", white, {-1.5f, 0, 0});
    auto* unlit = MakeSprite("Unlit", white, {1.5f, 0, 0});
    unlit->SetSharedMaterial(std::make_shared<Material>("UI/Default"));
    Render();
    EXPECT_EQ(Pixel(*cam, {-1.5f, 0, 0}), (Color32{255, 255, 255, 255})) << "no light at all: own colours";
    auto* globalGo = GameObject::Create("Night");
    auto* global = globalGo->AddComponent<Light2D>();
    global->SetLightType(Light2DType::Global);
    // Colour times intensity gives (0.25, 0.25, 0.5), which turns white into (64, 64, 128).
    global->SetColor({0.5f, 0.5f, 1.0f, 1});
    global->SetIntensity(0.5f);
    Render();
    EXPECT_EQ(Pixel(*cam, {-1.5f, 0, 0}), (Color32{64, 64, 128, 255}));
    EXPECT_EQ(Pixel(*cam, {1.5f, 0, 0}), (Color32{255, 255, 255, 255})) << "UI/Default ignores lights";
    auto* lampGo = GameObject::Create("Lamp");
    lampGo->transform()->SetPosition({-1.5f, 0.5f, 0});
    auto* lamp = lampGo->AddComponent<Light2D>();
    lamp->SetColor({0.5f, 0.4f, 0.2f, 1});
    lamp->SetPointLightInnerRadius(0.2f);
    lamp->SetPointLightOuterRadius(0.6f);
    Render();
    // The first point is the lamp's own position; the second lies 1.2 units below it, twice the
    // outer radius, and still on the lit sprite.
    Color32 near = Pixel(*cam, {-1.5f, 0.5f, 0}), far = Pixel(*cam, {-1.5f, -0.7f, 0});
    // Inside the inner radius: the lamp's full light plus the night, (0.75, 0.65, 0.7).
    EXPECT_NEAR(near.r, 191, 1);
    EXPECT_NEAR(near.g, 166, 1);
    EXPECT_NEAR(near.b, 179, 1);
    EXPECT_EQ(far, (Color32{64, 64, 128, 255})) << "past the outer radius: the night only";
    // The lamp still counts as a light, so the sprite does not fall back to its own colours as it
    // did with no light in the world.
    global->SetEnabled(false);
    Render();
    EXPECT_EQ(Pixel(*cam, {-1.5f, -0.7f, 0}), (Color32{0, 0, 0, 255})) << "only a point light: dark elsewhere";
    (void)lit;
}

}  // namespace
