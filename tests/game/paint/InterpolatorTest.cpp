// Linear and spline spacing of swatches.
// Float tolerances of 1e-4 to 1e-2 px in these tests absorb single-precision rounding (positions built by
// repeated additions of a step, camera matrices); none is coarser unless its line says why.
#include "tests/game/paint/PaintTestSupport.h"

#include <cmath>

#include "Plugins/Paint/Scripts/Tools/Filters/ChangePoint/SetLastPointReadyToApply.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Interpolators/LinearInterpolator.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Interpolators/SplineInterpolator.h"
#include "engine/core/Debug.h"

using namespace paint_test;
using namespace Tools::Filters;
using Interpolators::LinearInterpolator;
using Interpolators::SplineInterpolator;
using Tools::BrushContext;
using Tools::Point::Point;
using Tools::Point::PointStatus;

// Marks the swatches it sees as drawn, as the render filter does, and records their x.
class MarkDrawn : public FilterWithNextNode {
public:
    const char* MenuPath() const override { return "Test/MarkDrawn"; }
    std::vector<std::vector<std::pair<float, PointStatus>>> passes;

protected:
    bool FilterBody(BrushContext& c) override {
        passes.emplace_back();
        for (auto* n = c.Points().First(); n; n = n->Next()) {
            Point& p = n->Value();
            passes.back().push_back({p.Position.x, p.Status});
            if (p.Status == PointStatus::ReadyToApply) p.Status = PointStatus::CopiedToCanvas;
        }
        return true;
    }
};

TEST(GetFirstPointAndStep, FindsTheFirstSwatchOnTheSegment) {
    struct Case { engine::Vector2 previous, start, end; bool fits; float first, step; };
    const Case cases[] = {
        {{0, 0}, {0, 0}, {100, 0}, true, 0.1f, 0.1f},
        {{0, 20}, {0, 0}, {100, 0}, false, 0, 0},   // the circle misses the line
        {{5, 0}, {0, 0}, {100, 0}, true, 0.15f, 0.1f},  // x = -5 lies before the segment, x = 15 is taken
        {{0, 0}, {3, 3}, {3, 3}, false, 0, 0},       // a segment of length 0
        {{-30, 0}, {0, 0}, {100, 0}, false, 0, 0},   // both intersections before the start
        {{50, 0}, {0, 0}, {100, 0}, true, 0.4f, 0.1f},  // both on the segment: the one nearer its start
    };
    for (const Case& k : cases) {
        float first = -1, step = -1;
        EXPECT_EQ(LinearInterpolator::GetFirstPointAndStep(10, k.previous, k.start, k.end, first, step), k.fits);
        EXPECT_NEAR(first, k.first, 1e-6f);
        EXPECT_NEAR(step, k.step, 1e-6f);
    }
}

TEST_F(PaintTest, LinearStrokeSpacesSwatchesFromTheLastOneDrawn) {
    MakePage();
    auto linear = std::make_shared<LinearInterpolator>();
    linear->spacingProp.value = 10;
    auto drawn = std::make_shared<MarkDrawn>();
    page.lineConfig->brush = ChainBrush({std::make_shared<ChangePoint::SetLastPointReadyToApply>(), linear, drawn});
    BrushContext& c = NewContext();
    c.AddPoint({0, 0});
    c.ApplyFilters(false);
    ASSERT_EQ(drawn->passes.back().size(), 1u) << "the first pass draws one swatch at the touch";
    EXPECT_EQ(drawn->passes.back()[0], std::make_pair(0.0f, PointStatus::ReadyToApply));
    c.AddPoint({35, 0});
    c.ApplyFilters(false);
    std::vector<float> xs;
    for (auto& [x, s] : drawn->passes.back())
        if (s == PointStatus::ReadyToApply) xs.push_back(x);
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[0], 10, 1e-4f);
    EXPECT_NEAR(xs[1], 20, 1e-4f);
    EXPECT_NEAR(xs[2], 30, 1e-4f);
    EXPECT_EQ(c.BasePoints().Count(), 1) << "the finaliser keeps one input point";
    EXPECT_EQ(c.Points().Count(), 1) << "and the last swatch drawn";
    c.AddPoint({35, 20});
    c.ApplyFilters(true);
    auto& last = drawn->passes.back();
    ASSERT_GE(last.size(), 2u);
    // From (30, 0) the next swatch 10 px away on the segment (35, 0)-(35, 20) is at y = sqrt(75).
    EXPECT_NEAR(last[1].first, 35, 1e-4f);
    EXPECT_NEAR(c.Points().Last()->Value().Position.y, std::sqrt(75.0f) + 10, 1e-3f);
}

TEST_F(PaintTest, ZeroSpacingIsAnErrorAndMakesNoSwatch) {
    MakePage();
    for (int spline = 0; spline < 2; ++spline) {
        std::shared_ptr<FilterWithNextNode> f = spline ? std::shared_ptr<FilterWithNextNode>(std::make_shared<SplineInterpolator>())
                                                       : std::make_shared<LinearInterpolator>();
        std::vector<std::string> log;
        page.lineConfig->brush = ChainBrush({f, std::make_shared<Probe>("after", &log)});
        BrushContext& c = NewContext();
        engine::ScopedLogCapture capture;
        c.AddPoint({0, 0});
        c.ApplyFilters(false);
        EXPECT_EQ(capture->Messages(engine::LogType::Error),
                  (std::vector<std::string>{"Spacing must be greater than 0 (setup on canvas)"}));
        EXPECT_TRUE(c.Points().Empty());
        EXPECT_TRUE(log.empty());
    }
}

