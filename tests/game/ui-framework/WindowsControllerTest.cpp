// The windows controller: what opening a window does to the windows beneath it, what a step back restores,
// the notices of each change, back to root, Reset, the routing of requests by layer, and requests by name.
#include <gtest/gtest.h>

#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalActiveWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalCloseWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalExtensions.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalFocusWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalOpenRootWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalShowWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/WindowsController.h"
#include "engine/core/Debug.h"
#include "tests/game/ui-framework/UiFrameworkTestSupport.h"

using namespace ui_test;
using SimpleUi::Interfaces::INoneHidden;
using SimpleUi::Interfaces::IPopUp;
using SimpleUi::Interfaces::IWindow;
using SimpleUi::Signals::EWindowLayer;
using SimpleUi::Signals::SignalExtensions;

namespace {

using WA = RecWindow<std::tuple<>, 10>;
using WB = RecWindow<std::tuple<>, 11>;
using WP1 = RecWindow<std::tuple<IPopUp>, 12>;
using WP2 = RecWindow<std::tuple<IPopUp>, 13>;
using WH1 = RecWindow<std::tuple<IPopUp, INoneHidden>, 14>;
using WH2 = RecWindow<std::tuple<IPopUp, INoneHidden>, 15>;
using WN = RecWindow<std::tuple<INoneHidden>, 16>;  // not a popup, but stays visible under its own kind
using WDup = RecWindow<std::tuple<>, 17>;            // also named "A", bound after A

// Binds eight windows of different kinds, each with one controller and one view, and drives them
// through signals on one layer. Tests compare three things: the controllers' states, the names on
// the stack, and the notices sent for each change. The table tests rebuild the whole fixture
// between cases, so SetUp and TearDown must work more than once on the same object.
struct WindowsControllerTest : Fixture {
    // Read during SetUp by Build and Listen, so a derived fixture has to change it before calling
    // the base SetUp.
    EWindowLayer layer = EWindowLayer::Local;
    std::vector<std::string> notices;
    // Listen only appends here, so a test that runs SetUp again clears this list first.
    std::vector<engine::di::SignalSubscription> subs;

