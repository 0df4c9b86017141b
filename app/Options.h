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
    std::optional<uint32_t> seed;
};

inline constexpr int kDefaultHeadlessFrames = 600;

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws UsageError with a message that names the bad argument.
Options ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace app
