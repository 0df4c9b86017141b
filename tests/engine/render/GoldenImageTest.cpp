// Whole frames compared with the pictures in tests/golden/, plus pixel checks that say what each picture
// must show, so a wrong golden cannot hide a wrong renderer.
#include <cmath>

#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteMask.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using render_test::MatchesGolden;

namespace {

// Renders small scenes, reads pixels at chosen world points and then compares the whole picture
// with a stored one. World points become pixels through the camera that drew the frame, so that
// camera must not move between the render and the check; the fraction is cut off and the point has
// to lie in view. Scenes are built on the fixture's world, drawn by Render and read back by
// Capture, or by ReadPixels when the picture is in a render texture. The particle tests rebuild
// the world for each run so that the seed alone decides the result.
Color32 At(const Texture2D& frame, const Camera& cam, Vector3 world) {
    Vector3 s = cam.WorldToScreenPoint(world);
    return frame.GetPixel32(static_cast<int>(s.x), static_cast<int>(s.y));
}

// Alpha is not compared. The tolerance is in steps of 0 to 255 for each channel.
void ExpectColor(Color32 actual, Color32 expected, const char* what, int tolerance = 3) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

constexpr Color32 kRed{230, 40, 40, 255}, kGreen{40, 200, 60, 255}, kBlue{40, 80, 230, 255}, kYellow{240, 220, 40, 255},
    kCyan{40, 220, 220, 255}, kMagenta{220, 40, 200, 255}, kOrange{250, 140, 30, 255}, kPurple{130, 60, 200, 255},
    kGrey{160, 160, 160, 255}, kBrown{140, 90, 40, 255};

class GoldenImage : public render_test::RenderTest {};

TEST_F(GoldenImage, SortingLayersThenOrderThenDistanceThenCreation) {
    Camera* cam = MakeCamera();
    struct Case {
        const char* name;
        Color32 color;
        Vector3 position;
        const char* layer;
        int order;
    };
    // Layer beats order: blue (Front, -100) over green (Default, 0) over red (Back, 100).
    // Order within a layer: yellow 3 over magenta 2 over cyan 1.
    // Distance: orange (z -1, nearer) over purple (z +1), though purple is made later.
    // All equal: brown, made later, over grey.
    const Case cases[] = {
        {"red", kRed, {-2.2f, 1.0f, 0}, "Back", 100},        {"green", kGreen, {-1.6f, 0.7f, 0}, "Default", 0},
        {"blue", kBlue, {-1.0f, 0.4f, 0}, "Front", -100},    {"yellow", kYellow, {1.0f, 1.0f, 0}, "Default", 3},
        {"cyan", kCyan, {1.6f, 0.7f, 0}, "Default", 1},      {"magenta", kMagenta, {2.2f, 0.4f, 0}, "Default", 2},
        {"orange", kOrange, {-2.2f, -1.0f, -1}, "Default", 0}, {"purple", kPurple, {-1.6f, -1.3f, 1}, "Default", 0},
        {"grey", kGrey, {1.0f, -1.0f, 0}, "Default", 0},     {"brown", kBrown, {1.6f, -1.3f, 0}, "Default", 0},
    };
    // Creation order is part of the test, so keep the order of the table. Orange is made before
    // purple, so purple would win if distance were ignored; grey and brown tie on everything but
    // creation.
    for (const Case& c : cases) {
        auto* sr = MakeSprite(c.name, render_test::SolidTexture(c.color), c.position);
        sr->SetSortingLayerName(c.layer);
        sr->SetSortingOrder(c.order);
    }
    Render();
    auto frame = Capture();
    // An ASSERT, because the lines below dereference the frame; the checks after it are EXPECTs,
    // so one run reports every wrong overlap.
    ASSERT_TRUE(frame);
    // The probes lie where sprites overlap, so the colour read there tells which one was drawn
    // last.
    ExpectColor(At(*frame, *cam, {-1.3f, 0.85f, 0}), kBlue, "blue over green and red");
    ExpectColor(At(*frame, *cam, {-1.9f, 1.1f, 0}), kGreen, "green over red");
    ExpectColor(At(*frame, *cam, {1.3f, 0.85f, 0}), kYellow, "yellow over cyan and magenta");
    ExpectColor(At(*frame, *cam, {1.9f, 0.1f, 0}), kMagenta, "magenta over cyan");
    ExpectColor(At(*frame, *cam, {-1.9f, -1.15f, 0}), kOrange, "the nearer orange over purple");
    ExpectColor(At(*frame, *cam, {1.3f, -1.15f, 0}), kBrown, "brown, made later, over grey");
    EXPECT_TRUE(MatchesGolden("sorting_layers_orders", *frame));
}

TEST_F(GoldenImage, SpriteInsideAndOutsideAMask) {
    Camera* cam = MakeCamera();
    auto* maskGo = GameObject::Create("Mask");
    auto* mask = maskGo->AddComponent<SpriteMask>();
    mask->SetSprite(Sprite::Create(render_test::DiscTexture(64), 20));  // 3.2 units across
    auto* inside = MakeSprite("Inside", render_test::SolidTexture(kRed), {0, 0, 0}, 4);  // 4 units across
    inside->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    auto* outside = MakeSprite("Outside", render_test::SolidTexture(kGreen), {0, 0, 0});
    outside->transform()->SetLocalScale({4, 0.5f, 1});  // a bar across the disc
    outside->SetMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
    // The bar sorts above the square. Red at the centre therefore proves that the mask hid the bar
    // there, and not that the square covered it.
    outside->SetSortingOrder(1);
    auto* plain = MakeSprite("Plain", render_test::SolidTexture(kBlue), {1.3f, 1.3f, 0});
    plain->SetSortingOrder(2);
    Render();
    auto frame = Capture();
    ASSERT_TRUE(frame);
    ExpectColor(At(*frame, *cam, {0, 0, 0}), kRed, "inside the disc the bar is hidden and the square shows");
    ExpectColor(At(*frame, *cam, {0, 1.2f, 0}), kRed, "the square inside the disc");
    ExpectColor(At(*frame, *cam, {1.85f, 1.85f, 0}), kBlue, "a sprite without mask interaction shows anywhere");
    // This point is about 2.55 units from the centre, beyond the disc's radius of 1.6 but within
    // the square's half width of 2. The expected colour is the cleared background.
    ExpectColor(At(*frame, *cam, {-1.8f, 1.8f, 0}), {26, 26, 38, 255}, "the square's corner outside the disc is hidden");
    // At 2.8 units from the centre the probe is past both the disc and the square, so the bar
    // alone can colour it.
    ExpectColor(At(*frame, *cam, {-2.8f, 0, 0}), kGreen, "the bar outside the disc");
    ExpectColor(At(*frame, *cam, {2.8f, 0, 0}), kGreen, "the bar outside the disc");
    EXPECT_TRUE(MatchesGolden("mask_inside_outside", *frame));
}

// A camera that never clears paints a moving stamp into a render texture; a one-time clear wipes it.
TEST_F(GoldenImage, RenderTextureAccumulatesUntilClearedOnce) {
    MakeCamera();
    auto page = std::make_shared<RenderTexture>(64.0f, 64.0f);
    auto* pcGo = GameObject::Create("Paint Camera");
    pcGo->transform()->SetPosition({50, 0, -10});
    auto* paintCam = pcGo->AddComponent<Camera>();
    paintCam->SetOrthographicSize(3.2f);  // 10 pixels a unit
    paintCam->SetTargetTexture(page);
    // With no clearing, each render draws over what the page already holds, which is what makes
    // the stamps pile up.
    paintCam->SetClearFlags(CameraClearFlags::Nothing);
    paintCam->SetBackgroundColor({1, 1, 1, 1});
    // This mask and the one given to the main camera are opposites: layer 9 goes to the page alone
    // and the other layers to the screen.
    paintCam->SetCullingMask(1 << 9);
    paintCam->SetDepth(-1);
    // The flags above never clear, so the page would otherwise start with whatever the texture
    // held. This one clear gives it the white background checked below.
    paintCam->ClearOnNextRender();
    // Still the camera made first: the paint camera has no main tag and was created later.
    Camera* cam = Camera::main();
    cam->SetCullingMask(~(1 << 9));
    auto* stamp = MakeSprite("Stamp", render_test::DiscTexture(16), {50, 0, 0}, 10);
    stamp->gameObject()->SetLayer(9);
    stamp->SetColor({0.9f, 0.3f, 0.2f, 1});

    const float xs[] = {-2.4f, -1.2f, 0.0f, 1.2f, 2.4f};
    // One render for each position. A single sprite leaves five marks because the page keeps the
    // earlier ones.
    for (float x : xs) {
        stamp->transform()->SetPosition({50 + x, 0, 0});
        Render();
    }
    Texture2D pixels(64, 64);
    // ReadPixels takes its pixels from the active render texture. Setting it back to null
    // afterwards keeps later reads from taking the page by mistake.
    RenderTexture::SetActive(page.get());
    pixels.ReadPixels(Rect{0, 0, 64, 64}, 0, 0);
    RenderTexture::SetActive(nullptr);
    // The paint camera stands at x = 50, so x here is relative to that and the page's centre is
    // pixel 32: x = -2.4 gives 32 - 24 = 8. The lambda refers to pixels itself and so sees the
    // latest read.
    auto pageAt = [&](float x, float y) { return pixels.GetPixel32(static_cast<int>(32 + x * 10), static_cast<int>(32 + y * 10)); };
    // The stamp's tint in bytes: 0.9 * 255 = 229.5 gives 230, 0.3 gives 77 and 0.2 gives 51.
    for (float x : xs) ExpectColor(pageAt(x, 0), {230, 77, 51, 255}, "every stamp stays");
    ExpectColor(pageAt(0, 2.5f), {255, 255, 255, 255}, "the first render cleared to the background");
    EXPECT_TRUE(MatchesGolden("accumulate_render_texture", pixels));

    paintCam->ClearOnNextRender();
    // The new stamp is kept off the row y = 0, so the old positions must read white once the page
    // is wiped.
    stamp->transform()->SetPosition({50, 1.6f, 0});
    Render();
    // The request is used up by one render; if it stayed pending, the stamps could not pile up
    // again.
    EXPECT_FALSE(paintCam->clearPending());
    RenderTexture::SetActive(page.get());
    pixels.ReadPixels(Rect{0, 0, 64, 64}, 0, 0);
    RenderTexture::SetActive(nullptr);
    for (float x : xs) ExpectColor(pageAt(x, 0), {255, 255, 255, 255}, "the clear wiped the old stamps");
    ExpectColor(pageAt(0, 1.6f), {230, 77, 51, 255}, "the stamp after the clear");
    // The next render does not clear again: the stamp drawn after the clear stays beside the new one.
    stamp->transform()->SetPosition({50, -1.6f, 0});
    Render();
    RenderTexture::SetActive(page.get());
    pixels.ReadPixels(Rect{0, 0, 64, 64}, 0, 0);
    RenderTexture::SetActive(nullptr);
    ExpectColor(pageAt(0, 1.6f), {230, 77, 51, 255}, "the camera went back to accumulating");
    ExpectColor(pageAt(0, -1.6f), {230, 77, 51, 255}, "the stamp of the last render");
    for (float x : xs) ExpectColor(pageAt(x, 0), {255, 255, 255, 255}, "the old stamps came back");
    EXPECT_TRUE(MatchesGolden("accumulate_after_clear_once", pixels));
}

TEST_F(GoldenImage, MeshVertexColoursInterpolate) {
    Camera* cam = MakeCamera();
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> v{{-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}};
    std::vector<Color> c{Color::red(), Color::green(), Color::blue(), Color::white()};
    // Both triangles use the edge from vertex 0 (red) to vertex 2 (blue), so the middle is half of
    // each. Splitting along the other diagonal would mix green and white there instead.
    std::vector<int> t{0, 1, 2, 2, 3, 0};
    mesh->SetVertices(v);
    mesh->SetColors(c);
    mesh->SetTriangles(t);
    auto* go = GameObject::Create("Quad");
    go->AddComponent<MeshFilter>()->SetMesh(mesh);
    go->AddComponent<MeshRenderer>();
    Render();
    auto frame = Capture();
    ASSERT_TRUE(frame);
    // The probes sit 0.05 units inside a quad 4 units wide, so neighbouring vertices each add 0.05
    // / 4 = 1.25%. At the top left, green keeps 97.5% of 255, about 249, which is why the
    // tolerance is 8.
    ExpectColor(At(*frame, *cam, {-1.95f, -1.95f, 0}), {255, 0, 0, 255}, "bottom-left vertex", 8);
    ExpectColor(At(*frame, *cam, {-1.95f, 1.95f, 0}), {0, 255, 0, 255}, "top-left vertex", 8);
    ExpectColor(At(*frame, *cam, {1.95f, 1.95f, 0}), {0, 0, 255, 255}, "top-right vertex", 8);
    ExpectColor(At(*frame, *cam, {1.95f, -1.95f, 0}), {255, 255, 255, 255}, "bottom-right vertex", 8);
    // Halfway along the diagonal both triangles share: red and blue mixed.
    ExpectColor(At(*frame, *cam, {0, 0, 0}), {128, 0, 128, 255}, "the middle", 6);
    EXPECT_TRUE(MatchesGolden("mesh_vertex_colours", *frame));
}

class ParticleGolden : public render_test::RenderTest {
public:
    // Builds a new world and the same scene each time, draws the given number of frames and
    // returns the last. The seed is set before the system exists, so the numbers it draws come
    // from that seed. The returned frame is used after a later call has ended this world.
    std::shared_ptr<Texture2D> Run(int frames, uint32_t seed) {
        tw.reset();  // worlds nest: the old one goes before the new one starts
        tw = std::make_unique<testing_support::TestWorld>();
        Random::InitState(seed);
        MakeCamera();
        auto* go = GameObject::Create("Sparks");
        go->transform()->SetPosition({0, -2, 0});
        auto* ps = go->AddComponent<ParticleSystem>();
        auto& m = ps->main();
        // Two values are the ends of a range that each particle picks from at random; a single
        // value, as for gravity below, is the same for all.
        m.startLifetime = {1.0f, 2.0f};
        m.startSpeed = {2.0f, 4.0f};
        m.startSize = {0.2f, 0.4f};
        m.startColor = {Color{1, 0.8f, 0.2f, 1}, Color{1, 0.3f, 0.5f, 1}};
        m.gravityModifier = 0.3f;
        ps->emission().rateOverTime = 20.0f;
        ps->emission().bursts.push_back({0.0f, 15});
        ps->shape().angle = 30;
        ps->shape().radius = 0.5f;
        Render(frames);
        // The burst gives 15 particles, so a higher count shows that the steady rate emitted as
        // well.
        EXPECT_GT(ps->particleCount(), 15);
        return Capture();
    }
};

TEST_F(ParticleGolden, SeededParticlesDrawTheSameFrameEveryRun) {
    auto first = Run(45, 2024);
    ASSERT_TRUE(first);
    EXPECT_TRUE(MatchesGolden("particles_seeded", *first));
    // The same scene from the same seed gives the same pixels; another seed moves the particles.
    auto again = Run(45, 2024);
    auto other = Run(45, 7);
    ASSERT_TRUE(again && other);
    // Exact equality with no tolerance, as both frames come from the same machine and the same
    // steps. The other seed's difference shows that the match is not just two empty pictures.
    EXPECT_EQ(first->GetPixels32(), again->GetPixels32());
    EXPECT_NE(first->GetPixels32(), other->GetPixels32());
}

}  // namespace