    // Id must be the one in W's own list: W adds RecController<Id>, and BindView is what binds
    // that controller. The name serves both as the view's tag in the journal and as the window's
    // name.
    template <class W, int Id>
    void Add(engine::di::DiContainer& c, const std::string& name) {
        BindView<Id>(c, name);
        BindWindow<W>(c, name);
    }
    // The order of these lines matters. Two windows are called "A", and a request by name takes
    // the first one bound, so WDup has to come after WA. The count matters too, as the layer test
    // expects eight known windows.
    void Build(engine::di::DiContainer& c, EWindowLayer l) {
        SimpleUi::SimpleUiInstaller(l).InstallBindings(c);
        Add<WA, 10>(c, "A");
        Add<WB, 11>(c, "B");
        Add<WP1, 12>(c, "P1");
        Add<WP2, 13>(c, "P2");
        Add<WH1, 14>(c, "H1");
        Add<WH2, 15>(c, "H2");
        Add<WN, 16>(c, "N");
        Add<WDup, 17>(c, "A");
    }
    void SetUp() override {
        Fixture::SetUp();
        Build(*container, layer);
        StartContainer();
        // Listening starts after the container has, so the notices hold only what the tests' own
        // requests cause.
        Listen(*bus(), layer);
    }
    engine::di::SignalBus* bus() { return container->Resolve<engine::di::SignalBus>(); }
    // The cast gives access to Windows, KnownWindows, Layer and Reset on the concrete controller;
    // it relies on the installer having bound that class to the interface.
    SimpleUi::WindowsController* wc() {
        return static_cast<SimpleUi::WindowsController*>(container->Resolve<SimpleUi::Interfaces::IWindowsController>());
    }
    void Listen(engine::di::SignalBus& b, EWindowLayer l) {
        // Makes one recorder per kind of notice, each writing lines such as "show:A". The name is
        // read when the notice arrives and no window pointer is kept, so the lines stay valid
        // after the container is gone.
        auto rec = [this](const char* what) {
            return [this, what](IWindow* w) { notices.push_back(std::string(what) + ":" + w->Name()); };
        };
        subs.push_back(b.Subscribe<SimpleUi::Signals::SignalShowWindow>(
            [f = rec("show")](const SimpleUi::Signals::SignalShowWindow& s) { f(s.Window); }, l));
        subs.push_back(b.Subscribe<SimpleUi::Signals::SignalActiveWindow>(
            [f = rec("active")](const SimpleUi::Signals::SignalActiveWindow& s) { f(s.Window); }, l));
        subs.push_back(b.Subscribe<SimpleUi::Signals::SignalFocusWindow>(
            [f = rec("focus")](const SimpleUi::Signals::SignalFocusWindow& s) { f(s.Window); }, l));
        subs.push_back(b.Subscribe<SimpleUi::Signals::SignalCloseWindow>(
            [f = rec("close")](const SimpleUi::Signals::SignalCloseWindow& s) { f(s.Window); }, l));
    }
    template <class W>
    void Open() {
        SignalExtensions::OpenWindow<W>(*bus(), layer);
    }
    void Back() { SignalExtensions::BackWindow(*bus(), layer); }
    // "AF" shown with focus, "A-" shown without focus, "--" hidden (the window's one controller).
    template <class W>
    std::string State() {
        auto* c = container->Resolve<W>()->Controllers().at(0);
        return std::string(c->IsActive() ? "A" : "-") + (c->InFocus() ? "F" : "-");
    }
    template <class W>
    IWindow* Win() {
        return container->Resolve<W>();
    }
    // Reads the project or main controller's stack, one entry per opening, so a window opened
    // twice is listed twice.
    std::vector<std::string> Stack() {
        std::vector<std::string> names;
        for (IWindow* w : wc()->Windows()) names.push_back(w->Name());
        return names;
    }
};

TEST_F(WindowsControllerTest, OpeningOnAnEmptyStackShowsFocusesAndAnnounces) {
    Open<WA>();
    EXPECT_EQ(State<WA>(), "AF");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));
    // A window is announced as shown, then active, then focused. Show belongs to opening alone: a
    // window uncovered by a step back gets only the last two.
    EXPECT_EQ(notices, (std::vector<std::string>{"show:A", "active:A", "focus:A"}));
    EXPECT_EQ(container->Resolve<SimpleUi::Interfaces::IWindowState>()->CurrentWindowName(), "A");
    EXPECT_EQ(wc()->CurrentWindow(), Win<WA>());
    notices.clear();
    Back();
    EXPECT_EQ(State<WA>(), "--");
    EXPECT_TRUE(Stack().empty());
    // Nothing lies beneath A, so its closing is not followed by an active or focus notice for
    // another window.
    EXPECT_EQ(notices, (std::vector<std::string>{"close:A"}));
    // The last window stays the current one, by reference and by name.
    EXPECT_EQ(wc()->CurrentWindow(), Win<WA>());
    EXPECT_EQ(container->Resolve<SimpleUi::Interfaces::IWindowState>()->CurrentWindowName(), "A");
    notices.clear();
    Back();  // an empty stack: ignored
    EXPECT_TRUE(notices.empty());
}

