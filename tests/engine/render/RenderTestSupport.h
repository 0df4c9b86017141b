#pragma once
// Rendering tests: one offscreen GL context for the whole test program (the headless host's, 320x240),
// a fresh world per test, helpers that make plain pictures, and the golden-image comparison.
//
// Golden images are tests/golden/<name>.png. A comparison passes when at most maxDifferentPixels pixels
// differ by more than tolerance in some channel. On failure the actual picture and a diff (differing
// pixels red over a dimmed copy) go to <build>/tests/render-output/. DD_UPDATE_GOLDEN=1 rewrites the
// goldens instead of comparing.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/support/TestWorld.h"

namespace render_test {

inline constexpr int kWidth = 320, kHeight = 240;

// Makes the context on first use; every later call returns the same one.
void EnsureContext();

// Exact by default: llvmpipe draws the same bits whatever the driver (offscreen or x11) and thread count
// (the goldens were checked with LP_NUM_THREADS=1, 3 and all cores), so any differing pixel is a change in
// what the engine draws. A test that needs slack says why beside it.
struct GoldenOptions {
    int tolerance = 0;
    int maxDifferentPixels = 0;
};
::testing::AssertionResult MatchesGolden(const std::string& name, const engine::Texture2D& actual, GoldenOptions o = {});

// A solid square picture with a dark one-pixel frame, so overlaps show which one is in front.
std::shared_ptr<engine::Texture2D> SolidTexture(engine::Color32 c, int size = 16);
// A white disc on transparent.
std::shared_ptr<engine::Texture2D> DiscTexture(int size = 64);

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // An orthographic main camera at z = -10 showing `size` units above and below its centre.
    engine::Camera* MakeCamera(float size = 2.4f, engine::Color background = {0.1f, 0.1f, 0.15f, 1});
    engine::SpriteRenderer* MakeSprite(const std::string& name, const std::shared_ptr<engine::Texture2D>& tex,
                                       engine::Vector3 position, float pixelsPerUnit = 10);
    // Runs frames the way the host does (screen cleared first).
    void Render(int frames = 1);
    // The screen as it is now.
    std::shared_ptr<engine::Texture2D> Capture();

    std::unique_ptr<testing_support::TestWorld> tw;
};

}  // namespace render_test
