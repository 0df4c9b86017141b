/*
 * Checks how the database service fills its lists from Resources, picks its defaults and orders
 * the sticker categories with Foods in front. The ordering helpers are tested directly; the other
 * tests register small in-memory cars and sprites first and then call Initialize, which reads
 * them. Registrations and the resource root are shared by the whole program, so a fixture clears
 * and restores them around each of those tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Scripts/Services/Database/DatabaseService.h"
#include "engine/render/Sprite.h"
#include "engine/storage/Resources.h"
#include "tests/support/TestWorld.h"

using namespace Services::Database;
using engine::Resources;
using Cat = EStickerCategory;

namespace {
std::shared_ptr<engine::Sprite> Picture() { return engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4)); }

// Points Resources at an empty folder, so that only what a test registers can be found. TearDown
// runs before the members are destroyed, so the old root is back before the temporary folder goes.
class DatabaseServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::Reset();
        Resources::SetRoot(empty.str());
    }
    void TearDown() override {
        Resources::Reset();
        Resources::SetRoot(saved);
    }
    void AddCar(const std::string& asset, int id, const std::string& analytics) {
        // The factory can run after AddCar has returned, so it captures the id and name by value.
        Resources::Register<CarObject>("Cars", asset, [id, analytics] {
            auto c = std::make_shared<CarObject>();
            c->carId = id;
            c->carAnalyticName = analytics;
            return c;
        });
    }
    void AddSprites(const std::string& folder, std::vector<std::string> names) {
        for (auto& n : names) Resources::Register<engine::Sprite>(folder, n, [] { return Picture(); });
    }
    testing_support::TestWorld tw;  // first: resources belong to a world
    // Read while the fixture is being constructed, before SetUp changes the root.
    std::string saved = Resources::root();
    testing_support::TempDir empty;
};
}  // namespace

TEST(DatabaseShuffle, FoodsMovesToTheFrontAndTakesTheFirstPlace) {
    struct Case {
        std::array<Cat, 5> shuffled, expected;
    };
    // Foods trades places with whatever stands first; nothing else shifts. In the first case Foods
    // at index 2 swaps with Natures at index 0, and in the last Supers goes to the very end. Foods
    // already in front changes nothing.
    const Case cases[] = {
        {{Cat::Natures, Cat::Supers, Cat::Foods, Cat::Fruits, Cat::Numbers},
         {Cat::Foods, Cat::Supers, Cat::Natures, Cat::Fruits, Cat::Numbers}},
        {{Cat::Foods, Cat::Numbers, Cat::Fruits, Cat::Supers, Cat::Natures},
         {Cat::Foods, Cat::Numbers, Cat::Fruits, Cat::Supers, Cat::Natures}},
        {{Cat::Supers, Cat::Numbers, Cat::Natures, Cat::Fruits, Cat::Foods},
         {Cat::Foods, Cat::Numbers, Cat::Natures, Cat::Fruits, Cat::Supers}},
    };
    // Taken by value because MoveFoodsToFront edits the array in place and the table is const.
    for (auto c : cases) {
        DatabaseService::MoveFoodsToFront(c.shuffled);
        EXPECT_EQ(c.shuffled, c.expected);
    }
}

// Five categories have 120 orders. Swapping Foods to the front maps exactly five of them, one per
// place Foods could have held, onto each order of the other four, so a fair shuffle stays fair.
// That leaves 24 results, and 24000 runs should give about 1000 of each.
TEST(DatabaseShuffle, EveryOrderOfTheOtherFourIsEquallyLikely) {
    std::map<std::array<Cat, 5>, int> seen;
    const int runs = 24000;
    for (int seed = 0; seed < runs; ++seed) {
        std::array<Cat, 5> order = kAllStickerCategories;
        // The seeds are fixed, so the counts are the same on every run and the test cannot fail by
        // chance.
        std::mt19937 rng(static_cast<uint32_t>(seed));
        DatabaseService::Shuffle(rng, order.data(), order.size());
        DatabaseService::MoveFoodsToFront(order);
        ASSERT_EQ(order[0], Cat::Foods);
        ++seen[order];
    }
    EXPECT_EQ(seen.size(), 24u);
    for (auto& [order, n] : seen) {
        // The spread of a fair count is about 31 here, so a margin of 200 is more than six times
        // that, yet still catches a biased shuffle.
        EXPECT_GT(n, 1000 - 200);
        EXPECT_LT(n, 1000 + 200);
    }
    // Short arrays stay as they are.
    std::mt19937 rng(1);
    int one[] = {7};
    DatabaseService::Shuffle(rng, one, 1);
    EXPECT_EQ(one[0], 7);
    // A length of 0 must return without touching an element.
    DatabaseService::Shuffle(rng, one, 0);
}

TEST_F(DatabaseServiceTest, InitializeLoadsContentAndPicksDefaults) {
    AddCar("car00_racer", 0, "racer");
    AddCar("car01_jeep", 1, "jeep");
    // Shares id 1 with the jeep. Both stay in the list, which is why three cars are expected, but
    // lookup by id must find the jeep.
    AddCar("car02_twin", 1, "twin");
    // Registered out of order, so that finding "1Standart" first shows the list is sorted and not
    // kept in order of registration.
    AddSprites("Wheels", {"Blue", "1Standart"});
    AddSprites("Stickers/Foods", {"burger", "pizza"});
    AddSprites("Stickers/Numbers", {"1"});
    DatabaseService db;
    // A fixed seed makes the shuffle repeatable; the checks below rely only on Foods being first.
    db.seedSource = [] { return 5u; };
    EXPECT_EQ(db.SelectedMap(), Maps::City);
    EXPECT_EQ(db.SelectedPersonage(), Scene::Modification::Personage::Personages::panda);
    db.Initialize();
    ASSERT_EQ(db.CarList().size(), 3u);
    EXPECT_EQ(db.SelectedCar(), db.CarList()[0]);
    EXPECT_EQ(db.WheelList().size(), 2u);
    EXPECT_EQ(db.FrontWheel(), db.WheelList()[0]);  // "1Standart" sorts first
    EXPECT_EQ(db.BackWheel(), db.FrontWheel());
    EXPECT_EQ(db.Paint(), nullptr);
    EXPECT_TRUE(db.InstalledStickers().empty());
    ASSERT_EQ(db.StickerPack().size(), 5u);
    EXPECT_EQ(db.StickerPack()[0].first, Cat::Foods);
    EXPECT_EQ(db.StickerPack()[0].second.size(), 2u);
    // Together with the size of 5 above, five distinct entries here show that no category is
    // missing or listed twice, even where no sprites were registered.
    std::set<Cat> all;
    for (auto& [c, list] : db.StickerPack()) {
        all.insert(c);
        if (c == Cat::Supers) {
            EXPECT_TRUE(list.empty());  // an empty folder: an empty list
        }
        if (c == Cat::Numbers) {
            EXPECT_EQ(list.size(), 1u);
        }
    }
    EXPECT_EQ(all.size(), 5u);
    // The first of two cars with one id wins; an unknown id selects none.
    EXPECT_EQ(db.GetCarById(1)->carAnalyticName, "jeep");
    db.SetCarById(1);
    EXPECT_EQ(db.SelectedCar()->carAnalyticName, "jeep");
    db.SetCarById(42);
    EXPECT_EQ(db.SelectedCar(), nullptr);
}

TEST_F(DatabaseServiceTest, EmptyCarOrWheelFolderIsAClearError) {
    AddSprites("Wheels", {"Blue"});
    DatabaseService db;
    try {
        db.Initialize();
        ADD_FAILURE() << "no cars accepted";
    } catch (const std::runtime_error& e) {
        // The quotation marks are part of the search, so the message must name the folder itself
        // and not merely mention cars.
        EXPECT_NE(std::string(e.what()).find("\"Cars\""), std::string::npos);
    }
    // Drops the wheel registered above, so the second service finds a car but no wheels and has to
    // fail on the other folder.
    Resources::Reset();
    AddCar("car00_racer", 0, "racer");
    DatabaseService db2;
    try {
        db2.Initialize();
        ADD_FAILURE() << "no wheels accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"Wheels\""), std::string::npos);
    }
}

TEST_F(DatabaseServiceTest, TheShuffleFollowsTheEngineSeed) {
    // One car and one wheel are the least Initialize accepts. Stickers are not needed, because the
    // categories are listed even when empty.
    AddCar("car00_racer", 0, "racer");
    AddSprites("Wheels", {"Blue"});
    auto order = [](uint32_t engineSeed) {
        // Set before the service is built, so the default seed source draws from the same engine
        // state each time a seed is repeated.
        engine::Random::InitState(engineSeed);
        DatabaseService db;  // the default seed source
        db.Initialize();
        std::vector<Cat> out;
        for (auto& [c, list] : db.StickerPack()) out.push_back(c);
        return out;
    };
    // Seeds 1..8 give more than one order (there are 24); each seed gives the same order twice.
    std::set<std::vector<Cat>> orders;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        auto first = order(seed);
        EXPECT_EQ(order(seed), first) << "seed " << seed;
        orders.insert(first);
    }
    // Only more than one order is asked for, since different seeds may well land on the same one
    // of the 24.
    EXPECT_GT(orders.size(), 1u) << "the seed reaches the shuffle";
}
