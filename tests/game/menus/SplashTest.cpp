// The splash window: the white overlay over the clip's first frames (three video frames at 30 and 25 fps),
// the end timed by the clip's length, the error path and a frozen game time.
#include <gtest/gtest.h>

#include <fstream>

#include "Packages/LogotypeWindow/Scripts/LogotypeController.h"
#include "Packages/LogotypeWindow/Scripts/LogotypeInstaller.h"
#include "Packages/LogotypeWindow/Scripts/LogotypeView.h"
#include "Packages/LogotypeWindow/Scripts/LogotypeWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/AssetRoot.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoClip.h"
#include "tests/game/menus/MenusTestSupport.h"

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Ogg's page checksum: CRC-32 with polynomial 0x04c11db7, no reflection, initial 0, over the page with its
// checksum field zeroed.
uint32_t OggCrc(const uint8_t* data, size_t n) {
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= static_cast<uint32_t>(data[i]) << 24;
        for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// A copy of the splash clip that says it runs at `fps` frames a second: the frame rate fields of the Theora
// identification header (alone on the first page, as the format requires) are rewritten and that page's
// checksum made valid again.
std::string ClipAt(const std::string& folder, uint32_t fps) {
    auto bytes = ReadAll(engine::AssetRoot::Path("video/logo.ogv"));
    EXPECT_GT(bytes.size(), 64u);
    const size_t segments = bytes[26];
    size_t body = 27 + segments, length = body;
    for (size_t i = 0; i < segments; ++i) length += bytes[27 + i];
    EXPECT_EQ(std::string(bytes.begin() + static_cast<long>(body) + 1, bytes.begin() + static_cast<long>(body) + 7), "theora");
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    put32(body + 22, fps);  // numerator
    put32(body + 26, 1);    // denominator
    for (size_t i = 22; i < 26; ++i) bytes[i] = 0;
    const uint32_t crc = OggCrc(bytes.data(), length);
    for (int i = 0; i < 4; ++i) bytes[22 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
    const std::string path = folder + "/logo_" + std::to_string(fps) + ".ogv";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return path;
}

struct SplashTest : ::testing::Test {
    testing_support::TestWorld tw{1.0 / 120.0};  // fine frames, so 0.1 s and 0.12 s fall in different frames
    testing_support::TempDir dir;
    std::unique_ptr<menus_test::MenusContext> ctx;
    engine::ScopedLogCapture log{/*silenceOthers=*/true};
    int menuLoads = 0;
    int preparedFrame = -1, frame = 0;

    void SetUp() override {
        tw.world->scenes().SetSceneList({{"Start", [] {}}, {"MainMenu", [this] { ++menuLoads; }}});
        tw.world->scenes().LoadSceneImmediate(0);
    }
    void Start(const std::string& clipPath) {
        ctx = std::make_unique<menus_test::MenusContext>();
        auto prefab = engine::MakePrefab("Logotype", [clipPath](engine::GameObject& root) {
            auto* view = root.AddComponent<LogotypeView>();
            auto* video = root.AddChild("Video");
            auto* raw = video->AddComponent<engine::RawImage>();
            auto* player = video->AddComponent<engine::VideoPlayer>();
            player->SetTargetRawImage(raw);
            player->SetClip(std::make_shared<engine::VideoClip>(clipPath));
            view->_videoPlayer = player;
            view->_fadeScreen = root.AddChild("Fade")->AddComponent<engine::Image>();
            view->_fadeScreen->SetColor({1, 1, 1, 0.5f});  // the editor colour; preparation makes it opaque
        });
        LogotypeInstaller(prefab, nullptr).InstallBindings(ctx->container);
        ctx->Start();
        view()->VideoPlayer()->prepareCompleted.Add([this](engine::VideoPlayer*) { preparedFrame = frame; });
    }
    LogotypeView* view() { return ctx->container.Resolve<LogotypeView>(); }
    float alpha() { return view()->FadeScreen()->color().a; }
    void Step() {
        tw.Step();
        ++frame;
    }
    bool StepUntilPrepared() {
        for (int i = 0; i < 2000 && preparedFrame < 0; ++i) Step();
        return preparedFrame >= 0;
    }
    // Frames after preparation until the overlay starts to clear.
    int FramesUntilTheFadeStarts() {
        for (int i = 0; i < 200; ++i) {
            if (alpha() < 1.0f) return frame - preparedFrame;
            Step();
        }
        return -1;
    }
};

TEST_F(SplashTest, PlaysUnderTheWhiteOverlayThatClearsThreeVideoFramesLater) {
    struct Case { uint32_t fps; int frames; };  // 3/fps seconds in 1/120 s frames
    for (Case c : {Case{30, 12}, Case{25, 14}}) {
        SetUp();
        menuLoads = 0;
        preparedFrame = -1;
        Start(ClipAt(dir.str(), c.fps));
        EXPECT_EQ(ctx->analytics.sent, (std::vector<std::vector<std::string>>{{"funnel", "splashscreen"}}))
            << "sent before the clip is prepared";
        EXPECT_TRUE(view()->gameObject()->activeSelf());
        ASSERT_TRUE(StepUntilPrepared()) << c.fps;
        EXPECT_EQ(view()->VideoPlayer()->frameRate(), c.fps);
        EXPECT_TRUE(view()->VideoPlayer()->isPlaying()) << "playback starts at once";
        EXPECT_EQ(view()->FadeScreen()->color(), engine::Color(1, 1, 1, 1)) << "under the opaque overlay";
        // The delay starts counting in the frame after the one that prepared the clip; the fade shows one
        // frame after its delay has passed, so one frame either way of 3/fps is the tween's own rounding.
        const int frames = FramesUntilTheFadeStarts();
        EXPECT_GE(frames, c.frames) << c.fps;
        EXPECT_LE(frames, c.frames + 2) << c.fps;
        ctx.reset();
    }
}

TEST_F(SplashTest, MainMenuLoadsAfterTheClipsLengthAndTheLastFade) {
    Start(engine::AssetRoot::Path("video/logo.ogv"));
    ASSERT_TRUE(StepUntilPrepared());
    const double length = view()->VideoPlayer()->length();
    ASSERT_GT(length, 1.0);
    const int endFrames = static_cast<int>((length + LogotypeController::kLastFadeSeconds) * 120.0);
    // Four frames short of the end: the timer and the two tweens each take a frame to start.
    for (int i = 0; i < endFrames - 4; ++i) Step();
    EXPECT_EQ(menuLoads, 0);
    EXPECT_GT(alpha(), 0.5f) << "the overlay is fading in again";
    for (int i = 0; i < 12; ++i) Step();
    EXPECT_EQ(menuLoads, 1);
    for (int i = 0; i < 120; ++i) Step();
    EXPECT_EQ(menuLoads, 1);
    EXPECT_EQ(ctx->analytics.sent.size(), 1u);
}

TEST_F(SplashTest, AClipThatCannotBePlayedLogsOnceAndGoesOnToTheMenu) {
    const std::string missing = dir.str() + "/missing.ogv";
    Start(missing);
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_EQ(menuLoads, 1);
    const auto errors = log->Messages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(LogotypeController::kErrorPrefix, 0), 0u) << errors[0];
    EXPECT_GT(errors[0].size(), std::string(LogotypeController::kErrorPrefix).size()) << "with the player's text";
    EXPECT_EQ(ctx->analytics.sent.size(), 1u);
    EXPECT_EQ(preparedFrame, -1);
}

TEST_F(SplashTest, FrozenGameTimeHoldsTheFadeAndTheEndTimer) {
    engine::Time::SetTimeScale(0.0f);
    Start(engine::AssetRoot::Path("video/logo.ogv"));
    ASSERT_TRUE(StepUntilPrepared());
    const double length = view()->VideoPlayer()->length();
    for (int i = 0; i < static_cast<int>((length + 1.0) * 120.0); ++i) Step();
    EXPECT_EQ(alpha(), 1.0f);
    EXPECT_EQ(menuLoads, 0);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_GE(FramesUntilTheFadeStarts(), 12);
    for (int i = 0; i < static_cast<int>((length + 0.5) * 120.0); ++i) Step();
    EXPECT_EQ(menuLoads, 1);
}

}  // namespace
