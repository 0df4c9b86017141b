// Stroke points, the stroke context's lists and its node pool.
// Float tolerances of 1e-4 to 1e-2 px in these tests absorb single-precision rounding (positions built by
// repeated additions of a step, camera matrices); none is coarser unless its line says why.
#include "tests/game/paint/PaintTestSupport.h"

#include "Plugins/Paint/Scripts/Tools/Properties/BrushFloatProperty.h"
#include <sstream>

#include "engine/core/Debug.h"

using namespace paint_test;
using Tools::BrushContext;
using Tools::Point::Point;
using Tools::Point::PointStatus;

TEST(PointTest, ResetAndCopyCarryEveryField) {
    Point fresh;
    EXPECT_EQ(fresh.Scale, 0.0f) << "a new point has every field but the colour at zero";
    EXPECT_EQ(fresh.Color.a, 1.0f);
    Point p;
    // The id is stored apart from the IsBasePoint flag, and BasePointId() reports it only while
    // that flag is set.
    p.SetBasePointId(7);
    p.IsBasePoint = true;
    p.Position = {3, 4};
    p.Offset = {1, 2};
    p.Rotation = 30;
    p.Scale = 0.5f;
    p.Size = {10, 20};
    p.Status = PointStatus::ReadyToApply;
    p.Time = 2;
    p.Velocity = 9;
    p.Color = {0.1f, 0.2f, 0.3f, 0.4f};
    Point q;
    q.CopyFrom(p);
    // The printed text stands in for comparing the fields one by one.
    EXPECT_EQ(q.ToString(), p.ToString());
    EXPECT_EQ(q.BasePointId(), 7);
    // Clearing the flag hides the id 7 behind -1 and leaves the source point untouched, as the
    // copy is independent.
    q.IsBasePoint = false;
    EXPECT_EQ(q.BasePointId(), -1) << "a swatch point has no input id";
    EXPECT_FALSE(p.IsFirstBasePointFromInput());
    // Being first depends on the id: the same base point says no with id 7 and yes with id 0.
    p.SetBasePointId(0);
    EXPECT_TRUE(p.IsFirstBasePointFromInput());
    Point r;
    r.Position = {100, 100};
    r.CopyAllExceptPosition(p);
    EXPECT_EQ(r.Position.x, 100.0f);
    EXPECT_EQ(r.Size.y, 20.0f);
    p.Reset();
    // Zero vectors are printed through their own stream operator, so the expected text follows
    // whatever format that operator uses.
    std::ostringstream zero;
    zero << engine::Vector2{0, 0};
    const std::string z = zero.str();
    // Reset() differs from construction in the scale: 1 here, 0 in a new point. The text shows
    // both the stored id, 0, and the reported one, -1, because the flag is off.
    EXPECT_EQ(p.ToString(), "[Point: Pos=" + z + ", Sz=" + z +
                                ", Vlcty=0, Rot=0, Scale=1, Time=0, Status=NotSet, basePointId=0, IsBasePoint=False, "
                                "BasePointId=-1, IsFirstBasePointFromInput=False, Offset=" + z + "]");
}

TEST_F(PaintTest, FirstPointSetsIdVelocityAndPageUv) {
    MakePage();
    BrushContext& c = NewContext();
    c.AddPoint({0, 0});
    EXPECT_TRUE(c.IsFirstPointInLine);
    // Positions are measured from the page centre, so (0, 0) lands at UV (0.5, 0.5).
    EXPECT_FLOAT_EQ(c.FirstPointUVPosition.x, 0.5f);
    EXPECT_FLOAT_EQ(c.FirstPointUVPosition.y, 0.5f);
    const Point& first = c.BasePoints().Last()->Value();
    EXPECT_EQ(first.BasePointId(), 0);
    EXPECT_EQ(first.Velocity, 0.0f);
    EXPECT_EQ(first.Size.x, 100.0f) << "input points take the brush's base size";
    EXPECT_EQ(first.Status, PointStatus::NotSet);
    tw->StepSeconds(0.2);  // 0.2 s later: the interval is clamped to 0.05 s
    c.AddPoint({10, 0});
    EXPECT_FALSE(c.IsFirstPointInLine);
    EXPECT_EQ(c.BasePoints().Last()->Value().BasePointId(), 1);
    // Velocity is distance over the clamped interval: 10 px / 0.05 s = 200. With the real 0.2 s it
    // would be 50. The point's Time below still holds the unclamped 0.2 s.
    EXPECT_NEAR(c.BasePoints().Last()->Value().Velocity, 200.0f, 1e-3f);
    EXPECT_NEAR(c.BasePoints().Last()->Value().Time, 0.2f, 1e-4f);

    // A second context begins a new line, so its first point sets the UV afresh. On this 1024 x
    // 512 page, u = 512 / 1024 + 0.5 = 1 and v = -256 / 512 + 0.5 = 0.
    BrushContext& edge = NewContext();
    edge.AddPoint({512, -256});
    EXPECT_FLOAT_EQ(edge.FirstPointUVPosition.x, 1.0f) << "the page's right edge is u = 1";
    EXPECT_FLOAT_EQ(edge.FirstPointUVPosition.y, 0.0f);
}

