#include <gtest/gtest.h>

#include "Scripts/Services/PlayCountService/PlayCountService/PlayCountService.h"
#include "engine/storage/Prefs.h"
#include "tests/support/TestWorld.h"

using engine::Prefs;

namespace {
// One launch over the data folder: open the stored preferences, count, save.
PlayCountService Launch(const std::string& folder) {
    Prefs::Open(folder);
    PlayCountService s;
    s.Initialize();
    Prefs::Save();
    Prefs::Close();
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

TEST(PlayCountService, StoredValueFortyOneBecomesFortyTwo) {
    testing_support::TempDir dir;
    Prefs::Open(dir.str());
    Prefs::SetInt("playCount", 41);
    Prefs::Save();
    Prefs::Close();
    EXPECT_EQ(Launch(dir.str()).GetPlayCount(), 42);
    Prefs::Open(dir.str());
    EXPECT_EQ(Prefs::GetInt("playCount"), 42);
    Prefs::Close();
}
