// The location map: each place button stores its place and switches to the garage through the navigator;
// only City sends an event; a second tap during the switch stores again but switches once; Home loads the
// main menu directly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Scripts/Scene/Map/MapController.h"
#include "Scripts/Scene/Map/MapView.h"
#include "Scripts/Services/AnalyticsService/IAnalyticsService.h"
#include "Scripts/Services/Database/DatabaseService.h"
#include "Scripts/Services/SoundService/ISoundService.h"
#include "Source/SceneNavigator.h"
#include "content/MapScene.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Di.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

using Services::Database::Maps;

namespace {

// Everything the map asks of its services, in the order it asked.
struct Journal {
    // One list shared by the three recorders below, so a test can check the order of calls across
    // services and not just within one.
    std::vector<std::string> lines;
};

struct RecordingSound : ISoundService {
    explicit RecordingSound(Journal* j) : journal(j) {}
    Journal* journal;
    std::string none;
    bool IsBackgroundMuted() const override { return false; }
    const std::string& LastBackgroundMusic() const override { return none; }
    float LastBackgroundMusicVolume() const override { return 0; }
    void PlaySound(const std::string& name, std::function<void()> onComplete, bool isLoop, float volume) override {
        // Builds one line per sound, with the volume written to six decimals. A plain click gives
        // "sound ButtonClick 1.000000"; a looping sound with a callback at half volume would give
        // "sound X +done loop 0.500000". The callback is noted but never run.
        journal->lines.push_back("sound " + name + (onComplete ? " +done" : "") + (isLoop ? " loop" : "") +
                                 " " + std::to_string(volume));
    }
    void StopSound(const std::string& name) override { journal->lines.push_back("stop " + name); }
    void StopAllSounds() override { journal->lines.push_back("stop all"); }
    // The volume is left out. The "music" prefix is what the last test searches for.
    void Background(const std::string& name, float) override { journal->lines.push_back("music " + name); }
    void SetBackgroundMuteState(bool) override {}
};

struct RecordingAnalytics : IAnalyticsService {
    explicit RecordingAnalytics(Journal* j) : journal(j) {}
    Journal* journal;
    void SendReport(const std::vector<std::string>& messages) override {
        // Joins the messages with spaces, so {"funnel", "a"} becomes "event funnel a". The borders
        // between messages are lost: a message containing a space looks like two.
        std::string line = "event";
        for (const auto& m : messages) line += " " + m;
        journal->lines.push_back(line);
    }
    void SendReport(AnalyticsEnum) override { journal->lines.push_back("event enum"); }
    // Content reports are written exactly like ordinary ones, so the journal cannot tell them
    // apart.
    void SendContentReport(const std::vector<std::string>& m) override { SendReport(m); }
};

// The content database without its asset loading: only the chosen place matters here.
struct RecordingDatabase : Services::Database::DatabaseService {
    explicit RecordingDatabase(Journal* j) : journal(j) {}
    Journal* journal;
    void Initialize() override {}
    // Writes the place as its number (City is 0, Jungle is 1), then lets the real database store
    // it. Without the base call SelectedMap() would not follow the choice.
    void SetSelectedMap(Maps map) override {
        journal->lines.push_back("map " + std::to_string(static_cast<int>(map)));
        DatabaseService::SetSelectedMap(map);
    }
};

// Runs the real map scene and the real navigator; only the sound, the analytics and the database's
// loading are replaced.
class MapSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both axes give the same ratio, 1280 / 2560 = 720 / 1440 = 0.5, so the canvas scale is
        // exactly one half however width and height are blended. Tap() relies on that.
        engine::Screen::SetSize(1280, 720);
        engine::di::ProjectContext::SetInstallers({engine::di::InstallerFunction([this](engine::di::DiContainer& c) {
            c.Bind<ISoundService>().FromInstance(&sound);
            c.Bind<IAnalyticsService>().FromInstance(&analytics);
            c.Bind<Services::Database::IDatabaseService>().FromInstance(&database);
            c.BindInterfacesAndSelfTo<Source::SceneNavigator>().AsSingle();
        })});
        std::vector<engine::SceneEntry> scenes;
        for (const char* name : {"Start", "MainMenu", "Garage"})
            scenes.push_back({name, [name] {
                                  engine::GameObject::Create("SceneContext")->AddComponent<engine::di::SceneContext>();
                                  engine::GameObject::Create(std::string(name) + "Thing");
                              }});
        scenes.push_back({"Map", content::BuildMapScene});
        tw.world->scenes().SetSceneList(std::move(scenes));
        tw.world->scenes().LoadSceneImmediate(3);
        tw.Step();
        navigator = engine::di::ProjectContext::Instance().Container().Resolve<Source::SceneNavigator>();
        // Adds to the action already set instead of replacing it, so earlier listeners still run.
        // Each start of a navigator switch then leaves one "loading window" line.
        navigator->SetOnSceneLoadingStart(navigator->OnSceneLoadingStart() + engine::Action<>([this] {
                                              journal.lines.push_back("loading window");
                                          }));
        view = engine::FindObjectOfType<Scene::Map::MapView>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use view
        // without checking it again.
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override { engine::di::ProjectContext::SetInstallers({}); }

