// View collections: creation in three steps, the pool's order and reuse, Clear of every family, Resize,
// the index and key errors, and the keyed duplicate that stays in the scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiListCollection.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiPooledCollection.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiResizableListCollection.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiStaticCollection.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiUniqueCollection.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiUniqueOrderedCollection.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiUniqueStaticCollection.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiView.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

using namespace SimpleUi::Abstracts;
using SimpleUi::Interfaces::IParametrizedView;
using SimpleUi::Interfaces::IUiView;
using SimpleUi::Interfaces::IUniqueView;

namespace {

// A row with two creation values; it notes what it looked like when they arrived.
class Row : public UiView, public IParametrizedView<int, std::string> {
public:
    int number = -1;
    std::string text;
    int parametrized = 0;
    // Starts as true so that the tests' EXPECT_FALSE also fails when Parametrize never ran.
    bool shownWhenParametrized = true;
    void Parametrize(int n, std::string t) override {
        number = n;
        text = std::move(t);
        ++parametrized;
        // Sampled during the call, because by the time Create returns the view is shown and the
        // order could no longer be seen.
        shownWhenParametrized = IsShow();
    }
};
// A view without creation values, for tests that look only at membership, order and lifetime.
class Cell : public UiView {};
// A view filed by key. The collection asks Key() for the key, so the one passed to Create counts
// only through what Parametrize stores here.
class Card : public UiView, public IUniqueView<int>, public IParametrizedView<int, std::string> {
public:
    int key = -1;
    int reportOffset = 0;  // a card that reports another key than it was given
    std::string label;
    // With offset 0 this is the key that was given; LyingCard's offset of 100 turns Create(1, ...)
    // into key 101.
    int Key() const override { return key + reportOffset; }
    void Parametrize(int k, std::string l) override {
        key = k;
        label = std::move(l);
    }
};
class LyingCard : public Card {
public:
    LyingCard() { reportOffset = 100; }
};
// Takes seven values of different types and writes them into one string, so a value that is lost
// or swapped on its way through the collection shows in the text.
class Seven : public UiView, public IParametrizedView<int, float, std::string, char, long, bool, double> {
public:
    std::string got;
    void Parametrize(int a, float b, std::string c, char d, long e, bool f, double g) override {
        // std::to_string prints floating-point values with six decimals, so 2.5f becomes
        // "2.500000". The char is appended as a character, not as its number.
        got = std::to_string(a) + "|" + std::to_string(b) + "|" + c + "|" + d + "|" + std::to_string(e) + "|" +
              (f ? "t" : "f") + "|" + std::to_string(g);
    }
};

class RowPool : public UiPooledCollection<int, std::string, Row> {};
class CellPool : public UiPooledCollection<Cell> {};

// The world is declared first, so it exists before `root` is created and outlives the container.
// Views are created under `root`, while each collection made by Make sits on an object of its own,
// which keeps the children of `root` free of anything but views.
struct CollectionsTest : ::testing::Test {
    testing_support::TestWorld tw;
    engine::di::DiContainer container;
    engine::GameObject* root = engine::GameObject::Create("Root");
    // Raised by the template's build function, which runs once for each copy and not when the
    // prefab is made; a view reused from a pool leaves it unchanged.
    int built = 0;  // copies the container instantiated

