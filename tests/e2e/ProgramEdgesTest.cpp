// The program's edges on the real binary: outputs that fail on their own, script errors, the seed, stop
// signals, start-up failures.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/e2e/Run.h"
#include "tests/support/TestWorld.h"

using e2e::RunGame;
namespace fs = std::filesystem;

namespace {
// Runs the real game binary headless and judges it from outside: by exit code, printed text and
// the files it leaves in a temporary data folder. Where a test needs only the finished run it
// calls RunGame, which blocks until the process ends; the signal test holds a RunningGame so it
// can act while frames are still being made. PlayCount reads the launch counter back from the
// preferences, with -1 for no usable count, and so shows whether they were saved. AssetCopy builds
// a damaged asset folder that the game is pointed to through its environment.
int PlayCount(const std::string& dataDir) {
    // The last argument turns parse exceptions off. A missing file reads as empty text, which
    // parses to a discarded value and not an object, so the result is -1.
    auto j = nlohmann::json::parse(e2e::ReadText(dataDir + "/prefs.json"), nullptr, false);
    return j.is_object() && j.contains("playCount") ? j["playCount"].get<int>() : -1;
}
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// An asset folder made of links to the game's own assets, with some folders replaced by empty ones and some
// files by the given text.
struct AssetCopy {
    testing_support::TempDir dir;
    // Both arguments use paths relative to the asset root with forward slashes, such as
    // "Resources/Wheels", because Mirror compares them as text.
    AssetCopy(const std::set<std::string>& emptyFolders, const std::vector<std::pair<std::string, std::string>>& files) {
        Mirror(DD_ASSET_DIR, dir.path(), "", emptyFolders, files);
    }
    // Makes real folders only on the way to something replaced and links everything else whole.
    // With "Resources/Wheels" emptied, Resources becomes a real folder, its other children are
    // links, and Wheels is created with nothing in it.
    static void Mirror(const fs::path& from, const fs::path& to, const std::string& rel, const std::set<std::string>& empty,
                       const std::vector<std::pair<std::string, std::string>>& files) {
        fs::create_directories(to);
        // The folder is created before this return, so an emptied folder exists but has no
        // entries.
        if (empty.count(rel)) return;
        for (auto& e : fs::directory_iterator(from)) {
            std::string name = e.path().filename().string();
            std::string childRel = rel.empty() ? name : rel + "/" + name;
            bool containsReplaced = empty.count(childRel) > 0;
            // True when the child is the replaced path or a folder above it. The added slash keeps
            // "cars" from matching a path under "cars2".
            for (auto& [path, text] : files) containsReplaced |= path == childRel || path.rfind(childRel + "/", 0) == 0;
            for (auto& folder : empty) containsReplaced |= folder.rfind(childRel + "/", 0) == 0;
            if (!containsReplaced) {
                // A linked folder brings its whole subtree, so no recursion is needed. A folder
                // that holds a replacement must not be linked: writing through the link would
                // change the game's own assets.
                fs::create_symlink(e.path(), to / name);
            } else if (e.is_directory()) {
                // A replaced plain file takes neither branch, which leaves its name free for the
                // loop below.
                Mirror(e.path(), to / name, childRel, empty, files);
            }
        }
        // Each level writes only the files whose parent is that level. A replacement at the top
        // has an empty parent path, which equals the empty rel.
        for (auto& [path, text] : files)
            if (fs::path(path).parent_path().string() == rel) std::ofstream(to / fs::path(path).filename()) << text;
    }
};
}  // namespace