// Every row of the covering table: what the windows beneath look like once the last window is open.
TEST_F(WindowsControllerTest, OpeningCoversTheWindowsBeneath) {
    // The steps are stored as functions because each case runs on a freshly built fixture; states
    // or window pointers read any earlier would belong to a container that no longer exists. The
    // expected strings run from the bottom window to the top one.
    struct Case {
        const char* name;
        std::function<void(WindowsControllerTest&)> open;
        std::function<std::vector<std::string>(WindowsControllerTest&)> states;
        std::vector<std::string> expected;
    };
    using T = WindowsControllerTest;
    // Staying visible depends on both windows. A popup leaves a non-popup visible but hides a
    // plain popup. INoneHidden protects a window only from its own kind: H1 survives P2, and N
    // survives B, but with A, H1, H2 open, the non-popup B hides all three.
    const std::vector<Case> cases = {
        {"popup over popup: the one beneath is hidden",
         [](T& t) { t.Open<WA>(), t.Open<WP1>(), t.Open<WP2>(); },
         [](T& t) { return std::vector<std::string>{t.State<WA>(), t.State<WP1>(), t.State<WP2>()}; },
         {"A-", "--", "AF"}},
        {"popup over a none-hidden popup: it stays visible without focus",
         [](T& t) { t.Open<WA>(), t.Open<WH1>(), t.Open<WP2>(); },
         [](T& t) { return std::vector<std::string>{t.State<WA>(), t.State<WH1>(), t.State<WP2>()}; },
         {"A-", "A-", "AF"}},
        {"non-popup over popups: the window under them and the visible popups are hidden",
         [](T& t) { t.Open<WA>(), t.Open<WH1>(), t.Open<WH2>(), t.Open<WB>(); },
         [](T& t) { return std::vector<std::string>{t.State<WA>(), t.State<WH1>(), t.State<WH2>(), t.State<WB>()}; },
         {"--", "--", "--", "AF"}},
        {"popup over a non-popup: it stays visible without focus",
         [](T& t) { t.Open<WA>(), t.Open<WP1>(); },
         [](T& t) { return std::vector<std::string>{t.State<WA>(), t.State<WP1>()}; },
         {"A-", "AF"}},
        {"non-popup over a non-popup: hidden",
         [](T& t) { t.Open<WA>(), t.Open<WB>(); },
         [](T& t) { return std::vector<std::string>{t.State<WA>(), t.State<WB>()}; },
         {"--", "AF"}},
        {"non-popup over a none-hidden non-popup: visible without focus",
         [](T& t) { t.Open<WN>(), t.Open<WB>(); },
         [](T& t) { return std::vector<std::string>{t.State<WN>(), t.State<WB>()}; },
         {"A-", "AF"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The test framework has already run SetUp once, so each case begins by undoing the
        // previous one. The TearDown that follows the test then matches the last SetUp here, and
        // no case inherits another's stack.
        TearDown();
        subs.clear();
        notices.clear();
        SetUp();
        k.open(*this);
        EXPECT_EQ(k.states(*this), k.expected);
    }
}

// Every row of the step-back table: the windows after one back request, the notices, the current window.
TEST_F(WindowsControllerTest, BackRestoresTheWindowsBeneath) {
    // Built like the covering table, with the notices of the step back and the resulting current
    // window added, since these can name different windows.
    struct Case {
        const char* name;
        std::function<void(WindowsControllerTest&)> open;
        std::function<std::vector<std::string>(WindowsControllerTest&)> states;
        std::vector<std::string> expected;
        std::vector<std::string> notices;
        const char* current;  // the current window's name afterwards
    };
    using T = WindowsControllerTest;
    // Focus goes to whatever is now on top, but the current window is the nearest non-popup. With
    // A, P1, P2 open, one step back focuses P1 and leaves A current; with only P1 and P2 there is
    // no current window. Closing B over A, H1, H2 makes both popups visible again, but H2 alone
    // gets the focus and the notices.
    const std::vector<Case> cases = {
        {"a non-popup under a non-popup",
         [](T& t) { t.Open<WA>(), t.Open<WB>(); },
         [](T& t) { return std::vector<std::string>{t.State<WA>(), t.State<WB>()}; },
         {"AF", "--"},
         {"close:B", "active:A", "focus:A"},
         "A"},
        {"a popup closed over its non-popup",
         [](T& t) { t.Open<WA>(), t.Open<WP1>(); },
         [](T& t) { return std::vector<std::string>{t.State<WA>(), t.State<WP1>()}; },
         {"AF", "--"},
         {"close:P1", "active:A", "focus:A"},
         "A"},
        {"two popups: the hidden one comes back with focus",
         [](T& t) { t.Open<WA>(), t.Open<WP1>(), t.Open<WP2>(); },
         [](T& t) { return std::vector<std::string>{t.State<WA>(), t.State<WP1>(), t.State<WP2>()}; },
         {"A-", "AF", "--"},
         {"close:P2", "active:P1", "focus:P1"},
         "A"},
        {"two none-hidden popups",
         [](T& t) { t.Open<WA>(), t.Open<WH1>(), t.Open<WH2>(); },
         [](T& t) { return std::vector<std::string>{t.State<WA>(), t.State<WH1>(), t.State<WH2>()}; },
         {"A-", "AF", "--"},
         {"close:H2", "active:H1", "focus:H1"},
         "A"},
        {"a non-popup closed over a popup",
         [](T& t) { t.Open<WA>(), t.Open<WP1>(), t.Open<WB>(); },
         [](T& t) { return std::vector<std::string>{t.State<WA>(), t.State<WP1>(), t.State<WB>()}; },
         {"A-", "AF", "--"},
         {"close:B", "active:P1", "focus:P1"},
         "A"},
        {"a non-popup closed over two none-hidden popups",
         [](T& t) { t.Open<WA>(), t.Open<WH1>(), t.Open<WH2>(), t.Open<WB>(); },
         [](T& t) { return std::vector<std::string>{t.State<WA>(), t.State<WH1>(), t.State<WH2>(), t.State<WB>()}; },
         {"A-", "A-", "AF", "--"},
         {"close:B", "active:H2", "focus:H2"},
         "A"},
        {"popups only",
         [](T& t) { t.Open<WP1>(), t.Open<WP2>(); },
         [](T& t) { return std::vector<std::string>{t.State<WP1>(), t.State<WP2>()}; },
         {"AF", "--"},
         {"close:P2", "active:P1", "focus:P1"},
         ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        subs.clear();
        SetUp();
        k.open(*this);
        // Cleared after opening and before the step back, so the openings' own notices do not mix
        // with the expected ones.
        notices.clear();
        Back();
        EXPECT_EQ(k.states(*this), k.expected);
        EXPECT_EQ(notices, k.notices);
        IWindow* current = wc()->CurrentWindow();
        // A missing current window is compared as an empty name, which is what the popups-only row
        // expects.
        EXPECT_EQ(current ? current->Name() : std::string(), k.current);
    }
}

TEST_F(WindowsControllerTest, ClosingEverythingLeavesEveryWindowInTheDefaultState) {
    Open<WA>();
    Open<WP1>();
    Open<WB>();
    Open<WH1>();
    // One step back for each of the four openings. Between them they cover a popup over a
    // non-popup, a non-popup over a popup, and a popup over a non-popup again.
    for (int i = 0; i < 4; ++i) Back();
    for (auto* w : {Win<WA>(), Win<WP1>(), Win<WB>(), Win<WH1>()}) {
        // Controllers() is reached through WindowBase, which each RecWindow derives from.
        auto* c = static_cast<SimpleUi::WindowBase*>(w)->Controllers().at(0);
        EXPECT_FALSE(c->IsActive() || c->InFocus()) << w->Name();
    }
    // A was covered and uncovered repeatedly on the way, so its controller is the one checked for
    // leftovers: the flags being off is not enough if States() still holds entries for the next
    // opening.
    EXPECT_TRUE(static_cast<RecController<10>*>(container->Resolve<RecController<10>>())->States().empty());
}

TEST_F(WindowsControllerTest, BackToRootClosesAllButTheBottomWindow) {
    Open<WA>();
    Open<WB>();
    Open<WP1>();
    // Drops the notices of the three openings, so the list below shows the return to the root
    // alone.
    notices.clear();
    bus()->Fire(SimpleUi::Signals::SignalOpenRootWindow{}, layer);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));
    // Going to the root works as repeated single steps back. B therefore becomes active and
    // focused for a moment after P1 closes, and is then closed itself; listeners must be ready for
    // such passing notices.
    EXPECT_EQ(notices, (std::vector<std::string>{"close:P1", "active:B", "focus:B", "close:B", "active:A", "focus:A"}));
    EXPECT_EQ(State<WA>(), "AF");
    EXPECT_EQ(State<WB>(), "--");
    EXPECT_EQ(State<WP1>(), "--");
}

TEST_F(WindowsControllerTest, ResetClosesEveryWindowAndForgetsTheCurrentOne) {
    Open<WA>();
    Open<WB>();
    notices.clear();
    // Called directly on the controller, since this is a method and not a request sent over the
    // bus.
    wc()->Reset();
    EXPECT_TRUE(Stack().empty());
    // This is where Reset differs from stepping back through every window, which leaves the last
    // window as the current one.
    EXPECT_EQ(wc()->CurrentWindow(), nullptr);
    // A is uncovered and focused when B closes, and only then closed, so even a window about to go
    // gets its active and focus notices.
    EXPECT_EQ(notices, (std::vector<std::string>{"close:B", "active:A", "focus:A", "close:A"}));
    EXPECT_EQ(State<WA>(), "--");
}

TEST_F(WindowsControllerTest, ByNameTheFirstOfTwoWindowsWithThatNameOpens) {
    SignalExtensions::OpenWindow(*bus(), std::string("A"), layer);
    // Both candidates are called "A", so the windows are compared by pointer; the name would not
    // tell them apart.
    EXPECT_EQ(wc()->Windows().back(), Win<WA>());
    EXPECT_EQ(State<WA>(), "AF");
    EXPECT_EQ(State<WDup>(), "--");
    // Names are compared exactly.
    engine::ScopedLogCapture log;
    SignalExtensions::OpenWindow(*bus(), std::string("a"), layer);
    // WA and WDup differ from "a" only in case, so a single entry shows that neither was opened a
    // second time.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));
}

TEST_F(WindowsControllerTest, ARequestForNoWindowChangesNothingAndIsLogged) {
    Open<WA>();
    // Cleared so that the check below proves the three refused requests sent no notices.
    notices.clear();
    engine::ScopedLogCapture log;
    SignalExtensions::OpenWindow(*bus(), std::string("Nowhere"), layer);
    // A genuine window class that is not bound in the container, so a request for its type finds
    // nothing. Journal below is the opposite case: bound, but not a window.
    struct Unbound : SimpleUi::WindowBase {
        std::string Name() const override { return "Unbound"; }
        void AddControllers() override {}
    };
    SignalExtensions::OpenWindow<Unbound>(*bus(), layer);
    SignalExtensions::OpenWindow(*bus(), std::type_index(typeid(ui_test::Journal)), layer);  // bound, not a window
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(State<WA>(), "AF");
    EXPECT_TRUE(notices.empty());
    // One entry for each of the three requests. This is an assertion that stops the test because
    // the next check indexes the list.
    ASSERT_EQ(log->entries.size(), 3u);
    EXPECT_EQ(log->entries[0].message, "[WindowsController] No window named 'Nowhere' on the Local layer");
    EXPECT_TRUE(log->Contains("No window of type"));
}

TEST_F(WindowsControllerTest, OpeningTheTopWindowAgainCoversItselfAndTakesTwoBacks) {
    Open<WA>();
    // Taking the lines empties the journal, so what is compared next comes from the second opening
    // only.
    journal.Take();
    Open<WA>();
    // The window is treated first as the one beneath and then as the new top: it is hidden and
    // loses focus before it is shown and focused again. In each half the view acts before its
    // controller, and the focus change comes last.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"A.view.hide", "A.hide", "A.focus(0)", "A.view.show", "A.show",
                                                         "A.focus(1)"}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A", "A"}));
    // The first step back removes the upper entry and restores the window beneath, which is the
    // same A, so it ends up shown and focused. Only the second one really closes it.
    Back();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(State<WA>(), "AF");
    Back();
    EXPECT_EQ(State<WA>(), "--");
}

