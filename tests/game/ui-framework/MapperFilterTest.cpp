// The element mapper (paths, the active window's snapshot, its errors) and the filtering raycaster.
#include <gtest/gtest.h>

#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiElementView.h"
#include "Scripts/Services/SimpleUI/SimpleUi/CustomGraphicRaycaster.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Managers/UiFilterManager.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Managers/UiMapperManager.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Models/Path.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalExtensions.h"
#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/ui-framework/UiFrameworkTestSupport.h"

using namespace ui_test;
using SimpleUi::Models::Path;
using SimpleUi::Signals::EWindowLayer;
using SimpleUi::Signals::SignalExtensions;

namespace {

// Two non-empty pieces must remain after the split. "A..B" and ".A.B." both come down to A and B
// and parse, while "A." leaves one piece and "A.B.C" leaves three, so both are refused.
TEST(PathTest, SplitsAtDotsDroppingEmptyPieces) {
    struct Case {
        const char* text;
        const char* window;
        const char* element;
    };
    for (const Case& k : {Case{"A.B", "A", "B"}, Case{"A..B", "A", "B"}, Case{".A.B.", "A", "B"},
                          Case{"Menu.Play", "Menu", "Play"}}) {
        Path p(k.text);
        EXPECT_EQ(p.Window, k.window) << k.text;
        EXPECT_EQ(p.Element, k.element) << k.text;
    }
    // The exception is caught by hand because the message matters as well as the type: it must end
    // with the rejected text exactly as it was given, dots included. A path that parses falls
    // through to ADD_FAILURE.
    for (const char* bad : {"A", "A.B.C", "", "..", "A."}) {
        try {
            Path p(bad);
            ADD_FAILURE() << "'" << bad << "' parsed";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), std::string("[Path] Path to element not correct: ") + bad);
        }
    }
}

// Counts the calls it receives instead of drawing anything, so a test can tell one Highlight from
// two Resets, or show that a refused path touched nothing.
class TestElement : public SimpleUi::Abstracts::UiElementView {
public:
    std::string name;
    int highlights = 0, resets = 0;
    std::string Name() const override { return name; }
    void Highlight() override { ++highlights; }
    void Reset() override { ++resets; }
};

using Menu = RecWindow<std::tuple<>, 30>;
using Pop = RecWindow<std::tuple<SimpleUi::Interfaces::IPopUp>, 31>;
using Twins = RecWindow<std::tuple<>, 32>;

// The mapper is made by hand on the container's bus, next to three windows that are bound but not
// yet open. Each test decides which window opens, and the mapper learns of it only through
// signals.
struct MapperTest : Fixture {
    std::unique_ptr<SimpleUi::Managers::UiMapperManager> mapper;

    // A view template with elements under it (an element on an inactive object is left out).
    template <int Id>
    void BindViewWithElements(const std::string& tag, std::vector<std::pair<std::string, bool>> elements) {
        // The tag and the element list are captured by value, so the builder does not depend on
        // this call's arguments still being alive when it runs.
        auto prefab = engine::MakePrefab(tag, [tag, elements](engine::GameObject& g) {
            g.AddComponent<RecView<Id>>()->tag = tag;
            for (auto& [name, active] : elements) {
                // The game object is called "PlayObject" while the element is called "Play", so a
                // path such as "Menu.Play" can match only through the element's own Name().
                engine::GameObject* child = g.AddChild(name + "Object");
                child->AddComponent<TestElement>()->name = name;
                child->SetActive(active);
            }
        });
        SimpleUi::UiBindExtensions::BindUiView<RecController<Id>, RecView<Id>>(*container, prefab, root->transform());
    }
    void SetUp() override {
        Fixture::SetUp();
        // Every binding has to be made before StartContainer resolves the roots, and the base
        // SetUp has to run first because it creates the container and the root used here.
        SimpleUi::SimpleUiInstaller(EWindowLayer::Local).InstallBindings(*container);
        BindViewWithElements<30>("Menu", {{"Play", true}, {"Home", true}, {"Hidden", false}});
        BindWindow<Menu>(*container, "Menu");
        BindViewWithElements<31>("Pop", {{"Ok", true}});
        BindWindow<Pop>(*container, "Pop");
        // Binding two elements of one name is accepted, as this runs before each test; the clash
        // shows only when Twins is opened.
        BindViewWithElements<32>("Twins", {{"Same", true}, {"Same", true}});
        BindWindow<Twins>(*container, "Twins");
        StartContainer();
        // The layer must be the one the tests open their windows on, otherwise the mapper would
        // not hear of them.
        mapper = std::make_unique<SimpleUi::Managers::UiMapperManager>(bus(), EWindowLayer::Local);
        mapper->Initialize();
    }
    void TearDown() override {
        // The mapper holds a bus pointer resolved from the container, so it lets go of the bus
        // before the base TearDown destroys the container. After the test that disposes the mapper
        // itself this is a second call, which Dispose has to tolerate.
        mapper->Dispose();
        Fixture::TearDown();
    }
    engine::di::SignalBus* bus() { return container->Resolve<engine::di::SignalBus>(); }
    // Searches everything under the root, not just the active window, and returns the first match.
    // Callers dereference the result at once, so the name must be one given in SetUp.
    TestElement* Element(const std::string& name) {
        for (auto* e : root->GetComponentsInChildren<TestElement>(true))
            if (e->name == name) return e;
        return nullptr;
    }
};

