// The virtualised list: recycling keeps few holders over a long list, every shown holder shows its own item
// (after scrolling, a jump or new items), the velocity across a change of item count, pointer drags (one end
// of drag per drag, inertia after it) and the loop.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/ListAdapter.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// What a holder's views show: the model value bound last.
struct ItemLabel : Behaviour {
    int shown = -1;
};

struct LabelHolder : ItemViewHolder {
    ItemLabel* label = nullptr;
    void CollectViews() override {
        ItemViewHolder::CollectViews();
        label = root()->GetComponent<ItemLabel>();
    }
};

class TestList : public ListAdapter<LabelHolder> {
public:
    ListData<int>* data = nullptr;
    int created = 0, bound = 0, endDrags = 0;

    std::unique_ptr<LabelHolder> CreateViewsHolder(int itemIndex) override {
        ++created;
        auto h = std::make_unique<LabelHolder>();
        h->Init(*parameters().itemPrefab, parameters().content, itemIndex);
        return h;
    }
    void UpdateViewsHolder(LabelHolder& h) override {
        ++bound;
        h.label->shown = (*data)[h.itemIndex];
    }
    void OnEndDrag(PointerEventData& e) override {
        ListAdapter<LabelHolder>::OnEndDrag(e);
        ++endDrags;
    }
};

// Model values that differ from their indices, so a holder showing the wrong item is seen.
std::vector<int> Models(int n, int salt = 0) {
    std::vector<int> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = 7 * i + 3 + salt;
    return v;
}

class ListAdapterTest : public ui_test::UiTest {
protected:
    // A 1000 x 200 horizontal list in the middle of the 2560 x 1440 canvas (half scale on the 1280 x 720
    // screen): items 100 wide, 10 apart, 20 of padding at each end, 50 of margin.
    TestList* MakeList(int count, bool keepVelocity = true, ListOrientation o = ListOrientation::Horizontal) {
        Canvas* c = MakeCanvas();
        const Vector2 size = o == ListOrientation::Horizontal ? Vector2{1000, 200} : Vector2{200, 1000};
        RectTransform* view = MakeRect(c->transform(), "List", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size});
        view->gameObject()->AddComponent<Image>();  // takes the pointer
        RectTransform* content = MakeRect(view, "Content", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        auto* list = view->gameObject()->AddComponent<TestList>();
        ListParams& p = list->parameters();
        p.content = content;
        p.itemPrefab = MakePrefab("Item", [](GameObject& root) {
            root.AddComponent<RectTransform>();
            root.AddComponent<ItemLabel>();
        });
        p.orientation = o;
        p.itemSize = 100;
        p.spacing = 10;
        p.padding = {20, 20, 20, 20};
        p.extraVisibleMargin = 50;
        data = std::make_unique<ListData<int>>(*list, keepVelocity);
        list->data = data.get();
        data->ResetItems(Models(count));
        tw.Step();  // Start sets the list up
        return list;
    }

