// The play scene on screen: the backdrop above, the place's road under the car, and the car itself where the
// cameras keep it. The frame is written to the build's driving-output folder to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "VehicleController.h"
#include "content/Project.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/storage/Prefs.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {
class PlaySceneRender : public render_test::RenderTest {};

bool Near(Color32 a, Color32 b, int slack) {
    return std::abs(a.r - b.r) <= slack && std::abs(a.g - b.g) <= slack && std::abs(a.b - b.b) <= slack;
}
// The earth blends from the road's colour at the band down to its own: each channel lies between the two
// (3: the colours' rounding to bytes).
bool Between(Color32 c, Color32 a, Color32 b) {
    auto in = [](int v, int x, int y) { return v >= std::min(x, y) - 3 && v <= std::max(x, y) + 3; };
    return in(c.r, a.r, b.r) && in(c.g, a.g, b.g) && in(c.b, a.b, b.b);
}
}  // namespace

TEST_F(PlaySceneRender, BackdropAboveRoadBelowAndTheCarInView) {
    testing_support::TempDir data;
    Prefs::Open(data.str());
    content::ConfigureProject(*tw->world);
    tw->world->scenes().LoadSceneImmediate(tw->world->scenes().BuildIndexOf("Play"));
    Render(120);  // two seconds: the car has settled and the cameras have reached it
    auto frame = Capture();
    ASSERT_TRUE(frame);
    std::filesystem::create_directories(DD_RENDER_TEST_OUTPUT);
    ScreenCapture::WritePNG(*frame, std::string(DD_RENDER_TEST_OUTPUT) + "/play_scene.png");

    auto* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // The default place is City: its road band and earth (the ground mesh's vertex colours).
    const Color32 road{115, 107, 102, 255}, earth{140, 102, 64, 255};
    const int w = frame->width(), h = frame->height();
    int groundTop = 0, groundBottom = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color32 c = frame->GetPixel32(x, y);
            bool ground = Between(c, road, earth);
            if (y >= h * 3 / 4) groundTop += ground;
            if (y < h / 4) groundBottom += ground;
        }
    const int quarter = w * h / 4;
    EXPECT_LT(groundTop, quarter / 100) << "the top quarter shows the backdrop";
    EXPECT_GT(groundBottom, quarter / 2) << "the bottom quarter is the ground (the buttons cover some)";
    Color sky = cam->backgroundColor();
    Color32 sky32{static_cast<uint8_t>(sky.r * 255), static_cast<uint8_t>(sky.g * 255), static_cast<uint8_t>(sky.b * 255), 255};

    // The car: the screen point of its body is not sky.
    auto cars = FindObjectsOfType<VehicleController>();
    ASSERT_EQ(cars.size(), 1u);
    Vector3 p = cam->WorldToScreenPoint(cars[0]->transform()->position());
    ASSERT_GE(p.x, 0);
    ASSERT_LT(p.x, w);
    ASSERT_GE(p.y, 0);
    ASSERT_LT(p.y, h);
    EXPECT_FALSE(Near(frame->GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y)), sky32, 2));
}