TEST(SplineWeights, AreCatmullRomAndSumToOne) {
    float a, b, c, d;
    SplineInterpolator::Weights(0.5f, a, b, c, d);
    EXPECT_FLOAT_EQ(a, -0.0625f);
    EXPECT_FLOAT_EQ(b, 0.5625f);
    EXPECT_FLOAT_EQ(c, 0.5625f);
    EXPECT_FLOAT_EQ(d, -0.0625f);
    for (float t : {0.0f, 0.1f, 0.33f, 0.9f, 1.0f}) {
        SplineInterpolator::Weights(t, a, b, c, d);
        EXPECT_NEAR(a + b + c + d, 1.0f, 1e-6f) << t;
    }
    SplineInterpolator::Weights(0, a, b, c, d);
    EXPECT_EQ(b, 1.0f) << "the curve starts at the second control point";
}

TEST_F(PaintTest, TwoPointSplineStrokeSamplesThreeTimesAPixelAndRespacesFromTheFirstClone) {
    MakePage();
    auto spline = std::make_shared<SplineInterpolator>();
    spline->spacingProp.value = 1;
    auto drawn = std::make_shared<MarkDrawn>();
    page.lineConfig->brush = ChainBrush({spline, drawn});
    BrushContext& c = NewContext();
    c.AddPoint({0, 0});
    c.ApplyFilters(false);
    c.AddPoint({10, 0});
    c.ApplyFilters(true);
    // A 10 px segment: t = 1/30 .. 29/30, up to the float error of adding the step (29 or 30).
    EXPECT_GE(spline->lastSampleCount(), 29);
    EXPECT_LE(spline->lastSampleCount(), 30);
    auto& pass = drawn->passes.back();
    ASSERT_EQ(pass.size(), 11u) << "the first clone, then one swatch per pixel up to the second point";
    for (size_t i = 0; i < pass.size(); ++i) {
        EXPECT_NEAR(pass[i].first, static_cast<float>(i), 1e-3f);
        EXPECT_EQ(pass[i].second, PointStatus::ReadyToApply) << "a stroke that ends commits everything";
    }
}

TEST_F(PaintTest, SplineStrokeCommitsEachSegmentOnePassLater) {
    MakePage();
    auto spline = std::make_shared<SplineInterpolator>();
    spline->spacingProp.value = 5;
    auto drawn = std::make_shared<MarkDrawn>();
    page.lineConfig->brush = ChainBrush({spline, drawn});
    BrushContext& c = NewContext();
    auto count = [&](PointStatus s) {
        int n = 0;
        for (auto& [x, st] : drawn->passes.back()) n += st == s;
        return n;
    };
    auto maxX = [&](PointStatus s) {
        float m = -1e9f;
        for (auto& [x, st] : drawn->passes.back())
            if (st == s) m = std::max(m, x);
        return m;
    };
    const float xs[] = {0, 50, 100, 150};
    c.AddPoint({xs[0], 0});
    c.ApplyFilters(false);
    EXPECT_EQ(count(PointStatus::Temporary), 1) << "pass 1: one temporary clone";
    EXPECT_EQ(count(PointStatus::ReadyToApply), 0);
    EXPECT_TRUE(c.Points().Empty()) << "the finaliser drops temporaries";
    c.AddPoint({xs[1], 0});
    c.ApplyFilters(false);
    EXPECT_EQ(count(PointStatus::ReadyToApply), 0) << "pass 2: nothing committed";
    EXPECT_GE(count(PointStatus::Temporary), 10);
    c.AddPoint({xs[2], 0});
    c.ApplyFilters(false);
    // Pass 3: the segment 0-50 is committed from the first touch on; 50-100 is temporary.
    EXPECT_EQ(drawn->passes.back().front(), std::make_pair(0.0f, PointStatus::ReadyToApply));
    // The last committed swatch lies within one spacing (5 px) of the segment's end, never past it.
    EXPECT_NEAR(maxX(PointStatus::ReadyToApply), 50, 5.01f);
    EXPECT_GT(maxX(PointStatus::Temporary), 95);
    EXPECT_EQ(c.BasePoints().Count(), 3);
    EXPECT_EQ(c.Points().Count(), 1) << "the last committed swatch anchors the next pass";
    const float anchor = c.Points().First()->Value().Position.x;
    c.AddPoint({xs[3], 0});
    c.ApplyFilters(false);
    auto& pass4 = drawn->passes.back();
    EXPECT_EQ(pass4.front(), std::make_pair(anchor, PointStatus::CopiedToCanvas));
    EXPECT_NEAR(pass4[1].first - anchor, 5, 1e-2f) << "the spacing goes on from the last committed swatch";
    EXPECT_NEAR(maxX(PointStatus::ReadyToApply), 100, 5.01f);  // within one spacing, as above
    c.AddPoint({xs[3], 40});
    c.ApplyFilters(true);
    EXPECT_EQ(count(PointStatus::Temporary), 0) << "the last pass commits every swatch";
    // Along the stroke no two committed swatches of a pass are further apart than the spacing allows.
    auto& last = drawn->passes.back();
    for (size_t i = 1; i < last.size(); ++i) EXPECT_LE(std::fabs(last[i].first - last[i - 1].first), 5.01f);
}
