// The level blocks built from the places' data: every entry of every block becomes its object, damaged
// entries are skipped with a message, and a stand-in car driving through a block meets each kind of object
// working (the booster kicks, the pick-up is collected and goes, the figure reacts, the obstacle is pushed).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "BlockTestSupport.h"
#include "Booster.h"
#include "CollisionAnimation.h"
#include "Scripts/Interactable.h"
#include "Scripts/Play/Collectable.h"
#include "TapAnimation.h"
#include "content/LevelBlockContent.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2DRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace block_test;
using testing_support::TestWorld;

namespace {
// Each name is both a folder under places/ and the place argument handed to the content loader, so
// the spelling has to match the folder. The loop over this list is what decides which places' data
// gets checked.
const char* kPlaces[] = {"Castle", "City", "Desert", "Farm", "Jungle", "Winter"};
const char* kBlocks[] = {"block_start", "block_mid1", "block_mid2", "block_mid3", "block_end"};

// Reads the data independently of the loader, so the test can compare the two. A file that can't
// be opened leaves the text empty, and parsing empty text throws, so a missing file fails the test
// instead of passing as a block with no entries.
nlohmann::json ReadJson(const std::string& relative) {
    std::ifstream in(AssetRoot::Path(relative));
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}
}  // namespace

// Expected values come from the JSON itself, so editing a block's data needs no change here.
// Entries and objects are paired by type and by order within the type, which means the loader must
// keep the file's order.
TEST(BlockContent, EveryEntryOfEveryBlockBecomesItsObject) {
    for (const char* place : kPlaces) {
        const nlohmann::json info = ReadJson(std::string("places/") + place + "/place.json");
        for (const char* blockName : kBlocks) {
            SCOPED_TRACE(std::string(place) + "/" + blockName);
            // World and log capture are made anew for each block, so object lists and error
            // messages belong to the block named in the trace.
            TestWorld tw;
            ScopedLogCapture log;
            const nlohmann::json block = ReadJson(std::string("places/") + place + "/" + blockName + ".json");
            auto* parent = GameObject::Create("Block");
            // The offset shows that entries are relative to the parent. An entry at x 4 must end
            // up at local 4, world 154; a loader that set world positions would give local -146,
            // which a parent at the origin would hide.
            parent->transform()->SetPosition({150, 0, 0});
            content::BlockObjects made = content::PopulateBlockFile(place, blockName, parent->transform());
            // The streamed front() is evaluated only when the expectation fails, that is when the
            // list has at least one message, so it is not called on an empty list.
            EXPECT_TRUE(log->Messages(LogType::Error).empty()) << log->Messages(LogType::Error).front();
            // The map points into the lists of made rather than copying them, so made has to stay
            // alive and unchanged while it is used.
            std::map<std::string, std::vector<GameObject*>*> byType = {
                {"booster", &made.boosters}, {"obstacle", &made.obstacles}, {"pickup", &made.pickups},
                {"figure", &made.figures}};
            std::map<std::string, size_t> seen;
            for (const auto& e : block.value("objects", nlohmann::json::array())) {
                const std::string type = e["type"];
                ASSERT_TRUE(byType.count(type)) << type;
                // Index of this entry among those of its own type: a new key starts at 0, so
                // booster, pickup, booster gives 0, 0, 1.
                const size_t i = seen[type]++;
                ASSERT_LT(i, byType[type]->size());
                GameObject* go = (*byType[type])[i];
                EXPECT_EQ(go->transform()->parent(), parent->transform());
                const Vector3 p = go->transform()->localPosition();
                EXPECT_FLOAT_EQ(p.x, e["x"].get<float>());
                // Obstacles stand on the road: their centre is half their height above the entry.
                float lift = 0;
                // A circle's radius is already half its height and is taken whole: radius 0.5 on
                // an entry at y 0 expects 0.5, while a box with h 1.2 expects 0.6.
                if (type == "obstacle")
                    lift = info["obstacle"]["shape"] == "circle" ? info["obstacle"]["radius"].get<float>()
                                                                 : info["obstacle"]["h"].get<float>() / 2;
                EXPECT_FLOAT_EQ(p.y, e["y"].get<float>() + lift);
                if (type == "booster") {
                    EXPECT_NE(go->GetComponent<Booster>(), nullptr);
                }
                if (type == "obstacle") {
                    EXPECT_NE(go->GetComponent<Interactable>(), nullptr);
                }
                if (type == "pickup") {
                    EXPECT_NE(go->GetComponent<Collectable>(), nullptr);
                }
                if (type == "figure") {
                    EXPECT_NE(go->GetComponent<CollisionAnimation>(), nullptr);
                    EXPECT_NE(go->GetComponent<TapAnimation>(), nullptr);
                    EXPECT_TRUE(go->GetComponent<SkeletonAnimation>()->valid());
                }
                // Every picture was found.
                for (auto* sprite : go->GetComponentsInChildren<SpriteRenderer>()) EXPECT_TRUE(sprite->hasContent());
            }
            // The loop above shows that each entry has its object; this shows that there are no
            // extra ones. A type the block doesn't mention gets a count of 0 here, so its list
            // must be empty.
            for (auto& [type, list] : byType) EXPECT_EQ(seen[type], list->size()) << type;
            const auto decor = block.value("decor", nlohmann::json::array());
            // Decor is paired by plain index, so the sizes must agree before the loop; one skipped
            // entry would shift all the pairs after it.
            ASSERT_EQ(made.decor.size(), decor.size());
            for (size_t i = 0; i < decor.size(); ++i) {
                auto* sprite = made.decor[i]->GetComponent<SpriteRenderer>();
                ASSERT_NE(sprite, nullptr);
                EXPECT_TRUE(sprite->hasContent()) << decor[i]["image"];
                // Any layer other than "front" is expected at the back. Layer and scale are read
                // straight from the entry, so the places' files must give both, although the
                // loader also builds an entry without them, like the rock in the next test.
                EXPECT_EQ(sprite->sortingOrder(), decor[i]["layer"] == "front" ? content::LevelBlockOrder::kDecorFront
                                                                                : content::LevelBlockOrder::kDecorBack);
                EXPECT_FLOAT_EQ(made.decor[i]->transform()->localScale().x, decor[i]["scale"].get<float>());
            }
        }
    }
}