// Two layers: the project context serves Project, a scene context below it serves Local.
struct LayerRoutingTest : WindowsControllerTest {
    // A child of the main container that keeps a raw pointer to it, so it must be created after
    // its parent and destroyed before it.
    std::unique_ptr<engine::di::DiContainer> scene;
    void SetUp() override {
        // Set before the base SetUp, which installs the main container's controller and the
        // listeners for whatever layer is stored here.
        layer = EWindowLayer::Project;
        WindowsControllerTest::SetUp();
        scene = std::make_unique<engine::di::DiContainer>(container.get());
        // The scene gets a bus of its own. Requests fired on it can still reach the project's
        // controller, but not the other way round, as the last checks of the routing test show.
        engine::di::SignalBusInstaller::Install(*scene);
        SimpleUi::SimpleUiInstaller(EWindowLayer::Local).InstallBindings(*scene);
        // No journal is bound in the scene; its view and controller find the one in the parent
        // container, so both layers write to the same journal.
        BindView<20>(*scene, "S");
        BindWindow<RecWindow<std::tuple<>, 20>>(*scene, "S");
        // StartContainer handles only the main container, so the scene is resolved and started by
        // hand, after its bindings are complete.
        scene->ResolveRoots();
        scene->Start();
    }
    void TearDown() override {
        // The scene goes first because its parent must still exist while it is being destroyed.
        scene.reset();
        WindowsControllerTest::TearDown();
    }
    SimpleUi::WindowsController* sceneWc() {
        return static_cast<SimpleUi::WindowsController*>(scene->Resolve<SimpleUi::Interfaces::IWindowsController>());
    }
};

