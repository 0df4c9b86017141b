/*
 * Shares one headless host, and with it one GL context, between rendering tests while giving each
 * test its own world. SetUp makes sure of the context before it builds the world, Render clears
 * the screen and steps that world, and Capture reads back the result, which a test checks directly
 * or passes to MatchesGolden. The host stays in HostSlot until the global test environment drops
 * it after the last test.
 */
#include "tests/engine/render/RenderTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Application.h"
#include "engine/host/Host.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Graphics.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingLayer.h"

using namespace engine;
namespace fs = std::filesystem;

namespace render_test {

namespace {
// Starts empty and is filled by EnsureContext; resetting it while still empty, in a run with no
// rendering test, does nothing.
std::unique_ptr<HeadlessHost>& HostSlot() {
    static std::unique_ptr<HeadlessHost> host;
    return host;
}

// Destroys the context after the last test, before static destruction.
struct ContextEnvironment : ::testing::Environment {
    void TearDown() override { HostSlot().reset(); }
};
// Runs before main, as an environment has to be added before the tests start. GoogleTest takes
// ownership of the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new ContextEnvironment);

bool UpdateGoldens() {
    const char* v = std::getenv("DD_UPDATE_GOLDEN");
    return v && std::string(v) == "1";
}
}  // namespace

void EnsureContext() {
    if (!HostSlot()) HostSlot() = std::make_unique<HeadlessHost>(1.0 / 60.0, kWidth, kHeight);
    // Set again on each call, since the host is made only once and a test may have left another
    // size.
    Screen::SetSize(kWidth, kHeight);
}

::testing::AssertionResult MatchesGolden(const std::string& name, const Texture2D& actual, GoldenOptions o) {
    fs::path golden = fs::path(DD_GOLDEN_DIR) / (name + ".png");
    fs::path outDir = DD_RENDER_TEST_OUTPUT;
    if (UpdateGoldens()) {
        fs::create_directories(golden.parent_path());
        if (!ScreenCapture::WritePNG(actual, golden.string()))
            return ::testing::AssertionFailure() << "cannot write " << golden;
        return ::testing::AssertionSuccess() << "rewrote " << golden;
    }
    fs::create_directories(outDir);
    fs::path actualOut = outDir / (name + ".actual.png"), diffOut = outDir / (name + ".diff.png");
    std::ifstream in(golden, std::ios::binary);
    if (!in) {
        ScreenCapture::WritePNG(actual, actualOut.string());
        return ::testing::AssertionFailure() << "no golden image " << golden << " (the picture is in " << actualOut
                                             << "; DD_UPDATE_GOLDEN=1 makes it the golden)";
    }
    // The extra parentheses around the first iterator keep this a variable; without them the line
    // would declare a function.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto expected = Texture2D::FromImage(bytes);
    if (!expected) return ::testing::AssertionFailure() << golden << " is not a picture";
    if (expected->width() != actual.width() || expected->height() != actual.height()) {
        ScreenCapture::WritePNG(actual, actualOut.string());
        return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height() << " differs from the golden's "
                                             << expected->width() << "x" << expected->height();
    }
    Texture2D diff(actual.width(), actual.height());
    int differing = 0, worst = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            Color32 a = actual.GetPixel32(x, y), e = expected->GetPixel32(x, y);
            // The channels widen to int before the subtraction, so a negative difference survives
            // for abs. A pixel counts by its worst channel: (10, 20, 30, 255) against (12, 20, 25,
            // 255) gives 5, which passes a tolerance of 5 and fails one of 4.
            int d = std::max({std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b), std::abs(a.a - e.a)});
            worst = std::max(worst, d);
            bool bad = d > o.tolerance;
            if (bad) ++differing;
            auto dim = [](uint8_t v) { return static_cast<uint8_t>(v / 4); };
            // Alpha is forced to 255 so that transparent parts of the picture stay visible in the
            // diff.
            diff.SetPixel32(x, y, bad ? Color32{255, 0, 0, 255} : Color32{dim(a.r), dim(a.g), dim(a.b), 255});
        }
    if (differing > o.maxDifferentPixels) {
        ScreenCapture::WritePNG(actual, actualOut.string());
        ScreenCapture::WritePNG(diff, diffOut.string());
        return ::testing::AssertionFailure() << differing << " pixels differ from " << golden << " by more than "
                                             << o.tolerance << " (worst " << worst << "); see " << actualOut << " and "
                                             << diffOut;
    }
    return ::testing::AssertionSuccess();
}

std::shared_ptr<Texture2D> SolidTexture(Color32 c, int size) {
    auto t = std::make_shared<Texture2D>(size, size);
    t->SetFilterMode(FilterMode::Point);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            t->SetPixel32(x, y, edge ? Color32{20, 20, 20, 255} : c);
        }
    t->Apply();
    return t;
}

std::shared_ptr<Texture2D> DiscTexture(int size) {
    auto t = std::make_shared<Texture2D>(size, size);
    float r = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measures from pixel centres, which keeps the disc symmetric. At size 64, pixel (0,
            // 32) gives 31.5 * 31.5 + 0.5 * 0.5 = 992.5, within 32 * 32 = 1024; the corner (0, 0)
            // gives 1984.5 and stays out.
            float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            bool in = dx * dx + dy * dy <= r * r;
            // Outside pixels are white too, with zero alpha, so filtering across the rim changes
            // the alpha and brings in no dark edge.
            t->SetPixel32(x, y, in ? Color32{255, 255, 255, 255} : Color32{255, 255, 255, 0});
        }
    t->Apply();
    return t;
}

void RenderTest::SetUp() {
    EnsureContext();
    tw = std::make_unique<testing_support::TestWorld>();
    // Has to follow the making of the world, because a new world starts with Default alone.
    SortingLayer::SetLayers({"Back", "Default", "Front"});
}

void RenderTest::TearDown() { tw.reset(); }

Camera* RenderTest::MakeCamera(float size, Color background) {
    auto* go = GameObject::Create("Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->SetOrthographicSize(size);
    cam->SetBackgroundColor(background);
    return cam;
}

SpriteRenderer* RenderTest::MakeSprite(const std::string& name, const std::shared_ptr<Texture2D>& tex, Vector3 position,
                                       float ppu) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(Sprite::Create(tex, ppu));
    return sr;
}

void RenderTest::Render(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Without this, pixels that no camera covers could still show the previous frame.
        GraphicsDevice::ClearScreen({0, 0, 0, 1});
        tw->Step();
    }
}

std::shared_ptr<Texture2D> RenderTest::Capture() { return ScreenCapture::CaptureScreenshotAsTexture(); }

}  // namespace render_test