// Good entries stand after the bad ones on purpose: the pick-up and the rock are built only if the
// loader carries on past a damaged entry.
TEST(BlockContent, DamagedEntriesAreSkippedAndNamed) {
    TestWorld tw;
    ScopedLogCapture log;
    auto* parent = GameObject::Create("Block");
    content::BlockObjects made = content::PopulateBlock("Jungle", R"({ "objects": [
        { "type": "booster", "x": 4, "y": 0 },
        { "type": "booster", "y": 0 },
        { "type": "rocket", "x": 9, "y": 0 },
        { "type": "pickup", "x": 12, "y": 1 } ],
      "decor": [ { "x": 1, "y": 0 }, { "image": "rock", "x": 2, "y": 0 } ] })",
                                                        parent->transform());
    EXPECT_EQ(made.boosters.size(), 1u);
    EXPECT_EQ(made.pickups.size(), 1u);
    EXPECT_EQ(made.decor.size(), 1u);
    // The number in the message is the position in the whole array, not within a type: the rocket
    // is the third object, hence objects[2].
    EXPECT_TRUE(log->Contains("[LevelBlock] Jungle: objects[1]: needs numbers x and y"));
    EXPECT_TRUE(log->Contains("[LevelBlock] Jungle: objects[2]: unknown type 'rocket'"));
    EXPECT_TRUE(log->Contains("[LevelBlock] Jungle: decor[0]: needs an image and numbers x and y"));
    // Text cut off in the middle must end in a message and not in an exception, which would stop
    // the test before the next line.
    content::PopulateBlock("Jungle", "[1, 2", parent->transform());
    EXPECT_TRUE(log->Contains("[LevelBlock] Jungle: the block is not a JSON object"));
}

// Total momentum along x of the stand-in car: the joint moves momentum between body and wheel but adds
// none. 0.05 N·s is float rounding over a few hundred steps.
constexpr float kMomentumTolerance = 0.05f;

