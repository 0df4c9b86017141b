// The page texture as the GPU draws it: clears, read-back, one stroke per brush, and strokes that never
// leave the region where they began.
#include "tests/game/paint/PaintTestSupport.h"

#include <cmath>

#include "Plugins/Paint/Scripts/Controllers/Drawer.h"
#include "engine/render/RenderResources.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace paint_test;

namespace {

constexpr int kPageW = 512, kPageH = 256, kCell = 128;

// Eight regions, four across and two down, each a flat colour.
const engine::Color32 kRegionColours[8] = {{255, 0, 0, 255},   {0, 200, 0, 255},   {0, 0, 255, 255},   {255, 255, 0, 255},
                                           {255, 0, 255, 255}, {0, 255, 255, 255}, {128, 64, 0, 255},  {90, 90, 90, 255}};
int CellAt(int x, int y) { return (x / kCell) + 4 * (1 - y / kCell); }  // pixel rows count from the bottom

std::shared_ptr<Configs::Page::ColoringPageConfig> CellPage() {
    auto p = std::make_shared<Configs::Page::ColoringPageConfig>();
    p->regionTexture = std::make_shared<engine::Texture2D>(kPageW, kPageH);
    for (int y = 0; y < kPageH; ++y)
        for (int x = 0; x < kPageW; ++x) p->regionTexture->SetPixel32(x, y, kRegionColours[CellAt(x, y)]);
    p->regionTexture->Apply();
    p->uniqueName = "cells";
    return p;
}

// The canvas centre of a cell.
engine::Vector2 CellCentre(int cell) {
    return {-kPageW / 2.0f + kCell * (cell % 4 + 0.5f), kPageH / 2.0f - kCell * (cell / 4 + 0.5f)};
}

class PaintGpu : public PaintTest {
protected:
    void SetUp() override {
        render_test::EnsureContext();
        PaintTest::SetUp();
    }
    void Page(engine::Color background = {1, 1, 1, 1}) {
        MakePage(CellPage(), brushes().brush, background);
        tw->Step();  // the first render clears the page
    }
    const content::PaintBrushes& brushes() {
        if (!brushes_.brush) brushes_ = content::MakePaintBrushes();
        return brushes_;
    }
    // A wave from the cell's left third out past its right edge and above and below it, one input point
    // per frame, `step` pixels apart.
    void Stroke(const std::shared_ptr<Configs::Brush>& brush, engine::Color colour, int cell, float step = 12) {
        page.lineConfig->brush = brush;
        page.lineConfig->color = colour;
        Controllers::Drawer& d = page.backLayer->GetDrawer();
        const engine::Vector2 c = CellCentre(cell);
        auto at = [&](float s) { return engine::Vector2{c.x - 40 + s, c.y + 100 * std::sin(s / 30.0f)}; };
        d.BeginLine(page.lineConfig, 0, at(0));
        tw->Step();
        for (float s = step; s < 170; s += step) {
            d.ContinueLine(0, at(s));
            tw->Step();
        }
        d.EndLine(0, at(170));
        tw->Step();
    }
    content::PaintBrushes brushes_;
};

struct BrushCase {
    const char* name;
    std::shared_ptr<Configs::Brush> content::PaintBrushes::*brush;
};
const BrushCase kBrushes[] = {{"brush", &content::PaintBrushes::brush},           {"marker", &content::PaintBrushes::marker},
                              {"spray", &content::PaintBrushes::spray},           {"star", &content::PaintBrushes::starStamp},
                              {"heart", &content::PaintBrushes::heartStamp},      {"paw", &content::PaintBrushes::footStamp},
                              {"smile", &content::PaintBrushes::smileStamp}};

}  // namespace

TEST_F(PaintGpu, ClearByColourTakesEffectOnceAtTheNextRender) {
    MakePage(CellPage());  // the default clear colour: opaque black
    tw->Step();
    auto cleared = page.backLayer->GetPaintedTexture();
    EXPECT_EQ(cleared->GetPixel32(10, 10), (engine::Color32{0, 0, 0, 255}));
    EXPECT_EQ(cleared->GetPixel32(500, 250), (engine::Color32{0, 0, 0, 255}));
    Stroke(brushes().marker, {1, 1, 1, 1}, 0);
    tw->Step(3);
    auto painted = page.backLayer->GetPaintedTexture();
    EXPECT_EQ(painted->GetPixel32(64 - 40 + 64, 192 - 128 + 64 + 0).a, 255);
    int white = 0;
    for (int y = 0; y < kPageH; ++y)
        for (int x = 0; x < kPageW; ++x) white += painted->GetPixel32(x, y).r == 255;
    EXPECT_GT(white, 1000) << "later frames keep what is drawn";
}