    std::string Active() { return tw.world->scenes().GetActiveScene()->name(); }

    // A real tap (down and up a frame apart) on the centre of a button anchored at one point: the canvas's
    // reference is 2560x1440 on a 1280x720 screen, so a canvas unit is half a pixel.
    void Tap(engine::Component* button) {
        auto* rect = button->gameObject()->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        engine::Vector2 at = rect->anchoredPosition();
        // The sum below holds only when both anchors are the same point; with stretched anchors
        // the position would not be measured from a single place.
        ASSERT_EQ(rect->anchorMin().x, rect->anchorMax().x);
        ASSERT_EQ(rect->anchorMin().y, rect->anchorMax().y);
        // Anchor times screen size plus half the offset. An anchor of (0.5, 0.5) with an offset of
        // (200, -100) gives (640 + 100, 360 - 50) = (740, 310). This takes the button's parent to
        // fill the canvas and its pivot to be in the middle.
        engine::Vector2 screen{rect->anchorMin().x * 1280 + at.x / 2, rect->anchorMin().y * 720 + at.y / 2};
        engine::Input::FeedMouse(engine::PointerAction::Down, screen);
        tw.Step();
        engine::Input::FeedMouse(engine::PointerAction::Up, screen);
        tw.Step();
    }

    // The order of these members matters. The journal comes before the recorders that point to it,
    // and the world comes after them, so it is destroyed while the services its scenes use still
    // exist.
    Journal journal;
    RecordingSound sound{&journal};
    RecordingAnalytics analytics{&journal};
    RecordingDatabase database{&journal};
    testing_support::TestWorld tw;
    Source::SceneNavigator* navigator = nullptr;
    Scene::Map::MapView* view = nullptr;
};

}  // namespace

TEST_F(MapSceneTest, EachPlaceStoresItselfAndOnlyCitySendsTheEvent) {
    struct Case {
        // A pointer to the getter, not to a button: the map is loaded again on every pass, and a
        // button kept from an earlier pass would be gone.
        MapButtonView* (Scene::Map::MapView::*button)() const;
        Maps map;
        bool sendsEvent;
    };
    const Case cases[] = {
        {&Scene::Map::MapView::CityButton, Maps::City, true},
        {&Scene::Map::MapView::JungleButton, Maps::Jungle, false},
        {&Scene::Map::MapView::FarmButton, Maps::Farm, false},
        {&Scene::Map::MapView::DesertButton, Maps::Desert, false},
        {&Scene::Map::MapView::CastleButton, Maps::Castle, false},
        {&Scene::Map::MapView::WinterButton, Maps::Winter, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.map));
        journal.lines.clear();
        // Resolved again on each pass, since the controller belongs to the container of the map
        // scene that is loaded now.
        Scene::Map::MapController* controller =
            tw.world->scenes().GetActiveScene()->name() == "Map"
                ? engine::FindObjectOfType<engine::di::SceneContext>()->Container().Resolve<Scene::Map::MapController>()
                : nullptr;
        ASSERT_NE(controller, nullptr);
        // The controller's reaction, as a tap on that button gives it (the taps themselves are below).
        controller->MapButtonBehaviour(c.map);
        // The click sound and the stored place come first, then the event for City alone, and the
        // loading window last. City therefore gives four lines and the other places three.
        std::vector<std::string> expected{"sound ButtonClick 1.000000", "map " + std::to_string(static_cast<int>(c.map))};
        if (c.sendsEvent) expected.push_back("event funnel level.selector location.park.click success");
        expected.push_back("loading window");
        EXPECT_EQ(journal.lines, expected);
        EXPECT_EQ(database.SelectedMap(), c.map);
        // Every place switches to the garage through the navigator; end that switch and come back.
        tw.StepUntil([&] { return !navigator->isSceneLoading(); }, 600);
        EXPECT_EQ(Active(), "Garage");
        // Goes back directly, not through the navigator. The load happens at the start of the next
        // frame, hence the steps before the scene is checked.
        tw.world->scenes().LoadScene("Map");
        tw.Step(2);
        ASSERT_EQ(Active(), "Map");
        // The old view went away with its scene, so the member is refreshed before it is used
        // again.
        view = engine::FindObjectOfType<Scene::Map::MapView>();
        ASSERT_NE(view, nullptr);
        EXPECT_NE((view->*c.button)(), nullptr);
    }
}