TEST(ProgramOutputs, AFailedScreenshotStillSavesThePreferences) {
    testing_support::TempDir dir;
    // A plain file stands where a parent folder is needed, so nothing can be created below it.
    std::string file = dir.str() + "/plain-file";
    { std::ofstream(file) << "x"; }
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> messages;
    };
    // Six frames make a step of 2 due at frames 2, 4 and 6, and a step of 3 at 3 and 6, so each
    // series has a later frame it could wrongly try.
    const Case cases[] = {
        {"last frame", {"--screenshot", "/nonexistent-folder/x.png"}, {"could not save the screenshot: cannot write /nonexistent-folder/x.png"}},
        // The series names its first failed frame (frame 2) and stops trying after it.
        {"series", {"--screenshot-every", "2", file + "/frames"},
         {"could not save the screenshot series: cannot write " + file + "/frames/frame_0002.png"}},
        {"both",
         {"--screenshot", "/nonexistent-folder/x.png", "--screenshot-every", "3", file + "/frames"},
         {"could not save the screenshot series: cannot write " + file + "/frames/frame_0003.png",
          "could not save the screenshot: cannot write /nonexistent-folder/x.png"}},
    };
    for (const Case& c : cases) {
        // A new data folder for each case, so that one launch gives a play count of exactly 1.
        testing_support::TempDir data;
        std::vector<std::string> args{"--headless", "--frames", "6", "--size", "64x48", "--data-dir", data.str()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunGame(args);
        EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.output;
        for (auto& m : c.messages) EXPECT_TRUE(Has(r.output, "doodledrive: fatal: " + m)) << c.what << "\n" << r.output;
        EXPECT_FALSE(Has(r.output, "frame_0004.png")) << c.what << ": the series stops at its first failure\n" << r.output;
        EXPECT_EQ(PlayCount(data.str()), 1) << c.what << ": the launch is kept";
    }
}

// The run itself has nothing to fail on, so exit code 1 here comes from the save alone.
TEST(ProgramOutputs, AFailedPreferencesSaveSaysWhy) {
    testing_support::TempDir data;
    // A folder, with something in it, where the save's temporary file must go: it cannot be cleared away.
    fs::create_directories(data.path() / "prefs.json.tmp" / "inside");
    auto r = RunGame({"--headless", "--frames", "2", "--size", "64x48", "--data-dir", data.str()});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(Has(r.output, "doodledrive: fatal: could not save the preferences in " + data.str() + ": cannot remove the old " +
                           (data.path() / "prefs.json.tmp").string() + ": Is a directory"))
        << r.output;
}

TEST(ProgramScripts, BadScriptsStopTheRunWithTheLineAndField) {
    testing_support::TempDir dir;
    struct Case {
        const char* what;
        std::string script;  // empty: the folder itself is the script
        const char* message;
    };
    const Case cases[] = {
        {"a folder", "", "is a folder, not a file"},
        {"a fractional finger", "0.1 down 1 2 1.5\n", "input script line 1: field 5 (finger) must be a whole number"},
        {"an extra field", "# taps\n0.1 tap 1 2 3\n", "input script line 2: field 5 '3' is one too many"},
        {"a hex time", "0x1 tap 1 2\n", "input script line 1: field 1 (time) must be a decimal number, not '0x1'"},
    };
    for (const Case& c : cases) {
        std::string path = dir.str();
        if (!c.script.empty()) {
            path = dir.str() + "/script.txt";
            // The temporary stream closes at the end of this statement, so the script is on disk
            // before the game starts. Each case overwrites the one before.
            std::ofstream(path) << c.script;
        }
        auto r = RunGame({"--headless", "--frames", "3", "--size", "64x48", "--data-dir", dir.str(), "--script", path});
        EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.output;
        // The two kinds of error open differently: a fault of the file as a whole names "the input
        // script", a fault inside it names the line.
        EXPECT_TRUE(Has(r.output, std::string("doodledrive: fatal: ") + (c.script.empty() ? "the input script " : "input script line")))
            << r.output;
        EXPECT_TRUE(Has(r.output, c.message)) << c.what << "\n" << r.output;
    }
}

