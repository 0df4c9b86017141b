// The play scene on screen: the sky above, the place's road under the car, and the car itself where the
// cameras keep it. The frame is written to the build's driving-output folder to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "Scripts/VehicleController.h"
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
}  // namespace

TEST_F(PlaySceneRender, SkyAboveRoadBelowAndTheCarInView) {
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
    Color sky = cam->backgroundColor();
    Color32 sky32{static_cast<uint8_t>(sky.r * 255), static_cast<uint8_t>(sky.g * 255), static_cast<uint8_t>(sky.b * 255), 255};
    const int w = frame->width(), h = frame->height();
    int skyTop = 0, skyBottom = 0, total = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool isSky = Near(frame->GetPixel32(x, y), sky32, 2);  // 2: rounding of the clear colour to bytes
            (y >= h * 3 / 4 ? skyTop : y < h / 4 ? skyBottom : total) += isSky ? 1 : 0;
        }
    const int quarter = w * h / 4;
    EXPECT_GT(skyTop, quarter / 3) << "the top quarter shows mostly sky";
    EXPECT_LT(skyBottom, quarter / 10) << "the bottom quarter is road and earth";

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