TEST_F(MapperTest, NothingIsFoundBeforeAWindowIsActive) {
    EXPECT_EQ(mapper->WindowData(), nullptr);
    // This path is well formed, so what fails here is the missing window and not the parsing.
    EXPECT_THROW(mapper->Highlight("Menu.Play"), std::logic_error);
    EXPECT_THROW(mapper->GetElementId("Menu"), std::invalid_argument);  // the path is checked first
}

TEST_F(MapperTest, FindsElementsOfTheActiveWindowByExactPath) {
    SignalExtensions::OpenWindow<Menu>(*bus(), EWindowLayer::Local);
    ASSERT_NE(mapper->WindowData(), nullptr);
    EXPECT_EQ(mapper->WindowData()->Name, "Menu");
    // The id belongs to the element's game object, not to the component, which is also the kind of
    // id the raycaster's filter compares.
    EXPECT_EQ(mapper->GetElementId("Menu.Play"), Element("Play")->gameObject()->GetInstanceID());
    // One Highlight and two Resets in a row must arrive as exactly 1 and 2: the mapper passes each
    // call on and does not swallow a repeated Reset.
    mapper->Highlight("Menu.Home");
    mapper->Reset("Menu.Home");
    mapper->Reset("Menu.Home");
    EXPECT_EQ(Element("Home")->highlights, 1);
    EXPECT_EQ(Element("Home")->resets, 2);
    // The window name is compared exactly; a name the window lacks is a missing key.
    EXPECT_THROW(mapper->Highlight("menu.Play"), std::logic_error);
    EXPECT_THROW(mapper->Highlight("Menu.Nothing"), std::out_of_range);
    EXPECT_THROW(mapper->Highlight("Menu.Hidden"), std::out_of_range);  // inactive when the window opened
    // Had "menu.Play" been matched without regard to case, Play would have been highlighted; a
    // count of 0 shows that the failed lookups reached no element.
    EXPECT_EQ(Element("Play")->highlights, 0);
}

TEST_F(MapperTest, APopupBecomesTheMappedWindowUntilTheWindowBeneathIsActiveAgain) {
    SignalExtensions::OpenWindow<Menu>(*bus(), EWindowLayer::Local);
    SignalExtensions::OpenWindow<Pop>(*bus(), EWindowLayer::Local);
    EXPECT_EQ(mapper->WindowData()->Name, "Pop");
    // Menu stays visible beneath a popup, but only the active window is mapped, so its paths are
    // refused although its elements still exist.
    EXPECT_THROW(mapper->GetElementId("Menu.Play"), std::logic_error);
    EXPECT_EQ(mapper->GetElementId("Pop.Ok"), Element("Ok")->gameObject()->GetInstanceID());
    SignalExtensions::BackWindow(*bus(), EWindowLayer::Local);
    EXPECT_EQ(mapper->GetElementId("Menu.Play"), Element("Play")->gameObject()->GetInstanceID());
}

TEST_F(MapperTest, AWindowWithTwoElementsOfOneNameKeepsThePreviousSnapshot) {
    SignalExtensions::OpenWindow<Menu>(*bus(), EWindowLayer::Local);
    // The exception reaches the caller of OpenWindow, so the snapshot is taken while the request
    // is being handled. The new snapshot must be complete before it replaces the old one, or
    // Menu's paths would be lost here.
    EXPECT_THROW(SignalExtensions::OpenWindow<Twins>(*bus(), EWindowLayer::Local), std::invalid_argument);
    EXPECT_EQ(mapper->WindowData()->Name, "Menu");
    EXPECT_NO_THROW(mapper->GetElementId("Menu.Play"));
}

TEST_F(MapperTest, DisposedMapperStopsFollowingWindows) {
    // Disposed before the first window opens: WindowData can then be null only if the later
    // opening went unheard.
    mapper->Dispose();
    SignalExtensions::OpenWindow<Menu>(*bus(), EWindowLayer::Local);
    EXPECT_EQ(mapper->WindowData(), nullptr);
}

// ------------------------------------------------------------------------------------------ raycaster

