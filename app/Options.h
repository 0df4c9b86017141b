#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    int frames = -1;  // -1: until the game quits (headless: kDefaultHeadlessFrames)
    std::string dataDir;
    std::string assetDir;  // --asset-dir DIR: the game's assets (default: found by engine::AssetRoot)
    std::optional<uint32_t> seed;  // --seed N: every random number of the run (else new ones every launch)
    bool developer = false;        // --developer: the engine's log stays on
    int width = 1280, height = 720;  // --size WxH: the window or the offscreen surface
    std::string screenshot;           // --screenshot PATH: the last frame as PNG at exit
    int screenshotEvery = 0;          // --screenshot-every N DIR: every Nth frame as DIR/frame_000N.png
    std::string screenshotDir;
    std::string demo;  // --demo NAME: a demo scene instead of the game's scenes
    std::string script;        // --script FILE: scripted pointer input
    std::string analyticsLog;  // --analytics-log PATH: every analytics event as a JSON line
};

inline constexpr int kDefaultHeadlessFrames = 600;

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws UsageError with a message that names the bad argument.
Options ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace app
