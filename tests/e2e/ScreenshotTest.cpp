// The headless runner's picture flags: --screenshot, --screenshot-every, --size and --demo.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/Run.h"
#include "tests/support/TestWorld.h"

using e2e::RunGame;
namespace fs = std::filesystem;

namespace {

// Runs the game with its picture flags and checks the PNG files it writes, or the error it prints.
// ReadPngHeader takes validity, size and colour type from the fixed start of a file without
// decoding any pixels, and leaves valid false for a missing or foreign file. Where the content
// matters, the demo test compares whole files as bytes. Each test keeps its pictures and the
// game's data in one temporary folder.
struct PngInfo {
    bool valid = false;
    uint32_t width = 0, height = 0;
    int colorType = -1;
};

// The size and colour type from a PNG file's header chunk.
PngInfo ReadPngHeader(const std::string& path) {
    std::string bytes = e2e::ReadText(path);
    PngInfo info;
    const std::string signature = "\x89PNG\r\n\x1a\n";
    // 33 bytes are the 8-byte signature plus the whole IHDR chunk: 4 of length, 4 of type, 13 of
    // data and 4 of checksum. The type therefore starts at 12 and the data at 16.
    if (bytes.size() < 33 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR") != 0) return info;
    // PNG numbers are big-endian: 0, 0, 1, 64 is 256 + 64 = 320. Each byte passes through uint8_t
    // first, since a signed char of 0x80 or more would spread its sign over the higher bits.
    auto be32 = [&](size_t at) {
        return (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24) |
               (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8) | static_cast<uint8_t>(bytes[at + 3]);
    };
    info.valid = true;
    info.width = be32(16);
    info.height = be32(20);
    // Byte 24 holds the bit depth and byte 25 the colour type.
    info.colorType = static_cast<uint8_t>(bytes[25]);
    return info;
}

TEST(HeadlessScreenshots, LastFrameAtTheGivenSize) {
    testing_support::TempDir dir;
    std::string shot = dir.str() + "/shot.png";
    auto r = RunGame({"--headless", "--frames", "3", "--size", "320x200", "--screenshot", shot, "--data-dir", dir.str()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    PngInfo png = ReadPngHeader(shot);
    ASSERT_TRUE(png.valid) << shot;
    EXPECT_EQ(png.width, 320u);
    EXPECT_EQ(png.height, 200u);
    EXPECT_EQ(png.colorType, 6) << "RGBA";
}

TEST(HeadlessScreenshots, EveryNthFrameNumberedByFrame) {
    testing_support::TempDir dir;
    std::string folder = dir.str() + "/frames";  // made by the run
    auto r = RunGame({"--headless", "--frames", "5", "--size", "64x48", "--screenshot-every", "2", folder, "--data-dir",
                      dir.str()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (int n : {2, 4}) {
        std::string f = folder + "/frame_000" + std::to_string(n) + ".png";
        PngInfo png = ReadPngHeader(f);
        EXPECT_TRUE(png.valid) << f;
        EXPECT_EQ(png.width, 64u);
        EXPECT_EQ(png.height, 48u);
    }
    // Frames are numbered from 1, and the last one, 5, gets no picture of its own when the step
    // does not fall on it.
    for (int n : {1, 3, 5}) EXPECT_FALSE(fs::exists(folder + "/frame_000" + std::to_string(n) + ".png")) << n;
}

TEST(HeadlessScreenshots, RenderDemoIsBusyAndRepeatsExactly) {
    testing_support::TempDir dir;
    // Plays 20 frames of the demo and returns the bytes of its last picture.
    auto shoot = [&](const std::string& seed, const std::string& name, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--headless", "--demo", "render", "--frames", "20", "--seed", seed,
                                      "--data-dir", dir.str(), "--screenshot", dir.str() + "/" + name};
        args.insert(args.end(), extra.begin(), extra.end());
        auto r = RunGame(args);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return e2e::ReadText(dir.str() + "/" + name);
    };
    // Only b names its size, so a equal to b also confirms the default of 1280x720, height
    // included.
    std::string a = shoot("3", "a.png"), b = shoot("3", "b.png", {"--size", "1280x720"}), c = shoot("4", "c.png");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(ReadPngHeader(dir.str() + "/a.png").width, 1280u) << "the default size";
    EXPECT_EQ(a, b) << "the same run gives the same picture, byte for byte";
    EXPECT_NE(a, c) << "another seed moves the confetti";
    // A screen of one colour compresses to almost nothing; the demo's pictures and particles do not.
    EXPECT_GT(a.size(), 100000u);
}

TEST(HeadlessScreenshots, BadPictureArgumentsAreClearErrors) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    // Exit code 2 stands for arguments that are refused, 1 for a run that started and then failed,
    // which is why only the last case asks for a headless frame.
    const Case cases[] = {
        {{"--size", "640"}, 2, "--size needs WIDTHxHEIGHT"},
        {{"--size", "0x480"}, 2, "--size width needs a whole number above 0"},
        {{"--size", "640x-1"}, 2, "--size height needs a whole number above 0"},
        {{"--size", "9000x100"}, 2, "at most 8192x8192"},
        {{"--screenshot"}, 2, "--screenshot needs a value"},
        {{"--screenshot-every", "0", "dir"}, 2, "--screenshot-every needs a whole number above 0"},
        {{"--screenshot-every", "3"}, 2, "--screenshot-every needs a value"},
        {{"--demo", "nope"}, 2, "unknown demo 'nope'"},
        {{"--headless", "--frames", "1", "--screenshot", "/nonexistent-folder/x.png"}, 1, "could not save the screenshot"},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        // The data folder goes first so that a flag without its value stays last on the command
        // line; otherwise "--screenshot" could take "--data-dir" as its value.
        std::vector<std::string> args{"--data-dir", dir.str()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunGame(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.message << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

}  // namespace
