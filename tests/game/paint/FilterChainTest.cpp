// The filter chain's protocol and the point filters.
// Float tolerances of 1e-4 to 1e-2 px in these tests absorb single-precision rounding (positions built by
// repeated additions of a step, camera matrices); none is coarser unless its line says why.
#include "tests/game/paint/PaintTestSupport.h"

#include "Plugins/Paint/Scripts/Tools/Filters/ChangePoint/IgnorePositionsCloseThanSpacing.h"
#include "Plugins/Paint/Scripts/Tools/Filters/ChangePoint/RemoveDuplicateLastInputPositions.h"
#include "Plugins/Paint/Scripts/Tools/Filters/ChangePoint/SetFixedAlpha.h"
#include "Plugins/Paint/Scripts/Tools/Filters/ChangePoint/SetLastPointReadyToApply.h"
#include "Plugins/Paint/Scripts/Tools/Filters/FloodFillFilter.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Material/SetMaterial.h"
#include "Plugins/Paint/Scripts/Tools/Filters/PropertyBinders/BindColorToDefaultCanvasColor.h"
#include "Plugins/Paint/Scripts/Tools/Filters/PropertyBinders/BindColorToLineConfig.h"
#include "Plugins/Paint/Scripts/Tools/Filters/PropertyBinders/BindScaleToLineConfig.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Randomizers/JitterScale.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Randomizers/MoveToRandomOffset.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Randomizers/RandomRotation.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "Plugins/Paint/Shaders/SwatchShaders.h"

using namespace paint_test;
using namespace Tools::Filters;
using Tools::BrushContext;
using Tools::Point::Point;
using Tools::Point::PointStatus;

// The probes write to a shared log when their body or finaliser runs, and the optional last
// argument is what the body returns. The order of the entries is therefore the protocol itself:
// bodies in chain order, then finalisers unwinding like nested scopes.
TEST_F(PaintTest, BodiesRunFrontToBackFinalisersBackToFrontAndAFalseBodyStopsThePass) {
    std::vector<std::string> log;
    MakePage();
    auto a = std::make_shared<Probe>("A", &log), c = std::make_shared<Probe>("C", &log);
    auto b = std::make_shared<Probe>("B", &log, true);
    page.lineConfig->brush = ChainBrush({a, b, c});
    BrushContext& ctx = NewContext();
    ctx.AddPoint({0, 0});
    ctx.ApplyFilters(false);
    EXPECT_EQ(log, (std::vector<std::string>{"body A", "body B", "body C", "finaliser C", "finaliser B", "finaliser A"}));
    log.clear();
    // This probe reuses the name B but returns false. Its own finaliser still runs, because its
    // body was entered; C gets neither a body nor a finaliser.
    auto stop = std::make_shared<Probe>("B", &log, false);
    // The context is kept and only the line's brush is swapped. The next pass uses the new chain,
    // so filters are looked up through the line config and not fixed when the context is made.
    page.lineConfig->brush = ChainBrush({a, stop, c});
    ctx.AddPoint({1, 0});
    ctx.ApplyFilters(false);
    EXPECT_EQ(log, (std::vector<std::string>{"body A", "body B", "finaliser B", "finaliser A"}));
}

TEST_F(PaintTest, AnEmptyContextWarnsAndTheFilterRunsAnyway) {
    std::vector<std::string> log;
    MakePage();
    page.lineConfig->brush = ChainBrush({std::make_shared<Probe>("A", &log)});
    BrushContext& ctx = NewContext();
    engine::ScopedLogCapture capture;
    // The context has neither inputs nor swatches. The warning does not end the pass, so a filter
    // must cope with empty lists.
    ctx.ApplyFilters(false);
    EXPECT_EQ(capture->Messages(engine::LogType::Warning), (std::vector<std::string>{"No points in brush context"}));
    EXPECT_EQ(log, (std::vector<std::string>{"body A", "finaliser A"}));
}

TEST_F(PaintTest, RemoveDuplicateLastInputPositionsDropsOnlyARepeat) {
    MakePage();
    std::vector<std::string> log;
    // The probe behind the filter shows whether the pass went on: it logs nothing when the
    // filter's body returns false.
    page.lineConfig->brush = ChainBrush({std::make_shared<ChangePoint::RemoveDuplicateLastInputPositions>(),
                                         std::make_shared<Probe>("after", &log)});
    struct Case { engine::Vector2 second; int basePointsLeft; bool passed; };
    // An exact repeat is removed, leaving 1 input, and ends the pass. A move of 0.01 px counts as
    // a new position, so both inputs stay and the probe runs.
    for (const Case& k : {Case{{10, 10}, 1, false}, Case{{10, 10.01f}, 2, true}}) {
        log.clear();
        // Every case gets its own context, so inputs of the case before cannot be mistaken for a
        // repeat.
        BrushContext& ctx = NewContext();
        ctx.AddPoint({10, 10});
        ctx.AddPoint(k.second);
        ctx.ApplyFilters(false);
        EXPECT_EQ(ctx.BasePoints().Count(), k.basePointsLeft) << k.second.y;
        EXPECT_EQ(!log.empty(), k.passed) << k.second.y;
    }
}