    // Every shown holder stands where its place in the list is, shows that place's item, and every item that
    // reaches into the viewport has a holder.
    void ExpectHoldersMatchTheList(TestList& list) {
        const ListParams& p = list.parameters();
        const float stride = p.itemSize + p.spacing, offset = list.scrollOffset();
        const bool horizontal = p.orientation == ListOrientation::Horizontal;
        const int n = data->Count();
        std::vector<bool> covered(static_cast<size_t>(n), false);
        float previous = -1e30f;
        for (size_t i = 0; i < list.visibleHolders().size(); ++i) {
            auto* h = static_cast<LabelHolder*>(list.visibleHolders()[i]);
            ASSERT_TRUE(h->root()->activeInHierarchy());
            EXPECT_EQ(h->root()->transform()->GetSiblingIndex(), static_cast<int>(i));
            Vector2 at = h->rect()->anchoredPosition();
            const float along = horizontal ? at.x : -at.y;  // the item's start from the content's start edge
            EXPECT_GT(along, previous) << "holders out of list order";
            previous = along;
            // Which place stands there: (along + offset - padding) / stride, a whole number.
            const float place = (along + offset - 20) / stride;
            const long k = std::lround(place);
            EXPECT_NEAR(place, static_cast<float>(k), 1e-3f);
            const int item = static_cast<int>(((k % n) + n) % n);
            EXPECT_EQ(h->itemIndex, item);
            EXPECT_EQ(h->label->shown, (*data)[item]) << "holder " << i << " shows another item";
            const float end = along + p.itemSize;
            if (end > 0 && along < 1000) covered[static_cast<size_t>(item)] = true;
        }
        // Items reaching into the viewport (0 .. 1000 from the content's start) all have holders.
        for (int item = 0; item < n; ++item) {
            const float along = 20 + item * stride - offset;
            if (!p.loop && along + p.itemSize > 0 && along < 1000) {
                EXPECT_TRUE(covered[static_cast<size_t>(item)]) << item;
            }
        }
    }

    // A fresh world (and screen) for the next case of a table.
    void ResetWorldForNextCase() {
        data.reset();
        tw.world.reset();
        tw.world = std::make_unique<World>(tw.clock);
        Screen::SetSize(1280, 720);
    }

    std::unique_ptr<ListData<int>> data;
};

TEST_F(ListAdapterTest, RecyclingKeepsTheHoldersFewWhileAThousandItemsScrollBy) {
    for (ListOrientation o : {ListOrientation::Horizontal, ListOrientation::Vertical}) {
        SCOPED_TRACE(o == ListOrientation::Horizontal ? "horizontal" : "vertical");
        TestList* list = MakeList(1000, true, o);
        // The widened window is 1000 + 2 x 50 long; items 100 long at a stride of 110 can reach into it from
        // at most ceil((1100 + 100) / 110) = 11 places.
        const int bound = 11;
        EXPECT_LE(list->holdersCreated(), bound);
        const float end = list->motion().maxOffset();
        EXPECT_NEAR(end, 20 + 1000 * 110 - 10 + 20 - 1000, 0.01f);
        int steps = 0;
        for (float at = 0; at <= end; at += 37.3f, ++steps) {
            list->SetScrollOffset(at);
            ASSERT_LE(list->holdersCreated(), bound) << "at " << at;
            if (steps % 97 == 0) ExpectHoldersMatchTheList(*list);
        }
        list->SetScrollOffset(end);
        ExpectHoldersMatchTheList(*list);
        EXPECT_EQ(list->created, list->holdersCreated());
        EXPECT_GE(list->bound, 1000);  // every item was shown on the way
        EXPECT_EQ(list->visibleHolders().back()->itemIndex, 999);
        ResetWorldForNextCase();
    }
}

TEST_F(ListAdapterTest, EveryShownHolderShowsItsItemAfterAJump) {
    TestList* list = MakeList(1000);
    struct Jump {
        int to, first;  // the first shown item after it (the margin shows one before)
    };
    const Jump jumps[] = {{700, 699}, {3, 2}, {0, 0}, {999, 990}, {512, 511}};
    for (const Jump& j : jumps) {
        SCOPED_TRACE(j.to);
        list->ScrollTo(j.to);
        ExpectHoldersMatchTheList(*list);
        EXPECT_EQ(list->visibleHolders().front()->itemIndex, j.first);
        ASSERT_NE(list->GetItemViewsHolderIfVisible(j.to), nullptr);
        EXPECT_EQ(static_cast<LabelHolder*>(list->GetItemViewsHolderIfVisible(j.to))->label->shown, (*data)[j.to]);
        // The content's first child is the first shown holder.
        EXPECT_EQ(list->parameters().content->GetChild(0), list->visibleHolders().front()->root()->transform());
    }
    // New models for the same count: every shown holder is bound again and shows the new one.
    data->ResetItems(Models(1000, 5000));
    ExpectHoldersMatchTheList(*list);
    EXPECT_LE(list->holdersCreated(), 11);
}

