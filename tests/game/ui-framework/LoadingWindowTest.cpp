// The loading window on the Project layer, its controller's own switches, and the start controller's hooks.
#include <gtest/gtest.h>

#include "Packages/LoadingWindow/Scripts/LoadingAnimation.h"
#include "Packages/LoadingWindow/Scripts/LoadingController.h"
#include "Packages/LoadingWindow/Scripts/LoadingInstaller.h"
#include "Packages/LoadingWindow/Scripts/LoadingView.h"
#include "Packages/LoadingWindow/Scripts/LoadingWindow.h"
#include "Scripts/Scene/Start/StartController.h"
#include "Scripts/Scene/Start/StartInstaller.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalActiveWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalCloseWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalExtensions.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalFocusWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalShowWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/WindowsController.h"
#include "Source/SceneNavigator.h"
#include "content/LoadingScreen.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/ui-framework/UiFrameworkTestSupport.h"

using SimpleUi::Signals::EWindowLayer;
using SimpleUi::Signals::SignalExtensions;

// Reaches the controller's direct switches, which the window framework does not use.
class LoadingControllerProbe {
public:
    static void Open(LoadingController& c) { c.Open(); }
    static void Close(LoadingController& c) { c.Close(); }
};

namespace {

// Builds a project container with the signal bus, the window framework on the Project layer and
// the loading window, then records each window signal as "what:window name". Tests open and close
// the window through the bus, or use the probe to reach the controller directly. The test world is
// declared first, so it outlives the container, and its clock drives the timed closes.
struct LoadingWindowTest : ::testing::Test {
    testing_support::TestWorld tw;
    engine::di::DiContainer project;
    std::vector<std::string> notices;
    // Declared last and so destroyed first, while the notices the handlers write to and the
    // container with the bus still exist.
    std::vector<engine::di::SignalSubscription> subs;