// The objects stand in the order in which they are checked, and the stages share one drive, so a
// stage depends on those before it. Each wait has a frame limit, which turns a missed meeting into
// a failure instead of an endless run.
TEST(BlockContent, TheCarMeetsEveryKindOfObjectOnItsWay) {
    TestWorld tw;
    AudioSystem::DriveFromWorld(*tw.world);
    Physics2D::SetGravity({0, 0});  // the car glides at road height; nothing else needs to fall
    auto* parent = GameObject::Create("Block");
    content::BlockObjects made = content::PopulateBlock("Jungle", R"({ "objects": [
        { "type": "pickup", "x": 5, "y": 1 },
        { "type": "figure", "x": 9, "y": 0 },
        { "type": "obstacle", "x": 14, "y": 0 },
        { "type": "booster", "x": 30, "y": 0 } ] })",
                                                        parent->transform());
    ASSERT_EQ(made.pickups.size() + made.figures.size() + made.obstacles.size() + made.boosters.size(), 4u);
    // A Ref tests false once its object is destroyed, which the wait for the pick-up's end relies
    // on. The sparkle below is a plain pointer, so it may be read only before that wait.
    Ref<GameObject> pickup = made.pickups[0];
    auto* figure = made.figures[0]->GetComponent<SkeletonAnimation>();
    auto* bump = made.obstacles[0]->GetComponent<AudioSource>();
    auto* obstacleBody = made.obstacles[0]->GetComponent<Rigidbody2D>();
    auto* sparkle = made.pickups[0]->GetComponentInChildren<ParticleSystem>();
    StandInCar car = MakeCar({0, 1.0f});
    tw.Step(2);
    EXPECT_TRUE(obstacleBody->IsSleeping());  // obstacles wait asleep until their delay has passed
    // At 3 m/s the car needs over four seconds to get near x 14, so the obstacle's wake-up delay
    // of about two seconds has passed by the time they meet.
    car.SetVelocity({3, 0});
    // The pick-up: collected on the way through, sparkles, and is gone when its clip ends.
    ASSERT_TRUE(tw.StepUntil([&] { return car.root->transform()->position().x > 4; }, 120));
    tw.Step(3);
    EXPECT_TRUE(pickup->GetComponent<Animator>()->IsInState("Collect"));
    EXPECT_TRUE(sparkle->isPlaying());
    EXPECT_TRUE(pickup->GetComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(tw.StepUntil([&] { return !pickup; }, 60));
    // The figure reacts once as the car goes by.
    ASSERT_TRUE(tw.StepUntil([&] { return car.root->transform()->position().x > 8.5f; }, 120));
    tw.Step();
    // The entry is null when nothing plays on the track, so it is asserted before its name is
    // read.
    auto reaction = figure->animationState()->GetCurrent(0);
    ASSERT_TRUE(reaction);
    EXPECT_EQ(reaction->animationName(), "tap");
    EXPECT_FALSE(reaction->loop());
    // The obstacle: bumped, pushed ahead of the car.
    ASSERT_TRUE(tw.StepUntil([&] { return bump->isPlaying(); }, 240));
    // The obstacle starts at rest and there is no gravity, so its speed along x comes from the
    // car's push.
    EXPECT_GT(obstacleBody->velocity().x, 0.5f);
    // The booster: the body's entry kicks the car, by the booster's impulse.
    ASSERT_TRUE(tw.StepUntil([&] { return car.root->transform()->position().x > 26; }, 600));
    // Measured only now because the obstacle has taken part of the car's momentum; the starting
    // value would be too high. The readings at 26 and 33 lie on either side of the booster at 30,
    // so the difference holds its kick alone.
    const float before = Momentum(car);
    ASSERT_TRUE(tw.StepUntil([&] { return car.root->transform()->position().x > 33; }, 600));
    EXPECT_NEAR(Momentum(car) - before, Booster::kImpulse.x, kMomentumTolerance);
}