TEST_F(PaintTest, IterateNodePointVisitsTrailingUndrawnPointsNewestFirst) {
    MakePage();
    BrushContext& c = NewContext();
    Push(c.Points(), PointStatus::CopiedToCanvas, {1, 0});
    Push(c.Points(), PointStatus::ReadyToApply, {2, 0});
    Push(c.Points(), PointStatus::Temporary, {3, 0});
    Push(c.BasePoints(), PointStatus::NotSet, {4, 0});
    std::vector<float> seen;
    // The walk goes backwards from the given node and ends at the first drawn point: it visits 3
    // and 2, then stops at 1. NotCopiedToCanvas covers both ReadyToApply and Temporary.
    BrushContext::IterateNodePoint(c.Points().Last(), PointStatus::NotCopiedToCanvas,
                                   [&](Point& p) { seen.push_back(p.Position.x); });
    EXPECT_EQ(seen, (std::vector<float>{3, 2}));
    struct Case { int32_t type; std::vector<float> expected; };
    // Type 1 selects input points, 2 selects swatches, and 3 selects both, with the swatches
    // visited before the inputs.
    for (const Case& k : {Case{1, {4}}, Case{2, {3, 2}}, Case{3, {3, 2, 4}}}) {
        seen.clear();
        c.ForEachUnCopiedToCanvasPoint(k.type, [&](Point& p) { seen.push_back(p.Position.x); });
        EXPECT_EQ(seen, k.expected) << "point type " << k.type;
    }
}

TEST_F(PaintTest, TrimmingKeepsTheNewestDrawnAndDropsTrailingTemporaries) {
    MakePage();
    BrushContext& c = NewContext();
    // Count() is read before the push adds its node, so the points get x = 0, 1, 2, 3 and can be
    // recognised after trimming.
    for (auto s : {PointStatus::CopiedToCanvas, PointStatus::CopiedToCanvas, PointStatus::CopiedToCanvas, PointStatus::ReadyToApply})
        Push(c.Points(), s, {static_cast<float>(c.Points().Count()), 0});
    c.RemoveAllAppliedToCanvasPointsExceptLast();
    // Of the drawn points 0, 1 and 2 only the newest stays; point 3 is not drawn yet and is left
    // alone.
    EXPECT_EQ(Xs(c.Points()), (std::vector<float>{2, 3}));
    c.Reset();
    for (auto s : {PointStatus::ReadyToApply, PointStatus::Temporary, PointStatus::Temporary}) Push(c.Points(), s);
    c.RemoveAllTempPoints();
    EXPECT_EQ(Statuses(c.Points()), (std::vector<PointStatus>{PointStatus::ReadyToApply}));
    c.Reset();
    for (int i = 0; i < 5; ++i) Push(c.BasePoints(), PointStatus::NotSet, {static_cast<float>(i), 0});
    // The argument is how many of the newest to keep: out of 0 to 4, the two oldest go.
    c.RemoveAllBasePointsExceptLast(3);
    EXPECT_EQ(Xs(c.BasePoints()), (std::vector<float>{2, 3, 4}));
}

TEST_F(PaintTest, RemovalsFromEmptyListsWarnOrStaySilent) {
    MakePage();
    BrushContext& c = NewContext();
    engine::ScopedLogCapture log;
    c.RemoveLastNodePointAndReturnToPull();
    c.RemoveLastBaseNodePointAndReturnToPull();
    c.RemoveFirstNodePointAndReturnToPull();
    c.RemoveFirstBaseNodePointAndReturnToPull();
    // Four removals produce two warnings, one for each list, so the other two calls pass silently
    // on an empty list.
    EXPECT_EQ(log->Messages(engine::LogType::Warning),
              (std::vector<std::string>{"points list is empty", "base points list is empty"}));
}

TEST_F(PaintTest, AResetContextAllocatesNothing) {
    MakePage();
    BrushContext& c = NewContext();
    for (int i = 0; i < 20; ++i) c.AddPoint({static_cast<float>(i), 0});
    for (int i = 0; i < 20; ++i) Push(c.Points(), PointStatus::ReadyToApply);
    // The pool is static and shared by all contexts, so the test compares differences and not
    // absolute counts. At this point 20 input nodes and 20 swatch nodes are in use.
    const int pooledBefore = BrushContext::PoolCount();
    c.ResetBrushContext();
    EXPECT_EQ(BrushContext::PoolCount(), pooledBefore + 40) << "every node of both lists is back in the pool";
    // The counter grows only when a node is newly made. The pool now holds at least 40, enough to
    // serve the next 20 points without raising it.
    const int64_t made = BrushContext::NodesCreated();
    for (int i = 0; i < 20; ++i) c.AddPoint({static_cast<float>(i), 0});
    EXPECT_EQ(BrushContext::NodesCreated(), made);
    // A node taken by hand belongs to the caller until ReleasePointNode() gives it back, as the
    // last line does.
    Tools::PointNode* n = BrushContext::GetPointNode();
    Point reset;
    reset.Reset();
    EXPECT_EQ(n->Value().ToString(), reset.ToString()) << "a pooled point comes back reset";
    BrushContext::ReleasePointNode(n);
}

TEST_F(PaintTest, SpacingPropertyIsFixedOrTakenFromTheLine) {
    MakePage();
    // The line's 13 and the property's own 6 differ, so the result shows which source was used.
    page.lineConfig->spacing = 13;
    BrushContext& c = NewContext();
    Tools::Properties::SpacingProperty fixed;
    fixed.value = 6;
    EXPECT_EQ(fixed.GetSpacingValue(c), 6.0f);
    // Adjustable makes the property ignore its own value, which is still 6, and read the line's
    // spacing.
    fixed.propertyType = Tools::Properties::BrushPropertyType::Adjustable;
    EXPECT_EQ(fixed.GetSpacingValue(c), 13.0f);
}