    template <class View>
    engine::PrefabPtr Template() {
        // The function captures the fixture, so the prefab must not be instantiated after the test
        // has ended.
        return engine::MakePrefab("Template", [this](engine::GameObject& g) {
            ++built;
            g.AddComponent<View>();
        });
    }
    template <class C, class View>
    C* Make() {
        // Prefab, root and container must all be in place before the first Create. The static
        // collections do not come through here: they are given views that already exist.
        auto* c = engine::GameObject::Create("Collection")->AddComponent<C>();
        c->prefab = Template<View>();
        c->collectionRoot = root->transform();
        c->Inject(container);
        return c;
    }
    // A Ref turns false once its object is destroyed, whereas a raw view pointer would dangle.
    // Tests therefore take their Refs before they remove anything.
    static bool Alive(const engine::Ref<engine::GameObject>& r) { return static_cast<bool>(r); }
};

TEST_F(CollectionsTest, ListCreatesParametrisedShownViewsUnderTheRoot) {
    auto* list = Make<UiListCollection<int, std::string, Row>, Row>();
    Row* a = list->Create(1, "one");
    Row* b = list->Create(2, "two");
    EXPECT_EQ(built, 2);
    for (Row* r : {a, b}) {
        EXPECT_EQ(r->transform()->parent(), root->transform());
        EXPECT_TRUE(r->IsShow());
        EXPECT_TRUE(r->gameObject()->activeSelf());
        EXPECT_EQ(r->parametrized, 1);
        EXPECT_FALSE(r->shownWhenParametrized);  // values arrive before the view is first shown
    }
    EXPECT_EQ(b->number, 2);
    EXPECT_EQ(b->text, "two");
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ((*list)[0], a);
    EXPECT_EQ(list->GetEnumerator(), (std::vector<Row*>{a, b}));
}

TEST_F(CollectionsTest, SevenValuesArriveInOrder) {
    auto* list = Make<UiListCollection<int, float, std::string, char, long, bool, double, Seven>, Seven>();
    Seven* s = list->Create(1, 2.5f, "three", '4', 5L, true, 7.25);
    EXPECT_EQ(s->got, "1|2.500000|three|4|5|t|7.250000");
    // The other end of the range: a pool whose views take no creation values still shows what it
    // creates.
    auto* pool = Make<CellPool, Cell>();
    EXPECT_TRUE(pool->Create()->IsShow());
}

TEST_F(CollectionsTest, ListRemovalDestroysAndIndexErrorsChangeNothing) {
    auto* list = Make<UiListCollection<Cell>, Cell>();
    Cell* a = list->Create();
    Cell* b = list->Create();
    Cell* c = list->Create();
    engine::Ref<engine::GameObject> ra = a->gameObject(), rb = b->gameObject(), rc = c->gameObject();
    // Three views have the indices 0 to 2, so 3 is the first one past the end.
    EXPECT_THROW((*list)[3], std::out_of_range);
    EXPECT_THROW(list->RemoveAt(-1), std::out_of_range);
    // A view of the right type that this list never created. Remove must refuse it and leave it
    // alone, which the last line of the test checks.
    auto* stranger = engine::GameObject::Create("Stranger")->AddComponent<Cell>();
    EXPECT_THROW(list->Remove(stranger), std::out_of_range);
    EXPECT_EQ(list->Count(), 3);
    list->RemoveAt(1);
    EXPECT_EQ(list->GetEnumerator(), (std::vector<Cell*>{a, c}));
    // Destruction is deferred to the world's step: the entry leaves the list at once, but its
    // object is only gone after this.
    tw.Step();
    EXPECT_FALSE(Alive(rb));
    EXPECT_TRUE(Alive(ra) && Alive(rc));
    list->Remove(a);
    EXPECT_EQ(list->GetEnumerator(), (std::vector<Cell*>{c}));
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    tw.Step();
    EXPECT_FALSE(Alive(ra) || Alive(rc));
    EXPECT_TRUE(stranger->gameObject()->activeSelf());
}

TEST_F(CollectionsTest, PoolHandsOutTheOldestDespawnedViewFirst) {
    auto* pool = Make<RowPool, Row>();
    Row* a = pool->Create(1, "a");
    Row* b = pool->Create(2, "b");
    EXPECT_EQ(built, 2);
    // The pool is a queue. Despawning a and then b leaves {a, b}, and Create takes from the front,
    // so a comes back first and a third Create finds the pool empty.
    pool->Despawn(a);
    pool->Despawn(b);
    EXPECT_EQ(pool->Count(), 0);
    EXPECT_FALSE(a->IsShow() || a->gameObject()->activeSelf());
    EXPECT_EQ(a->transform()->parent(), root->transform());  // pooled views stay under the root
    Row* first = pool->Create(10, "ten");
    Row* second = pool->Create(20, "twenty");
    Row* third = pool->Create(30, "thirty");
    EXPECT_EQ(first, a);
    EXPECT_EQ(second, b);
    EXPECT_NE(third, a);
    EXPECT_NE(third, b);
    EXPECT_EQ(built, 3);  // only the third one was instantiated
    // A reused view takes the new values, once, while still hidden, and is shown and counted once.
    EXPECT_EQ(a->number, 10);
    EXPECT_EQ(a->text, "ten");
    // Once when it was first created and once on reuse.
    EXPECT_EQ(a->parametrized, 2);
    EXPECT_FALSE(a->shownWhenParametrized);
    EXPECT_TRUE(a->IsShow());
    EXPECT_EQ(pool->Count(), 3);
    // Enumeration follows the order in which views were handed out, and the two despawned entries
    // have left no trace.
    EXPECT_EQ(pool->GetEnumerator(), (std::vector<Row*>{a, b, third}));
}

TEST_F(CollectionsTest, PoolClearDespawnsEverythingBehindWhatWasPooled) {
    auto* pool = Make<RowPool, Row>();
    Row* old = pool->Create(0, "old");
    Row* a = pool->Create(1, "a");
    Row* b = pool->Create(2, "b");
    Row* c = pool->Create(3, "c");
    // Pooled before Clear, so it stands at the front: the pool goes from {old} to {old, a, b, c},
    // with the live views added in their list order.
    pool->Despawn(old);
    pool->Clear();
    EXPECT_EQ(pool->Count(), 0);
    EXPECT_EQ(pool->Pool(), (std::vector<Row*>{old, a, b, c}));
    // A step gives any deferred destruction the chance to happen, so the next line can tell hidden
    // views from destroyed ones.
    tw.Step();
    for (Row* r : {old, a, b, c}) EXPECT_FALSE(r->gameObject()->activeSelf());  // hidden, not destroyed
    EXPECT_EQ(pool->Create(4, "x"), old);
    EXPECT_EQ(pool->Create(5, "y"), a);
    EXPECT_EQ(pool->Create(6, "z"), b);
    EXPECT_EQ(pool->Create(7, "w"), c);
    // Still the four copies from the start: the last four Creates emptied the pool without
    // instantiating anything.
    EXPECT_EQ(built, 4);
    // Despawn does not check membership: a view despawned twice stands twice in the pool.
    pool->Despawn(a);
    pool->Despawn(a);
    EXPECT_EQ(pool->Pool(), (std::vector<Row*>{a, a}));
}

// Resize keeps the newest views. Going from 5 to 2 destroys the entries at 0, 1 and 2, and what
// was at 3 and 4 moves to the front.
TEST_F(CollectionsTest, ResizeGrowsAtTheEndAndShrinksFromTheFront) {
    auto* list = Make<UiResizableListCollection<Cell>, Cell>();
    list->Resize(5);
    auto five = list->GetEnumerator();
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(built, 5);
    std::vector<engine::Ref<engine::GameObject>> refs;
    for (Cell* c : five) refs.emplace_back(c->gameObject());
    list->Resize(2);
    EXPECT_EQ(list->GetEnumerator(), (std::vector<Cell*>{five[3], five[4]}));
    // Asking for the current size changes nothing; `built` stays at 5 and both remaining views
    // survive the step.
    list->Resize(2);
    EXPECT_EQ(built, 5);
    tw.Step();
    EXPECT_FALSE(Alive(refs[0]) || Alive(refs[1]) || Alive(refs[2]));
    EXPECT_TRUE(Alive(refs[3]) && Alive(refs[4]));
    // A negative size destroys everything, then fails on the empty list.
    EXPECT_THROW(list->Resize(-1), std::out_of_range);
    EXPECT_EQ(list->Count(), 0);
    tw.Step();
    EXPECT_FALSE(Alive(refs[3]) || Alive(refs[4]));
    // The list stays usable after the failed resize and grows from empty again.
    list->Resize(1);
    engine::Ref<engine::GameObject> last = (*list)[0]->gameObject();
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    tw.Step();
    EXPECT_FALSE(Alive(last));
}

// The views were placed in the scene beforehand and the collection only refers to them. Remove and
// RemoveAt destroy the object behind an entry, but Clear just drops the entries and leaves the
// objects as they were.
TEST_F(CollectionsTest, StaticListForgetsOnClearButDestroysOnRemove) {
    std::vector<Cell*> placed;
    std::vector<engine::Ref<engine::GameObject>> refs;
    for (int i = 0; i < 3; ++i) {
        auto* go = root->AddChild("Placed" + std::to_string(i));
        placed.push_back(go->AddComponent<Cell>());
        refs.emplace_back(go);
        // Only the middle object is switched off, so the checks at the end would notice a
        // collection that shows or hides its views.
        go->SetActive(i != 1);  // the static collection never shows nor hides
    }
    auto* list = engine::GameObject::Create("Static")->AddComponent<UiStaticCollection<Cell>>();
    list->SetViews(placed);
    // A view that stands twice: Remove destroys it once and drops the first entry only.
    list->SetViews({placed[0], placed[1], placed[0], placed[2]});
    list->Remove(placed[0]);
    EXPECT_EQ(list->GetEnumerator(), (std::vector<Cell*>{placed[1], placed[0], placed[2]}));
    list->RemoveAt(1);  // that other entry: its view was destroyed already, the entry goes
    tw.Step();
    EXPECT_FALSE(Alive(refs[0]));
    // Two entries are left, placed[1] and placed[2], so index 2 is one past the end.
    EXPECT_THROW(list->RemoveAt(2), std::out_of_range);
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    tw.Step();
    // The step after Clear destroyed neither object; both keep their active state, and placed[2]
    // its parent.
    EXPECT_TRUE(Alive(refs[1]) && Alive(refs[2]));
    EXPECT_FALSE(refs[1]->activeSelf());
    EXPECT_TRUE(refs[2]->activeSelf());
    EXPECT_EQ(refs[2]->transform()->parent(), root->transform());
}

TEST_F(CollectionsTest, KeyedCreateFilesUnderTheReportedKey) {
    auto* hashed = Make<UiUniqueCollection<int, std::string, Card>, Card>();
    Card* five = hashed->Create(5, "five");
    EXPECT_TRUE(hashed->Contains(5));
    EXPECT_EQ(hashed->Count(), 1);
    EXPECT_EQ((*hashed)[5], five);
    EXPECT_EQ(five->label, "five");
    // This indexer throws for an absent key, unlike that of the ordered collection, which returns
    // null.
    EXPECT_THROW((*hashed)[6], std::out_of_range);
    auto* lying = Make<UiUniqueCollection<int, std::string, LyingCard>, LyingCard>();
    // The card is given key 1 but reports 101, and only the reported key finds it.
    lying->Create(1, "one");
    EXPECT_FALSE(lying->Contains(1));
    EXPECT_TRUE(lying->Contains(101));
    engine::Ref<engine::GameObject> fiveObject = five->gameObject();
    Card* six = hashed->Create(6, "six");
    // Only the number of views is checked; the order of adding is tested on the ordered
    // collection.
    EXPECT_EQ(hashed->GetEnumerator().size(), 2u);
    engine::Ref<engine::GameObject> sixObject = six->gameObject();
    hashed->Clear();
    EXPECT_EQ(hashed->Count(), 0);
    EXPECT_FALSE(hashed->Contains(5));
    tw.Step();
    EXPECT_FALSE(Alive(fiveObject) || Alive(sixObject));
}

TEST_F(CollectionsTest, KeyedDuplicateRaisesAndLeavesTheNewViewInTheScene) {
    struct Case {
        const char* name;
        // Returns the shared interface, so that the same checks run against both kinds of keyed
        // collection.
        std::function<SimpleUi::Interfaces::IUiUniqueCollection<int, std::string, Card>*(CollectionsTest&)> make;
    };
    const std::vector<Case> cases = {
        {"hashed", [](CollectionsTest& t) { return t.Make<UiUniqueCollection<int, std::string, Card>, Card>(); }},
        {"ordered", [](CollectionsTest& t) { return t.Make<UiUniqueOrderedCollection<int, std::string, Card>, Card>(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* c = k.make(*this);
        Card* first = c->Create(7, "first");
        Card* second = nullptr;
        try {
            c->Create(7, "second");
            // Reached only when Create did not throw.
            ADD_FAILURE() << "a second view under key 7 was filed";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "[UiUniqueCollection] An item with the same key has already been added");
        }
        // Create threw, so it returned no pointer to the new view. It is found among the children
        // of the root by its label instead.
        for (auto* t : root->transform()->children())
            if (auto* card = t->gameObject()->GetComponent<Card>(); card && card->label == "second") second = card;
        EXPECT_EQ(c->Count(), 1);
        EXPECT_EQ((*c)[7], first);
        ASSERT_NE(second, nullptr);
        // The key is checked last: by then the view has been instantiated, given its values and
        // shown. The collection does not take it back, so a caller that catches the error still
        // has a visible view no collection holds.
        EXPECT_TRUE(second->IsShow());
        EXPECT_EQ(second->transform()->parent(), root->transform());
        // An absent key: Remove fails before anything changes.
        EXPECT_THROW(c->Remove(8), std::out_of_range);
        EXPECT_EQ(c->Count(), 1);
        engine::Ref<engine::GameObject> firstObject = first->gameObject();
        c->Remove(7);
        EXPECT_FALSE(c->Contains(7));
        tw.Step();
        EXPECT_FALSE(Alive(firstObject));
        // Removing key 7 destroys the filed view only; the duplicate has the same key but was
        // never filed.
        EXPECT_TRUE(second->gameObject()->activeSelf());
        // No collection will destroy this card, so the test does. Otherwise it would stay under
        // the shared root, labelled "second", while the next case searches there.
        engine::Destroy(second->gameObject());
        tw.Step();
    }
}

TEST_F(CollectionsTest, OrderedKeysEnumerateAndClearInTheOrderOfAdding) {
    auto* c = Make<UiUniqueOrderedCollection<int, std::string, Card>, Card>();
    // Keys 3, 1, 2 are neither rising nor falling, so sorting by key could not pass for the order
    // of adding.
    Card* three = c->Create(3, "3");
    Card* one = c->Create(1, "1");
    Card* two = c->Create(2, "2");
    EXPECT_EQ(c->GetEnumerator(), (std::vector<Card*>{three, one, two}));
    c->Remove(1);
    EXPECT_EQ(c->GetEnumerator(), (std::vector<Card*>{three, two}));
    EXPECT_EQ((*c)[1], nullptr);  // the ordered indexer answers null for an absent key
    engine::Ref<engine::GameObject> r3 = three->gameObject(), r2 = two->gameObject();
    // Clear destroys 3 before 2: their objects are queued for destruction in that order.
    std::vector<std::string> destroyed;
    three->gameObject()->AddDestroyListener([&] { destroyed.push_back("3"); });
    two->gameObject()->AddDestroyListener([&] { destroyed.push_back("2"); });
    c->Clear();
    EXPECT_EQ(c->Count(), 0);
    tw.Step();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"3", "2"}));
}