    void SetUp() override {
        // The bus is installed first, then the framework, then the window. The roots are resolved
        // and started only when all bindings are in place.
        engine::di::SignalBusInstaller::Install(project);
        SimpleUi::SimpleUiInstaller(EWindowLayer::Project).InstallBindings(project);
        // A bare object with the view component is enough here, since these tests look only at
        // whether the view is on. The real screen with its car and bar is tested at the end.
        auto view = engine::MakePrefab("Loading", [](engine::GameObject& g) { g.AddComponent<LoadingView>(); });
        LoadingInstaller(view).InstallBindings(project);
        project.ResolveRoots();
        project.Start();
        auto* b = bus();
        // The handlers below capture this lambda by value because they are called long after SetUp
        // has returned.
        auto note = [this](const char* what, SimpleUi::Interfaces::IWindow* w) {
            notices.push_back(std::string(what) + ":" + w->Name());
        };
        subs.push_back(b->Subscribe<SimpleUi::Signals::SignalShowWindow>(
            [note](const SimpleUi::Signals::SignalShowWindow& s) { note("show", s.Window); }, EWindowLayer::Project));
        subs.push_back(b->Subscribe<SimpleUi::Signals::SignalActiveWindow>(
            [note](const SimpleUi::Signals::SignalActiveWindow& s) { note("active", s.Window); }, EWindowLayer::Project));
        subs.push_back(b->Subscribe<SimpleUi::Signals::SignalFocusWindow>(
            [note](const SimpleUi::Signals::SignalFocusWindow& s) { note("focus", s.Window); }, EWindowLayer::Project));
        subs.push_back(b->Subscribe<SimpleUi::Signals::SignalCloseWindow>(
            [note](const SimpleUi::Signals::SignalCloseWindow& s) { note("close", s.Window); }, EWindowLayer::Project));
    }
    engine::di::SignalBus* bus() { return project.Resolve<engine::di::SignalBus>(); }
    LoadingView* view() { return project.Resolve<LoadingView>(); }
    // The cast is unchecked, so it holds only as long as the interface is bound to
    // WindowsController.
    SimpleUi::WindowsController* wc() {
        return static_cast<SimpleUi::WindowsController*>(project.Resolve<SimpleUi::Interfaces::IWindowsController>());
    }
};

TEST_F(LoadingWindowTest, OpensFocusedAndClosesWithTheCloseNoticeOnly) {
    EXPECT_FALSE(view()->gameObject()->activeSelf());  // the view's copy starts hidden
    EXPECT_EQ(project.Resolve<LoadingWindow>()->Name(), "Loading");
    // The signal is handled before the call returns: the view is on without a single frame being
    // stepped.
    SignalExtensions::OpenWindow<LoadingWindow>(*bus(), EWindowLayer::Project);
    EXPECT_TRUE(view()->gameObject()->activeSelf());
    EXPECT_TRUE(static_cast<SimpleUi::Interfaces::IUiView*>(view())->IsShow());
    EXPECT_TRUE(project.Resolve<LoadingController>()->InFocus());
    EXPECT_EQ(notices, (std::vector<std::string>{"show:Loading", "active:Loading", "focus:Loading"}));
    EXPECT_EQ(project.Resolve<SimpleUi::Interfaces::IWindowState>()->CurrentWindowName(), "Loading");
    notices.clear();
    SignalExtensions::BackWindow(*bus(), EWindowLayer::Project);
    EXPECT_FALSE(view()->gameObject()->activeSelf());
    EXPECT_FALSE(project.Resolve<LoadingController>()->InFocus());
    // No active or focus notice follows, because no other window lies beneath this one to take
    // over.
    EXPECT_EQ(notices, (std::vector<std::string>{"close:Loading"}));
    EXPECT_TRUE(wc()->Windows().empty());
    // The window list is empty, yet the current window and its name still refer to the last one
    // opened. Whether anything is open can be told only from Windows().
    EXPECT_EQ(wc()->CurrentWindow(), project.Resolve<LoadingWindow>());
    EXPECT_EQ(project.Resolve<SimpleUi::Interfaces::IWindowState>()->CurrentWindowName(), "Loading");
}

TEST_F(LoadingWindowTest, DirectCloseHidesAfterOneSecondOfGameTime) {
    auto* c = project.Resolve<LoadingController>();
    LoadingControllerProbe::Open(*c);
    EXPECT_TRUE(view()->gameObject()->activeSelf());
    // Each Close starts its own one-second timer and replaces none. Counted from here, the first
    // fires at 1.0 s and the second, started at 0.5 s, at 1.5 s. The view is still on at 0.9 s and
    // off at 1.1 s.
    LoadingControllerProbe::Close(*c);
    tw.StepSeconds(0.5);
    LoadingControllerProbe::Close(*c);  // a second timer, half a second later
    tw.StepSeconds(0.4);
    EXPECT_TRUE(view()->gameObject()->activeSelf());
    tw.StepSeconds(0.2);  // the first timer fired
    EXPECT_FALSE(view()->gameObject()->activeSelf());
    LoadingControllerProbe::Open(*c);  // opened again within the second timer's second: undone when it fires
    // This reaches 1.6 s, past the second timer at 1.5 s, which hides the view although it was
    // opened again in between.
    tw.StepSeconds(0.5);
    EXPECT_FALSE(view()->gameObject()->activeSelf());
    // Game time: at time scale 0 a pending close stands still.
    LoadingControllerProbe::Open(*c);
    LoadingControllerProbe::Close(*c);
    engine::Time::SetTimeScale(0.0f);
    tw.StepSeconds(2.0);
    EXPECT_TRUE(view()->gameObject()->activeSelf());
    engine::Time::SetTimeScale(1.0f);
    // None of the close's second passed while the scale was 0, so the full second has to run now.
    tw.StepSeconds(1.1);
    EXPECT_FALSE(view()->gameObject()->activeSelf());
}

TEST_F(LoadingWindowTest, DisposeBeforeAPendingCloseLeavesTheViewOn) {
    auto* c = project.Resolve<LoadingController>();
    LoadingControllerProbe::Open(*c);
    LoadingControllerProbe::Close(*c);
    tw.StepSeconds(0.5);
    c->Dispose();
    // By now 1.5 s have passed since Close, so the timer would have fired. Dispose cancels it and
    // does not hide the view itself.
    tw.StepSeconds(1.0);
    EXPECT_TRUE(view()->gameObject()->activeSelf());
}

TEST_F(LoadingWindowTest, StartControllerAddsOnePairOfHooksAfterThoseAlreadyThere) {
    Source::SceneNavigator nav;
    std::vector<std::string> calls;
    // The setter assigns the whole action, so code that wants to keep earlier hooks has to read
    // the action, add to it and set the sum.
    nav.SetOnSceneLoadingStart(engine::Action<>([&] { calls.push_back("earlier start"); }));
    nav.SetOnSceneLoadingEnd(engine::Action<>([&] { calls.push_back("earlier end"); }));
    // The start scene's container, a child of the project's, with its own bus.
    auto scene = std::make_unique<engine::di::DiContainer>(&project);
    engine::di::SignalBusInstaller::Install(*scene);
    // The container gets a pointer to the local navigator, which is declared before the scene's
    // container and so outlives it.
    scene->Bind<Source::ISceneNavigator>().FromInstance(&nav);
    Scene::Start::StartInstaller().InstallBindings(*scene);
    scene->ResolveRoots();
    scene->Start();
    // Two means the earlier hook plus the one the start controller added while its container
    // started.
    EXPECT_EQ(nav.OnSceneLoadingStart().size(), 2u);
    EXPECT_EQ(nav.OnSceneLoadingEnd().size(), 2u);
    // Subscribed on the project's bus, not the scene's own, because the hooks must open the window
    // that lives in the project container.
    subs.push_back(bus()->Subscribe<SimpleUi::Signals::SignalShowWindow>(
        [&](const SimpleUi::Signals::SignalShowWindow&) { calls.push_back("loading shown"); }, EWindowLayer::Project));
    subs.push_back(bus()->Subscribe<SimpleUi::Signals::SignalCloseWindow>(
        [&](const SimpleUi::Signals::SignalCloseWindow&) { calls.push_back("loading closed"); }, EWindowLayer::Project));
    // The start scene goes away; the hooks stay and still reach the project's windows.
    scene.reset();
    // Calls the hooks in the order they were added, so the earlier one runs before the overlay
    // appears.
    nav.OnSceneLoadingStart()();
    EXPECT_TRUE(view()->gameObject()->activeSelf());
    nav.OnSceneLoadingEnd()();
    EXPECT_FALSE(view()->gameObject()->activeSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"earlier start", "loading shown", "earlier end", "loading closed"}));
    // A second Initialize adds a second pair.
    Scene::Start::StartController again(&nav, bus());
    again.Initialize();
    // One earlier hook, one from the first controller, whose scene is gone, and one from this
    // controller. Initialize does not look for a pair that is already there.
    EXPECT_EQ(nav.OnSceneLoadingStart().size(), 3u);
    EXPECT_EQ(nav.OnSceneLoadingEnd().size(), 3u);
}

}  // namespace

