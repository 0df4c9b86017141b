// Pictures read from files hold their file bytes until their pixels are needed: a loaded picture that is
// never drawn holds no decoded pixels, the first draw decodes once and gives the CPU copy back after the
// upload, and every CPU read still sees the file's pixels.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <fstream>

#include "engine/core/Debug.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderResources.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureFiles.h"
#include "engine/storage/Resources.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A PNG of `channels` channels (1 grey, 2 grey and alpha, 3 RGB, 4 RGBA) where every pixel differs from its
// neighbours, so a flipped, shifted or mis-channelled decode shows.
std::vector<uint8_t> PatternPng(int w, int h, int channels) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * channels));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
                px[static_cast<size_t>((y * w + x) * channels + c)] = static_cast<uint8_t>(x * 11 + y * 37 + c * 71);
    std::vector<uint8_t> out;
    stbi_write_png_to_func(
        [](void* ctx, void* d, int size) {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            v->insert(v->end(), static_cast<uint8_t*>(d), static_cast<uint8_t*>(d) + size);
        },
        &out, w, h, channels, px.data(), w * channels);
    return out;
}

std::string WriteSolidPicture(const fs::path& dir, const std::string& name, Color32 c, int size = 16) {
    Texture2D t(size, size);
    t.Fill(c);
    std::string path = (dir / name).string();
    WriteBytes(path, t.EncodeToPNG());
    return path;
}

}  // namespace

// Size and format come from the header alone; the pixels, read later, are those an eager decode gives.
TEST(TextureLazyPixels, ALoadedPictureHoldsOnlyItsFileUntilItsPixelsAreRead) {
    testing_support::TestWorld tw;
    testing_support::TempDir dir;
    struct Case {
        int channels;
        TextureFormat format;  // RGB24 only for pictures with three channels, as decoding in memory decides
    };
    for (const Case& c : {Case{1, TextureFormat::RGBA32}, Case{2, TextureFormat::RGBA32}, Case{3, TextureFormat::RGB24},
                          Case{4, TextureFormat::RGBA32}}) {
        SCOPED_TRACE(c.channels);
        const std::vector<uint8_t> png = PatternPng(13, 7, c.channels);
        const std::string path = (dir.path() / ("p" + std::to_string(c.channels) + ".png")).string();
        WriteBytes(path, png);

        auto lazy = Texture2D::LoadFromFile(path);
        ASSERT_TRUE(lazy);
        EXPECT_EQ(lazy->width(), 13);
        EXPECT_EQ(lazy->height(), 7);
        EXPECT_EQ(lazy->format(), c.format);
        EXPECT_FALSE(lazy->hasCpuPixels());
        EXPECT_EQ(lazy->cpuPixelBytes(), 0u);
        EXPECT_EQ(lazy->decodeCount(), 0);
        EXPECT_EQ(lazy->encodedBytes(), png.size());

        auto eager = Texture2D::FromImage(png);
        ASSERT_TRUE(eager);
        EXPECT_EQ(lazy->GetPixels32(), eager->GetPixels32()) << "bottom row first, like a picture decoded at once";
        EXPECT_EQ(lazy->GetPixel32(12, 6), eager->GetPixel32(12, 6));
        if (c.channels == 4) {  // the file's first row is the texture's top row: file pixel (1, 0) at (1, 6)
            EXPECT_EQ(lazy->GetPixel32(1, 6), (Color32{11, 82, 153, 224}));
        }
        EXPECT_TRUE(lazy->hasCpuPixels());
        EXPECT_EQ(lazy->cpuPixelBytes(), static_cast<size_t>(13 * 7 * lazy->channels()));
        const std::span<const uint8_t> raw = std::as_const(*lazy).GetRawTextureData();
        EXPECT_EQ(raw.size(), static_cast<size_t>(13 * 7 * lazy->channels()));
        EXPECT_EQ(lazy->decodeCount(), 1) << "decoded once, however many reads";
        EXPECT_EQ(lazy->EncodeToPNG(), eager->EncodeToPNG());
    }
}

