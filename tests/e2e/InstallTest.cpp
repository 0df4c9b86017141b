// The installed game: `cmake --install` into a fresh prefix, then run the installed program from another
// folder, without DOODLEDRIVE_ASSET_DIR, after moving the whole prefix somewhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/e2e/Run.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

using e2e::RunResult;

// Runs a program in the given working folder with DOODLEDRIVE_ASSET_DIR removed from its environment.
RunResult RunIn(const fs::path& program, const std::vector<std::string>& args, const fs::path& cwd) {
    e2e::Launch how;
    how.cwd = cwd.string();
    how.unset = {"DOODLEDRIVE_ASSET_DIR"};
    return e2e::RunProgram(program.string(), args, how);
}

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class InstalledGame : public ::testing::Test {
protected:
    void SetUp() override {
        RunResult install = RunIn(DD_CMAKE_COMMAND, {"--install", DD_BUILD_DIR, "--prefix", (tmp.path() / "first").string()},
                             tmp.path());
        ASSERT_EQ(install.exitCode, 0) << install.output;
        // Relocatable: the tree works after it moved, so nothing in it may depend on where it was installed.
        fs::rename(tmp.path() / "first", prefix);
        fs::create_directories(elsewhere);
    }
    // A headless run of a demo that draws the game's pictures and text; returns the screenshot's bytes.
    std::string DemoShot(const fs::path& program, const std::string& name, std::vector<std::string> extra = {}) {
        fs::path shot = tmp.path() / (name + ".png");
        std::vector<std::string> args{"--headless", "--demo",       "ui",         "--frames",
                                      "3",          "--data-dir",   data.string(), "--screenshot",
                                      shot.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        RunResult r = RunIn(program, args, elsewhere);
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.output;
        return Bytes(shot);
    }

    testing_support::TempDir tmp;
    fs::path prefix = tmp.path() / "moved";
    fs::path program = prefix / "bin" / "doodledrive";
    fs::path assets = prefix / "share" / "doodledrive" / "assets";
    fs::path elsewhere = tmp.path() / "somewhere-else";
    fs::path data = tmp.path() / "data";
};

}  // namespace

TEST_F(InstalledGame, HoldsTheProgramAndTheAssets) {
    ASSERT_TRUE(fs::is_regular_file(program));
    EXPECT_TRUE(fs::is_regular_file(assets / "fonts" / "DejaVuSans.ttf"));
    EXPECT_TRUE(fs::is_directory(assets / "Resources"));
    EXPECT_FALSE(fs::exists(prefix / "bin" / "doodledrive-source-assets.txt"));
}

TEST_F(InstalledGame, NamesNeitherTheSourceNorTheBuildTree) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' instrumentation records each check's absolute source file for their reports; only
    // the plain build is one that gets installed.
    GTEST_SKIP() << "a sanitizer build carries its source paths by design";
#endif
    std::string binary = Bytes(program);
    ASSERT_GT(binary.size(), 100000u);
    EXPECT_EQ(binary.find(DD_SOURCE_DIR), std::string::npos) << "the program names the source tree " << DD_SOURCE_DIR;
    EXPECT_EQ(binary.find(DD_BUILD_DIR), std::string::npos) << "the program names the build tree " << DD_BUILD_DIR;
}

TEST_F(InstalledGame, RunsHeadlessFromAnotherFolder) {
    RunResult r = RunIn(program, {"--headless", "--frames", "30", "--data-dir", data.string()}, elsewhere);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(fs::is_regular_file(data / "prefs.json"));
}

TEST_F(InstalledGame, DrawsWithItsOwnAssetsExactlyAsTheBuildTreeDoes) {
    std::string installed = DemoShot(program, "installed");
    std::string built = DemoShot(DD_GAME_BINARY, "built");
    ASSERT_FALSE(installed.empty());
    EXPECT_TRUE(installed == built) << "the installed program drew another picture than the build tree's";
    // The comparison can tell: without the pictures and the font the demo draws stand-ins.
    fs::create_directories(tmp.path() / "no-assets");
    std::string bare = DemoShot(program, "bare", {"--asset-dir", (tmp.path() / "no-assets").string()});
    EXPECT_FALSE(bare == installed) << "a demo without assets drew the same picture";
}

TEST_F(InstalledGame, WithoutItsAssetsStopsNamingWhereItLooked) {
    fs::remove_all(assets);
    RunResult r = RunIn(program, {"--headless", "--frames", "1", "--data-dir", data.string()}, elsewhere);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("doodledrive: fatal: no asset folder found"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find((prefix / "share" / "doodledrive" / "assets").string()), std::string::npos) << r.output;
}