TEST_F(PaintTest, IgnorePositionsCloseThanSpacingNeedsTwoSwatchesAndTwoInputs) {
    MakePage();
    BrushContext& ctx = NewContext();
    // The filter's body is called directly, without a chain, so its return value can be checked by
    // itself.
    ChangePoint::IgnorePositionsCloseThanSpacing f;
    f.spacing.value = 5;
    ctx.AddPoint({0, 0});
    ctx.AddPoint({3, 0});
    Push(ctx.Points(), PointStatus::CopiedToCanvas);
    // The inputs are 3 px apart, already below the spacing of 5, yet they pass: with fewer than
    // two swatches the distance does not decide.
    EXPECT_TRUE(f.FilterBody(ctx)) << "a single swatch lets every point through";
    Push(ctx.Points(), PointStatus::Temporary);
    // The second swatch makes the distance count: 3 < 5, so the body returns false and also takes
    // that newest swatch off the list.
    EXPECT_FALSE(f.FilterBody(ctx)) << "inputs 3 px apart under a spacing of 5";
    EXPECT_EQ(ctx.Points().Count(), 1) << "the newest swatch went back to the pool";
}

TEST_F(PaintTest, PerPointFiltersTouchOnlyTheirPointTypeAndOnlyUndrawnPoints) {
    MakePage();
    page.lineConfig->color = {0.2f, 0.4f, 0.6f, 1};
    page.lineConfig->scale = 0.5f;
    struct Case { int32_t type; bool swatch, input; };
    // The flags say which kind of point each type should change: 1 the input, 2 the swatch, 3
    // both.
    for (const Case& k : {Case{1, false, true}, Case{2, true, false}, Case{3, true, true}}) {
        auto colour = std::make_shared<PropertyBinders::BindColorToLineConfig>();
        colour->pointType = k.type;
        auto scale = std::make_shared<PropertyBinders::BindScaleToLineConfig>();
        scale->pointType = k.type;
        auto alpha = std::make_shared<ChangePoint::SetFixedAlpha>();
        alpha->pointType = k.type;
        alpha->alpha = 0.25f;
        page.lineConfig->brush = ChainBrush({colour, scale, alpha});
        BrushContext& ctx = NewContext();
        // The drawn swatch goes in first. Undrawn points are looked up from the newest end back to
        // the first drawn one, so this order puts the second swatch within reach and the first
        // beyond it.
        Push(ctx.Points(), PointStatus::CopiedToCanvas);
        Push(ctx.Points(), PointStatus::ReadyToApply);
        // An input starts with the status NotSet, which counts as undrawn, so types 1 and 3 reach
        // it.
        ctx.AddPoint({0, 0});
        ctx.ApplyFilters(false);
        const Point& drawn = ctx.Points().First()->Value();
        const Point& swatch = ctx.Points().Last()->Value();
        const Point& input = ctx.BasePoints().Last()->Value();
        EXPECT_EQ(drawn.Color.r, 1.0f) << "a drawn swatch is never changed";
        // The three filters copy their values into the point without arithmetic, so exact float
        // comparison works. One expression checks colour, scale and alpha together against the
        // flag.
        EXPECT_EQ(swatch.Color.r == 0.2f && swatch.Scale == 0.5f && swatch.Color.a == 0.25f, k.swatch) << k.type;
        EXPECT_EQ(input.Color.g == 0.4f && input.Scale == 0.5f && input.Color.a == 0.25f, k.input) << k.type;
    }
}

