#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Scripts/Services/PlayCountService/PlayCountService/PlayCountService.h"
#include "engine/core/Debug.h"
#include "engine/storage/Prefs.h"
#include "tests/support/TestWorld.h"

using engine::Prefs;

namespace {
constexpr int kMax = std::numeric_limits<int>::max();

std::string ReadFile(const std::string& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One launch over the data folder: a world opens the stored preferences, the service counts, and the
// world's end saves them.
PlayCountService Launch(const std::string& folder) {
    testing_support::TestWorld tw;
    Prefs::Open(folder);
    PlayCountService s;
    s.Initialize();
    return s;
}
}  // namespace

TEST(PlayCountService, CountsLaunchesOverOneDataFolder) {
    testing_support::TempDir dir;
    PlayCountService first = Launch(dir.str());
    EXPECT_EQ(first.GetPlayCount(), 1);
    EXPECT_TRUE(first.IsFirstPlay());
    std::vector<int> counts;
    std::vector<bool> third, fourth;
    for (int i = 2; i <= 8; ++i) {
        PlayCountService s = Launch(dir.str());
        counts.push_back(s.GetPlayCount());
        third.push_back(s.IsThirdPlay());
        fourth.push_back(s.IsFourthPlay());
        EXPECT_FALSE(s.IsFirstPlay());
    }
    EXPECT_EQ(counts, (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(third, (std::vector<bool>{false, true, false, false, true, false, false}));
    EXPECT_EQ(fourth, (std::vector<bool>{false, false, true, false, false, false, true}));
}

// What a launch makes of each stored "playCount": the count it gives, and whether it warns that the stored
// value was damaged. Two launches, so a saturated count is seen to stay put and a restarted one to go on.
TEST(PlayCountService, StoredCountsGoOnSaturateOrRestart) {
    struct Case {
        const char* stored;  // JSON text of the value; nullptr: no key at all
        int first, second;
        bool warns;
    };
    const Case cases[] = {
        {nullptr, 1, 2, false},
        {"0", 1, 2, false},
        {"41", 42, 43, false},
        {"2147483645", 2147483646, kMax, false},
        {"2147483646", kMax, kMax, false},
        {"2147483647", kMax, kMax, false},  // the next launch would overflow
        {"-1", 1, 2, true},
        {"-2147483648", 1, 2, true},  // what a wrapped counter left behind
        {"2147483648", 1, 2, true},   // no int holds it: not a count this game wrote
        {"3.5", 1, 2, true},
        {"\"seven\"", 1, 2, true},
        {"null", 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        testing_support::TempDir dir;
        std::ofstream(dir.path() / "prefs.json")
            << (c.stored ? std::string("{\"playCount\": ") + c.stored + ", \"MusicState\": 1}" : "{}");
        {
            engine::ScopedLogCapture cap;
            EXPECT_EQ(Launch(dir.str()).GetPlayCount(), c.first);
            EXPECT_EQ(cap->Contains("[PlayCount] The stored 'playCount' is damaged"), c.warns);
        }
        auto j = nlohmann::json::parse(ReadFile(dir.str() + "/prefs.json"));
        EXPECT_EQ(j["playCount"], c.first);
        if (c.stored) {
            EXPECT_EQ(j["MusicState"], 1);  // the other keys stay
        }
        engine::ScopedLogCapture cap;
        EXPECT_EQ(Launch(dir.str()).GetPlayCount(), c.second);
        EXPECT_FALSE(cap->Contains("damaged"));
    }
}
