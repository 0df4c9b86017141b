// Pictures read together come out exactly as pictures read one by one.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Debug.h"
#include "engine/render/TextureFiles.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
// Loads the same pictures one at a time and as a group, and demands equal pixels, formats, null
// results and error messages in the order of the paths. WritePicture makes the inputs from a
// position-dependent pattern plus a seed, with channel values wrapping at 256. A second test draws
// a group-loaded picture and watches contentVersion() rise, since loading by itself does not
// upload.
void WritePicture(const std::string& path, int w, int h, bool alpha, uint8_t seed) {
    Texture2D t(w, h, alpha ? TextureFormat::RGBA32 : TextureFormat::RGB24);
    // Every pixel differs from its neighbours, so a flipped, shifted or swapped picture shows.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.SetPixel32(x, y, {static_cast<uint8_t>(x * 7 + seed), static_cast<uint8_t>(y * 13 + seed),
                                static_cast<uint8_t>(x * y + seed), static_cast<uint8_t>(alpha ? 200 - x : 255)});
    auto png = t.EncodeToPNG();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}
}  // namespace

TEST(TextureFiles, TogetherMatchesOneByOneInOrderWithTheSameErrors) {
    testing_support::TestWorld tw;
    testing_support::TempDir dir;
    std::vector<std::string> paths;
    for (int i = 0; i < 11; ++i) {
        std::string p = (dir.path() / ("p" + std::to_string(i) + ".png")).string();
        // Sizes and seeds vary from picture to picture, so results that swapped places would not
        // compare equal. Even i gives RGBA32, odd i RGB24.
        WritePicture(p, 17 + i * 3, 9 + i, i % 2 == 0, static_cast<uint8_t>(i * 19));
        paths.push_back(p);
    }
    std::ofstream(dir.path() / "bad.png") << "not a picture";
    paths.insert(paths.begin() + 4, (dir.path() / "bad.png").string());
    // Index 7 counts with bad.png already in place and lies after it, so bad.png stays at 4; the
    // list now holds 13 paths, with p4 at 5 and p6 at 8.
    paths.insert(paths.begin() + 7, (dir.path() / "missing.png").string());

    std::vector<std::string> oneByOneLog, togetherLog;
    std::vector<std::shared_ptr<Texture2D>> oneByOne, together;
    {
        // Each load has its own capture, so one pass's messages cannot mix with the other's.
        ScopedLogCapture cap;
        for (auto& p : paths) oneByOne.push_back(Texture2D::LoadFromFile(p));
        oneByOneLog = cap->Messages(LogType::Error);
    }
    {
        ScopedLogCapture cap;
        together = LoadTexturesFromFiles(paths);
        togetherLog = cap->Messages(LogType::Error);
    }
    ASSERT_EQ(together.size(), paths.size());
    EXPECT_EQ(togetherLog, oneByOneLog);
    // Pinning the exact texts matters because two empty logs would also be equal.
    EXPECT_EQ(togetherLog, (std::vector<std::string>{"[Texture2D] '" + paths[4] + "' is not a picture",
                                                     "[Texture2D] Cannot open '" + paths[7] + "'"}));
    for (size_t i = 0; i < paths.size(); ++i) {
        ASSERT_EQ(static_cast<bool>(together[i]), static_cast<bool>(oneByOne[i])) << paths[i];
        if (!oneByOne[i]) continue;
        EXPECT_EQ(together[i]->width(), oneByOne[i]->width()) << paths[i];
        EXPECT_EQ(together[i]->height(), oneByOne[i]->height()) << paths[i];
        EXPECT_EQ(together[i]->format(), oneByOne[i]->format()) << paths[i];
        EXPECT_EQ(together[i]->mipChain(), oneByOne[i]->mipChain()) << paths[i];
        auto a = together[i]->GetRawTextureData(), b = oneByOne[i]->GetRawTextureData();
        // The form with both end iterators also fails on different lengths.
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << paths[i];
    }
    // Picture 0 has seed 0, so (2, 0) is red 2 * 7 = 14, green and blue 0, alpha 200 - 2 = 198.
    EXPECT_EQ(oneByOne[0]->GetPixel32(2, 0), (Color32{14, 0, 0, 198}));  // bottom row first, as loading keeps it
    EXPECT_TRUE(LoadTexturesFromFiles({}).empty());
}

// Adds nothing to RenderTest but a name: GoogleTest does not let TEST and TEST_F share a suite, so
// the test that draws needs one of its own.
class TextureFilesDraw : public render_test::RenderTest {};

// Loaded together, a picture reaches the GPU when it is first drawn, with its pixels.
TEST_F(TextureFilesDraw, APictureUploadsAtItsFirstDraw) {
    testing_support::TempDir dir;
    std::string path = (dir.path() / "solid.png").string();
    Texture2D solid(16, 16);
    solid.Fill({30, 160, 90, 255});
    auto png = solid.EncodeToPNG();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    auto loaded = LoadTexturesFromFiles({path});
    ASSERT_TRUE(loaded[0]);
    uint64_t before = loaded[0]->contentVersion();
    MakeCamera(2.4f, {0, 0, 0, 1});
    MakeSprite("Solid", loaded[0], {0, 0, 0}, 10);  // 1.6 units: 80 pixels across at 50 pixels a unit
    Render();
    EXPECT_GT(loaded[0]->contentVersion(), before) << "uploaded by the draw";
    auto screen = Capture();
    EXPECT_EQ(screen->GetPixel32(render_test::kWidth / 2, render_test::kHeight / 2), (Color32{30, 160, 90, 255}));
    EXPECT_EQ(screen->GetPixel32(5, 5), (Color32{0, 0, 0, 255})) << "outside the sprite";
}
