// The generated content the game loads: every named file is there and readable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/storage/AssetRoot.h"

namespace fs = std::filesystem;

namespace {
// Resolved once during static initialisation, before main runs, so an asset root changed inside a
// test would not reach the paths built from it.
const fs::path kAssets = engine::AssetRoot::Folder();

// Binary mode keeps the bytes unaltered for the signature checks. A file that cannot be opened
// gives an empty string, not an error, so a missing file shows up in the caller as a failed IsPng
// or a JSON parse exception.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
nlohmann::json Json(const fs::path& p) { return nlohmann::json::parse(Read(p)); }
// Searching backwards from position 0 can only match at the start, so this is a prefix test. Only
// the signature is compared: a picture cut off after it still passes.
bool IsPng(const fs::path& p) { return Read(p).rfind("\x89PNG\r\n\x1a\n", 0) == 0; }
}  // namespace

TEST(AssetSet, WheelsStickersAndSounds) {
    for (const char* w : {"Rainbow", "Orange", "Pink", "Red", "Green", "Yellow", "Blue", "1Standart"})
        EXPECT_TRUE(IsPng(kAssets / "Resources/Wheels" / (std::string(w) + ".png"))) << w;
    // Files that are not PNGs count as 0 instead of failing, so other files may lie beside the
    // stickers. A missing folder makes directory_iterator throw, which also fails the test.
    for (const char* c : {"Foods", "Fruits", "Natures", "Numbers", "Supers"}) {
        int n = 0;
        for (auto& e : fs::directory_iterator(kAssets / "Resources/Stickers" / c)) n += IsPng(e.path()) ? 1 : 0;
        EXPECT_GE(n, 6) << c;
    }
    // A clip that loads but holds next to no sound fails here too, because its length must exceed
    // 0.05.
    for (const char* s : {"ButtonClick", "StartButtonClick", "NextButtonSound", "StickerInstall", "WheelInstall",
                          "BrushSound", "PencilSound", "PainCanSound", "StampSound", "FinishSound",
                          "MenuBackgroundMusic", "ModificationBackgroundMusic", "GameBackgroundMusic"}) {
        auto clip = engine::AudioClip::LoadFile((kAssets / "Resources/Audio" / (std::string(s) + ".ogg")).string(), s);
        EXPECT_GT(clip->length(), 0.05f) << s;
    }
    // For these four it is enough that loading does not throw; their length is not checked.
    for (const char* s : {"engine_loop", "engine_start", "bump", "pickup"})
        EXPECT_NO_THROW(engine::AudioClip::LoadFile((kAssets / "sounds" / (std::string(s) + ".ogg")).string(), s)) << s;
    // An Ogg file begins with the page mark "OggS". The codec's name stands inside the first
    // packet, after the page header, so it is searched for instead of being expected at a fixed
    // offset.
    std::string clip = Read(kAssets / "video/logo.ogv");
    EXPECT_EQ(clip.rfind("OggS", 0), 0u);
    EXPECT_NE(clip.find("theora"), std::string::npos);
}

TEST(AssetSet, CarsHaveTheirPagesAndData) {
    // A set drops duplicates, so comparing it with {0, 1, 2, 3} at the end shows both that no two
    // cars share an id and that no id is skipped.
    std::set<int> ids;
    for (const char* car : {"racer", "jeep", "bus", "truck"}) {
        fs::path dir = kAssets / "cars" / car;
        for (const char* f : {"body", "card", "outline", "regions", "paint", "background"})
            EXPECT_TRUE(IsPng(dir / (std::string(f) + ".png"))) << car << "/" << f;
        auto j = Json(dir / "car.json");
        ids.insert(j.at("id").get<int>());
        EXPECT_FALSE(j.at("analyticName").get<std::string>().empty());
        EXPECT_GT(j.at("wheelRadius").get<float>(), 0);
        // Three is the fewest corners a closed shape can have.
        EXPECT_GE(j.at("collider").size(), 3u);
        // The cars face towards larger x, so the rear wheel has to lie at the smaller one.
        EXPECT_LT(j.at("rearWheel").at("x").get<float>(), j.at("frontWheel").at("x").get<float>()) << car;
    }
    EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3}));
}