// The loaders the game uses (several files at once, the Resources folder loader) load the same way.
TEST(TextureLazyPixels, PicturesLoadedTogetherOrThroughResourcesAreNotDecoded) {
    testing_support::TestWorld tw;
    testing_support::TempDir dir;
    fs::create_directories(dir.path() / "Resources" / "Pictures");
    const std::string a = WriteSolidPicture(dir.path(), "a.png", {200, 10, 10, 255});
    const std::string b = WriteSolidPicture(dir.path() / "Resources" / "Pictures", "b.png", {10, 200, 10, 255}, 24);

    auto together = LoadTexturesFromFiles({a, b});
    ASSERT_EQ(together.size(), 2u);
    for (auto& t : together) {
        ASSERT_TRUE(t);
        EXPECT_FALSE(t->hasCpuPixels());
        EXPECT_EQ(t->decodeCount(), 0);
    }
    EXPECT_EQ(together[1]->width(), 24);

    Resources::SetRoot((dir.path() / "Resources").string());
    RegisterRenderResourceLoaders();
    auto fromResources = Resources::Load<Texture2D>("Pictures/b");
    ASSERT_TRUE(fromResources);
    EXPECT_FALSE(fromResources->hasCpuPixels());
    EXPECT_EQ(fromResources->decodeCount(), 0);
    EXPECT_EQ(fromResources->GetPixel32(3, 3), (Color32{10, 200, 10, 255}));
}

// Changing the pixels makes the CPU copy the picture: nothing decodes it back over the change. Writing every
// pixel needs no decode at all.
TEST(TextureLazyPixels, ChangedPixelsAreKeptAndWholeWritesSkipTheDecode) {
    testing_support::TestWorld tw;
    testing_support::TempDir dir;
    const std::string path = WriteSolidPicture(dir.path(), "solid.png", {40, 50, 60, 255}, 8);

    auto partly = Texture2D::LoadFromFile(path);
    partly->SetPixel32(2, 3, {1, 2, 3, 4});
    EXPECT_EQ(partly->decodeCount(), 1) << "the other pixels come from the file";
    EXPECT_EQ(partly->encodedBytes(), 0u) << "the file no longer describes the picture";
    EXPECT_TRUE(partly->keepsPixels());
    EXPECT_EQ(partly->GetPixel32(2, 3), (Color32{1, 2, 3, 4}));
    EXPECT_EQ(partly->GetPixel32(0, 0), (Color32{40, 50, 60, 255}));

    auto filled = Texture2D::LoadFromFile(path);
    filled->Fill({9, 8, 7, 6});
    EXPECT_EQ(filled->decodeCount(), 0);
    EXPECT_EQ(filled->GetPixel32(5, 5), (Color32{9, 8, 7, 6}));

    auto replaced = Texture2D::LoadFromFile(path);
    replaced->SetPixels32(std::vector<Color32>(64, Color32{5, 5, 5, 5}));
    auto raw = Texture2D::LoadFromFile(path);
    raw->LoadRawTextureData(std::vector<uint8_t>(8 * 8 * 4, 77));
    EXPECT_EQ(replaced->decodeCount() + raw->decodeCount(), 0);
    EXPECT_EQ(replaced->GetPixel32(7, 7), (Color32{5, 5, 5, 5}));
    EXPECT_EQ(raw->GetPixel32(7, 7), (Color32{77, 77, 77, 77}));

    auto written = Texture2D::LoadFromFile(path);
    written->GetRawTextureData()[0] = 255;  // the writable span may change anything
    EXPECT_EQ(written->encodedBytes(), 0u);
    EXPECT_EQ(written->GetPixel32(0, 0), (Color32{255, 50, 60, 255}));
}

// What is not a picture is refused at load, as before the pixels waited: an empty file, a folder, text.
TEST(TextureLazyPixels, WhatHasNoPictureHeaderIsRefusedAtLoad) {
    testing_support::TestWorld tw;
    testing_support::TempDir dir;
    const std::string empty = (dir.path() / "empty.png").string(), folder = (dir.path() / "folder.png").string(),
                      text = (dir.path() / "text.png").string();
    WriteBytes(empty, {});
    fs::create_directories(folder);
    std::ofstream(text) << "not a picture";
    for (const std::string& path : {empty, folder, text}) {
        ScopedLogCapture log;
        EXPECT_EQ(Texture2D::LoadFromFile(path), nullptr) << path;
        EXPECT_EQ(log->Messages(LogType::Error), std::vector<std::string>{"[Texture2D] '" + path + "' is not a picture"});
    }
}

