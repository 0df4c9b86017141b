#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/e2e/Run.h"
#include "tests/support/TestWorld.h"

using e2e::RunGame;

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