TEST_F(PaintTest, RandomisersStayInTheirBoundsWithASeededGenerator) {
    MakePage();
    // A fixed seed repeats the same draws on every run, so the range checks below cannot fail by
    // chance.
    engine::Random::InitState(99);
    // The three filters keep their default settings, so the bounds below are those of the
    // defaults: scale 0.1 to 1, rotation 0 to 360 degrees, offset up to 50 px.
    auto jitter = std::make_shared<Randomizers::JitterScale>();
    auto turn = std::make_shared<Randomizers::RandomRotation>();
    auto move = std::make_shared<Randomizers::MoveToRandomOffset>();
    page.lineConfig->brush = ChainBrush({jitter, turn, move});
    BrushContext& ctx = NewContext();
    for (int i = 0; i < 200; ++i) {
        // ReadyToApply keeps every swatch undrawn, so a single pass reaches all 200 of them.
        auto* n = Push(ctx.Points(), PointStatus::ReadyToApply);
        n->Value().Scale = 1;
    }
    ctx.AddPoint({0, 0});
    ctx.BasePoints().Last()->Value().Status = PointStatus::CopiedToCanvas;  // leave the input out
    ctx.ApplyFilters(false);
    // Each minimum or maximum starts at the opposite end of its range, so the points themselves
    // have to move it.
    float minScale = 1, maxScale = 0, maxTurn = 0, maxOffset = 0;
    for (auto* n = ctx.Points().First(); n; n = n->Next()) {
        const Point& p = n->Value();
        EXPECT_GE(p.Scale, 0.1f);
        EXPECT_LE(p.Scale, 1.0f);
        EXPECT_GE(p.Rotation, 0.0f);
        EXPECT_LE(p.Rotation, 360.0f);
        // The small allowance covers rounding in the square root and sum behind the length.
        EXPECT_LE(p.Offset.magnitude(), 50.0f + 1e-3f);
        minScale = std::min(minScale, p.Scale);
        maxScale = std::max(maxScale, p.Scale);
        maxTurn = std::max(maxTurn, p.Rotation);
        maxOffset = std::max(maxOffset, p.Offset.magnitude());
    }
    // 200 draws cover most of each range: the values are random, not a constant.
    EXPECT_LT(minScale, 0.2f);
    EXPECT_GT(maxScale, 0.9f);
    EXPECT_GT(maxTurn, 300.0f);
    EXPECT_GT(maxOffset, 40.0f);

    // With this flag the offset limit follows the line's scale: 50 px * 0.5 = 25 px.
    move->multiplyToBrushSize = true;
    page.lineConfig->scale = 0.5f;
    page.lineConfig->brush = ChainBrush({move});
    // A new context leaves out the 200 swatches above, whose offsets were drawn under the larger
    // limit.
    BrushContext& half = NewContext();
    for (int i = 0; i < 100; ++i) Push(half.Points(), PointStatus::ReadyToApply);
    half.ApplyFilters(false);
    for (auto* n = half.Points().First(); n; n = n->Next()) EXPECT_LE(n->Value().Offset.magnitude(), 25.0f + 1e-3f);
}

TEST_F(PaintTest, EraserColourIsThePageBackground) {
    // The last argument is the page's background, black here. Pushed points start with a red
    // channel of 1, so the zero sum below can only come from the filter overwriting the colour.
    MakePage(nullptr, nullptr, {0, 0, 0, 1});
    auto erase = std::make_shared<PropertyBinders::BindColorToDefaultCanvasColor>();
    page.lineConfig->brush = ChainBrush({erase});
    BrushContext& ctx = NewContext();
    Push(ctx.Points(), PointStatus::ReadyToApply);
    ctx.AddPoint({0, 0});
    ctx.ApplyFilters(false);
    const engine::Color c = ctx.Points().Last()->Value().Color;
    EXPECT_EQ(c.r + c.g + c.b, 0.0f);
    EXPECT_EQ(c.a, 1.0f);
}