TEST(BlockContent, TheBackdropStaysInViewAndTheFarLayerDrifts) {
    struct Case {
        const char* place;
        bool snow;
    };
    for (const Case& c : {Case{"Jungle", false}, Case{"Winter", true}}) {
        SCOPED_TRACE(c.place);
        TestWorld tw;
        auto* camGo = GameObject::Create("Camera");
        camGo->SetTag("MainCamera");
        auto* cam = camGo->AddComponent<Camera>();
        cam->SetOrthographic(true);
        cam->SetOrthographicSize(7.2f);
        camGo->transform()->SetPosition({0, 0, -10});
        GameObject* backdrop = content::PopulateBackdrop(c.place, nullptr);
        Transform* sky = backdrop->transform()->Find("Sky");
        Transform* far = backdrop->transform()->Find("Far");
        ASSERT_TRUE(sky && far);
        EXPECT_EQ(backdrop->transform()->Find("Snow") != nullptr, c.snow);
        // The first frame runs with the camera at x 0, so the far layer's expected position is
        // simply 0.8 of the camera's x.
        tw.Step();
        // The camera jumps rather than glides, and one frame must be enough to catch up. At 40 the
        // far layer belongs at 32; at 400 it belongs at 320, 80 behind, so its tiles must still
        // reach the camera's centre across that gap.
        for (float camX : {40.0f, 400.0f}) {
            camGo->transform()->SetPosition({camX, 3, -10});
            tw.Step();
            EXPECT_FLOAT_EQ(sky->position().x, camX);
            EXPECT_FLOAT_EQ(far->position().x, camX * 0.8f);  // it falls behind: the hills are far away
            // Some far tile is always under the camera's centre.
            bool covered = false;
            for (Transform* tile : far->children()) {
                auto* sprite = tile->gameObject()->GetComponent<SpriteRenderer>();
                ASSERT_TRUE(sprite->hasContent());
                const Bounds b = sprite->bounds();
                covered = covered || (b.min().x <= camX && camX <= b.max().x);
            }
            EXPECT_TRUE(covered) << camX;
        }
    }
}

TEST(BlockContent, TappingAFigureOnScreenPlaysItsTapAnimation) {
    TestWorld tw;
    // The pixel position of the tap further down is worked out for this screen size and the
    // camera's orthographic size; change one and the tap must be recalculated.
    Screen::SetSize(1280, 720);
    auto* camGo = GameObject::Create("Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(7.2f);  // 50 pixels per metre on a 720-pixel screen
    camGo->AddComponent<Physics2DRaycaster>();
    auto* parent = GameObject::Create("Block");
    content::BlockObjects made =
        content::PopulateBlock("Jungle", R"({ "objects": [ { "type": "figure", "x": 2, "y": -1 } ] })", parent->transform());
    ASSERT_EQ(made.figures.size(), 1u);
    auto* figure = made.figures[0]->GetComponent<SkeletonAnimation>();
    tw.Step();
    // Makes sure the figure was idling beforehand, so the "tap" found later is the result of the
    // press.
    ASSERT_EQ(figure->animationState()->GetCurrent(0)->animationName(), "idle");
    // The camera looks at the world origin, which is the screen's centre at (640, 360). Two metres
    // to the right at 50 pixels each gives (740, 360).
    const Vector2 onFigure{640 + 2 * 50, 360 + 0 * 50};  // world (2, 0): a metre above its feet
    Input::FeedMouse(PointerAction::Down, onFigure);
    // Press and release get a frame each. The tap starts on the press and lasts a second, so it is
    // still playing after the release, with idle queued behind it.
    tw.Step();
    Input::FeedMouse(PointerAction::Up, onFigure);
    tw.Step();
    auto entry = figure->animationState()->GetCurrent(0);
    EXPECT_EQ(entry->animationName(), "tap");
    EXPECT_FALSE(entry->loop());
    ASSERT_TRUE(entry->next());
    EXPECT_EQ(entry->next()->animationName(), "idle");
}

TEST(BlockContent, BlocksOfOneWorldShareTheirPicturesAndANewWorldReadsThemAgain) {
    // A weak pointer doesn't keep the texture alive, so it can show after the inner scope whether
    // anything still holds it.
    std::weak_ptr<Texture2D> first;
    {
        TestWorld tw;
        auto* a = GameObject::Create("BlockA");
        auto* b = GameObject::Create("BlockB");
        const char* oneBooster = R"({ "objects": [ { "type": "booster", "x": 4, "y": 0 } ] })";
        auto madeA = content::PopulateBlock("City", oneBooster, a->transform());
        auto madeB = content::PopulateBlock("City", oneBooster, b->transform());
        auto textureA = madeA.boosters[0]->GetComponent<SpriteRenderer>()->sprite()->texture();
        auto textureB = madeB.boosters[0]->GetComponent<SpriteRenderer>()->sprite()->texture();
        // Needed for both checks that follow: two null textures would compare equal, and a weak
        // pointer made from null counts as expired.
        ASSERT_TRUE(textureA);
        // Compares the pointers, so both blocks must hold the very same texture object, not two
        // loaded copies of one picture.
        EXPECT_EQ(textureA, textureB);
        first = textureA;
    }
    EXPECT_TRUE(first.expired());  // the world's end let go of its pictures
}