TEST(AssetSet, PlacesHaveBlocksThatMeetAtTheSeams) {
    for (const char* place : {"City", "Jungle", "Farm", "Desert", "Castle", "Winter"}) {
        fs::path dir = kAssets / "places" / place;
        for (const char* f : {"garage", "sky", "far", "road", "fill", "finish", "start", "booster", "obstacle", "pickup"})
            EXPECT_TRUE(IsPng(dir / (std::string(f) + ".png"))) << place << "/" << f;
        for (const char* b : {"block_start", "block_mid1", "block_mid2", "block_mid3", "block_end"}) {
            auto j = Json(dir / (std::string(b) + ".json"));
            const auto& g = j.at("ground");
            // This has to come before front() and back(), which are undefined on an empty array.
            // Being fatal, it also ends the test, leaving later blocks and places unchecked.
            ASSERT_GE(g.size(), 2u);
            // Ground points are [x, y] pairs running from (0, 0) to (150, 0). With both ends at
            // height 0 and the last x equal to the length, blocks can be joined in different
            // orders without a step or a gap.
            EXPECT_FLOAT_EQ(j.at("length").get<float>(), 150.0f);
            EXPECT_FLOAT_EQ(g.front()[0].get<float>(), 0.0f);
            EXPECT_FLOAT_EQ(g.front()[1].get<float>(), 0.0f) << place << " " << b;
            EXPECT_FLOAT_EQ(g.back()[0].get<float>(), 150.0f);
            EXPECT_FLOAT_EQ(g.back()[1].get<float>(), 0.0f) << place << " " << b;
            // The x values must rise strictly. Points at 0, 75, 75, 150 would fail at i = 2, since
            // a repeated x would make a vertical wall.
            for (size_t i = 1; i < g.size(); ++i) EXPECT_GT(g[i][0].get<float>(), g[i - 1][0].get<float>());
        }
        EXPECT_TRUE(Json(dir / "block_end.json").contains("finish")) << place;
        EXPECT_TRUE(IsPng(kAssets / "map" / (std::string("button_") + place + ".png"))) << place;
    }
    EXPECT_EQ(Json(kAssets / "map/map.json").at("buttons").size(), 6u);
}

TEST(AssetSet, SkeletonsHaveTheSkinsAndAnimationsTheGameAsksFor) {
    struct Case {
        const char* figure;
        // An empty list means nothing is asked for: with no skins listed, the loop below never
        // looks up "skins", so that skeleton may lack the key.
        std::vector<std::string> skins, animations;
    };
    const Case cases[] = {
        {"driver", {"panda", "fox", "dog", "cat"}, {"1.appear", "3.idle", "_joy-2", "9.Idle2"}},
        {"menu", {}, {"1.hello", "3.blink", "4.tap", "5.start"}},
        {"map", {}, {"idle"}},
    };
    for (const Case& c : cases) {
        fs::path dir = kAssets / "anim" / c.figure;
        auto j = Json(dir / "skeleton.json");
        // contains() looks for an object key, so skins and animations must be stored as objects
        // keyed by name; an array would fail the lookup.
        for (auto& s : c.skins) EXPECT_TRUE(j.at("skins").contains(s)) << c.figure << " skin " << s;
        for (auto& a : c.animations) EXPECT_TRUE(j.at("animations").contains(a)) << c.figure << " animation " << a;
    }
    for (const char* place : {"City", "Jungle", "Farm", "Desert", "Castle", "Winter"}) {
        auto j = Json(kAssets / "anim" / (std::string("figure_") + place) / "skeleton.json");
        EXPECT_TRUE(j.at("animations").contains("idle")) << place;
        EXPECT_TRUE(j.at("animations").contains("tap")) << place;
    }
}