TEST_F(LayerRoutingTest, EachRequestReachesOnlyTheControllerOfItsLayer) {
    auto* sceneBus = scene->Resolve<engine::di::SignalBus>();
    ASSERT_NE(sceneBus, bus());
    // The scene's windows controller knows only the scene's window.
    ASSERT_EQ(sceneWc()->KnownWindows().size(), 1u);
    EXPECT_EQ(sceneWc()->KnownWindows()[0]->Name(), "S");
    // The eight windows from Build, with both called "A" counted; the scene's own window is not
    // among them.
    EXPECT_EQ(wc()->KnownWindows().size(), 8u);
    EXPECT_EQ(sceneWc()->Layer(), EWindowLayer::Local);

    // Fired in the scene with the Project identifier: the project's controller opens A.
    SignalExtensions::OpenWindow(*sceneBus, std::string("A"), EWindowLayer::Project);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));
    // The request was fired on the scene's bus, yet the scene's controller ignores it: the layer
    // identifier decides who answers, not the place of firing.
    EXPECT_TRUE(sceneWc()->Windows().empty());
    // Fired in the scene with the Local identifier: only the scene's controller.
    SignalExtensions::OpenWindow(*sceneBus, std::string("S"), EWindowLayer::Local);
    EXPECT_EQ(sceneWc()->Windows().size(), 1u);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));
    // A Project request naming the scene's window reaches the project's controller, which has none such.
    engine::ScopedLogCapture log;
    SignalExtensions::OpenWindow(*sceneBus, std::string("S"), EWindowLayer::Project);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));
    // The scene does know a window "S", but a request is not handed on to another layer when its
    // own finds nothing, so the scene's stack keeps its single entry.
    EXPECT_EQ(sceneWc()->Windows().size(), 1u);
    EXPECT_TRUE(log->Contains("No window named 'S' on the Project layer"));
    // Back on one layer leaves the other alone.
    SignalExtensions::BackWindow(*sceneBus, EWindowLayer::Local);
    EXPECT_TRUE(sceneWc()->Windows().empty());
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));
    // Fired on the scene's bus, this closes A in the project, so steps back are routed by layer
    // just as openings are.
    SignalExtensions::BackWindow(*sceneBus, EWindowLayer::Project);
    EXPECT_TRUE(Stack().empty());
    // The project's bus has no Local layer at all.
    EXPECT_THROW(SignalExtensions::OpenWindow(*bus(), std::string("S"), EWindowLayer::Local), std::exception);
    // The refused request did not travel down to the scene, although "S" exists there and Local is
    // its layer.
    EXPECT_TRUE(sceneWc()->Windows().empty());
}

TEST_F(LayerRoutingTest, DisposedControllerHandlesNoMoreRequests) {
    auto* sceneBus = scene->Resolve<engine::di::SignalBus>();
    // Only the scene's controller is disposed; its container and bus live on, so the refusal below
    // comes from the missing listener and not from a missing bus.
    sceneWc()->Dispose();
    // Nobody listens to the Local open request any more: the bus refuses it, nothing opens.
    EXPECT_THROW(SignalExtensions::OpenWindow(*sceneBus, std::string("S"), EWindowLayer::Local), std::exception);
    EXPECT_TRUE(sceneWc()->Windows().empty());
}

}  // namespace
