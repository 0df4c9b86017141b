// The car database loads every car at start; their pictures must wait undecoded until a screen shows or
// reads them, and then read exactly as their files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Plugins/Paint/Scripts/Configs/Page/ColoringPageConfig.h"
#include "Scripts/Infrastructure/CarObject.h"
#include "content/Cars.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"
#include "engine/storage/Resources.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;
using engine::Texture2D;

TEST(CarPictures, LoadingEveryCarDecodesNoPicture) {
    testing_support::TestWorld tw;
    content::RegisterCars();
    auto cars = engine::Resources::LoadAll<CarObject>("Cars");
    ASSERT_EQ(cars.size(), 4u);
    for (const auto& car : cars) {
        SCOPED_TRACE(car->carName);
        const auto& page = *car->carPageConfig;
        const std::shared_ptr<Texture2D> pictures[] = {page.outlineTexture, page.regionTexture, page.paintSprite->texture(),
                                                       page.backgroundSprite->texture()};
        for (const auto& t : pictures) {
            ASSERT_TRUE(t);
            EXPECT_GT(t->width(), 0);
            EXPECT_GT(t->height(), 0);
            EXPECT_FALSE(t->hasCpuPixels());
            EXPECT_EQ(t->cpuPixelBytes(), 0u);
            EXPECT_GT(t->encodedBytes(), 0u);
        }
    }
}

// The paint code reads the region picture on the CPU: read lazily, it is the picture its file holds.
TEST(CarPictures, ARegionPictureReadOnTheCpuIsItsFile) {
    testing_support::TestWorld tw;
    content::RegisterCars();
    auto cars = engine::Resources::LoadAll<CarObject>("Cars");
    ASSERT_FALSE(cars.empty());
    const auto& regions = cars.front()->carPageConfig->regionTexture;
    const fs::path file = engine::AssetRoot::Path("cars/racer/regions.png");
    ASSERT_EQ(cars.front()->carName, "Racer") << "cars are listed by id; the racer is the first";
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto eager = Texture2D::FromImage(bytes);
    ASSERT_TRUE(eager);
    EXPECT_EQ(regions->encodedBytes(), bytes.size());
    EXPECT_EQ(regions->GetPixels32(), eager->GetPixels32());
    EXPECT_EQ(regions->decodeCount(), 1);
}
