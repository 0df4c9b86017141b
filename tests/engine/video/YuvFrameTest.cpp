// The YUV planes and the shader that turns them into RGB on the GPU.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/YuvFrame.h"
#include "tests/engine/video/VideoTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

std::shared_ptr<Texture2D> Capture(RenderTexture& rt) {
    auto out = std::make_shared<Texture2D>(rt.width(), rt.height());
    RenderTexture::SetActive(&rt);
    out->ReadPixels(Rect(0, 0, static_cast<float>(rt.width()), static_cast<float>(rt.height())), 0, 0);
    RenderTexture::SetActive(nullptr);
    return out;
}

struct Case {
    const char* name;
    uint8_t y, u, v;
    Color32 rgb;
};

class YuvFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        video_test::EnsureContext();
        tw = std::make_unique<testing_support::TestWorld>();
    }
    std::unique_ptr<testing_support::TestWorld> tw;
};

TEST_F(YuvFrameTest, VideoLevelColoursBecomeTheirRgb) {
    // BT.601 with video levels; the expected values are the standard's own colour bars, which its rounded
    // YCbCr codes reach within 2 steps per channel.
    const Case cases[] = {{"white", 235, 128, 128, {255, 255, 255, 255}}, {"black", 16, 128, 128, {0, 0, 0, 255}},
                          {"red", 81, 90, 240, {255, 0, 0, 255}},         {"green", 145, 54, 34, {0, 255, 0, 255}},
                          {"blue", 41, 240, 110, {0, 0, 255, 255}},       {"grey", 126, 128, 128, {128, 128, 128, 255}}};
    YuvFrame frame(*tw->world);
    frame.SetPicture(0, 0, 4, 4, 4, 4);
    RenderTexture rt(4, 4);
    for (const Case& c : cases) {
        std::vector<uint8_t> y(16, c.y), u(4, c.u), v(4, c.v);
        frame.Upload({y.data(), 4, 4, 4}, {u.data(), 2, 2, 2}, {v.data(), 2, 2, 2});
        ASSERT_TRUE(frame.Convert(rt));
        Color32 got = Capture(rt)->GetPixel32(1, 2);
        EXPECT_NEAR(got.r, c.rgb.r, 2) << c.name;
        EXPECT_NEAR(got.g, c.rgb.g, 2) << c.name;
        EXPECT_NEAR(got.b, c.rgb.b, 2) << c.name;
    }
}

TEST_F(YuvFrameTest, ThePictureIsCroppedFromTheFrameAndStandsUpright) {
    // An 8x8 frame whose 4x4 picture starts at (2, 2); rows are given top row first, with a stride wider
    // than the plane. Luma counts up by picture row: 40, 80, 120, 160 from the top.
    const int stride = 12;
    std::vector<uint8_t> y(static_cast<size_t>(stride) * 8, 235), u(16, 128), v(16, 128);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) y[static_cast<size_t>((row + 2) * stride + col + 2)] = static_cast<uint8_t>(40 * (row + 1));
    YuvFrame frame(*tw->world);
    frame.SetPicture(2, 2, 4, 4, 8, 8);
    frame.Upload({y.data(), 8, 8, stride}, {u.data(), 4, 4, 4}, {v.data(), 4, 4, 4});
    // Point sampling would be what the picture's pixels are; the planes are bilinear, and at the size of the
    // picture each pixel centre falls on its own texel centre, so bilinear gives the same.
    RenderTexture rt(4, 4);
    ASSERT_TRUE(frame.Convert(rt));
    auto out = Capture(rt);
    for (int row = 0; row < 4; ++row) {
        int expected = static_cast<int>(std::lround(1.164383 * (40.0 * (row + 1) - 16.0)));
        for (int col = 0; col < 4; ++col) {
            // Texture rows are bottom first: picture row 0 (top) is texture row 3. One step for float rounding.
            EXPECT_NEAR(out->GetPixel32(col, 3 - row).g, expected, 1) << "row " << row << " col " << col;
        }
    }
}

TEST_F(YuvFrameTest, PlanesUploadOncePerPictureAndConvertLeavesTheActiveTargetAlone) {
    YuvFrame frame(*tw->world);
    frame.SetPicture(0, 0, 2, 2, 2, 2);
    std::vector<uint8_t> y(4, 100), c(1, 128);
    RenderTexture rt(2, 2), other(2, 2);
    EXPECT_FALSE(frame.Convert(rt)) << "nothing to convert before the first picture";
    frame.Upload({y.data(), 2, 2, 2}, {c.data(), 1, 1, 1}, {c.data(), 1, 1, 1});
    EXPECT_EQ(frame.plane(0)->uploads(), 1u);
    EXPECT_EQ(frame.plane(1)->width(), 1);
    RenderTexture::SetActive(&other);
    ASSERT_TRUE(frame.Convert(rt));
    ASSERT_TRUE(frame.Convert(rt));
    EXPECT_EQ(RenderTexture::active(), &other);
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(frame.plane(0)->uploads(), 1u) << "converting again uploads nothing";
}

}  // namespace
