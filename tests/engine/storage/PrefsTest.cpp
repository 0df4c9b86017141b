#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "tests/support/TestWorld.h"

using engine::Prefs;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

class PrefsTest : public ::testing::Test {
protected:
    void TearDown() override { Prefs::Close(); }
    TempDir dir;
};
}  // namespace

TEST_F(PrefsTest, RoundTripThroughTheFile) {
    Prefs::Open(dir.str());
    EXPECT_FALSE(Prefs::HasKey("playCount"));
    EXPECT_EQ(Prefs::GetInt("playCount", 7), 7);
    Prefs::SetInt("playCount", 41);
    Prefs::SetFloat("volume", 0.5f);
    Prefs::SetString("name", "Panda \"P\"");
    ASSERT_TRUE(Prefs::Save());

    auto j = nlohmann::json::parse(ReadFile(dir.path() / "prefs.json"));
    EXPECT_EQ(j["playCount"], 41);
    EXPECT_EQ(j["name"], "Panda \"P\"");

    Prefs::Close();
    Prefs::Open(dir.str());
    EXPECT_EQ(Prefs::GetInt("playCount"), 41);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(Prefs::GetString("name"), "Panda \"P\"");
    // A value of another type reads as the default.
    EXPECT_EQ(Prefs::GetInt("name", -1), -1);
    EXPECT_EQ(Prefs::GetString("playCount", "none"), "none");
}

TEST_F(PrefsTest, WholeFloatStaysAFloat) {
    Prefs::Open(dir.str());
    Prefs::SetFloat("f", 2.0f);
    Prefs::Save();
    Prefs::Close();
    Prefs::Open(dir.str());
    EXPECT_FLOAT_EQ(Prefs::GetFloat("f", -1), 2.0f);
}

TEST_F(PrefsTest, DamagedOrMissingFileReadsEmptyAndIsReplacedOnSave) {
    for (const char* damaged : {"{\"playCount\": 4", "[1,2,3]", "\x01\x02garbage", ""}) {
        WriteFile(dir.path() / "prefs.json", damaged);
        engine::ScopedLogCapture cap;
        Prefs::Open(dir.str());
        EXPECT_FALSE(Prefs::HasKey("playCount")) << damaged;
        if (*damaged) {
            EXPECT_TRUE(cap->Contains("damaged")) << damaged;
        }
        // Saving with nothing set still replaces the damaged file with a valid one.
        ASSERT_TRUE(Prefs::Save());
        auto j = nlohmann::json::parse(ReadFile(dir.path() / "prefs.json"), nullptr, false);
        EXPECT_TRUE(j.is_object()) << damaged;
        Prefs::Close();
    }
}

TEST_F(PrefsTest, SaveReplacesAtomicallyAndKeepsOldFileWhenWritingFails) {
    Prefs::Open(dir.str());
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Save());
    std::string before = ReadFile(dir.path() / "prefs.json");
    // A folder where the temporary file should go makes the write fail.
    fs::create_directory(dir.path() / "prefs.json.tmp");
    Prefs::SetInt("a", 2);
    {
        engine::ScopedLogCapture cap;
        EXPECT_FALSE(Prefs::Save());
        EXPECT_TRUE(cap->Contains("Could not write"));
    }
    EXPECT_EQ(ReadFile(dir.path() / "prefs.json"), before);
    EXPECT_EQ(Prefs::GetInt("a"), 2);  // memory keeps the new value
    fs::remove(dir.path() / "prefs.json.tmp");
    ASSERT_TRUE(Prefs::Save());
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.json.tmp"));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir.path() / "prefs.json"))["a"], 2);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
    Prefs::Open(dir.str());
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::DeleteKey("a");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::HasKey("b"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
    Prefs::Save();
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir.path() / "prefs.json")), nlohmann::json::object());
}

TEST(DataFolder, OverrideWinsOverEnvironment) {
    TempDir a, b;
    setenv(engine::DataFolder::kEnvVar, a.str().c_str(), 1);
    EXPECT_EQ(engine::DataFolder::Resolve(), fs::absolute(a.path()).string());
    auto nested = (b.path() / "x" / "y").string();
    EXPECT_EQ(engine::DataFolder::Resolve(nested), nested);
    EXPECT_TRUE(fs::is_directory(nested));
    unsetenv(engine::DataFolder::kEnvVar);
}
