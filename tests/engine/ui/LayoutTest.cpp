/*
 * Checks where layout groups put their children and what sizes they give them. The fixture builds
 * a canvas, a group of known size and children under it; a test sets the group up, runs a layout
 * pass and compares the result with sums of padding, sizes and spacing. Nothing may be measured
 * before a pass has run, either a forced canvas update or a stepped frame.
 */
#include <vector>

#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::ExpectNear;
using ui_test::RectSpec;

namespace {

class Layouts : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    // A 1000 x 200 group centred on the canvas; its top-left corner is at (-500, 100) in canvas space.
    template <class G>
    G* MakeGroup(RectOffset padding, float spacing) {
        RectTransform* rt = MakeRect(canvas->transform(), "group", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 200}});
        auto* g = rt->gameObject()->AddComponent<G>();
        g->SetPadding(padding);
        g->SetSpacing(spacing);
        return g;
    }
    // Coinciding anchors make sizeDelta the child's full size. Children are laid out in the order
    // they are made, which the expected positions depend on.
    RectTransform* Child(LayoutGroup* g, Vector2 size) {
        return MakeRect(g->transform(), "child", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size});
    }
    // A child's rectangle relative to the group's top-left corner, y down: (left, top, width, height).
    static Rect Placed(RectTransform* group, RectTransform* child) {
        // Corner 0 is bottom left, 1 top left, 2 top right. World y points up, so group top minus
        // child top is a distance downwards; dividing by the scale turns 50 world units into 100
        // canvas units.
        Vector3 c[4];
        child->GetWorldCorners(c);
        Vector3 g[4];
        group->GetWorldCorners(g);
        float s = 0.5f;  // canvas scale at 1280x720
        return {(c[1].x - g[1].x) / s, (g[1].y - c[1].y) / s, (c[2].x - c[1].x) / s, (c[1].y - c[0].y) / s};
    }
    Canvas* canvas = nullptr;
};

TEST_F(Layouts, HorizontalGroupPlacesChildrenByAlignment) {
    struct Case {
        TextAnchor alignment;
        float firstX;     // where the row starts
        float topOf[3];   // each child's top
    } cases[] = {
        {TextAnchor::UpperLeft, 10, {5, 5, 5}},
        {TextAnchor::MiddleCenter, 260, {5 + 65, 5 + 50, 5 + 60}},  // row of 470 in 970; (180 - h) / 2
        {TextAnchor::LowerRight, 510, {5 + 130, 5 + 100, 5 + 120}},
    };
    // Padding is left, right, top, bottom, leaving 970 x 180 inside. The row takes 100 + 200 + 150
    // + 2 x 10 = 470, so right alignment starts it at 10 + 970 - 470 = 510.
    auto* g = MakeGroup<HorizontalLayoutGroup>({10, 20, 5, 15}, 10);
    // With control and forced expansion off, children keep their own sizes and the free space is
    // left to the alignment.
    g->SetChildControlWidth(false);
    g->SetChildControlHeight(false);
    g->SetChildForceExpandWidth(false);
    g->SetChildForceExpandHeight(false);
    RectTransform* kids[3] = {Child(g, {100, 50}), Child(g, {200, 80}), Child(g, {150, 60})};
    auto* rt = dynamic_cast<RectTransform*>(g->transform());
    for (const auto& c : cases) {
        g->SetChildAlignment(c.alignment);
        Canvas::ForceUpdateCanvases();
        float x = c.firstX;
        for (int i = 0; i < 3; ++i) {
            Rect r = Placed(rt, kids[i]);
            SCOPED_TRACE(static_cast<int>(c.alignment) * 10 + i);
            EXPECT_NEAR(r.x, x, 1e-3f);
            EXPECT_NEAR(r.y, c.topOf[i], 1e-3f);
            ExpectNear(r.size(), kids[i]->sizeDelta());
            x += r.width + 10;
        }
    }
    EXPECT_NEAR(g->preferredWidth(), 30 + 450 + 20, 1e-3f);
    EXPECT_NEAR(g->preferredHeight(), 20 + 80, 1e-3f);
}

