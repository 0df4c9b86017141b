// Textures: pixels on the CPU side, PNG in and out, render texture sizes, reading pixels back from a target,
// mipmaps, the world's pool of temporary render textures and its active target.
#include <gtest/gtest.h>

#include <stb_image.h>

#include "engine/core/Debug.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/RenderInternal.h"
#include "engine/render/internal/RenderTexturePool.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// Red follows x and green follows y, so a swapped axis or a flipped row shows up in the values.
// Red fits a byte up to x = 6 (240) and green up to y = 5 (250); beyond that the casts wrap. Pixel
// (3, 3) is red 120, green 150, blue 6, alpha 246.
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
        // Eight bytes is just the PNG signature, so a longer result must hold at least some chunk
        // data.
        ASSERT_GT(png.size(), 8u);
        auto back = Texture2D::FromImage(png);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->format(), f);
        EXPECT_EQ(back->GetPixels32(), t->GetPixels32());
        // Read by a plain PNG decoder, the file's first row is the texture's top row (y = height - 1).
        int w = 0, h = 0, n = 0;
        // Asking for 4 channels makes the decoder return four bytes a pixel even for the RGB24
        // file, so the indices below use the same stride for both formats.
        unsigned char* px = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
        ASSERT_TRUE(px);
        // The texture is 4 rows high, so y = 3 is its top row. Its green is 150, while the bottom
        // row's is 0; a file written upside down fails here even if the engine's own loader flips
        // it back.
        Color32 top = t->GetPixel32(3, 3);
        EXPECT_EQ(px[3 * 4 + 1], top.g);
        EXPECT_EQ(px[3 * 4 + 0], top.r);
        stbi_image_free(px);
    }
    std::vector<uint8_t> junk{1, 2, 3, 4, 5};
    Texture2D keep(2, 2);
    // A failed load must leave the existing texture usable, which is why its size is checked
    // afterwards.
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
    // Repeat must also wrap negative coordinates: -1 becomes 3 in a width of 4, where a plain C++
    // remainder would give -1. Likewise (5, 6) becomes (1, 2).
    EXPECT_EQ(t->GetPixel32(-1, 1), t->GetPixel32(3, 1));
    EXPECT_EQ(t->GetPixel32(5, 6), t->GetPixel32(1, 2));
    // Halfway between the centres of pixels (0, 0) and (1, 0).
    Color mid = t->GetPixelBilinear(1.0f / 4.0f, 0.5f / 4.0f);
    // The v coordinate is the exact centre of row 0, so only the two reds, 0 and 40, are blended:
    // 20 / 255, about 0.078.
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
    // The refusal is all or nothing: the three pixels that were supplied must not have been
    // written either.
    EXPECT_EQ(t->GetPixels32(), pixels);
    Texture2D rgb(2, 1, TextureFormat::RGB24);
    rgb.SetPixel(1, 0, Color{1, 0.5f, 0, 0.2f});
    // 0.5 * 255 is 127.5 and rounds up to 128. The alpha of 0.2 is dropped on writing and reads
    // back as opaque.
    EXPECT_EQ(rgb.GetPixel32(1, 0), (Color32{255, 128, 0, 255})) << "RGB24 has no alpha";
    // 2 pixels of 3 bytes, with no padding at the end of the row.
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
    // The third argument is the depth: 0 gives no stencil, 24 brings one along.
    EXPECT_FALSE(RenderTexture(4, 4, 0).hasStencil());
    EXPECT_TRUE(RenderTexture(4, 4, 24).hasStencil());
}

class ReadBack : public render_test::RenderTest {};