TEST_F(MapSceneTest, TappingJungleStoresItQuietlyAndSwitchesToTheGarage) {
    Tap(view->JungleButton()->Button());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"sound ButtonClick 1.000000", "map 1", "loading window"}));
    EXPECT_TRUE(navigator->isSceneLoading());
    tw.StepUntil([&] { return !navigator->isSceneLoading(); }, 600);
    EXPECT_EQ(Active(), "Garage");
    EXPECT_EQ(database.SelectedMap(), Maps::Jungle);
}

TEST_F(MapSceneTest, SecondPlaceDuringTheSwitchOverwritesTheChoiceButSwitchesOnce) {
    Tap(view->JungleButton()->Button());
    ASSERT_TRUE(navigator->isSceneLoading());
    ASSERT_EQ(Active(), "Map");  // the navigator pauses before it loads
    // Leaves only what the second tap causes, so a second "loading window" would show up at once.
    journal.lines.clear();
    Tap(view->CityButton()->Button());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"sound ButtonClick 1.000000", "map 0",
                                                       "event funnel level.selector location.park.click success"}))
        << "the second request plays, stores and reports, but opens no second loading window";
    tw.StepUntil([&] { return !navigator->isSceneLoading(); }, 600);
    EXPECT_EQ(Active(), "Garage");
    EXPECT_EQ(database.SelectedMap(), Maps::City);
}

TEST_F(MapSceneTest, HomeLoadsTheMainMenuDirectlyWithoutTheNavigator) {
    Tap(view->HomeButton());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"sound ButtonClick 1.000000"}));
    // Tap() has already run two frames, so a switch begun through the navigator would show here.
    EXPECT_FALSE(navigator->isSceneLoading());
    tw.Step();  // a direct load happens at the start of the next frame
    EXPECT_EQ(Active(), "MainMenu");
}

TEST_F(MapSceneTest, SceneHoldsTheMapPictureItsFigureAndSixPlacesAndStartsNoMusic) {
    ASSERT_NE(view->Map(), nullptr);
    ASSERT_NE(view->Background(), nullptr);
    ASSERT_NE(view->MapAnimation(), nullptr);
    EXPECT_TRUE(view->MapAnimation()->valid()) << "the map figure's skeleton loads from assets/anim/map";
    std::vector<engine::Vector2> places;
    for (MapButtonView* b : {view->CityButton(), view->DesertButton(), view->JungleButton(), view->CastleButton(),
                             view->WinterButton(), view->FarmButton()}) {
        ASSERT_NE(b, nullptr);
        ASSERT_NE(b->Button(), nullptr);
        places.push_back(b->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition());
    }
    // Compares each of the 15 pairs once. "Overlap" means the very same anchored position;
    // pictures that merely touch are not caught.
    for (size_t i = 0; i < places.size(); ++i)
        for (size_t j = i + 1; j < places.size(); ++j)
            EXPECT_FALSE(places[i].x == places[j].x && places[i].y == places[j].y) << i << " and " << j << " overlap";
    // rfind with position 0 matches only at the start of the line: it returns 0 for "music X" and
    // npos for "sound music", so only background music fails the check.
    for (const auto& line : journal.lines) EXPECT_NE(line.rfind("music", 0), 0u) << line;
}