TEST_F(Layouts, ControlledSizesShareTheSpaceByFlexibleSize) {
    struct Case {
        bool forceExpand;
        float flexible[2];
        float groupWidth;
        float widths[2];
    } cases[] = {
        {true, {-1, -1}, 1000, {430, 530}},   // surplus 660 shared equally (forced flexible 1 each)
        {false, {-1, 1}, 1000, {100, 860}},   // only the flexible one grows
        {false, {-1, -1}, 1000, {100, 200}},  // nobody grows: preferred sizes
        {false, {-1, -1}, 240, {75, 125}},    // too small: halfway between minimum (50, 50) and preferred
    };
    // Padding and one gap leave 960 of 1000; the preferred widths sum to 300, so 660 is spare. At
    // 240 wide 200 is left, halfway between the minimum sum 100 and the preferred sum 300, hence
    // 75 and 125.
    auto* g = MakeGroup<HorizontalLayoutGroup>({10, 20, 0, 0}, 10);
    auto* rt = dynamic_cast<RectTransform*>(g->transform());
    // The 1 x 1 size must not survive: the group controls both axes here, so the widths come from
    // the LayoutElement values.
    RectTransform* a = Child(g, {1, 1});
    RectTransform* b = Child(g, {1, 1});
    auto* ea = a->gameObject()->AddComponent<LayoutElement>();
    auto* eb = b->gameObject()->AddComponent<LayoutElement>();
    ea->SetMinWidth(50);
    ea->SetPreferredWidth(100);
    eb->SetMinWidth(50);
    eb->SetPreferredWidth(200);
    for (const auto& c : cases) {
        g->SetChildForceExpandWidth(c.forceExpand);
        ea->SetFlexibleWidth(c.flexible[0]);
        eb->SetFlexibleWidth(c.flexible[1]);
        rt->SetSizeDelta({c.groupWidth, 200});
        Canvas::ForceUpdateCanvases();
        SCOPED_TRACE(c.groupWidth + c.flexible[1]);
        Rect ra = Placed(rt, a), rb = Placed(rt, b);
        EXPECT_NEAR(ra.width, c.widths[0], 1e-3f);
        EXPECT_NEAR(rb.width, c.widths[1], 1e-3f);
        EXPECT_NEAR(ra.x, 10, 1e-3f);
        EXPECT_NEAR(rb.x, 10 + c.widths[0] + 10, 1e-3f);
        // Heights are controlled too: force-expanded to the inner height.
        EXPECT_NEAR(ra.height, 200, 1e-3f);
    }
}

TEST_F(Layouts, VerticalGroupStacksFromTheTopAndFitsItsContent) {
    auto* g = MakeGroup<VerticalLayoutGroup>({8, 8, 12, 4}, 6);
    g->SetChildControlHeight(false);
    g->SetChildForceExpandHeight(false);
    auto* rt = dynamic_cast<RectTransform*>(g->transform());
    // Replaces the group's height of 200 with the preferred height the group computes from its
    // children: 122 for the first two.
    auto* fitter = g->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    RectTransform* a = Child(g, {10, 40});
    RectTransform* b = Child(g, {10, 60});
    RectTransform* ignored = Child(g, {10, 500});
    ignored->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    tw.Step();
    EXPECT_NEAR(rt->rect().height, 12 + 40 + 6 + 60 + 4, 1e-3f);
    // The pivot is central, so fitting the height moves the group's top edge; measuring from that
    // edge keeps the expected values free of it.
    Rect ra = Placed(rt, a), rb = Placed(rt, b);
    EXPECT_NEAR(ra.y, 12, 1e-3f);
    EXPECT_NEAR(rb.y, 12 + 40 + 6, 1e-3f);
    EXPECT_NEAR(ra.width, 1000 - 16, 1e-3f);  // controlled width, force-expanded
    ExpectNear(ignored->sizeDelta(), {10, 500});

    // Layout follows children that come, go or change, at the next frame.
    RectTransform* c = Child(g, {10, 30});
    tw.Step();
    EXPECT_NEAR(rt->rect().height, 12 + 40 + 6 + 60 + 6 + 30 + 4, 1e-3f);
    EXPECT_NEAR(Placed(rt, c).y, 12 + 40 + 6 + 60 + 6, 1e-3f);
    // A deactivated child gives up its gap as well as its height, so the third moves up from 124
    // to 58.
    b->gameObject()->SetActive(false);
    tw.Step();
    EXPECT_NEAR(Placed(rt, c).y, 12 + 40 + 6, 1e-3f);
    a->SetSizeDelta({10, 100});
    g->SetSpacing(0);
    tw.Step();
    EXPECT_NEAR(Placed(rt, c).y, 12 + 100, 1e-3f);
    EXPECT_NEAR(rt->rect().height, 12 + 100 + 30 + 4, 1e-3f);
}

TEST_F(Layouts, NestedGroupsUseTheirChildrensSizes) {
    auto* outer = MakeGroup<VerticalLayoutGroup>({0, 0, 0, 0}, 10);
    // With forced expansion on, the row would be stretched over the column instead of keeping the
    // size it asks for.
    outer->SetChildForceExpandHeight(false);
    outer->SetChildForceExpandWidth(false);
    auto* rowRt = MakeRect(outer->transform(), "row");
    // The row has no LayoutElement: it reports 30 + 5 + 40 by 25 itself, so its cells must be
    // measured before the column can size it.
    auto* row = rowRt->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->SetSpacing(5);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);  // else the row would ask for all the spare height
    for (float w : {30.0f, 40.0f}) {
        auto* cell = MakeRect(row->transform(), "cell");
        auto* le = cell->gameObject()->AddComponent<LayoutElement>();
        le->SetPreferredWidth(w);
        le->SetPreferredHeight(25);
    }
    Canvas::ForceUpdateCanvases();
    // The row's preferred size is its cells plus spacing; the column gives it exactly that.
    ExpectNear(rowRt->rect().size(), {75, 25});
    auto* secondCell = dynamic_cast<RectTransform*>(rowRt->GetChild(1));
    ExpectNear(Placed(rowRt, secondCell).position(), {35, 0});
}

}  // namespace