// A camera draws four coloured squares into a render texture; ReadPixels copies parts of it.
TEST_F(ReadBack, ReadPixelsFromTheActiveRenderTexture) {
    auto rt = std::make_shared<RenderTexture>(40.0f, 40.0f);
    // The size is half the height of the view: 4 units cover 40 pixels.
    Camera* cam = MakeCamera(2.0f, {0, 0, 0, 1});  // 10 pixels a unit
    cam->SetTargetTexture(rt);
    const Color32 colors[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    const Vector3 where[] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        auto tex = std::make_shared<Texture2D>(2, 2);
        tex->Fill(colors[i]);
        tex->Apply();
        // At 1 pixel a unit each 2x2 texture covers 2 units, or 20 pixels. Centred at -1 and 1,
        // the four squares tile the whole target and meet at pixel 20.
        MakeSprite("Quadrant", tex, where[i], 1);  // 2x2 units
    }
    Render();
    EXPECT_TRUE(rt->IsCreated());
    // ReadPixels takes its source from the active target, so this has to come before the reads.
    // The target is passed as a raw pointer; the shared_ptr here keeps it alive.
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
    // The 10x10 source would land on 2 to 11, but the texture ends at 7, so only source pixels 18
    // to 23 are kept. Destination (4, 4) is source (20, 20), the first pixel past the point where
    // the squares meet.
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
    // No SetActive is needed before this read, because Blit has left the destination active.
    out.ReadPixels(Rect{0, 0, 4, 4}, 0, 0);
    EXPECT_EQ(out.GetPixel32(1, 2), (Color32{200, 100, 50, 255}));
    // The clear also goes to the active target, still the Blit's destination. Reading blue over
    // the earlier colour proves that the second read fetched new pixels.
    Graphics::ClearRenderTarget(false, true, Color{0, 0, 1, 1});
    out.ReadPixels(Rect{0, 0, 4, 4}, 0, 0);
    EXPECT_EQ(out.GetPixel32(3, 3), (Color32{0, 0, 255, 255}));
    RenderTexture::SetActive(nullptr);
}

// ---------------------------------------------------------------------------------------------- mipmaps

// A 64x64 checkerboard of single black and white texels, point-filtered, drawn 8x8 pixels large (in the
// middle of the screen): its mipmap level 3 is one texel per screen pixel, the box average of 8x8 texels.
class Mipmaps : public render_test::RenderTest {
protected:
    // Every 2x2 block holds two black and two white texels, so averaged levels are a uniform grey,
    // while the top level holds only 0 and 255. Point filtering keeps neighbouring texels from
    // being blended, so a grey result can come only from a lower level.
    std::shared_ptr<Texture2D> Checker(bool mipChain) {
        auto t = std::make_shared<Texture2D>(64, 64, TextureFormat::RGBA32, mipChain);
        t->SetFilterMode(FilterMode::Point);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) t->SetPixel32(x, y, (x + y) % 2 ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 255});
        t->Apply();
        return t;
    }
    // The red channel of the 4x4 pixels at the middle of the drawn square, after a frame.
    std::vector<int> Middle() {
        // Each call draws a new frame, so it sees the texture as it stands after the latest Apply.
        Render();
        auto shot = Capture();
        std::vector<int> out;
        // The drawn square covers x 156 to 163 and y 116 to 123 around the centre (160, 120).
        // Reading only the inner 4x4 pixels stays two pixels clear of its edges.
        for (int y = 118; y < 122; ++y)
            for (int x = 158; x < 162; ++x) out.push_back(shot->GetPixel32(x, y).r);
        return out;
    }
    void SetUpScene(const std::shared_ptr<Texture2D>& tex) {
        // The blue background has no red, so a square that is not drawn reads 0 and fails the
        // tests that expect grey or white.
        MakeCamera(2.4f, {0, 0, 1, 1});      // 50 pixels a unit
        // 64 texels over 8 pixels is 8 texels a pixel, and 8 = 2^3 selects level 3.
        MakeSprite("Checker", tex, {0, 0, 0}, 400);  // 64 texels at 400 a unit: 0.16 units, 8 pixels
    }
};

TEST_F(Mipmaps, AMipChainIsMadeAndSampled) {
    auto tex = Checker(true);
    SetUpScene(tex);
    // The box average of black and white is 127.5: the driver may round it either way.
    for (int r : Middle()) EXPECT_NEAR(r, 127.5, 1.0) << "the minified checker did not come from a mip level";
}

TEST_F(Mipmaps, WithoutAMipChainTheTopLevelIsSampled) {
    auto tex = Checker(false);
    SetUpScene(tex);
    // Each screen pixel takes a single texel of the top level, and which one depends on rounding,
    // so either black or white is accepted but nothing in between.
    for (int r : Middle()) EXPECT_TRUE(r == 0 || r == 255) << r;
}