TEST_F(PaintTest, SetMaterialSetsRegionAndOriginAtAStrokesFirstPassOnly) {
    auto cfg = std::make_shared<Configs::Page::ColoringPageConfig>();
    // The texture's 200 x 100 size gives the page its size for the UVs below: 50 / 200 + 0.5 =
    // 0.75 and 25 / 100 + 0.5 = 0.75.
    cfg->regionTexture = std::make_shared<engine::Texture2D>(200, 100);
    MakePage(cfg);
    // Registration comes before Shader::Find(), which looks the shader up by name.
    Paint::Shaders::RegisterSwatchShaders();
    auto set = std::make_shared<Material::SetMaterial>();
    set->material = std::make_shared<engine::Material>(engine::Shader::Find(Paint::Shaders::kRegionSwatchShader));
    page.lineConfig->brush = ChainBrush({set});
    BrushContext& first = NewContext();
    first.AddPoint({50, 25});  // page UV (0.75, 0.75)
    first.ApplyFilters(false);
    // Stops here if no copy was made, because the following lines dereference it.
    ASSERT_TRUE(set->_material);
    EXPECT_NE(set->_material, set->material) << "the filter draws with its own copy";
    EXPECT_EQ(set->_material->GetTexture("_RegionTex"), std::static_pointer_cast<engine::Texture>(cfg->regionTexture));
    EXPECT_FLOAT_EQ(set->_material->GetFloat("_OriginX"), 0.75f);
    EXPECT_FLOAT_EQ(set->_material->GetFloat("_OriginY"), 0.75f);
    // The pass also hands the copy to the point, so the point shares ownership of the material it
    // is drawn with.
    EXPECT_EQ(first.BasePoints().Last()->Value().Material, set->_material);
    // Keeps the first stroke's material so that the second stroke's can be compared with it by
    // address.
    auto copy = set->_material;
    // This point lies at UV (0, 0): -100 / 200 + 0.5 = 0, and the same for y. An origin that
    // followed every pass would drop to 0, while the expected value stays 0.75.
    first.AddPoint({-100, -50});
    first.ApplyFilters(false);
    EXPECT_FLOAT_EQ(set->_material->GetFloat("_OriginX"), 0.75f) << "later passes only assign the material";
    // A new context stands for a new stroke, so its first pass sets the origin again, now to (0,
    // 0).
    BrushContext& second = NewContext();
    second.AddPoint({-100, -50});
    second.ApplyFilters(false);
    // Since the copy is shared, the new origin also applies to the first stroke's points, which
    // still refer to the same material.
    EXPECT_EQ(set->_material, copy) << "one copy for every stroke";
    EXPECT_FLOAT_EQ(set->_material->GetFloat("_OriginX"), 0.0f);
    EXPECT_FLOAT_EQ(set->_material->GetFloat("_OriginY"), 0.0f);
}

TEST_F(PaintTest, SetMaterialOnAPageWithoutRegionsEndsThePassWithACastError) {
    // A blank page's config has no region texture to offer. The filter's cast to the region page
    // type fails, and the std::bad_cast leaves ApplyFilters() instead of being handled inside it.
    MakePage(BlankPage(100, 100));
    Paint::Shaders::RegisterSwatchShaders();
    auto set = std::make_shared<Material::SetMaterial>();
    set->material = std::make_shared<engine::Material>(engine::Shader::Find(Paint::Shaders::kRegionSwatchShader));
    page.lineConfig->brush = ChainBrush({set});
    BrushContext& ctx = NewContext();
    ctx.AddPoint({0, 0});
    EXPECT_THROW(ctx.ApplyFilters(false), std::bad_cast);
}

TEST_F(PaintTest, FloodFillReplacesTheInputWithOnePageSizedSwatch) {
    MakePage(BlankPage(1024, 512));
    page.lineConfig->color = {1, 0, 0, 1};
    page.lineConfig->brush = ChainBrush({std::make_shared<FloodFillFilter>()});
    BrushContext& ctx = NewContext();
    // The input lies off centre on purpose: the swatch must ignore where the page was touched.
    ctx.AddPoint({100, 30});
    ctx.ApplyFilters(false);
    // The filter uses up the input, so the same touch cannot cause a second fill in a later pass.
    EXPECT_TRUE(ctx.BasePoints().Empty());
    // The count is asserted first because First() is dereferenced right after it.
    ASSERT_EQ(ctx.Points().Count(), 1);
    const Point& p = ctx.Points().First()->Value();
    EXPECT_EQ(p.Status, PointStatus::ReadyToApply);
    EXPECT_EQ(p.Size.x, 1024.0f);
    EXPECT_EQ(p.Size.y, 512.0f);
    // Positions count from the page centre, so a 1024 x 512 swatch at (0, 0) reaches from -512 to
    // 512 and from -256 to 256, which is the whole page.
    EXPECT_EQ(p.Position.x, 0.0f);
    EXPECT_EQ(p.Position.y, 0.0f);
    // Green is 0 in the line's red, which shows that the swatch took the line's colour.
    EXPECT_EQ(p.Color.g, 0.0f);
}

// The paths are fixed strings that need not follow the class names: FloodFillFilter is listed as
// FloodFillRegion, so renaming a class should leave its path as it is.
TEST(FilterMenuPaths, AreKeptAsData) {
    EXPECT_STREQ(FloodFillFilter().MenuPath(), "Predefined Regions/FloodFillRegion");
    EXPECT_STREQ(Randomizers::JitterScale().MenuPath(), "Randomizers/JitterScale");
    EXPECT_STREQ(ChangePoint::SetLastPointReadyToApply().MenuPath(), "ChangePoint/SetLastPointReadyToApply");
    EXPECT_STREQ(PropertyBinders::BindColorToDefaultCanvasColor().MenuPath(), "PropertyBinders/BindColorToDefaultCanvasColor");
}