struct FilterTest : ::testing::Test {
    testing_support::TestWorld tw;
    SimpleUi::CustomGraphicRaycaster* raycaster = nullptr;
    engine::Image* back = nullptr;
    engine::Image* front = nullptr;
    engine::Image* child = nullptr;

    engine::Image* MakeImage(engine::Transform* parent, const char* name, engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name, parent);
        go->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
        return go->AddComponent<engine::Image>();
    }
    void SetUp() override {
        // This size puts the screen centre at (640, 360), the point that Hits casts at.
        engine::Screen::SetSize(1280, 720);
        auto* go = engine::GameObject::Create("Canvas");
        go->AddComponent<engine::RectTransform>();
        auto* canvas = go->AddComponent<engine::Canvas>();
        go->AddComponent<engine::CanvasScaler>();
        raycaster = go->AddComponent<SimpleUi::CustomGraphicRaycaster>();
        canvas->UpdateRootRect();
        // The three images all cover the centre. Siblings made later lie in front and a child lies
        // in front of its parent, which gives the hit order Child, Front, Back that the tests
        // expect.
        back = MakeImage(go->transform(), "Back", {2000, 1000});
        front = MakeImage(go->transform(), "Front", {400, 400});
        child = MakeImage(front->transform(), "Child", {100, 100});
    }
    // Names hit at the screen centre, front first, after whatever was in the list before.
    std::vector<std::string> Hits(std::vector<engine::RaycastResult> list = {}) {
        // No frame passes between building the images and the cast, so the canvases are brought up
        // to date by hand.
        engine::Canvas::ForceUpdateCanvases();
        engine::PointerEventData e;
        e.position = {640, 360};
        // The same list carries earlier hits in and the results out, so filtering and blocking
        // apply to what other raycasters found too. It is a copy, and the caller's list stays as
        // it was.
        raycaster->Raycast(e, list);
        std::vector<std::string> names;
        for (auto& h : list) names.push_back(h.gameObject->name());
        return names;
    }
    static int Id(engine::Component* c) { return c->gameObject()->GetInstanceID(); }
};

TEST_F(FilterTest, WithoutSettingsEveryHitPasses) {
    EXPECT_EQ(Hits(), (std::vector<std::string>{"Child", "Front", "Back"}));
    EXPECT_FALSE(raycaster->BlockAll());
}

TEST_F(FilterTest, BlockAllEmptiesTheWholeListWhateverTheFilter) {
    auto* elsewhere = engine::GameObject::Create("OtherRaycastersHit");
    engine::RaycastResult earlier;
    earlier.gameObject = elsewhere;
    // Front lies under the pointer and is on the filter, so it would pass; an empty result
    // therefore shows that BlockAll outranks the filter.
    raycaster->SetFilter(std::vector<int>{Id(front)});
    raycaster->SetBlockAll(true);
    EXPECT_TRUE(Hits({earlier}).empty());
    raycaster->SetBlockAll(false);
    EXPECT_EQ(raycaster->Filter(), (std::vector<int>{Id(front)}));  // BlockAll leaves the filter alone
}

TEST_F(FilterTest, FilterKeepsOnlyListedObjectsNotTheirChildren) {
    auto* elsewhere = engine::GameObject::Create("OtherRaycastersHit");
    engine::RaycastResult earlier;
    earlier.gameObject = elsewhere;
    const int ids[] = {Id(front), Id(back)};
    raycaster->SetFilter(std::span<const int>(ids));
    // Child is hit first but its id is not listed, and being under Front does not save it. The
    // earlier hit from elsewhere is dropped for the same reason.
    EXPECT_EQ(Hits({earlier}), (std::vector<std::string>{"Front", "Back"}));
    // Appended, not replaced; DropFilter lets everything through again.
    SimpleUi::Managers::UiFilterManager manager(raycaster);
    manager.SetFilter({Id(child)});
    EXPECT_EQ(raycaster->Filter(), (std::vector<int>{Id(front), Id(back), Id(child)}));
    // The filter now reads Front, Back, Child, yet the result is Child, Front, Back: the filter
    // selects hits and does not reorder them.
    EXPECT_EQ(Hits(), (std::vector<std::string>{"Child", "Front", "Back"}));
    // SetFilter appends, so without this drop Back would join the three ids already there and
    // nothing would be filtered out below.
    manager.DropFilter();
    raycaster->SetFilter(std::vector<int>{Id(back)});
    EXPECT_EQ(Hits({earlier}), (std::vector<std::string>{"Back"}));
    manager.DropFilter();
    EXPECT_TRUE(raycaster->Filter().empty());
    // An empty filter means no filtering, not that nothing passes: the earlier hit survives and
    // stays ahead of the raycaster's own.
    EXPECT_EQ(Hits({earlier}), (std::vector<std::string>{"OtherRaycastersHit", "Child", "Front", "Back"}));
}

}  // namespace
