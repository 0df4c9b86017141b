// The drive demo: its scene run in a test world with scripted pointer input (the car rests on its wheels,
// drives the way the held half of the screen says, pushes boxes and is followed by the camera), and the
// program's own runs of it (the first frame against its golden image, a scripted screenshot series).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/demos/DriveDemo.h"
#include "engine/camera2d/CameraConfiner2D.h"
#include "engine/camera2d/VirtualCamera2D.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"
#include "tests/e2e/Run.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kScreenW = 1280, kScreenH = 720;

// The ground line of the demo's place, read from the level data on its own (blocks 150 m apart from x = 0).
float GroundHeight(float x) {
    std::string dir = AssetRoot::Path(std::string("places/") + app::demos::kDriveDemoPlace + "/");
    auto info = nlohmann::json::parse(std::ifstream(dir + "place.json"));
    auto names = info.at("blocks").get<std::vector<std::string>>();
    int block = std::max(0, std::min(static_cast<int>(names.size()) - 1, static_cast<int>(x / 150.0f)));
    auto data = nlohmann::json::parse(std::ifstream(dir + names[static_cast<size_t>(block)] + ".json"));
    float local = x - 150.0f * static_cast<float>(block);
    const auto& g = data.at("ground");
    for (size_t i = 1; i < g.size(); ++i) {
        float x0 = g[i - 1][0].get<float>(), x1 = g[i][0].get<float>();
        if (local <= x1) {
            float t = (local - x0) / (x1 - x0);
            return g[i - 1][1].get<float>() + (g[i][1].get<float>() - g[i - 1][1].get<float>()) * t;
        }
    }
    return g[g.size() - 1][1].get<float>();
}

// The demo's scene loaded in a test world of the program's default screen size, as the program loads it.
class DriveDemoScene : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(kScreenW, kScreenH);
        tw = std::make_unique<testing_support::TestWorld>();
        tw->world->scenes().SetSceneList({{"drive", app::demos::BuildDriveDemoScene}});
        tw->world->scenes().LoadSceneImmediate(0);
        for (auto* rb : FindObjectsOfType<Rigidbody2D>())
            if (rb->gameObject()->name() == app::demos::kDriveDemoCarName) car = rb;
        ASSERT_NE(car, nullptr) << "no body named " << app::demos::kDriveDemoCarName;
        joints = car->gameObject()->GetComponents<WheelJoint2D>();
        ASSERT_EQ(joints.size(), 2u);
    }
    void TearDown() override { tw.reset(); }

    void Play(const std::string& script) { InputScript::Run(*tw->world, InputScript::Parse(script)); }

    std::vector<Rigidbody2D*> Boxes() const {
        std::vector<Rigidbody2D*> out;
        for (auto* rb : FindObjectsOfType<Rigidbody2D>())
            if (rb->gameObject()->name() == app::demos::kDriveDemoBoxName) out.push_back(rb);
        return out;
    }

    std::unique_ptr<testing_support::TestWorld> tw;
    Rigidbody2D* car = nullptr;
    std::vector<WheelJoint2D*> joints;
};

TEST_F(DriveDemoScene, IsBuiltFromTheContent) {
    EXPECT_EQ(Boxes().size(), static_cast<size_t>(app::demos::kDriveDemoBoxCount));
    for (WheelJoint2D* j : joints) {
        ASSERT_NE(j->connectedBody(), nullptr);
        EXPECT_NE(j->connectedBody(), car);
        auto* circle = j->connectedBody()->GetComponent<CircleCollider2D>();
        ASSERT_NE(circle, nullptr) << "a wheel rolls on a circle";
        // The wheel picture is the tyre edge to edge, so it is as wide as the circle the wheel rolls on (to
        // a pixel of the 256-pixel picture: 0.4 %).
        auto* picture = j->connectedBody()->GetComponent<SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        EXPECT_NEAR(picture->bounds().extents.x, circle->radius(), circle->radius() * 0.004f);
    }
    // One edge chain per level block of the place.
    auto info = nlohmann::json::parse(std::ifstream(
        AssetRoot::Path(std::string("places/") + app::demos::kDriveDemoPlace + "/place.json")));
    EXPECT_EQ(FindObjectsOfType<EdgeCollider2D>().size(), info.at("blocks").size());
    // Two virtual cameras on the car, each held in the same box by a confiner.
    auto cams = FindObjectsOfType<VirtualCamera2D>();
    ASSERT_EQ(cams.size(), 2u);
    BoxCollider2D* box = nullptr;
    for (auto* vc : cams) {
        EXPECT_EQ(vc->follow(), car->transform());
        auto* confiner = vc->GetComponent<CameraConfiner2D>();
        ASSERT_NE(confiner, nullptr);
        ASSERT_NE(confiner->boundingShape(), nullptr);
        if (box) {
            EXPECT_EQ(confiner->boundingShape(), box);
        }
        box = confiner->boundingShape();
    }
    EXPECT_TRUE(box->isTrigger()) << "the camera's box must not stop the car";
}

TEST_F(DriveDemoScene, CarRestsOnBothWheelsWithNothingHeld) {
    tw->StepSeconds(3.0);
    float x0 = car->position().x;
    tw->StepSeconds(2.0);
    // Settled on flat ground a resting car creeps by far less than a centimetre in 2 s; 2 cm allows Box2D's
    // contact slop while catching a car that rolls off or bounces.
    EXPECT_NEAR(car->position().x, x0, 0.02f);
    EXPECT_NEAR(car->rotation(), 0.0f, 3.0f) << "upright (3 degrees: the springs' sag front and rear)";
    for (WheelJoint2D* j : joints) {
        Rigidbody2D* wheel = j->connectedBody();
        float radius = wheel->GetComponent<CircleCollider2D>()->radius();
        Vector2 at = wheel->position();
        // On the ground line to within Box2D's linear slop (0.5 cm) plus a little polygon rounding.
        EXPECT_NEAR(at.y - radius, GroundHeight(at.x), 0.015f) << wheel->gameObject()->name();
        EXPECT_FALSE(j->useMotor()) << "no motor while nothing is held";
    }
}