TEST_F(Mipmaps, ApplyWithoutUpdatingKeepsTheLowerLevels) {
    auto tex = Checker(true);
    SetUpScene(tex);
    // The result is not needed; this draws the checker once with its grey levels before the pixels
    // change.
    Middle();
    tex->Fill({255, 255, 255, 255});
    tex->Apply(false);
    // The top level is white by now, but the square is small enough to be drawn from level 3,
    // which still holds the checker's average.
    for (int r : Middle()) EXPECT_NEAR(r, 127.5, 1.0) << "Apply(false) remade the mipmaps";  // as above
    tex->Apply(true);
    // An average of pure white needs no rounding, so the comparison can be exact here.
    for (int r : Middle()) EXPECT_EQ(r, 255) << "Apply(true) left the old mipmaps";
}

TEST_F(Mipmaps, TrilinearWithoutMipmapsSaysSo) {
    Texture2D t(4, 4);
    t.SetName("Flat");
    t.SetFilterMode(FilterMode::Trilinear);
    // The capture must be in place before GetNativeTexture, the call expected to log the message.
    // The texture is still created in spite of it.
    ScopedLogCapture log;
    EXPECT_TRUE(t.GetNativeTexture());
    EXPECT_TRUE(log->Contains("'Flat' has no mipmaps"));
}

// ---------------------------------------------------------------------------------------------- read-back buffer

TEST_F(ReadBack, ABigReadBackGivesItsBufferBack) {
    auto& state = render_detail::RenderWorldState::Current();
    auto big = std::make_shared<RenderTexture>(1024.0f, 1024.0f);  // 4 MiB of pixels
    // Nothing is drawn into this target, so it is created explicitly before it is read.
    ASSERT_TRUE(big->Create());
    RenderTexture::SetActive(big.get());
    Texture2D all(1024, 1024);
    all.ReadPixels(Rect{0, 0, 1024, 1024}, 0, 0);
    // The capacity is checked after the read has finished: a large read may grow the buffer for
    // its own duration, but must not leave it above the kept limit.
    EXPECT_LE(state.readBackCapacity(), render_detail::RenderWorldState::kKeptReadBackBytes)
        << "the buffer kept the size of the biggest read-back";
    Texture2D small(40, 40);
    small.ReadPixels(Rect{0, 0, 40, 40}, 0, 0);
    // 40 * 40 pixels of 4 bytes are 6400 bytes. The check is a lower bound because the buffer may
    // be larger than the last request.
    EXPECT_GE(state.readBackCapacity(), size_t{40 * 40 * 4}) << "a small read-back keeps its buffer for the next";
    EXPECT_EQ(small.GetPixel32(3, 3), (Color32{0, 0, 0, 0})) << "a new render texture is transparent black";
    RenderTexture::SetActive(nullptr);
}

// ---------------------------------------------------------------------------------------------- the pool

class TemporaryPool : public render_test::RenderTest {
protected:
    // Looks the pool up through tw on every call, so it follows a test that replaces its world. A
    // reference kept from before tw.reset() must not be used afterwards.
    render_detail::RenderTexturePool& pool() { return render_detail::RenderTexturePool::Of(*tw->world); }
};

TEST_F(TemporaryPool, AReleasedTextureIsGivenOutAgainForTheSameRequest) {
    struct Case {
        int w, h, depth;      // the second request, after the first (64x32, no depth) was released
        bool sameTexture;
    };
    // A match needs the same width, height and depth. Swapped sides, an added depth or a single
    // extra row each give another texture; a close fit is not enough.
    for (const Case& c : {Case{64, 32, 0, true}, Case{32, 64, 0, false}, Case{64, 32, 24, false}, Case{64, 33, 0, false}}) {
        auto a = RenderTexture::GetTemporary(64, 32);
        const int idA = a->GetInstanceID();
        RenderTexture::ReleaseTemporary(a);
        auto b = RenderTexture::GetTemporary(c.w, c.h, c.depth);
        EXPECT_EQ(b->GetInstanceID() == idA, c.sameTexture) << c.w << "x" << c.h << " depth " << c.depth;
        RenderTexture::ReleaseTemporary(b);
    }
    auto held = RenderTexture::GetTemporary(16, 16);
    auto other = RenderTexture::GetTemporary(16, 16);
    EXPECT_NE(held, other) << "a borrowed texture is not given out twice";
    // Both textures are still held, while those from the loop were all returned, so only these two
    // count as borrowed.
    EXPECT_EQ(pool().borrowed(), 2u);
}

