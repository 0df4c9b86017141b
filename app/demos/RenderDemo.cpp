/*
 * Builds one scene in which two cameras share the work. The main camera draws sprites, a mask
 * pair, a vertex-coloured wheel and particles, while a second camera draws a moving brush into a
 * render texture that a quad in the main view displays. Small behaviours move the brush, turn the
 * wheel and register an overlay with the render pipeline. Pictures are read through a helper that
 * falls back to a generated checker, so the scene can be built without the asset files.
 */
#include "app/demos/RenderDemo.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"

namespace app::demos {

using namespace engine;

namespace {

// Bit 8 separates the two cameras: the main one draws everything but this layer, the paint one
// nothing else. An object on it shows up in the page texture and not directly on the screen.
constexpr int kPaintLayer = 8;

// A picture from the game's assets, or a checkered stand-in of the given colour when it is missing.
std::shared_ptr<Texture2D> Picture(const std::string& relative, Color32 standIn, int w = 128, int h = 128) {
    std::string path = AssetRoot::Path(relative);
    // With the error code a failing file check counts as a missing file instead of throwing. A
    // file that exists but does not load also ends in the checker below.
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        if (auto t = Texture2D::LoadFromFile(path)) return t;
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool dark = ((x / 16) + (y / 16)) % 2 == 0;
            t->SetPixel32(x, y, dark ? standIn : Color32{255, 255, 255, 255});
        }
    t->Apply();
    return t;
}

GameObject* SpriteObject(const char* name, const std::shared_ptr<Texture2D>& tex, Vector3 pos, float ppu,
                         const char* layer, int order) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(Sprite::Create(tex, ppu));
    sr->SetSortingLayerName(layer);
    sr->SetSortingOrder(order);
    return go;
}

// Moves the brush along a spiral inside the paint camera's view, so its stamps pile up into a trail.
struct DemoBrush : Behaviour {
    Vector3 centre;
    float t = 0;
    void Update() override {
        t += Time::deltaTime();
        // The radius swings between 0.05 and 0.55, so the brush's centre stays well inside the
        // paint camera's half height of 1.28.
        float r = 0.3f + 0.25f * std::sin(t * 0.7f);
        transform()->SetPosition(centre + Vector3{r * std::cos(t * 2.1f), r * std::sin(t * 2.1f), 0});
        // The phases 0, 2.1 and 4.2 are about a third of a turn apart, so the channels peak one
        // after another, each within 0 to 1. The low alpha lets overlapping stamps build up
        // gradually.
        if (auto* sr = GetComponent<SpriteRenderer>())
            sr->SetColor(Color{0.5f + 0.5f * std::sin(t), 0.5f + 0.5f * std::sin(t + 2.1f), 0.5f + 0.5f * std::sin(t + 4.2f), 0.35f});
    }
};

struct Spin : Behaviour {
    float degreesPerSecond = 30;
    // Scaling by the frame time keeps the speed the same at any frame rate: 30 degrees a second is
    // a full turn in 12 seconds.
    void Update() override { transform()->Rotate({0, 0, degreesPerSecond * Time::deltaTime()}); }
};

// A bar across the top of the screen with the logo on it, drawn in the overlay pass.
struct DemoOverlay : Behaviour, OverlayRenderer {
    // Has to be set before the first overlay pass, since DrawOverlay reads its size without a null
    // check. The builder does so right after adding the component.
    std::shared_ptr<Texture2D> logo;
    void OnEnable() override {
        if (auto* p = RenderPipeline::Current()) p->AddOverlay(this);
    }
    // The pipeline was handed a plain pointer to this object, so it has to be taken back before
    // the object goes away.
    void OnDisable() override {
        if (auto* p = RenderPipeline::Current()) p->RemoveOverlay(this);
    }
    void DrawOverlay(OverlayContext& ctx) override {
        float w = static_cast<float>(ctx.width), h = static_cast<float>(ctx.height);
        // On a 720 pixel high screen the bar is 100.8 pixels and the logo 90.72, which leaves 5%
        // of the bar above and below it. A 160 by 70 logo then becomes about 207 pixels wide. The
        // y axis runs upwards here, hence h - bar for the top edge.
        float bar = h * 0.14f;
        DrawState plain;
        ctx.batch.DrawQuad(plain, Rect{0, h - bar, w, bar}, Rect{0, 0, 1, 1}, Color32{255, 255, 255, 150});
        DrawState pic;
        pic.texture = logo.get();
        float lh = bar * 0.9f, lw = lh * static_cast<float>(logo->width()) / static_cast<float>(logo->height());
        ctx.batch.DrawQuad(pic, Rect{(w - lw) * 0.5f, h - bar + bar * 0.05f, lw, lh}, Rect{0, 0, 1, 1},
                           Color32{255, 255, 255, 255});
    }
};