// Memory is not measured. The last field makes the drag very long beside a run of 30 frames, and a
// game that died while expanding it would miss exit code 0.
TEST(ProgramScripts, AVeryLongDragRunsInLittleMemory) {
    testing_support::TempDir dir;
    std::string path = dir.str() + "/drag.txt";
    { std::ofstream(path) << "0 drag 1 1 2 2 1e7\n"; }
    auto r = RunGame({"--headless", "--frames", "30", "--size", "64x48", "--data-dir", dir.str(), "--script", path});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(ProgramSeed, TheSeedFixesTheStickerOrder) {
    testing_support::TempDir dir;
    // Returns the whole log line, so two orders are equal exactly when their texts are.
    auto stickerLine = [&](const std::string& seed) {
        auto r = RunGame({"--headless", "--frames", "2", "--size", "64x48", "--data-dir", dir.str(), "--developer",
                          "--seed", seed});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::istringstream in(r.output);
        for (std::string line; std::getline(in, line);)
            if (Has(line, "[DatabaseService] Sticker packs in order: ")) return line;
        // ASSERT macros return without a value and cannot be used in a lambda that returns a
        // string, so the failure is added by hand.
        ADD_FAILURE() << "--developer shows the sticker order\n" << r.output;
        return std::string();
    };
    std::string seven = stickerLine("7");
    // Both runs share one data folder, so this also shows that preferences left by the first do
    // not change the order.
    EXPECT_EQ(stickerLine("7"), seven) << "the same seed, the same order";
    std::set<std::string> orders;
    for (const char* seed : {"1", "2", "3", "4", "5"}) orders.insert(stickerLine(seed));
    // Two different orders among the five seeds are enough, so seeds that happen to agree do not
    // fail the test.
    EXPECT_GT(orders.size(), 1u) << "the seed reaches the shuffle";
}

TEST(ProgramSignals, StopSignalsEndTheRunWithThePreferencesSaved) {
    struct Case {
        int signal;
        int exitCode;
        const char* name;
    };
    // The codes are 128 plus the signal number: 2 gives 130 and 15 gives 143. ExitCode reports the
    // same numbers for a process killed outright, so the printed text and the saved play count
    // below are what prove an orderly stop.
    for (const Case& c : {Case{SIGINT, 130, "SIGINT"}, Case{SIGTERM, 143, "SIGTERM"}}) {
        testing_support::TempDir dir;
        std::string frames = dir.str() + "/frames";
        // The frame count is set far beyond what is needed, so that the signal ends the run and
        // not the last frame.
        e2e::RunningGame game({"--headless", "--frames", "100000", "--size", "64x48", "--data-dir", dir.str(),
                               "--screenshot-every", "1", frames});
        // Frames on disk mean the project has started and the frame loop runs.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(frames + "/frame_0003.png") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // A failed ASSERT leaves the test at once; the destructor of game then kills the process.
        ASSERT_TRUE(fs::exists(frames + "/frame_0003.png")) << c.name << ": the run did not get going";
        ASSERT_TRUE(game.Signal(c.signal));
        e2e::RunResult r;
        // A frame takes milliseconds; 20 s leaves room for a loaded machine and the sanitizer build.
        ASSERT_TRUE(game.Wait(20.0, r)) << c.name << " did not stop the run\n" << r.output;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.output;
        EXPECT_TRUE(Has(r.output, std::string("stopped by ") + c.name)) << r.output;
        EXPECT_EQ(PlayCount(dir.str()), 1) << c.name << ": the preferences were saved";
    }
}

TEST(ProgramStart, AServiceThatCannotStartIsFatal) {
    struct Case {
        const char* what;
        std::set<std::string> emptyFolders;
        std::vector<std::pair<std::string, std::string>> files;
        const char* reason;
    };
    // The third case breaks the car.json of whichever car folder the iterator gives first. That
    // order is unspecified, so the test must not depend on a certain car.
    const Case cases[] = {
        {"no cars", {"cars"}, {}, "The resource folder \"Cars\" holds no car"},
        {"no wheels", {"Resources/Wheels"}, {}, "The resource folder \"Wheels\" holds no wheel"},
        {"a car file that is not JSON", {}, {{"cars/" + fs::begin(fs::directory_iterator(fs::path(DD_ASSET_DIR) / "cars"))->path().filename().string() + "/car.json", "{ not json"}}, "[Cars] "},
    };
    for (const Case& c : cases) {
        AssetCopy assets(c.emptyFolders, c.files);
        // Developer mode must not soften the error, so each damaged folder is tried with and
        // without it. The copy is built once and has to outlive both runs.
        for (bool developer : {false, true}) {
            testing_support::TempDir data;
            std::vector<std::string> args{"--headless", "--frames", "5", "--size", "64x48", "--data-dir", data.str()};
            if (developer) args.push_back("--developer");
            auto r = RunGame(args, {"DOODLEDRIVE_ASSET_DIR=" + assets.dir.str()});
            EXPECT_EQ(r.exitCode, 1) << c.what << (developer ? " (developer)" : "") << "\n" << r.output;
            EXPECT_TRUE(Has(r.output, "doodledrive: fatal: the game could not start: ")) << c.what << "\n" << r.output;
            EXPECT_TRUE(Has(r.output, c.reason)) << c.what << "\n" << r.output;
            // Only the presence of a count is checked, not its value.
            EXPECT_NE(PlayCount(data.str()), -1) << c.what << ": the preferences are still saved";
        }
    }
}
