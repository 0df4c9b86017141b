// The main menu: the start of a visit, the rating request of the third launch, Play (once, the Map load
// half-way through the mascot's start) and Settings (always reported, through the gate).
#include <gtest/gtest.h>

#include "Packages/GateWindow/Scripts/GateSignal.h"
#include "Packages/SettingsWindow/Scripts/SettingsSignal.h"
#include "Scripts/Scene/MainMenu/MainMenuController.h"
#include "Scripts/Scene/MainMenu/MainMenuInstaller.h"
#include "Scripts/Scene/MainMenu/MainMenuView.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/anim/SkeletonInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/menus/MenusTestSupport.h"

namespace Scene::MainMenu {
// A new process starts with no main-menu visit behind it.
class MainMenuControllerProbe {
public:
    // _initCount is static, so it outlives every controller made in the same test run. Zeroing it
    // is what lets one process act out several launches.
    static void NewProcess() { MainMenuController::_initCount = 0; }
};
}  // namespace Scene::MainMenu

namespace {

using Scene::MainMenu::MainMenuController;
using Scene::MainMenu::MainMenuView;

// One stay in the main menu, from construction to disposal. ctx is declared first and so destroyed
// last; the subscriptions in subs end while the bus they belong to still exists.
struct Visit {
    menus_test::MenusContext ctx;
    MainMenuView* view = nullptr;
    std::vector<std::function<void()>> gateCallbacks;
    int settingsShown = 0;
    std::vector<engine::di::SignalSubscription> subs;

