// Every place can be driven to the end by holding the right button: each of the four cars on each of the
// six places reaches the finish within 3 minutes of game time without turning over or leaving the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/Cars.h"
#include "content/PlaceBlocks.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SortingLayer.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "tests/game/driving/PlayTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace driving_test;

namespace {
struct DriveRun {
    bool finished = false;
    double seconds = 0;   // game time from the start to the finish trigger
    float maxTilt = 0;    // degrees, either way
    float lowest = 1e9f;  // the body's lowest height
};

DriveRun DriveThrough(Maps map, const std::string& place, int carIndex) {
    testing_support::TempDir dir;  // outlives the world, which saves the preferences at its end
    testing_support::TestWorld tw(0.02);
    Prefs::Open(dir.str());
    SortingLayer::SetLayers({"Default", "Car"});
    content::RegisterCars();
    auto cars = Resources::LoadAll<CarObject>("Cars");
    EXPECT_EQ(cars.size(), 4u);
    if (cars.size() <= static_cast<size_t>(carIndex)) return {};
    PlayScene scene(content::PlaceBlocks(place));
    EXPECT_EQ(scene.view->jungleLocationBlocks.size(), 5u) << place;
    scene.db.map = map;
    scene.db.car = cars[static_cast<size_t>(carIndex)];
    scene.view->spawnPosition->transform()->SetPosition({8, 3, 0});
    Random::InitState(1);
    scene.controller->Initialize();
    bool finished = false;
    double finishAt = 0;
    int frame = 0;
    scene.controller->endBlock()->OnPlayerCollideFinish.Add([&] {
        if (!finished) finishAt = frame * 0.02;
        finished = true;
    });
    scene.controller->ControlButtonBehaviour(VehicleController::Gear::Forward);  // the right button held
    Rigidbody2D* body = scene.controller->vehicle()->player();
    DriveRun run;
    for (frame = 1; frame <= 180 * 50 && !finished; ++frame) {
        tw.Step();
        if (!body) body = scene.controller->vehicle()->player();
        if (!body) continue;
        run.maxTilt = std::max(run.maxTilt, std::fabs(body->rotation()));
        run.lowest = std::min(run.lowest, body->position().y);
    }
    run.finished = finished;
    run.seconds = finishAt;
    return run;
}
}  // namespace

TEST(Drivability, EveryCarFinishesEveryPlaceWithTheRightButtonHeld) {
    struct Place {
        Maps map;
        const char* name;
    };
    const Place places[] = {{Maps::City, "City"},     {Maps::Jungle, "Jungle"}, {Maps::Farm, "Farm"},
                            {Maps::Desert, "Desert"}, {Maps::Castle, "Castle"}, {Maps::Winter, "Winter"}};
    for (const Place& p : places) {
        for (int car = 0; car < 4; ++car) {
            DriveRun r = DriveThrough(p.map, p.name, car);
            std::printf("drive %-7s car %d: %s in %6.1f s, tilt %5.1f deg, lowest %6.2f m\n", p.name, car,
                        r.finished ? "finished" : "STUCK   ", r.seconds, r.maxTilt, r.lowest);
            EXPECT_TRUE(r.finished) << p.name << " car " << car;
            // Turned over: past the tilt limit of 45° by more than one step's turn can carry it.
            EXPECT_LT(r.maxTilt, 60.0f) << p.name << " car " << car;
            // The ground never dips below -3 m; a body lower than -10 m has fallen out of the world.
            EXPECT_GT(r.lowest, -10.0f) << p.name << " car " << car;
        }
    }
}