TEST_F(DriveDemoScene, HeldHalfOfTheScreenDrivesThatWay) {
    // Screen pixels from the top left, as the program's scripts are written.
    struct Case {
        const char* name;
        std::string script;  // the hold under test starts at 0.5 s
        float direction;     // +1 right, -1 left
    };
    const Case cases[] = {
        {"right half", "0.5 down 1000 400\n", +1},
        {"right half by a finger", "0.5 down 700 100 0\n", +1},
        // Backwards needs room behind the car: drive forwards for 3 s first, then hold the left half.
        {"left half after a run", "0 down 1000 400\n3 up 1000 400\n3.5 down 200 400\n", -1},
        {"left half by a finger", "0 down 1000 400\n3 up 1000 400\n3.5 down 500 600 1\n", -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        Play(k.script);
        float startAt = k.direction > 0 ? 0.5f : 3.5f;
        tw->StepSeconds(startAt + 0.1);
        float x0 = car->position().x;
        tw->StepSeconds(3.0);
        float moved = (car->position().x - x0) * k.direction;
        // 3 s of motor and push reach several metres (the wheels' free speed is 5.9 m/s); 3 m separates that
        // from a car that only rolls out or stands.
        EXPECT_GT(moved, 3.0f);
        EXPECT_GT(car->velocity().x * k.direction, 1.0f) << "still driving that way";
        EXPECT_LT(std::abs(car->rotation()), 45.5f) << "the tilt stays within its limit";
        for (WheelJoint2D* j : joints) {
            EXPECT_TRUE(j->useMotor());
            // The wheels turn clockwise (negative) to drive right.
            EXPECT_LT(j->motor().motorSpeed * k.direction, 0.0f);
        }
        // Above the ground: a car that fell through the chain would be metres below it.
        EXPECT_GT(car->position().y, GroundHeight(car->position().x));
    }
}

TEST_F(DriveDemoScene, DrivingPushesTheBoxesAheadAndTheCameraFollows) {
    std::vector<Rigidbody2D*> boxes = Boxes();
    std::vector<float> before;
    for (auto* b : boxes) before.push_back(b->position().x);
    Play("0 down 1000 400\n");
    float carStart = car->position().x;
    tw->StepSeconds(5.0);
    float carX = car->position().x;
    int pushed = 0;
    for (size_t i = 0; i < boxes.size(); ++i)
        if (before[i] > carStart && before[i] < carX && boxes[i]->position().x > before[i] + 1.0f) ++pushed;
    // The boxes the car has passed lay ahead of it: at least one stack of three was shoved a metre on.
    EXPECT_GE(pushed, 3) << "car went from " << carStart << " to " << carX;

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Vector3 c = cam->transform()->position();
    float halfWidth = cam->orthographicSize() * static_cast<float>(kScreenW) / kScreenH;
    // The whole car (3.7 m long) is inside the view, not just its centre.
    EXPECT_LT(std::abs(c.x - carX), halfWidth - 2.0f) << "camera at " << c.x << ", car at " << carX;
    EXPECT_LT(std::abs(c.y - car->position().y), cam->orthographicSize() - 1.0f);
    EXPECT_GT(c.x, 0.0f) << "the confiner keeps the view right of the level's start";
}

TEST(DriveDemoProgram, FirstFrameMatchesItsGolden) {
    testing_support::TempDir dir;
    std::string shot = dir.str() + "/first.png";
    auto r = e2e::RunGame({"--headless", "--demo", "drive", "--frames", "1", "--size", "640x360", "--seed", "1",
                           "--screenshot", shot, "--data-dir", dir.str()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto actual = Texture2D::LoadFromFile(shot);
    ASSERT_TRUE(actual) << shot;
    // Exact: llvmpipe draws the same bits on every run, and the first frame takes no input.
    EXPECT_TRUE(render_test::MatchesGolden("drive_demo_first_frame", *actual));
}

TEST(DriveDemoProgram, ScriptedRunWritesItsScreenshotSeries) {
    testing_support::TempDir dir;
    std::string script = dir.str() + "/hold.txt";
    std::ofstream(script) << "# hold the right half, then the left\n0.2 down 300 100\n1 up 300 100\n1.2 down 20 100\n";
    std::string frames = dir.str() + "/frames";
    auto r = e2e::RunGame({"--headless", "--demo", "drive", "--script", script, "--frames", "120", "--size", "320x180",
                           "--screenshot-every", "60", frames, "--data-dir", dir.str()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::shared_ptr<Texture2D>> shots;
    for (const char* f : {"frame_0060.png", "frame_0120.png"}) {
        shots.push_back(Texture2D::LoadFromFile(frames + "/" + f));
        ASSERT_TRUE(shots.back()) << f;
        EXPECT_EQ(shots.back()->width(), 320);
        EXPECT_EQ(shots.back()->height(), 180);
    }
    // The car moved and the camera with it: the two frames are different pictures.
    int differing = 0;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x) {
            Color32 a = shots[0]->GetPixel32(x, y), b = shots[1]->GetPixel32(x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
        }
    EXPECT_GT(differing, 320 * 180 / 10);
}

}  // namespace