// A file whose header reads but whose data is cut off: the damage shows at the first decode, once.
TEST(TextureLazyPixels, DamageBehindTheHeaderIsReportedOnceAtTheFirstDecode) {
    testing_support::TestWorld tw;
    testing_support::TempDir dir;
    std::vector<uint8_t> png = PatternPng(32, 32, 4);
    png.resize(png.size() / 2);
    const std::string path = (dir.path() / "cut.png").string();
    WriteBytes(path, png);

    ScopedLogCapture log;
    auto t = Texture2D::LoadFromFile(path);
    ASSERT_TRUE(t) << "the header is whole";
    EXPECT_EQ(t->width(), 32);
    EXPECT_TRUE(log->Messages(LogType::Error).empty());
    EXPECT_EQ(t->GetPixel32(4, 4), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(t->GetPixel32(30, 30), (Color32{0, 0, 0, 0}));
    auto errors = log->Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'" + path + "' is damaged"), std::string::npos) << errors[0];
    EXPECT_EQ(t->decodeCount(), 1);
}

class TextureLazyDraw : public render_test::RenderTest {
protected:
    // The picture drawn over the middle of the screen; the centre pixel shows it.
    Color32 CentreAfterRender(const std::shared_ptr<Texture2D>& t) {
        if (!sprite_) {
            MakeCamera(2.4f, {0, 0, 0, 1});
            sprite_ = MakeSprite("Picture", t, {0, 0, 0}, 10);
        }
        Render();
        return Capture()->GetPixel32(render_test::kWidth / 2, render_test::kHeight / 2);
    }
    SpriteRenderer* sprite_ = nullptr;
};

// The first draw decodes once and uploads; the CPU copy goes after the upload and later frames neither
// decode nor upload again; a CPU read afterwards decodes the file again and sees its pixels.
TEST_F(TextureLazyDraw, TheFirstDrawDecodesOnceAndGivesTheCpuCopyBack) {
    testing_support::TempDir dir;
    auto t = Texture2D::LoadFromFile(WriteSolidPicture(dir.path(), "solid.png", {30, 160, 90, 255}));
    ASSERT_TRUE(t);
    const uint64_t loaded = t->contentVersion();
    EXPECT_EQ(CentreAfterRender(t), (Color32{30, 160, 90, 255}));
    EXPECT_EQ(t->decodeCount(), 1);
    EXPECT_GT(t->contentVersion(), loaded) << "uploaded by the draw";
    EXPECT_FALSE(t->hasCpuPixels()) << "the GPU has it; the file bytes can make it again";
    EXPECT_EQ(t->cpuPixelBytes(), 0u);

    const uint64_t uploaded = t->contentVersion();
    EXPECT_EQ(CentreAfterRender(t), (Color32{30, 160, 90, 255}));
    EXPECT_EQ(t->decodeCount(), 1);
    EXPECT_EQ(t->contentVersion(), uploaded);

    EXPECT_EQ(t->GetPixel32(7, 7), (Color32{30, 160, 90, 255}));
    EXPECT_EQ(t->decodeCount(), 2);
    EXPECT_TRUE(t->hasCpuPixels()) << "read on the CPU: kept while nothing uploads it";
    EXPECT_EQ(CentreAfterRender(t), (Color32{30, 160, 90, 255}));
    EXPECT_EQ(t->decodeCount(), 2);
}

// A picture told to keep its pixels keeps them through the upload; a changed picture keeps its change
// through the upload (the file cannot make it again).
TEST_F(TextureLazyDraw, KeptAndChangedPicturesHoldTheirPixelsThroughTheUpload) {
    testing_support::TempDir dir;
    const std::string path = WriteSolidPicture(dir.path(), "solid.png", {200, 40, 40, 255});
    auto kept = Texture2D::LoadFromFile(path);
    kept->SetKeepPixels(true);
    EXPECT_EQ(CentreAfterRender(kept), (Color32{200, 40, 40, 255}));
    EXPECT_TRUE(kept->hasCpuPixels());
    EXPECT_EQ(kept->GetPixel32(1, 1), (Color32{200, 40, 40, 255}));
    EXPECT_EQ(kept->decodeCount(), 1);

    auto changed = Texture2D::LoadFromFile(path);
    changed->Fill({20, 20, 220, 255});
    changed->Apply();
    sprite_->SetSprite(Sprite::Create(changed, 10));
    EXPECT_EQ(CentreAfterRender(changed), (Color32{20, 20, 220, 255}));
    EXPECT_TRUE(changed->hasCpuPixels());
    EXPECT_EQ(changed->GetPixel32(1, 1), (Color32{20, 20, 220, 255}));
    EXPECT_EQ(changed->decodeCount(), 0);
}

// A new context needs the picture again after its CPU copy was given back: the file bytes make it.
TEST_F(TextureLazyDraw, ANewContextUploadsTheDroppedPictureFromItsFile) {
    testing_support::TempDir dir;
    auto t = Texture2D::LoadFromFile(WriteSolidPicture(dir.path(), "solid.png", {250, 200, 20, 255}));
    EXPECT_EQ(CentreAfterRender(t), (Color32{250, 200, 20, 255}));
    ASSERT_FALSE(t->hasCpuPixels());
    GraphicsDevice::Detach();
    GraphicsDevice::Attach();  // the same GL context, but GPU objects of the last attachment count as gone
    EXPECT_EQ(CentreAfterRender(t), (Color32{250, 200, 20, 255}));
    EXPECT_EQ(t->decodeCount(), 2);
    EXPECT_FALSE(t->hasCpuPixels());
}