TEST_F(CollectionsTest, StaticKeyedIndexFilesOnWakeAndDestroysOnRemoveAndClear) {
    auto holder = engine::GameObject::Create("Holder");
    // Switched off before the component is added, so Awake waits until `views` has been filled; on
    // an active object it would run with an empty list.
    holder->SetActive(false);
    std::vector<Card*> cards;
    std::vector<engine::Ref<engine::GameObject>> refs;
    for (int k : {4, 9, 6}) {
        auto* card = root->AddChild("Card" + std::to_string(k))->AddComponent<Card>();
        card->key = k;
        cards.push_back(card);
        refs.emplace_back(card->gameObject());
    }
    auto* index = holder->AddComponent<UiUniqueStaticCollection<int, Card>>();
    index->views = cards;
    EXPECT_FALSE(index->Contains(4));  // filed when it wakes
    // Switching the holder on runs Awake, which files each view under the key it reports.
    holder->SetActive(true);
    EXPECT_EQ(index->Count(), 3);
    EXPECT_EQ((*index)[9], cards[1]);
    EXPECT_THROW((*index)[5], std::out_of_range);
    index->Remove(9);
    EXPECT_FALSE(index->Contains(9));
    // Remove keeps the index and the public list in step: the card leaves both.
    EXPECT_EQ(index->views, (std::vector<Card*>{cards[0], cards[2]}));
    EXPECT_THROW(index->Remove(9), std::out_of_range);
    index->Clear();
    EXPECT_EQ(index->Count(), 0);
    EXPECT_TRUE(index->views.empty());
    tw.Step();
    // Card 9 went through Remove, 4 and 6 through Clear. Here Clear destroys the views, where the
    // static list merely forgets them.
    for (auto& r : refs) EXPECT_FALSE(Alive(r));
}

// Filing goes through `views` in order and ends at the first repeated key. With 1, 2, 1, 3 the
// third card raises the error, so 1 and 2 stay filed and 3 is never reached.
TEST_F(CollectionsTest, StaticKeyedIndexStopsFilingAtADuplicateKey) {
    auto holder = engine::GameObject::Create("Holder");
    holder->SetActive(false);
    std::vector<Card*> cards;
    for (int k : {1, 2, 1, 3}) {
        auto* card = root->AddChild("Card")->AddComponent<Card>();
        card->key = k;
        cards.push_back(card);
    }
    auto* index = holder->AddComponent<UiUniqueStaticCollection<int, Card>>();
    index->views = cards;
    engine::ScopedLogCapture log;  // the error escapes Awake, which the engine logs
    holder->SetActive(true);
    EXPECT_TRUE(log->Contains("An item with the same key has already been added"));
    EXPECT_EQ(index->Count(), 2);
    EXPECT_TRUE(index->Contains(1) && index->Contains(2));
    EXPECT_FALSE(index->Contains(3));
    // The first card with key 1 keeps its place; the duplicate does not replace it.
    EXPECT_EQ((*index)[1], cards[0]);
}

}  // namespace