TEST_F(ListAdapterTest, VelocitySurvivesACountChangeWhenTheDataKeepsIt) {
    struct Case {
        bool keep;
        int newCount;
        bool kept;
    };
    const Case cases[] = {{true, 500, true}, {false, 500, false}, {false, 1000, true}, {true, 1000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keep " << c.keep << ", count " << c.newCount);
        TestList* list = MakeList(1000, c.keep);
        list->ScrollTo(100);
        list->SetVelocity({-800, 0});
        tw.Step();
        const Vector2 v = list->velocity();
        ASSERT_LT(v.x, -100.0f);
        ASSERT_EQ(v.y, 0.0f);
        data->ResetItems(Models(c.newCount, 1));
        if (c.kept) EXPECT_EQ(list->velocity(), v);
        else EXPECT_EQ(list->velocity(), Vector2(0, 0));
        ExpectHoldersMatchTheList(*list);
        const float before = list->scrollOffset();
        tw.Step();
        EXPECT_EQ(list->scrollOffset() > before, c.kept);  // (-x: items move left, the list advances)
        ResetWorldForNextCase();
    }
}

TEST_F(ListAdapterTest, VelocitySetEveryPhysicsStepMovesTheItemsThatWay) {
    TestList* list = MakeList(1000);
    list->ScrollTo(500);
    struct Driver : Behaviour {
        TestList* list = nullptr;
        Vector2 v;
        void FixedUpdate() override { list->SetVelocity(v); }
    };
    auto* d = GameObject::Create("Driver")->AddComponent<Driver>();
    d->list = list;
    for (float vx : {-50.0f, 50.0f}) {
        d->v = {vx, 0};
        tw.Step(2);
        ASSERT_NE(list->GetItemViewsHolderIfVisible(505), nullptr);
        const float x0 = list->GetItemViewsHolderIfVisible(505)->rect()->anchoredPosition().x;
        const float s0 = list->scrollOffset();
        tw.Step(60);  // one second
        // About 50 units a second; between steps the speed decays a little (at most 0.135^(1/50) per 0.02 s,
        // about 4 %, so at most 2 units of the 50).
        EXPECT_NEAR(list->scrollOffset() - s0, -vx, 2.5f);
        ASSERT_NE(list->GetItemViewsHolderIfVisible(505), nullptr);
        EXPECT_NEAR(list->GetItemViewsHolderIfVisible(505)->rect()->anchoredPosition().x - x0, vx, 2.5f);
    }
}

TEST_F(ListAdapterTest, ADragMovesTheListWithTheFingerEndsOnceAndCarriesOn) {
    TestList* list = MakeList(1000);
    list->ScrollTo(100);
    const float start = list->scrollOffset();
    // The list's centre is the screen's centre (640, 360); canvas units are two screen pixels.
    Input::FeedMouse(PointerAction::Down, {640, 360});
    tw.Step();
    Input::FeedMouse(PointerAction::Move, {620, 360});  // past the 10 pixel threshold: the drag begins here
    tw.Step();
    for (float x = 600; x >= 500; x -= 20) {
        Input::FeedMouse(PointerAction::Move, {x, 362});
        tw.Step();
    }
    EXPECT_TRUE(list->isDragging());
    EXPECT_EQ(list->endDrags, 0);
    // From 620 to 500: 120 pixels to the left, 240 canvas units of travel towards later items.
    EXPECT_NEAR(list->scrollOffset() - start, 240.0f, 1e-3f);
    ExpectHoldersMatchTheList(*list);
    Input::FeedMouse(PointerAction::Up, {500, 362});
    tw.Step();
    EXPECT_EQ(list->endDrags, 1);
    EXPECT_FALSE(list->isDragging());
    EXPECT_GT(list->motion().velocity(), 500.0f);  // 40 units a frame: 2400 a second, smoothed
    const float released = list->scrollOffset();
    tw.Step(30);
    EXPECT_GT(list->scrollOffset(), released + 100.0f);  // inertia
    tw.Step(600);
    EXPECT_EQ(list->motion().velocity(), 0.0f);
    EXPECT_EQ(list->endDrags, 1);

    // A tap is no drag: no end of drag, and the press stops a moving list.
    list->SetVelocity({-1000, 0});
    Input::FeedMouse(PointerAction::Down, {640, 360});
    tw.Step();
    Input::FeedMouse(PointerAction::Up, {640, 360});
    tw.Step();
    EXPECT_EQ(list->endDrags, 1);
    EXPECT_EQ(list->motion().velocity(), 0.0f);
    ExpectHoldersMatchTheList(*list);
}

TEST_F(ListAdapterTest, ALoopShowsItsFewItemsRoundAndRoundWithFewHolders) {
    // Five items (period 550) in a 1000 long view: every item is on screen about twice at once.
    TestList* list = MakeList(5);
    list->parameters().loop = true;
    list->RefreshViews();
    ExpectHoldersMatchTheList(*list);
    const int holders = list->holdersCreated();
    EXPECT_LE(holders, 11);
    list->SetVelocity({-3000, 0});
    float travelled = 0, last = list->scrollOffset();
    for (int i = 0; i < 120; ++i) {
        list->SetVelocity({i < 60 ? -3000.0f : 3000.0f, 0});
        const int boundBefore = list->bound;
        tw.Step();
        const float now = list->scrollOffset();
        travelled += std::fabs(std::remainder(now - last, 550.0f));
        last = now;
        EXPECT_GE(now, 0.0f);
        EXPECT_LT(now, 550.0f);
        // Wrapping round rebinds nothing beyond the one or two holders that change place each frame.
        EXPECT_LE(list->bound - boundBefore, 2) << "frame " << i;
        ExpectHoldersMatchTheList(*list);
    }
    EXPECT_GT(travelled, 2 * 550.0f);  // went round at least twice
    EXPECT_EQ(list->holdersCreated(), holders);
    // Dragging to the right past the start: no rubber band in a loop.
    list->SetScrollOffset(10);
    Input::FeedMouse(PointerAction::Down, {640, 360});
    tw.Step();
    Input::FeedMouse(PointerAction::Move, {660, 360});
    tw.Step();
    Input::FeedMouse(PointerAction::Move, {760, 360});
    tw.Step();
    EXPECT_NEAR(list->scrollOffset(), 550.0f + 10.0f - 200.0f, 0.5f);  // minus the inertia of the press: none
    Input::FeedMouse(PointerAction::Up, {760, 360});
    tw.Step();
    EXPECT_EQ(list->endDrags, 1);
}

TEST_F(ListAdapterTest, AnEmptyListShowsNothingAndMissingParametersAreClearErrors) {
    TestList* list = MakeList(0);
    EXPECT_TRUE(list->visibleHolders().empty());
    list->SetVelocity({-500, 0});
    tw.Step(5);
    EXPECT_EQ(list->holdersCreated(), 0);
    data->ResetItems(Models(3));
    ExpectHoldersMatchTheList(*list);
    EXPECT_EQ(list->visibleHolders().size(), 3u);
    data->ResetItems({});
    EXPECT_TRUE(list->visibleHolders().empty());
    for (auto* h : list->parameters().content->children()) EXPECT_FALSE(h->gameObject()->activeSelf());

    auto* bare = GameObject::Create("Bare");
    bare->AddComponent<RectTransform>();
    auto* noContent = bare->AddComponent<TestList>();
    {
        ScopedLogCapture log;
        tw.Step();  // Start throws; the frame goes on and the error is logged
        EXPECT_TRUE(log->Contains("[ListAdapter] No content set on 'Bare'"));
    }
    EXPECT_FALSE(noContent->initialized());
}

}  // namespace