// The overlay's motion, on the game's own loading screen: it counts real time and starts again from the
// left each time the screen is shown.
TEST(LoadingScreenMotion, CarAndBarRunOnRealTimeAndRestartWhenShown) {
    testing_support::TestWorld tw;
    auto prefab = content::LoadingScreenPrefab();
    engine::GameObject* screen = engine::Instantiate(*prefab);
    ASSERT_NE(screen, nullptr);
    auto* motion = screen->GetComponent<LoadingAnimation>();
    ASSERT_NE(motion, nullptr);
    // These paths follow the object names inside the prefab, so a renamed object there needs the
    // same change here.
    auto* car = screen->transform()->Find("Window/Car")->gameObject()->GetComponent<engine::RectTransform>();
    auto* fill = screen->transform()->Find("Window/BarBack/BarFill")->gameObject()->GetComponent<engine::Image>();
    ASSERT_TRUE(car && fill);
    // x counts from the middle of the screen, so 0 is the centre and -1280 the left edge. It is
    // read before any step, while the car is at the start of its lap.
    const float startX = car->anchoredPosition().x;
    EXPECT_LT(startX, -1280.0f);  // off the left edge of the 2560-wide screen
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    engine::Time::SetTimeScale(0.0f);  // a switch may run with game time frozen
    // With game time at scale 0 only real time advances, so any movement after this step shows
    // that the motion does not depend on the scale.
    tw.StepSeconds(LoadingAnimation::kLapSeconds / 2);
    // Half a lap: the car is in the middle of the screen and the bar half full (one frame of slack, 1/60 s
    // of a 2.5 s lap).
    EXPECT_NEAR(car->anchoredPosition().x, 0.0f, -startX * 2 / (60 * LoadingAnimation::kLapSeconds) + 1e-3f);
    // One frame is 1/150 of a lap, about 0.0067 of the bar. The car's slack above is the same
    // share of its path, which runs from startX to -startX.
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 1.0f / (60 * LoadingAnimation::kLapSeconds) + 1e-4f);
    // Nothing is stepped between hiding, showing and the checks, so the restart must happen on
    // activation itself and not in the next frame.
    screen->SetActive(false);
    screen->SetActive(true);
    EXPECT_FLOAT_EQ(car->anchoredPosition().x, startX);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    // The scale is set through a static call and not on this test's world, so it is put back by
    // hand.
    engine::Time::SetTimeScale(1.0f);
}