    // The launch number is set before ctx.Start(), because the rating request is already decided
    // by the time the constructor returns.
    Visit(int playCount) {
        ctx.playCount.count = playCount;
        auto* root = engine::GameObject::Create("MainMenu");
        root->AddComponent<engine::RectTransform>();
        view = root->AddComponent<MainMenuView>();
        auto button = [root](const char* name) {
            auto* o = root->AddChild(name);
            o->AddComponent<engine::RectTransform>();
            return o->AddComponent<engine::Button>();
        };
        view->playButton = button("Play");
        view->settingsButton = button("Settings");
        view->tapButton = button("Tap");
        auto* mascot = root->AddChild("Mascot");
        mascot->AddComponent<engine::RectTransform>();
        view->menuAnimation = mascot->AddComponent<engine::SkeletonGraphic>();
        view->menuAnimation->SetSkeletonDataAsset(engine::SkeletonDataAsset::LoadFigure("menu"));
        auto* lock = root->AddChild("Lock");
        lock->AddComponent<engine::RectTransform>();
        view->_lockImage = lock->AddComponent<engine::Image>();
        // The lock starts hidden, so a later activeSelf() of true can only come from pressing
        // Play.
        lock->SetActive(false);
        view->cloudBlock = root->AddChild("Clouds");
        auto* installer = root->AddComponent<Scene::MainMenu::MainMenuInstaller>();
        ctx.container.DeclareSignal<GateSignal>();
        ctx.container.DeclareSignal<SettingsSignal>();
        installer->InstallBindings(ctx.container);
        // The gate's callback is stored instead of run. The test plays the gate: calling a stored
        // callback stands for a right answer, leaving it alone for no answer.
        subs.push_back(ctx.bus()->Subscribe<GateSignal>([this](const GateSignal& s) { gateCallbacks.push_back(s.Callback); }));
        subs.push_back(ctx.bus()->Subscribe<SettingsSignal>([this](const SettingsSignal&) { ++settingsShown; }));
        ctx.Start();
    }
    // A destructor's body runs before its members are destroyed, so the container can still
    // resolve the controller here. Going out of scope is therefore the way a test leaves the menu.
    ~Visit() { ctx.container.Resolve<MainMenuController>()->Dispose(); }
    // Calls the listeners directly, with no pointer and no raycast. The lock image cannot stop
    // such a click, so when one is ignored the controller itself has ignored it.
    void Click(engine::Button* b) { b->onClick().Invoke(); }
    std::string trackAnimation() {
        // Track 0 carries the mascot's current animation; an empty string means nothing is playing
        // on it.
        auto entry = view->MenuAnimation()->animationState()->GetCurrent(0);
        return entry ? entry->animation().name : "";
    }
};

struct MainMenuTest : ::testing::Test {
    testing_support::TestWorld tw;
    engine::ScopedLogCapture log{/*silenceOthers=*/true};
    int mapLoads = 0;
    void SetUp() override {
        // The fixture is new for each test but the static visit count is not. Without this the
        // rating result would depend on which tests ran before.
        Scene::MainMenu::MainMenuControllerProbe::NewProcess();
        tw.world->scenes().SetSceneList({{"MainMenu", [] {}}, {"Map", [this] { ++mapLoads; }}});
        tw.world->scenes().LoadSceneImmediate(0);
    }
};

TEST_F(MainMenuTest, AVisitStartsMusicPulseAndGreetingThenBlinks) {
    Visit v(1);
    EXPECT_EQ(v.ctx.sound.calls, (std::vector<std::string>{"background MenuBackgroundMusic 1.000000"}));
    EXPECT_EQ(v.trackAnimation(), "1.hello");
    tw.StepSeconds(0.5);
    EXPECT_GT(v.view->PlayButton()->transform()->localScale().x, 1.05f) << "the Play button pulses";
    // 0.5 s + 1.1 s = 1.6 s, just past the end of the greeting.
    tw.StepSeconds(1.1);  // "1.hello" lasts 1.5 s
    EXPECT_EQ(v.trackAnimation(), "3.blink");
    v.Click(v.view->TapButton());
    EXPECT_EQ(v.trackAnimation(), "4.tap");
    tw.StepSeconds(0.9);  // "4.tap" lasts 0.8 s
    EXPECT_EQ(v.trackAnimation(), "3.blink");
}

TEST_F(MainMenuTest, RatingIsAskedOnlyOnTheFirstVisitOfTheThirdLaunch) {
    struct Case { int launch; int rated; };
    for (Case c : {Case{1, 0}, Case{2, 0}, Case{3, 1}, Case{4, 0}, Case{10, 0}}) {
        Scene::MainMenu::MainMenuControllerProbe::NewProcess();
        {
            Visit first(c.launch);
            EXPECT_EQ(first.ctx.rating.rated, c.rated) << c.launch;
        }
        // This visit has a context of its own whose FakeRating starts at 0, so 0 here means no
        // second request. NewProcess() is not called in between, which keeps the first visit
        // counted.
        Visit again(c.launch);  // back from the map in the same run
        EXPECT_EQ(again.ctx.rating.rated, 0) << c.launch;
    }
}

TEST_F(MainMenuTest, PlayTwiceReportsOnceLocksAndLoadsMapHalfWayThroughTheStart) {
    Visit v(1);
    // Drops the music entry made at the start, leaving only what the clicks play.
    v.ctx.sound.calls.clear();
    v.Click(v.view->PlayButton());
    v.Click(v.view->PlayButton());
    v.Click(v.view->SettingsButton());  // ignored once Play was pressed
    EXPECT_EQ(v.ctx.analytics.sent, (std::vector<std::vector<std::string>>{{"funnel", "main.menu", "play.click"}}));
    EXPECT_EQ(v.ctx.sound.calls, (std::vector<std::string>{"play StartButtonClick"}));
    EXPECT_TRUE(v.view->LockImage()->gameObject()->activeSelf());
    EXPECT_TRUE(v.gateCallbacks.empty());
    EXPECT_EQ(v.trackAnimation(), "5.start");
    EXPECT_FALSE(v.view->TapButton()->onClick().HasListeners());
    // "5.start" lasts 1.5 s: the load is asked for at 0.75 s and happens at the start of the next frame.
    tw.StepSeconds(0.7);
    // At 0.7 s the timer is 0.05 s short of the load; the next step takes it to 0.8 s, past both
    // the timer and the frame that loads.
    EXPECT_EQ(mapLoads, 0);
    tw.StepSeconds(0.1);
    EXPECT_EQ(mapLoads, 1);
    EXPECT_EQ(tw.world->scenes().GetActiveScene()->name(), "Map");
    EXPECT_TRUE(v.ctx.navigator.switched.empty()) << "a direct load, not through the navigator";
}

TEST_F(MainMenuTest, DisposeBeforeTheTimerDropsTheLoad) {
    {
        Visit v(1);
        v.Click(v.view->PlayButton());
        // Leaves at 0.3 s, before the 0.75 s mark. The step after the block reaches 1.3 s in
        // total, so a timer that survived Dispose() would have loaded the map by then.
        tw.StepSeconds(0.3);
    }  // the visit's context is disposed
    tw.StepSeconds(1.0);
    EXPECT_EQ(mapLoads, 0);
}

TEST_F(MainMenuTest, SettingsIsAlwaysReportedAndOpensOnlyThroughTheGate) {
    Visit v(1);
    for (int i = 0; i < 2; ++i) v.Click(v.view->SettingsButton());
    EXPECT_EQ(v.ctx.analytics.sent, (std::vector<std::vector<std::string>>{{"funnel", "main.menu", "settings.click"},
                                                                           {"funnel", "main.menu", "settings.click"}}));
    ASSERT_EQ(v.gateCallbacks.size(), 2u);
    EXPECT_EQ(v.settingsShown, 0) << "nothing opens before the gate's right answer";
    // Two requests are waiting and only the second is answered, so exactly one settings window may
    // be asked for.
    v.gateCallbacks[1]();
    EXPECT_EQ(v.settingsShown, 1);
    EXPECT_EQ(v.ctx.sound.calls.back(), "play ButtonClick");
}

}  // namespace
