/*
 * Starts the transform, colour and alpha tweens on objects in a fresh TestWorld, steps it by whole
 * frames and compares the target's values part-way and at the end. The number given to TestWorld
 * is the frame length, so with 0.1 a Step(5) lands in the middle of a 1 s tween. Values in between
 * are mostly compared with a tolerance, while many end values must match exactly. The shake and
 * punch tests step until the tween's handle goes inactive and sample each frame on the way. The
 * colour tests animate two small local types, a component and a plain struct.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestUtil.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;
using tween_test::AngleGap;
using tween_test::ExpectVecNear;

TEST(TransformTweens, MovesInWorldAndLocalSpace) {
    struct Case {
        const char* name;
        std::function<Tween(Transform*)> make;
        Vector3 endLocal;  // the child starts at local (1, 1, 1) under a parent at (10, 0, 0)
    };
    // The parent is neither rotated nor scaled, so a world target differs from the local end by 10
    // on x alone: DOMoveX to 15 ends at local x 5, while DOMoveY to -2 ends at local y -2.
    const std::vector<Case> cases = {
        {"DOMove", [](Transform* t) { return DOMove(t, {12, 3, 0}, 1.0f); }, {2, 3, 0}},
        {"DOLocalMove", [](Transform* t) { return DOLocalMove(t, {2, 3, 0}, 1.0f); }, {2, 3, 0}},
        {"DOMoveX", [](Transform* t) { return DOMoveX(t, 15, 1.0f); }, {5, 1, 1}},
        {"DOMoveY", [](Transform* t) { return DOMoveY(t, -2, 1.0f); }, {1, -2, 1}},
        {"DOMoveZ", [](Transform* t) { return DOMoveZ(t, 4, 1.0f); }, {1, 1, 4}},
        {"DOLocalMoveX", [](Transform* t) { return DOLocalMoveX(t, 4, 1.0f); }, {4, 1, 1}},
        {"DOLocalMoveY", [](Transform* t) { return DOLocalMoveY(t, 4, 1.0f); }, {1, 4, 1}},
        {"DOLocalMoveZ", [](Transform* t) { return DOLocalMoveZ(t, -3, 1.0f); }, {1, 1, -3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld tw(0.1);
        auto* parent = GameObject::Create("P");
        parent->transform()->SetPosition({10, 0, 0});
        auto* child = parent->AddChild("C")->transform();
        child->SetLocalPosition({1, 1, 1});
        Tween t = c.make(child).SetEase(Ease::Linear);
        tw.Step(5);
        // Half-way through a linear tween each axis is the mean of start and end: for DOMoveX that
        // is ((1 + 5) / 2, 1, 1) = (3, 1, 1).
        ExpectVecNear(child->localPosition(), (Vector3{1, 1, 1} + c.endLocal) * 0.5f);
        tw.Step(5);
        ExpectVecNear(child->localPosition(), c.endLocal, 1e-5f);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST(TransformTweens, SingleAxisTweensLeaveTheOtherAxesFree) {
    TestWorld tw(0.1);
    auto* t = GameObject::Create("T")->transform();
    // The y move ends on frame 5 while the x move runs on to frame 10. An x tween that wrote a
    // whole vector built from its own start would put y back to 0, so each tween may write its own
    // axis and nothing else.
    DOLocalMoveX(t, 4, 1.0f);
    DOLocalMoveY(t, -2, 0.5f);
    DOScaleY(t, 3, 1.0f);
    DOScaleX(t, 0.5f, 0.5f);
    tw.Step(10);
    EXPECT_EQ(t->localPosition(), (Vector3{4, -2, 0}));
    EXPECT_EQ(t->localScale(), (Vector3{0.5f, 3, 1}));
}

TEST(TransformTweens, ScaleAndSnapping) {
    TestWorld tw(0.1);
    auto* a = GameObject::Create("A")->transform();
    auto* b = GameObject::Create("B")->transform();
    auto* c = GameObject::Create("C")->transform();
    DOScale(a, 3.0f, 1.0f).SetEase(Ease::Linear);
    DOScale(b, Vector3{2, 0.5f, 1}, 1.0f).SetEase(Ease::Linear);
    std::vector<Vector3> path;
    // The last argument turns on snapping. OnUpdate runs after the frame's value is written, once
    // per frame including the last, which gives ten entries.
    DOMove(c, {10, 5, 0}, 1.0f, true).SetEase(Ease::Linear).OnUpdate([&] { path.push_back(c->position()); });
    tw.Step(5);
    ExpectVecNear(a->localScale(), {2, 2, 2});
    ExpectVecNear(b->localScale(), {1.5f, 0.75f, 1});
    tw.Step(5);
    EXPECT_EQ(a->localScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(b->localScale(), (Vector3{2, 0.5f, 1}));
    ASSERT_EQ(path.size(), 10u);
    for (Vector3 p : path) {
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
    }
    EXPECT_EQ(path[2], (Vector3{3, 2, 0}));  // (3, 1.5) snapped
    EXPECT_EQ(path.back(), (Vector3{10, 5, 0}));
}

TEST(TransformTweens, RotationModes) {
    struct Case {
        const char* name;
        float from, to;
        RotateMode mode;
        bool relative;
        float quarter, half, end;  // z at 25 %, 50 % and the end (linear)
    };
    // Fast takes the shorter way round: 350 to 10 is +20, so a quarter is 355 and half is 360,
    // read as 0. An exact half turn, 90 to 270, goes upwards. FastBeyond360 uses the plain
    // difference: 350 to 10 is -340, so a quarter is 350 - 85 = 265. A relative turn adds to the
    // start: 350 + 22.5 wraps to 12.5, and 350 + 90 to 80.
    const std::vector<Case> cases = {
        {"fast 350 -> 10 turns +20", 350, 10, RotateMode::Fast, false, 355, 0, 10},
        {"fast 10 -> 350 turns -20", 10, 350, RotateMode::Fast, false, 5, 0, 350},
        {"fast 90 -> 270", 90, 270, RotateMode::Fast, false, 135, 180, 270},
        {"literal 350 -> 10 turns -340", 350, 10, RotateMode::FastBeyond360, false, 265, 180, 10},
        {"literal 0 -> 720 turns twice", 0, 720, RotateMode::FastBeyond360, false, 180, 0, 0},
        {"fast 0 -> 720 stays", 0, 720, RotateMode::Fast, false, 0, 0, 0},
        {"relative +90 from 350", 350, 90, RotateMode::Fast, true, 12.5f, 35, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld tw(0.25);
        auto* t = GameObject::Create("R")->transform();
        t->SetLocalEulerAngles({0, 0, c.from});
        DOLocalRotate(t, {0, 0, c.to}, 1.0f, c.mode).SetEase(Ease::Linear).SetRelative(c.relative);
        tw.Step();
        EXPECT_LT(AngleGap(t->localEulerAngles().z, c.quarter), 1e-2f) << t->localEulerAngles().z;
        tw.Step();
        EXPECT_LT(AngleGap(t->localEulerAngles().z, c.half), 1e-2f) << t->localEulerAngles().z;
        tw.Step(2);
        EXPECT_LT(AngleGap(t->localEulerAngles().z, c.end), 1e-3f) << t->localEulerAngles().z;
        EXPECT_LT(AngleGap(t->localEulerAngles().x, 0), 1e-3f);
    }
}

TEST(TransformTweens, WorldRotationUnderARotatedParent) {
    TestWorld tw(0.25);
    auto* parent = GameObject::Create("P");
    parent->transform()->SetLocalEulerAngles({0, 0, 30});
    auto* child = parent->AddChild("C")->transform();
    // The child's world angle starts at the parent's 30, so half-way to 100 is 30 + 70 / 2 = 65.
    // The local angle ends at 100 - 30 = 70.
    DORotate(child, {0, 0, 100}, 1.0f).SetEase(Ease::Linear);
    tw.Step(2);
    EXPECT_LT(AngleGap(child->eulerAngles().z, 65), 1e-2f);
    tw.Step(2);
    EXPECT_LT(AngleGap(child->eulerAngles().z, 100), 1e-3f);
    EXPECT_LT(AngleGap(child->localEulerAngles().z, 70), 1e-3f);
}

namespace {
// Runs a shake on a fresh object and returns the offsets from the start, one per 1/60 s frame.
std::vector<Vector3> ShakePath(uint32_t seed, bool fadeOut, Vector3* endOffset) {
    TestWorld tw;
    // Seeding comes before the shake is made, so that whatever it draws depends on the seed alone
    // and two runs can be compared value by value.
    Random::InitState(seed);
    auto* t = GameObject::Create("S")->transform();
    const Vector3 start{3, 4, 0};
    t->SetLocalPosition(start);
    Tween shake = DOShakePosition(t, 1.0f, Vector3{2, 1, 0}, 10, 90, false, fadeOut);
    std::vector<Vector3> path;
    // The frame that finishes the shake is recorded too, so a 1 s shake gives 60 entries. The loop
    // has no other exit than the tween ending by itself.
    while (shake.IsActive()) {
        tw.Step();
        path.push_back(t->localPosition() - start);
    }
    *endOffset = t->localPosition() - start;
    return path;
}
}  // namespace

TEST(TransformTweens, ShakeStaysInsideItsStrengthFadesAndReturnsExactly) {
    Vector3 end;
    std::vector<Vector3> path = ShakePath(7, true, &end);
    ASSERT_EQ(path.size(), 60u);
    EXPECT_EQ(end, Vector3::zero());  // exactly back on the start position
    float early = 0, late = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const Vector3& o = path[i];
        EXPECT_LE(std::fabs(o.x), 2.0f + 1e-5f);
        EXPECT_LE(std::fabs(o.y), 1.0f + 1e-5f);
        EXPECT_EQ(o.z, 0.0f);
        // Dividing x by its strength of 2 puts both axes on the same 0 to 1 scale; y already has
        // strength 1.
        float m = std::max(std::fabs(o.x) / 2.0f, std::fabs(o.y));
        if (i < 20) early = std::max(early, m);
        if (i >= 48) late = std::max(late, m);
    }
    EXPECT_GT(early, 0.5f);       // it really shakes
    EXPECT_LT(late, early * 0.5f);  // and fades out
    // The same seed gives the same shake; another seed another one.
    Vector3 end2;
    EXPECT_EQ(ShakePath(7, true, &end2), path);
    EXPECT_NE(ShakePath(8, true, &end2), path);
    // Without fading the last swings are as wide as the first ones.
    std::vector<Vector3> flat = ShakePath(7, false, &end2);
    EXPECT_EQ(end2, Vector3::zero());
    float flatLate = 0;
    // Frames 42 to 53 are late in the shake but leave out the last six, because even an unfaded
    // shake must come back to the start by its end.
    for (size_t i = 42; i < 54; ++i) flatLate = std::max(flatLate, std::max(std::fabs(flat[i].x) / 2.0f, std::fabs(flat[i].y)));
    EXPECT_GT(flatLate, late);
}

TEST(TransformTweens, PunchSwingsAroundTheStartAndEndsOnIt) {
    struct Case {
        float elasticity;
        bool swingsPast;
    };
    for (const auto& c : std::vector<Case>{{1.0f, true}, {0.0f, false}}) {
        SCOPED_TRACE(c.elasticity);
        TestWorld tw;
        auto* t = GameObject::Create("P")->transform();
        Tween p = DOPunchScale(t, {0.5f, 0.5f, 0}, 1.0f, 5, c.elasticity);
        // Both bounds begin at the start scale, so lo stays 1 unless the punch swings below it.
        // The peak should be 1 + 0.5 = 1.5, give or take what falls between two sampled frames.
        float hi = 1, lo = 1;
        while (p.IsActive()) {
            tw.Step();
            hi = std::max(hi, t->localScale().x);
            lo = std::min(lo, t->localScale().x);
            EXPECT_EQ(t->localScale().z, 1.0f);
        }
        EXPECT_EQ(t->localScale(), Vector3::one());
        EXPECT_NEAR(hi, 1.5f, 0.02f);
        if (c.swingsPast)
            EXPECT_LT(lo, 0.7f);
        else
            EXPECT_GE(lo, 1.0f - 1e-6f);
    }
}

// ---------------------------------------------------------------------------------------------- colour

namespace {
// A component with a colour, the way renderers and images have one.
struct Tint : Component {
    Color c = Color::white();
    int writes = 0;
    Color color() const { return c; }
    void SetColor(Color v) {
        c = v;
        ++writes;
    }
};
// Something with an alpha of its own, not an engine object.
struct Group {
    float a = 1;
    float alpha() const { return a; }
    void SetAlpha(float v) { a = v; }
};
static_assert(ColorTweenTarget<Tint>);
static_assert(!ColorTweenTarget<Group>);
static_assert(AlphaTweenTarget<Group>);
}  // namespace

TEST(ColorTweens, ColorAndFade) {
    TestWorld tw(0.1);
    auto* tint = GameObject::Create("Tinted")->AddComponent<Tint>();
    Tween tc = DOColor(tint, Color::red(), 1.0f).SetEase(Ease::Linear);
    tw.Step(5);
    EXPECT_NEAR(tint->c.g, 0.5f, 1e-5f);
    tw.Step(5);
    EXPECT_EQ(tint->c, Color::red());
    EXPECT_FALSE(tc.IsActive());

    // The fade tweens alpha only: a colour set meanwhile stays.
    Tween tf = DOFade(tint, 0.0f, 1.0f).SetEase(Ease::Linear);
    tw.Step(5);
    // Blue is 0 after the tween to red. A fade that wrote back the whole colour read at its start
    // would reset this 0.75, so it has to take the current colour for each write. Alpha after
    // seven frames is 1 - 0.7 = 0.3.
    tint->c.b = 0.75f;
    tw.Step(2);
    EXPECT_EQ(tint->c.b, 0.75f);
    EXPECT_NEAR(tint->c.a, 0.3f, 1e-5f);
    EXPECT_TRUE(Tweens::IsTweening(tint));
    EXPECT_EQ(Tweens::Kill(tint), 1);
    EXPECT_FALSE(tf.IsActive());

    // A plain struct on the stack gives the tween no engine object whose destruction it could
    // notice, so the ten frames below finish the tween before g goes out of scope.
    Group g;
    DOFade(&g, 0.25f, 1.0f).SetEase(Ease::Linear);
    tw.Step(5);
    EXPECT_NEAR(g.a, 0.625f, 1e-5f);
    tw.Step(5);
    EXPECT_EQ(g.a, 0.25f);
}

TEST(ColorTweens, DestroyedTargetIsNotTouched) {
    TestWorld tw(0.1);
    auto* go = GameObject::Create("Tinted");
    auto* tint = go->AddComponent<Tint>();
    Tween t = DOColor(tint, Color::black(), 1.0f);
    tw.Step(2);
    DestroyImmediate(tint);  // the component alone
    // Ten more frames go past the tween's full second, so a tween that had survived its component
    // would have written to it by now.
    tw.Step(10);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}