// Makes a fan around a white centre, vertex 0, with the rim at vertices 1 to sides. The colours
// repeat every six rim points, so a multiple of six keeps the seam even; with seven sides two reds
// would meet there.
std::shared_ptr<Mesh> ColourWheel(float radius, int sides) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> v{{0, 0, 0}};
    std::vector<Color> c{Color::white()};
    std::vector<int> tris;
    const Color rainbow[] = {{0.95f, 0.36f, 0.33f}, {1.0f, 0.55f, 0.26f}, {1.0f, 0.82f, 0.25f},
                             {0.42f, 0.8f, 0.47f},  {0.3f, 0.59f, 1.0f},  {0.61f, 0.36f, 0.9f}};
    for (int i = 0; i < sides; ++i) {
        float a = static_cast<float>(i) / static_cast<float>(sides) * 2.0f * Mathf::PI;
        v.push_back({radius * std::cos(a), radius * std::sin(a), 0});
        c.push_back(rainbow[i % 6]);
        // The remainder closes the fan: with 12 sides, i = 0 gives (0, 1, 2) and i = 11 gives (0,
        // 12, 1), back to the first rim vertex.
        tris.insert(tris.end(), {0, 1 + i, 1 + (i + 1) % sides});
    }
    mesh->SetVertices(v);
    mesh->SetColors(c);
    mesh->SetTriangles(tris);
    mesh->SetName("ColourWheel");
    return mesh;
}

}  // namespace