TEST_F(PaintGpu, ClearWithAStartImageCopiesItAndGetPaintedTextureKeepsTheActiveTarget) {
    auto cfg = CellPage();
    cfg->StartImageTexture = std::make_shared<engine::Texture2D>(kPageW, kPageH);
    for (int y = 0; y < kPageH; ++y)
        for (int x = 0; x < kPageW; ++x)
            cfg->StartImageTexture->SetPixel32(x, y, x < 100 ? engine::Color32{10, 20, 30, 255} : engine::Color32{200, 100, 50, 255});
    cfg->StartImageTexture->Apply();
    MakePage(cfg);
    tw->Step();
    auto other = std::make_shared<engine::RenderTexture>(8, 8);
    engine::RenderTexture::SetActive(other.get());
    auto t = page.backLayer->GetPaintedTexture();
    EXPECT_EQ(engine::RenderTexture::active(), other.get()) << "the previously active target stays active";
    engine::RenderTexture::SetActive(nullptr);
    ASSERT_EQ(t->width(), kPageW);
    ASSERT_EQ(t->height(), kPageH);
    EXPECT_EQ(t->GetPixel32(50, 128), (engine::Color32{10, 20, 30, 255}));
    EXPECT_EQ(t->GetPixel32(300, 128), (engine::Color32{200, 100, 50, 255}));
}

TEST_F(PaintGpu, EveryBrushStaysInsideTheRegionWhereItsStrokeBegan) {
    for (const BrushCase& k : kBrushes) {
        PaintTest::TearDown();
        PaintTest::SetUp();
        brushes_ = {};
        Page();
        // Fast strokes (points 40 px apart) must not leave gaps or regions either.
        Stroke(brushes().*(k.brush), {0.1f, 0.2f, 0.9f, 1}, 1, k.brush == &content::PaintBrushes::marker ? 40 : 12);
        auto t = page.backLayer->GetPaintedTexture();
        int inside = 0, outside = 0;
        for (int y = 0; y < kPageH; ++y)
            for (int x = 0; x < kPageW; ++x) {
                const bool painted = t->GetPixel32(x, y) != engine::Color32{255, 255, 255, 255};
                (CellAt(x, y) == 1 ? inside : outside) += painted;
            }
        EXPECT_EQ(outside, 0) << k.name << " painted outside its region";
        EXPECT_GT(inside, 800) << k.name << " painted too little of its region";
    }
}

TEST_F(PaintGpu, AFastMarkerStrokeHasNoGaps) {
    Page();
    page.lineConfig->brush = brushes().marker;
    page.lineConfig->color = {0, 0, 0, 1};
    Controllers::Drawer& d = page.backLayer->GetDrawer();
    // Across cell 4 (bottom left) in two input points 100 px apart.
    d.BeginLine(page.lineConfig, 0, {-246, -64});
    tw->Step();
    d.EndLine(0, {-146, -64});
    tw->Step();
    auto t = page.backLayer->GetPaintedTexture();
    for (int x = 10; x <= 110; ++x) EXPECT_EQ(t->GetPixel32(x, 64), (engine::Color32{0, 0, 0, 255})) << "x = " << x;
}

TEST_F(PaintGpu, FillPaintsExactlyTheTouchedRegion) {
    Page();
    page.lineConfig->brush = brushes().fill;
    page.lineConfig->color = {0, 0.5f, 0, 1};
    page.backLayer->GetDrawer().BeginLine(page.lineConfig, 0, CellCentre(6));
    page.backLayer->GetDrawer().EndLine(0, CellCentre(6));
    tw->Step();
    auto t = page.backLayer->GetPaintedTexture();
    for (int y = 0; y < kPageH; ++y)
        for (int x = 0; x < kPageW; ++x) {
            const engine::Color32 want = CellAt(x, y) == 6 ? engine::Color32{0, 128, 0, 255} : engine::Color32{255, 255, 255, 255};
            ASSERT_EQ(t->GetPixel32(x, y), want) << x << ", " << y;
        }
}

