// The loading overlay in the game as it starts: the real project context, the real scene list, the
// bootstrapper, the start scene's controller and the project-wide navigator. A switch through the navigator
// shows the overlay from its start hook to its end hook, once per switch; a direct load shows none; and the
// frames rendered in between show the overlay's picture, with the car moving, and none after.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Packages/LoadingWindow/Scripts/LoadingAnimation.h"
#include "Packages/LoadingWindow/Scripts/LoadingView.h"
#include "Scripts/Bootstrapper.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IWindowsController.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/EWindowLayer.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalCloseWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalShowWindow.h"
#include "Source/ISceneNavigator.h"
#include "content/Project.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/di/ProjectContext.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"
#include "engine/storage/Prefs.h"
#include "tests/support/TestWorld.h"

using SimpleUi::Signals::EWindowLayer;

namespace {

// One run of the game up to the moment the start-up is over (the bootstrapper has gone), driven either by a
// test world's manual clock or by the headless host (which also renders).
struct GameRun {
    testing_support::TempDir data;
    std::unique_ptr<engine::World> world;
    std::function<void()> frame;
    int shows = 0, closes = 0;
    std::vector<engine::di::SignalSubscription> subs;

    void Start(std::shared_ptr<engine::Clock> clock, std::function<void()> runFrame) {
        engine::Prefs::Open(data.str());
        world = std::make_unique<engine::World>(std::move(clock));
        frame = std::move(runFrame);
        content::ConfigureProject(*world);
        world->scenes().LoadSceneImmediate(0);
        ASSERT_EQ(content::ProjectStartFailure(*world), "");
        for (int i = 0; i < 600 && (engine::FindObjectOfType<Bootstrapper>(true) || Active() != "Start"); ++i) frame();
        ASSERT_EQ(Active(), "Start");
        ASSERT_EQ(engine::FindObjectOfType<Bootstrapper>(true), nullptr);
        auto* bus = Project().Resolve<engine::di::SignalBus>();
        subs.push_back(bus->Subscribe<SimpleUi::Signals::SignalShowWindow>([this] { ++shows; }, EWindowLayer::Project));
        subs.push_back(bus->Subscribe<SimpleUi::Signals::SignalCloseWindow>([this] { ++closes; }, EWindowLayer::Project));
    }
    void Stop() {
        subs.clear();
        world.reset();
        engine::Debug::ResetToDefault();
        engine::Input::SetMultiTouchEnabled(true);
        engine::di::ProjectContext::SetInstallers({});
        engine::Prefs::Close();
    }
    engine::di::DiContainer& Project() { return engine::di::ProjectContext::Instance().Container(); }
    Source::ISceneNavigator* Navigator() { return Project().Resolve<Source::ISceneNavigator>(); }
    LoadingView* View() { return Project().Resolve<LoadingView>(); }
    bool OverlayUp() { return View()->gameObject()->activeInHierarchy(); }
    std::string Active() { return world->scenes().GetActiveScene()->name(); }
};

struct LoadingOverlayTest : ::testing::Test {
    GameRun run;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    void SetUp() override {
        run.Start(clock, [this] {
            clock->Advance(1.0 / 60.0);
            run.world->Frame();
        });
    }
    void TearDown() override { run.Stop(); }
};

TEST_F(LoadingOverlayTest, ANavigatorSwitchShowsTheOverlayFromTheStartHookToTheEndHookOnce) {
    ASSERT_FALSE(run.OverlayUp());
    auto* nav = run.Navigator();
    // Hooks of our own, added after the start controller's: they see what the framework did just before.
    bool started = false, ended = false, upAtStart = false, upAtEnd = true;
    nav->SetOnSceneLoadingStart(nav->OnSceneLoadingStart() + engine::Action<>([&] {
                                    started = true;
                                    upAtStart = run.OverlayUp();
                                }));
    nav->SetOnSceneLoadingEnd(nav->OnSceneLoadingEnd() + engine::Action<>([&] {
                                  ended = true;
                                  upAtEnd = run.OverlayUp();
                              }));
    for (const char* scene : {"Garage", "Map"}) {
        SCOPED_TRACE(scene);
        started = ended = false;
        const int showsBefore = run.shows, closesBefore = run.closes;
        nav->SwitchScene(scene);
        ASSERT_TRUE(started);
        EXPECT_TRUE(upAtStart);
        int frames = 0;
        while (!ended && frames < 600) {
            EXPECT_TRUE(run.OverlayUp()) << "frame " << frames;
            run.frame();
            ++frames;
        }
        ASSERT_TRUE(ended);
        EXPECT_FALSE(upAtEnd);
        EXPECT_EQ(run.Active(), scene);
        // Two pauses of 1 s and the load: at least 120 frames of 1/60 s (a few more for the load).
        EXPECT_GE(frames, 120);
        EXPECT_LE(frames, 130);
        run.frame();
        EXPECT_FALSE(run.OverlayUp());
        EXPECT_EQ(run.shows - showsBefore, 1);
        EXPECT_EQ(run.closes - closesBefore, 1);
        EXPECT_TRUE(run.Project().Resolve<SimpleUi::Interfaces::IWindowsController>()->Windows().empty());
    }
    // The overlay was made once, by the project context, and survived both switches.
    EXPECT_EQ(run.View()->gameObject()->scene()->name(), "DontDestroyOnLoad");
}

TEST_F(LoadingOverlayTest, ADirectLoadShowsNoOverlay) {
    run.world->scenes().LoadScene("MainMenu");
    for (int i = 0; i < 30; ++i) {
        run.frame();
        EXPECT_FALSE(run.OverlayUp());
    }
    EXPECT_EQ(run.Active(), "MainMenu");
    EXPECT_EQ(run.shows, 0);
}

// ------------------------------------------------------------------------------------------------ frames

constexpr int kW = 320, kH = 180;

struct Sample {
    const char* what;
    float u, v;  // across and up the screen, 0..1 (origin bottom left)
};
// Places of the overlay's background that nothing is drawn over and whose colour is far from the sky blue
// the host clears the screen to: the road below the car, the grass between the trees, the sun's face.
const Sample kSamples[] = {{"road", 0.50f, 0.015f}, {"grass", 0.40f, 0.22f}, {"sun", 0.13f, 0.86f}};

engine::Color32 At(const engine::Texture2D& t, float u, float v) {
    return t.GetPixel32(static_cast<int>(u * static_cast<float>(t.width() - 1)),
                        static_cast<int>(v * static_cast<float>(t.height() - 1)));
}
int Distance(engine::Color32 a, engine::Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}
// Pixels of the band the car drives through that differ between two frames.
int CarBandDifference(const engine::Texture2D& a, const engine::Texture2D& b) {
    int n = 0;
    for (int y = static_cast<int>(0.04f * kH); y < static_cast<int>(0.18f * kH); ++y)
        for (int x = 0; x < kW; ++x) n += Distance(a.GetPixel32(x, y), b.GetPixel32(x, y)) > 0;
    return n;
}
void MaybeWrite(const engine::Texture2D& t, const std::string& name) {
    if (const char* dir = std::getenv("DD_UI_FRAMES_DIR")) {
        std::filesystem::create_directories(dir);
        engine::ScreenCapture::WritePNG(t, std::string(dir) + "/" + name + ".png");
    }
}

TEST(LoadingOverlayFrames, FramesBetweenTheHooksShowTheOverlayAndNoneAfter) {
    std::unique_ptr<engine::HeadlessHost> host;
    try {
        host = std::make_unique<engine::HeadlessHost>(1.0 / 60.0, kW, kH);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no offscreen GL context here: " << e.what();
    }
    GameRun run;
    std::vector<std::shared_ptr<engine::Texture2D>> frames;  // one per frame run since the last clear
    bool capture = false;
    run.Start(host->clock(), [&] {
        host->BeginFrame();
        run.world->Frame();
        host->EndFrame();
    });
    auto hook = run.world->AddHook(
        engine::Phase::Render,
        [&] {
            if (!capture) return;
            auto t = std::make_shared<engine::Texture2D>(kW, kH);
            ASSERT_TRUE(engine::ScreenCapture::ReadScreen(*t));
            frames.push_back(t);
        },
        INT_MAX);
    (void)hook;
    auto background = engine::Texture2D::LoadFromFile(engine::AssetRoot::Path("ui/loading_bg.png"));
    ASSERT_TRUE(background);

    capture = true;
    run.frame();
    auto before = frames.back();
    MaybeWrite(*before, "before");
    frames.clear();

    auto* nav = run.Navigator();
    int endFrame = -1;
    nav->SetOnSceneLoadingEnd(nav->OnSceneLoadingEnd() +
                              engine::Action<>([&] { endFrame = static_cast<int>(frames.size()); }));
    nav->SwitchScene("Garage");
    for (int i = 0; i < 600 && endFrame < 0; ++i) run.frame();
    ASSERT_GE(endFrame, 120);
    for (int i = 0; i < 10; ++i) run.frame();
    ASSERT_EQ(frames.size(), static_cast<size_t>(endFrame + 1 + 10));

    // The overlay's picture in every frame from the start hook up to the frame in which the end hook ran.
    // 40 levels: the 2560x1440 picture is drawn 8 times smaller without mipmaps, so a screen pixel takes
    // the texels next to its sample point (outlines and the sky's rays are within a few of them).
    for (int f = 0; f < endFrame; ++f)
        for (const Sample& s : kSamples)
            EXPECT_LE(Distance(At(*frames[static_cast<size_t>(f)], s.u, s.v), At(*background, s.u, s.v)), 40)
                << s.what << " in frame " << f;
    // The scene behind differs there, so the check above cannot pass without the overlay.
    for (const Sample& s : kSamples)
        EXPECT_GT(Distance(At(*before, s.u, s.v), At(*background, s.u, s.v)), 40) << s.what << " before the switch";
    // It moves while it is up: the car drives along the road.
    EXPECT_GT(CarBandDifference(*frames[10], *frames[40]), 200);
    // From the end hook's frame on, the overlay leaves no trace: every frame is the new scene's still
    // picture (exactly the same as the last one; the placeholder scene draws nothing that moves), and it is
    // not the overlay's picture. (The start scene behind the switch plays the splash, so the screen before
    // the switch is no reference.)
    auto last = frames.back();
    for (size_t f = static_cast<size_t>(endFrame); f < frames.size(); ++f)
        for (const Sample& s : kSamples) {
            EXPECT_EQ(Distance(At(*frames[f], s.u, s.v), At(*last, s.u, s.v)), 0) << s.what << " in frame " << f;
            EXPECT_GT(Distance(At(*frames[f], s.u, s.v), At(*background, s.u, s.v)), 40) << s.what << " in frame " << f;
        }
    MaybeWrite(*frames[0], "first");
    MaybeWrite(*frames[60], "middle");
    MaybeWrite(*frames[static_cast<size_t>(endFrame - 1)], "last");
    MaybeWrite(*frames[static_cast<size_t>(endFrame)], "after");
    frames.clear();
    run.world->RemoveHook(hook);
    run.Stop();
}

}  // namespace