void BuildRenderDemoScene() {
    // Lists the layers from back to front, ahead of the objects below that refer to them by name.
    SortingLayer::SetLayers({"Background", "Default", "Cars", "Effects"});

    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(3.6f);
    cam->SetBackgroundColor({0.74f, 0.88f, 1.0f, 1.0f});
    cam->SetCullingMask(~(1 << kPaintLayer));

    // Back: the loading picture fills the screen.
    SpriteObject("Background", Picture("ui/loading_bg.png", {120, 180, 250, 255}), {0, 0, 0}, 200, "Background", 0);

    // Sorting: the jeep's order puts it over the bus; the racer is on a later layer, so a low order still
    // puts it in front of both.
    SpriteObject("Bus", Picture("cars/bus/body.png", {255, 210, 63, 255}, 256, 128), {-3.6f, 1.6f, 0}, 320, "Default", 1);
    SpriteObject("Jeep", Picture("cars/jeep/body.png", {107, 203, 119, 255}, 256, 128), {-2.4f, 1.2f, 0}, 320, "Default", 2);
    SpriteObject("Racer", Picture("cars/racer/body.png", {242, 92, 84, 255}, 256, 104), {-1.2f, 0.8f, 0}, 320, "Cars", -5);

    // Masks: the card shows only inside the round mask, the bar only outside it.
    auto dot = Picture("ui/palette_dot.png", {255, 255, 255, 255}, 150, 150);
    auto* maskGo = GameObject::Create("Mask");
    maskGo->transform()->SetPosition({-3.9f, -1.7f, 0});
    auto* mask = maskGo->AddComponent<SpriteMask>();
    mask->SetSprite(Sprite::Create(dot, 60));
    auto* inside = SpriteObject("Inside", Picture("cars/jeep/card.png", {155, 93, 229, 255}, 160, 120), {-3.9f, -1.7f, 0}, 200,
                                "Default", 5);
    inside->GetComponent<SpriteRenderer>()->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    auto bar = std::make_shared<Texture2D>(64, 8);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 8; ++y)
            bar->SetPixel32(x, y, Color32{static_cast<uint8_t>(255 - x * 2), static_cast<uint8_t>(80 + x * 2), 170, 255});
    bar->Apply();
    auto* outside = SpriteObject("Outside", bar, {-3.9f, -1.7f, 0}, 12, "Default", 6);
    outside->GetComponent<SpriteRenderer>()->SetMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);

    // A render texture that a camera which never clears paints into: the brush's stamps pile up.
    auto page = std::make_shared<RenderTexture>(256.0f, 256.0f, 0);
    page->SetName("Page");
    auto* paintCamGo = GameObject::Create("Paint Camera");
    paintCamGo->transform()->SetPosition({100, 0, -10});
    auto* paintCam = paintCamGo->AddComponent<Camera>();
    // Half the view's height: 2.56 units over 256 pixels, so 100 texture pixels to the unit.
    paintCam->SetOrthographicSize(1.28f);
    // A depth below zero has the page painted ahead of the main camera's pass that shows it.
    paintCam->SetDepth(-1);
    paintCam->SetCullingMask(1 << kPaintLayer);
    paintCam->SetTargetTexture(page);
    paintCam->SetClearFlags(CameraClearFlags::Nothing);
    paintCam->SetBackgroundColor({1, 1, 1, 1});
    // Nothing else clears the texture, so this single clear gives it a defined white start.
    // Clearing on each render would leave just the latest stamp.
    paintCam->ClearOnNextRender();
    auto* brushGo = SpriteObject("Brush", Picture("ui/swatches/swatch_brush.png", {255, 255, 255, 255}), {100, 0, 0}, 200,
                                 "Default", 0);
    // SpriteObject leaves the default layer, which the paint camera's mask filters out; without
    // this line nothing would be painted.
    brushGo->SetLayer(kPaintLayer);
    brushGo->AddComponent<DemoBrush>()->centre = {100, 0, 0};

    auto frameTex = Picture("ui/panel_round.png", {255, 244, 214, 255}, 256, 256);
    // Scales a 256 pixel frame to 2.9 units, which leaves a rim of 0.17 units around the 2.56 unit
    // page.
    SpriteObject("Page Frame", frameTex, {0.3f, -1.6f, 0}, 256.0f / 2.9f, "Default", 0);
    auto* pageGo = GameObject::Create("Page");
    pageGo->transform()->SetPosition({0.3f, -1.6f, 0});
    auto quad = std::make_shared<Mesh>();
    // Equals the paint camera's orthographic size, so a stamp appears on the page as large as it
    // is in the paint view. Change both together.
    const float s = 1.28f;
    std::vector<Vector3> qv{{-s, -s, 0}, {-s, s, 0}, {s, s, 0}, {s, -s, 0}};
    std::vector<Vector2> quv{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    std::vector<int> qt{0, 1, 2, 2, 3, 0};
    quad->SetVertices(qv);
    quad->SetUV(quv);
    quad->SetTriangles(qt);
    pageGo->AddComponent<MeshFilter>()->SetMesh(quad);
    auto* pageRenderer = pageGo->AddComponent<MeshRenderer>();
    auto pageMat = std::make_shared<Material>("Unlit/Transparent");
    pageMat->SetMainTexture(page);
    pageRenderer->SetSharedMaterial(pageMat);
    // One above the frame, which has order 0 at the same place and would otherwise compete with
    // the page.
    pageRenderer->SetSortingOrder(1);

    // A mesh with a colour per vertex, turning slowly.
    auto* wheel = GameObject::Create("Colour Wheel");
    wheel->transform()->SetPosition({4.4f, 1.2f, 0});
    wheel->AddComponent<MeshFilter>()->SetMesh(ColourWheel(1.3f, 12));
    wheel->AddComponent<MeshRenderer>()->SetSortingLayerName("Cars");
    wheel->AddComponent<Spin>();

    // Confetti shooting up and falling back.
    auto* fx = GameObject::Create("Confetti");
    fx->transform()->SetPosition({4.0f, -3.2f, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->SetSortingLayerName("Effects");
    ps->SetTexture(Picture("particles/confetti.png", {255, 140, 66, 255}, 32, 32));
    auto& m = ps->main();
    m.startLifetime = {1.5f, 2.5f};
    m.startSpeed = {4.0f, 6.0f};
    m.startSize = {0.15f, 0.3f};
    m.startRotation = {0.0f, 360.0f};
    m.startColor = {Color{1.0f, 0.82f, 0.25f}, Color{0.95f, 0.36f, 0.6f}};
    m.gravityModifier = 0.5f;
    m.simulationSpace = ParticleSystemSimulationSpace::World;
    // With lifetimes of 1.5 to 2.5 seconds, 60 a second settles at roughly 120 pieces in the air.
    ps->emission().rateOverTime = 60.0f;
    ps->shape().angle = 20;
    ps->shape().radius = 0.3f;
    ps->rotationOverLifetime().enabled = true;
    ps->rotationOverLifetime().angularVelocity = {-180.0f, 180.0f};
    ps->colorOverLifetime().enabled = true;
    // The alpha of 0 fades each piece out by the end of its life, so it does not vanish abruptly.
    ps->colorOverLifetime().end = Color{1, 1, 1, 0};
    // Runs the system two seconds ahead, so that even the first frame shows confetti in flight. It
    // follows the settings above because the simulated particles are born with them.
    ps->Simulate(2.0f);

    // On top of everything: the overlay.
    auto* ui = GameObject::Create("Overlay");
    ui->AddComponent<DemoOverlay>()->logo = Picture("ui/logo.png", {255, 210, 63, 255}, 160, 70);
}

}  // namespace app::demos
