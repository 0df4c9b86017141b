#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/Run.h"
#include "tests/support/TestWorld.h"

using e2e::RunGame;

namespace {
// The analytics lines a run writes from launch to the end of the start-up sequence: the splash's one. The
// project context's services report nothing when they start; a screen that reports at launch adds its JSON
// line here.
std::vector<std::string> StartUpEvents() { return {R"({"event":"funnel","params":{"splashscreen":{}}})"}; }

// The file's lines, or one line saying it is missing (an empty file and a missing one must not look alike).
std::vector<std::string> LinesOf(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {"(no file " + path + ")"};
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

TEST(HeadlessRun, RunsFramesAndLeavesValidPrefs) {
    testing_support::TempDir dir;
    auto r = RunGame({"--headless", "--frames", "120", "--data-dir", dir.str()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto j = nlohmann::json::parse(e2e::ReadText(dir.str() + "/prefs.json"), nullptr, false);
    EXPECT_TRUE(j.is_object()) << e2e::ReadText(dir.str() + "/prefs.json");
}

TEST(HeadlessRun, BadArgumentsAreClearErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c : {Case{{"--frames"}, "--frames needs a value"}, Case{{"--frames", "0"}, "above 0"},
                          Case{{"--seed", "-4"}, "--seed needs a whole number"}, Case{{"--fly"}, "unknown argument '--fly'"}}) {
        auto r = RunGame(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("Usage: doodledrive"), std::string::npos);
    }
    auto help = RunGame({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--data-dir DIR"), std::string::npos);
}

TEST(HeadlessRun, UnusableDataFolderIsAFatalErrorWithAMessage) {
    testing_support::TempDir dir;
    std::string file = dir.str() + "/plain-file";
    { std::ofstream(file) << "x"; }
    auto r = RunGame({"--headless", "--frames", "1", "--data-dir", file + "/sub"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("doodledrive: fatal:"), std::string::npos) << r.output;
}

TEST(HeadlessRun, TwoRunsCountTwoLaunches) {
    testing_support::TempDir dir;
    for (int run = 0; run < 2; ++run) {
        auto r = RunGame({"--headless", "--frames", "200", "--data-dir", dir.str()});
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    auto j = nlohmann::json::parse(e2e::ReadText(dir.str() + "/prefs.json"));
    EXPECT_EQ(j["playCount"], 2);
}

TEST(HeadlessRun, ScriptAndAnalyticsLogArguments) {
    testing_support::TempDir dir;
    std::string script = dir.str() + "/taps.txt";
    { std::ofstream(script) << "# a tap in the middle\n0.5 tap 640 360\n"; }
    std::string log = dir.str() + "/events.jsonl";
    auto ok = RunGame({"--headless", "--frames", "60", "--data-dir", dir.str(), "--script", script, "--analytics-log", log});
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_EQ(LinesOf(log), StartUpEvents()) << e2e::ReadText(log);
    { std::ofstream(script) << "0.5 wave 1 2\n"; }
    auto bad = RunGame({"--headless", "--frames", "5", "--data-dir", dir.str(), "--script", script});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find("input script line 1"), std::string::npos) << bad.output;
    auto badLog = RunGame({"--headless", "--frames", "5", "--data-dir", dir.str(), "--analytics-log", dir.str() + "/no/dir/x"});
    EXPECT_EQ(badLog.exitCode, 1);
    EXPECT_NE(badLog.output.find("analytics log"), std::string::npos) << badLog.output;
}

TEST(HeadlessRun, AnalyticsLogGetsTheStartUpEventsAfterWhatItHeld) {
    testing_support::TempDir dir;
    std::string log = dir.str() + "/events.jsonl";
    // A line left by an earlier run: the log is appended to, never replaced.
    const std::string earlier = R"({"event":"funnel","params":{"main.menu":"play.click"}})";
    { std::ofstream(log) << earlier << "\n"; }
    // 200 frames of 1/60 s (3.3 s) outlast the whole start-up: the bootstrap fade, the load of the start
    // scene, its wait and the fade back (3 s in all).
    auto r = RunGame({"--headless", "--frames", "200", "--data-dir", dir.str(), "--analytics-log", log});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> expected{earlier};
    for (const std::string& line : StartUpEvents()) expected.push_back(line);
    EXPECT_EQ(LinesOf(log), expected) << e2e::ReadText(log);
}
