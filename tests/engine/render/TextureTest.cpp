// Textures: pixels on the CPU side, PNG in and out, render texture sizes, reading pixels back from a target.
#include <gtest/gtest.h>

#include <stb_image.h>

#include "engine/core/Debug.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

std::shared_ptr<Texture2D> Pattern(int w, int h, TextureFormat f) {
    auto t = std::make_shared<Texture2D>(w, h, f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel32(x, y, Color32{static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 50), static_cast<uint8_t>(x + y),
                                        static_cast<uint8_t>(255 - x * y)});
    return t;
}

TEST(Texture2DPixels, PngRoundTripKeepsPixelsAndPutsTheTopRowFirst) {
    for (TextureFormat f : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
        auto t = Pattern(5, 4, f);
        auto png = t->EncodeToPNG();
        ASSERT_GT(png.size(), 8u);
        auto back = Texture2D::FromImage(png);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->format(), f);
        EXPECT_EQ(back->GetPixels32(), t->GetPixels32());
        // Read by a plain PNG decoder, the file's first row is the texture's top row (y = height - 1).
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
        ASSERT_TRUE(px);
        Color32 top = t->GetPixel32(3, 3);
        EXPECT_EQ(px[3 * 4 + 1], top.g);
        EXPECT_EQ(px[3 * 4 + 0], top.r);
        stbi_image_free(px);
    }
    std::vector<uint8_t> junk{1, 2, 3, 4, 5};
    Texture2D keep(2, 2);
    EXPECT_FALSE(keep.LoadImage(junk));
    EXPECT_EQ(keep.width(), 2);
    EXPECT_EQ(Texture2D::FromImage(junk), nullptr);
}

TEST(Texture2DPixels, WrapModesBilinearAndBulkAccess) {
    auto t = Pattern(4, 4, TextureFormat::RGBA32);
    t->SetWrapMode(TextureWrapMode::Clamp);
    EXPECT_EQ(t->GetPixel32(-3, 1), t->GetPixel32(0, 1));
    EXPECT_EQ(t->GetPixel32(9, 9), t->GetPixel32(3, 3));
    t->SetWrapMode(TextureWrapMode::Repeat);
    EXPECT_EQ(t->GetPixel32(-1, 1), t->GetPixel32(3, 1));
    EXPECT_EQ(t->GetPixel32(5, 6), t->GetPixel32(1, 2));
    // Halfway between the centres of pixels (0, 0) and (1, 0).
    Color mid = t->GetPixelBilinear(1.0f / 4.0f, 0.5f / 4.0f);
    EXPECT_NEAR(mid.r, (0 + 40) / 2.0f / 255.0f, 1e-4f);
    t->SetPixel32(10, 10, Color32{1, 2, 3, 4});  // outside: ignored
    auto pixels = t->GetPixels32();
    ASSERT_EQ(pixels.size(), 16u);
    EXPECT_EQ(pixels[1 * 4 + 2], t->GetPixel32(2, 1)) << "rows bottom first";
    {
        ScopedLogCapture log;
        t->SetPixels32(std::vector<Color32>(3));
        EXPECT_TRUE(log->Contains("needs 16 pixels")) << "a wrong count is refused";
    }
    EXPECT_EQ(t->GetPixels32(), pixels);
    Texture2D rgb(2, 1, TextureFormat::RGB24);
    rgb.SetPixel(1, 0, Color{1, 0.5f, 0, 0.2f});
    EXPECT_EQ(rgb.GetPixel32(1, 0), (Color32{255, 128, 0, 255})) << "RGB24 has no alpha";
    EXPECT_EQ(rgb.GetRawTextureData().size(), 6u);
}

TEST(RenderTextureSize, RoundsUpToWholePixels) {
    struct Case {
        float w, h;
        int ew, eh;
    };
    for (const Case& c : {Case{1023.4f, 512, 1024, 512}, Case{512, 512, 512, 512}, Case{640.5f, 360.01f, 641, 361},
                          Case{0.2f, 1, 1, 1}}) {
        RenderTexture rt(c.w, c.h);
        EXPECT_EQ(rt.width(), c.ew) << c.w;
        EXPECT_EQ(rt.height(), c.eh) << c.h;
    }
    EXPECT_FALSE(RenderTexture(4, 4, 0).hasStencil());
    EXPECT_TRUE(RenderTexture(4, 4, 24).hasStencil());
}

class ReadBack : public render_test::RenderTest {};

// A camera draws four coloured squares into a render texture; ReadPixels copies parts of it.
TEST_F(ReadBack, ReadPixelsFromTheActiveRenderTexture) {
    auto rt = std::make_shared<RenderTexture>(40.0f, 40.0f);
    Camera* cam = MakeCamera(2.0f, {0, 0, 0, 1});  // 10 pixels a unit
    cam->SetTargetTexture(rt);
    const Color32 colors[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    const Vector3 where[] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        auto tex = std::make_shared<Texture2D>(2, 2);
        tex->Fill(colors[i]);
        tex->Apply();
        MakeSprite("Quadrant", tex, where[i], 1);  // 2x2 units
    }
    Render();
    EXPECT_TRUE(rt->IsCreated());
    RenderTexture::SetActive(rt.get());
    Texture2D whole(40, 40);
    whole.ReadPixels(Rect{0, 0, 40, 40}, 0, 0);
    EXPECT_EQ(whole.GetPixel32(5, 5), colors[0]);
    EXPECT_EQ(whole.GetPixel32(35, 5), colors[1]);
    EXPECT_EQ(whole.GetPixel32(5, 35), colors[2]);
    EXPECT_EQ(whole.GetPixel32(35, 35), colors[3]);
    // A part of it, placed at an offset; what falls outside the texture is dropped.
    Texture2D part(8, 8, TextureFormat::RGB24);
    part.Fill({9, 9, 9, 255});
    part.ReadPixels(Rect{18, 18, 10, 10}, 2, 2);
    EXPECT_EQ(part.GetPixel32(0, 0), (Color32{9, 9, 9, 255})) << "left alone";
    EXPECT_EQ(part.GetPixel32(2, 2), colors[0]) << "source (18, 18)";
    EXPECT_EQ(part.GetPixel32(4, 4), colors[3]) << "source (20, 20)";
    RenderTexture::SetActive(nullptr);
    rt->Release();
    EXPECT_FALSE(rt->IsCreated());
}

TEST_F(ReadBack, BlitCopiesThroughAMaterial) {
    auto src = std::make_shared<Texture2D>(4, 4);
    src->Fill({200, 100, 50, 255});
    src->Apply();
    auto dst = std::make_shared<RenderTexture>(4.0f, 4.0f);
    Graphics::Blit(src.get(), dst.get());
    EXPECT_EQ(RenderTexture::active(), dst.get()) << "the destination becomes the active target";
    Texture2D out(4, 4);
    out.ReadPixels(Rect{0, 0, 4, 4}, 0, 0);
    EXPECT_EQ(out.GetPixel32(1, 2), (Color32{200, 100, 50, 255}));
    Graphics::ClearRenderTarget(false, true, Color{0, 0, 1, 1});
    out.ReadPixels(Rect{0, 0, 4, 4}, 0, 0);
    EXPECT_EQ(out.GetPixel32(3, 3), (Color32{0, 0, 255, 255}));
    RenderTexture::SetActive(nullptr);
}

}  // namespace