TEST_F(PaintGpu, OneStrokePerBrushGolden) {
    Page();
    const engine::Color colours[] = {{1, 0.2f, 0.2f, 1}, {0.1f, 0.1f, 0.8f, 1}, {0.9f, 0.4f, 0, 1}, {0.6f, 0, 0.8f, 1},
                                     {1, 0.3f, 0.6f, 1}, {0.2f, 0.5f, 0.2f, 1}, {0.1f, 0.6f, 0.9f, 1}};
    for (int i = 0; i < 7; ++i) Stroke(brushes().*(kBrushes[i].brush), colours[i], i);
    // The last region: filled, then erased back to the page colour along a stroke.
    page.lineConfig->brush = brushes().fill;
    page.lineConfig->color = {0.3f, 0.3f, 0.3f, 1};
    page.backLayer->GetDrawer().BeginLine(page.lineConfig, 0, CellCentre(7));
    page.backLayer->GetDrawer().EndLine(0, CellCentre(7));
    tw->Step();
    Stroke(brushes().eraser, {0, 0, 0, 1}, 7);
    auto t = page.backLayer->GetPaintedTexture();
    int erased = 0;
    for (int y = 0; y < kCell; ++y)
        for (int x = 3 * kCell; x < kPageW; ++x) erased += t->GetPixel32(x, y) == engine::Color32{255, 255, 255, 255};
    EXPECT_GT(erased, 1000) << "the eraser gives back the page colour";
    EXPECT_TRUE(render_test::MatchesGolden("paint_one_stroke_per_brush", *t));
}

// On the racer's own region picture: a brush stroke that starts on the red body and sweeps over the window,
// the badge and the bonnet paints red-region pixels only.
TEST_F(PaintGpu, AStrokeOnTheRacerNeverPaintsAnotherRegion) {
    auto cfg = std::make_shared<Configs::Page::ColoringPageConfig>();
    cfg->regionTexture = engine::Texture2D::LoadFromFile(engine::AssetRoot::Path("cars/racer/regions.png"));
    ASSERT_TRUE(cfg->regionTexture);
    MakePage(cfg, brushes().brush, {1, 1, 1, 1});
    tw->Step();
    page.lineConfig->color = {0, 0, 0, 1};
    Controllers::Drawer& d = page.backLayer->GetDrawer();
    // Canvas positions (page centre at the origin, y up): from the red band between the wheels, up over
    // the badge and the window, then right across the red hump onto the green bonnet.
    const engine::Vector2 path[] = {{-100, -60}, {-60, -80}, {-40, -40}, {-120, 0}, {-250, 20}, {-300, 10},
                                    {-150, 0}, {50, 10}, {150, 30}, {250, 20}, {350, 0}, {420, -40}};
    d.BeginLine(page.lineConfig, 0, path[0]);
    tw->Step();
    for (size_t i = 1; i + 1 < std::size(path); ++i) {
        d.ContinueLine(0, path[i]);
        tw->Step();
    }
    d.EndLine(0, path[std::size(path) - 1]);
    tw->Step();
    auto t = page.backLayer->GetPaintedTexture();
    const engine::Texture2D& regions = *cfg->regionTexture;
    const engine::Color32 start = regions.GetPixel32(512 - 100, 208 - 60);
    ASSERT_EQ(start, (engine::Color32{255, 0, 0, 255})) << "the stroke starts on the red body";
    int painted = 0, wrong = 0;
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x) {
            if (t->GetPixel32(x, y) == engine::Color32{255, 255, 255, 255}) continue;
            ++painted;
            const engine::Color32 r = regions.GetPixel32(x, y);
            // The region test allows each channel 0.2 of its range (51 levels): the picture's soft edges.
            const int dr = std::abs(r.r - start.r), dg = std::abs(r.g - start.g), db = std::abs(r.b - start.b),
                      da = std::abs(r.a - start.a);
            if (std::max({dr, dg, db, da}) > 51) ++wrong;
        }
    EXPECT_GT(painted, 5000);
    EXPECT_EQ(wrong, 0) << "pixels painted outside the red region";
}