TEST_F(TemporaryPool, ZeroSizesAreOnePixelAndShareTheirEntry) {
    auto a = RenderTexture::GetTemporary(0, 0);
    EXPECT_EQ(a->width(), 1);
    EXPECT_EQ(a->height(), 1);
    RenderTexture::ReleaseTemporary(a);
    // Taken after the release: the entry stays in the pool while it is free, and the requests
    // below must reuse it rather than add to it.
    const size_t entries = pool().size();
    // Each side is raised to at least 1 before the lookup, so (-3, 1) asks for the same 1x1 entry
    // as (0, 0).
    for (auto [w, h] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{-3, 1}}) {
        auto b = RenderTexture::GetTemporary(w, h);
        EXPECT_EQ(b, a) << w << "x" << h;
        RenderTexture::ReleaseTemporary(b);
    }
    EXPECT_EQ(pool().size(), entries) << "each zero-sized request added an entry";
}

TEST_F(TemporaryPool, AnEntryNobodyBorrowsForThreeFramesIsDropped) {
    // The frame counts passed to Render below are worked out for a limit of 3; changing the
    // constant stops the build here instead of failing obscurely.
    static_assert(render_detail::RenderTexturePool::kIdleFramesBeforeTrim == 3);
    auto kept = RenderTexture::GetTemporary(32, 32);
    ASSERT_TRUE(kept->Create());
    auto idle = RenderTexture::GetTemporary(48, 48);
    ASSERT_TRUE(idle->Create());
    // Released before any frame is drawn, yet the first frame still counts as one in which it was
    // borrowed. Idle frames are therefore the second and third, one short of the limit.
    RenderTexture::ReleaseTemporary(idle);
    Render(3);  // borrowed in the first frame, then two idle ones
    EXPECT_EQ(pool().size(), 2u) << "dropped before three idle frames";
    // Borrowed again in the fourth frame: the count starts over.
    auto again = RenderTexture::GetTemporary(48, 48);
    EXPECT_EQ(again, idle);
    RenderTexture::ReleaseTemporary(again);
    // idle still refers to the same texture, which lets the test inspect it after the pool has let
    // go. The pool must thus free the GPU memory itself rather than wait for the last reference.
    again.reset();
    Render(3);  // the fourth frame, then two idle ones
    EXPECT_EQ(pool().size(), 2u);
    Render(1);  // the third idle frame
    EXPECT_EQ(pool().size(), 1u) << "the idle entry stayed";
    EXPECT_FALSE(idle->IsCreated()) << "the dropped texture kept its GPU memory";
    EXPECT_TRUE(kept->IsCreated()) << "a borrowed texture is never dropped";
    Render(5);
    EXPECT_EQ(pool().size(), 1u);
}

TEST_F(TemporaryPool, TheWorldsEndFreesItsTextures) {
    auto rt = RenderTexture::GetTemporary(32, 32);
    ASSERT_TRUE(rt->Create());
    // rt keeps the object alive past its world, so only an explicit release at the world's end can
    // make IsCreated false.
    tw.reset();
    EXPECT_FALSE(rt->IsCreated()) << "the pool's texture outlived its world on the GPU";
    tw = std::make_unique<testing_support::TestWorld>();
    EXPECT_EQ(pool().size(), 0u);
    auto fresh = RenderTexture::GetTemporary(32, 32);
    // The old texture is still held by rt, so its address cannot be reused and the comparison of
    // pointers is meaningful.
    EXPECT_NE(fresh, rt);
}

TEST_F(TemporaryPool, TheActiveTargetBelongsToItsWorld) {
    auto rt = std::make_shared<RenderTexture>(8.0f, 8.0f);
    RenderTexture::SetActive(rt.get());
    EXPECT_EQ(RenderTexture::active(), rt.get());
    tw.reset();
    tw = std::make_unique<testing_support::TestWorld>();
    // rt is still alive here, so the null comes from the new world having its own active target,
    // not from the target's destruction.
    EXPECT_EQ(RenderTexture::active(), nullptr) << "a new world drew into the old world's target";
    {
        auto gone = std::make_shared<RenderTexture>(8.0f, 8.0f);
        RenderTexture::SetActive(gone.get());
    }
    // Being active does not keep a target alive: gone was the only owner, and its destruction has
    // to clear the pointer.
    EXPECT_EQ(RenderTexture::active(), nullptr) << "a destroyed target stayed active";
}

}  // namespace
