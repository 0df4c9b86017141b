// A child's way through the menus, played by the program itself: launch, splash, main menu, Settings through
// the parental gate (right answer), music off, close, Play. The analytics log holds exactly the events of
// that path, the music choice is stored, and the screenshots show each screen.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "tests/e2e/Run.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color32;
using engine::Texture2D;

constexpr int kW = 1280, kH = 720;

// Screen pixels as in the script and in the pictures: origin top left.
Color32 At(const Texture2D& t, int x, int y) { return t.GetPixel32(x, kH - 1 - y); }

std::vector<std::string> LinesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Pixels that are not (almost) white.
int Coloured(const Texture2D& t) {
    int n = 0;
    for (int y = 0; y < kH; y += 4)
        for (int x = 0; x < kW; x += 4) {
            Color32 c = t.GetPixel32(x, y);
            n += c.r < 230 || c.g < 230 || c.b < 230;
        }
    return n;
}

struct Shot {
    std::shared_ptr<Texture2D> picture;
    explicit Shot(const std::string& path) : picture(Texture2D::LoadFromFile(path)) {}
};

TEST(MenusFlow, LaunchToSettingsThroughTheGateMusicOffThenPlay) {
    testing_support::TempDir dir;
    const std::string script = dir.str() + "/menus.txt";
    // The main menu is up from about 5.8 s (bootstrap 3 s, splash clip 2.4 s and its fades). Places at 1280x720:
    // Settings top right, the gate's right answer (the second button), the music button, the panel's close
    // button, Play.
    std::ofstream(script) << "7.0 tap 1210 70\n"
                             "8.0 tap 560 445\n"
                             "9.0 tap 640 315\n"
                             "9.5 tap 950 175\n"
                             "10.5 tap 805 525\n";
    const std::string log = dir.str() + "/events.jsonl";
    const std::string frames = dir.str() + "/frames";
    auto r = e2e::RunGame({"--headless", "--seed", "1", "--frames", "720", "--data-dir", dir.str(), "--script", script,
                           "--analytics-log", log, "--screenshot-every", "30", frames});
    ASSERT_EQ(r.exitCode, 0) << r.output;

    EXPECT_EQ(LinesOf(log), (std::vector<std::string>{
                                R"({"event":"funnel","params":{"splashscreen":{}}})",
                                R"({"event":"funnel","params":{"main.menu":"settings.click"}})",
                                R"({"event":"funnel","params":{"main.menu":"play.click"}})",
                            }))
        << e2e::ReadText(log);
    const std::string prefs = e2e::ReadText(dir.str() + "/prefs.json");
    EXPECT_TRUE(std::regex_search(prefs, std::regex(R"("MusicState":\s*0\b)"))) << prefs;

    Shot splash(frames + "/frame_0270.png"), menu(frames + "/frame_0390.png"), gate(frames + "/frame_0450.png"),
        settings(frames + "/frame_0570.png"), closed(frames + "/frame_0630.png"), after(frames + "/frame_0690.png");
    for (const Shot* s : {&splash, &menu, &gate, &settings, &closed, &after}) ASSERT_TRUE(s->picture);

    // The splash: the logo clip on white (white corners, a good part of the screen coloured by the logo).
    EXPECT_EQ(At(*splash.picture, 4, 4), (Color32{255, 255, 255, 255}));
    EXPECT_GT(Coloured(*splash.picture), kW * kH / 16 / 10);

    // The main menu: open sky between the mascot and Play, grass along the bottom. 3 levels: the sky and the
    // grass are flat colours drawn through the canvas's 8-bit blending.
    auto near = [](Color32 a, Color32 b, int tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    };
    const Color32 sky{158, 214, 250, 255}, grass{140, 204, 92, 255};
    EXPECT_TRUE(near(At(*menu.picture, 470, 450), sky, 3));
    EXPECT_TRUE(near(At(*menu.picture, 1250, 700), grass, 3));

    // The gate darkens the screen behind its panel (black at 0.75); the settings panel darkens it less (0.6).
    const Color32 dimmedByGate = At(*gate.picture, 1250, 700), dimmedBySettings = At(*settings.picture, 1250, 700);
    EXPECT_TRUE(near(dimmedByGate, Color32{35, 51, 23, 255}, 3)) << int(dimmedByGate.g);
    EXPECT_TRUE(near(dimmedBySettings, Color32{56, 82, 37, 255}, 3)) << int(dimmedBySettings.g);
    // After the close button the menu is back as it was.
    EXPECT_TRUE(near(At(*closed.picture, 1250, 700), grass, 3));
    // Play left the main menu: its sky is gone.
    EXPECT_FALSE(near(At(*after.picture, 470, 450), sky, 3));
}

}  // namespace
