// The play scene's controller: the level's layout, the car and its dressing, the hold buttons, the end
// block's two reactions and the level counters.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "Scripts/Infrastructure/ProjectConstants.h"
#include "Scripts/Scene/Play/PointerRelay.h"
#include "engine/camera2d/VirtualCamera2D.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Texture.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/driving/PlayTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace driving_test;
using Gear = VehicleController::Gear;
using Path = std::vector<std::string>;

namespace {
// The position in the list gives each entry its role: the first opens the level, the last closes
// it and the three between are drawn from. The distinct names let a test tell which entry a placed
// block was copied from.
std::vector<PrefabPtr> FiveBlocks() {
    return {TestBlock("start"), TestBlock("mid1"), TestBlock("mid2"), TestBlock("mid3"), TestBlock("end", true)};
}
// Cuts the name at the "(Clone)" mark of a copied object, so "mid2(Clone)" gives "mid2". A name
// without the mark comes back whole.
std::string BaseName(GameObject* go) {
    std::string n = go->name();
    auto at = n.find("(Clone)");
    return at == std::string::npos ? n : n.substr(0, at);
}
}  // namespace

TEST(PlayController, LaysTenBlocksStartMiddlesFromTheGeneratorEnd) {
    struct Case {
        uint32_t seed;
        Vector3 start;  // the start position's world position
    };
    // The second case moves the start position off the origin to tell local from world placement.
    // Only the first block follows it, to (-3, 2); block 1 still stands at world x = 150 and y =
    // 0, not at 147 and 2.
    for (Case k : {Case{1, {0, 0, 0}}, Case{99, {-3, 2, 0}}}) {
        testing_support::TempDir dir;  // outlives the world, which saves the preferences at its end
        testing_support::TestWorld tw(0.02);
        Prefs::Open(dir.str());
        PlayScene scene(FiveBlocks());
        scene.view->startPosition->SetPosition(k.start);
        // Seeding comes right before Initialize because the test replays the sequence afterwards.
        // The middle blocks must therefore take the first draws after the seed, in order from
        // block 1 to block 8; an extra draw ahead of them would shift every expected name.
        Random::InitState(k.seed);
        scene.controller->Initialize();
        // The same draws again: entries 1..3 (Range(1, 4)), one per middle block.
        Random::InitState(k.seed);
        const auto& blocks = scene.controller->blocks();
        // An assertion that ends the test here, since the lines below index up to blocks[9].
        ASSERT_EQ(blocks.size(), 10u);
        EXPECT_EQ(BaseName(blocks[0]), "start");
        Vector3 p0 = blocks[0]->transform()->position();
        EXPECT_FLOAT_EQ(p0.x, k.start.x);
        EXPECT_FLOAT_EQ(p0.y, k.start.y);
        for (int i = 1; i <= 8; ++i) {
            int r = Random::Range(1, 4);
            EXPECT_EQ(BaseName(blocks[i]), "mid" + std::to_string(r)) << i;
            EXPECT_FLOAT_EQ(blocks[i]->transform()->position().x, 150.0f * i);
            EXPECT_FLOAT_EQ(blocks[i]->transform()->position().y, 0);
        }
        EXPECT_EQ(BaseName(blocks[9]), "end");
        EXPECT_FLOAT_EQ(blocks[9]->transform()->position().x, 1350);
        // The blocks hang under the start position although their places are checked in world
        // space, so the layout code has to set world positions or take the parent's offset out.
        for (GameObject* b : blocks) EXPECT_EQ(b->transform()->parent(), scene.view->startPosition);
        EXPECT_NE(scene.controller->endBlock(), nullptr);
        EXPECT_EQ(scene.controller->endBlock()->gameObject(), blocks[9]);
    }
}

// With a single middle entry the draw has one possible result, so no seed is needed. This is the
// shortest useful list: one entry each for start, middle and end.
TEST(PlayController, ThreeEntriesGiveEightCopiesOfTheMiddleOne) {
    testing_support::TempDir dir;  // outlives the world, which saves the preferences at its end
    testing_support::TestWorld tw(0.02);
    Prefs::Open(dir.str());
    PlayScene scene({TestBlock("start"), TestBlock("only"), TestBlock("end", true)});
    scene.controller->Initialize();
    const auto& blocks = scene.controller->blocks();
    ASSERT_EQ(blocks.size(), 10u);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(BaseName(blocks[i]), "only");
}

TEST(PlayController, StartsMusicSnowOnlyInWinterAndCountsLevelStarts) {
    struct Case {
        Maps map;
        bool snow;
        std::string click;
    };
    testing_support::TempDir dir;
    // One data folder for the whole table: the start counter goes on from place to place.
    int expectedCount = 1;
    // Each pass builds a new world and scene, and the old world saves the preferences when it
    // ends, before the next pass opens the same folder. The reported counts are therefore 1, 2 and
    // 3, while the values stored after each start are 2, 3 and 4.
    for (Case k : {Case{Maps::Winter, true, ""}, Case{Maps::City, false, ""}, Case{Maps::Jungle, false, ""}}) {
        testing_support::TestWorld tw(0.02);
        Prefs::Open(dir.str());
        PlayScene scene(FiveBlocks());
        scene.db.map = k.map;
        scene.controller->Initialize();
        EXPECT_EQ(scene.view->snow->isPlaying(), k.snow) << int(k.map);
        EXPECT_EQ(scene.sound.music, "GameBackgroundMusic");
        EXPECT_EQ(scene.sound.musicVolume, 1);
        ASSERT_EQ(scene.analytics.reports.size(), 2u);
        EXPECT_EQ(scene.analytics.reports[0], (Path{"funnel", "level.start.counter", std::to_string(expectedCount)}));
        EXPECT_EQ(scene.analytics.reports[1], Infrastructure::ProjectConstants::LevelStartType(k.map));
        // The report carries the count before the increase and the preference holds the count
        // after it, so the expected value moves up between the two checks.
        ++expectedCount;
        EXPECT_EQ(Prefs::GetInt("StartMiniGames"), expectedCount) << "stored for the next start";
    }
}

// Pins the order of work inside Initialize. The car is made before the place is looked up, and the
// lookup throws before a block is laid, a report is sent or the start counter is written, so a
// failed start leaves no trace in the statistics.
TEST(PlayController, AnUnknownPlaceStopsBeforeTheLevel) {
    testing_support::TempDir dir;  // outlives the world, which saves the preferences at its end
    testing_support::TestWorld tw(0.02);
    Prefs::Open(dir.str());
    PlayScene scene(FiveBlocks());
    scene.db.map = static_cast<Maps>(7);
    EXPECT_THROW(scene.controller->Initialize(), std::out_of_range);
    EXPECT_NE(scene.controller->vehicle(), nullptr) << "the car is there and dressed";
    EXPECT_TRUE(scene.controller->blocks().empty());
    EXPECT_TRUE(scene.analytics.reports.empty());
    EXPECT_FALSE(Prefs::HasKey("StartMiniGames"));
}

TEST(PlayController, PutsTheCarUnderTheSpawnAndDressesIt) {
    testing_support::TempDir dir;  // outlives the world, which saves the preferences at its end
    testing_support::TestWorld tw(0.02);
    Prefs::Open(dir.str());
    // The layer names are registered before Initialize because the stickers are put on the "Car"
    // layer by name and the test reads that name back.
    SortingLayer::SetLayers({"Default", "Car"});
    PlayScene scene(FiveBlocks());
    auto tex = std::make_shared<Texture2D>(4, 4);
    scene.db.front = Sprite::Create(tex);
    scene.db.back = Sprite::Create(tex);
    scene.db.paint = Sprite::Create(tex);
    // Two separate sprites over one texture: the checks compare sprite pointers, so a swapped pair
    // of stickers would be noticed even though the pictures are alike.
    auto s1 = Sprite::Create(tex), s2 = Sprite::Create(tex);
    scene.db.stickers = {{{-1, 0.5f}, s1}, {{2, -0.25f}, s2}};
    scene.controller->Initialize();
    VehicleController* vc = scene.controller->vehicle();
    ASSERT_NE(vc, nullptr);
    EXPECT_EQ(vc->transform()->parent(), scene.view->spawnPosition->transform());
    EXPECT_FLOAT_EQ(vc->transform()->localPosition().y, 1) << "the template's own placement, made local";
    EXPECT_EQ(scene.view->followTarget(), vc->GetComponent<Rigidbody2D>());
    // The wheel's picture is not on the joint or the car's root. It is reached through the joint's
    // connected body, whose object carries the renderer.
    auto wheelSprite = [](WheelJoint2D* j) { return j->connectedBody()->GetComponent<SpriteRenderer>()->sprite(); };
    EXPECT_EQ(wheelSprite(vc->FrontWheel()), scene.db.front);
    EXPECT_EQ(wheelSprite(vc->BackWheel()), scene.db.back);
    EXPECT_EQ(vc->Paint()->sprite(), scene.db.paint);
    Transform* container = vc->SpriteContainer();
    ASSERT_EQ(container->childCount(), 2);
    struct Sticker {
        std::string name;
        int order;
        Vector2 at;
        std::shared_ptr<Sprite> sprite;
    };
    // The map's order: (-1, 0.5) before (2, -0.25).
    const Sticker expected[] = {{"Sticker#1", 2, {-1, 0.5f}, s1}, {"Sticker#2", 3, {2, -0.25f}, s2}};
    // Both the name and the sorting order follow from the sticker's index: index 0 gives
    // "Sticker#1" with order 2, index 1 gives "Sticker#2" with order 3. Later stickers are thus
    // drawn over earlier ones.
    for (int i = 0; i < 2; ++i) {
        Transform* t = container->GetChild(i);
        auto* r = t->GetComponent<SpriteRenderer>();
        EXPECT_EQ(t->gameObject()->name(), expected[i].name);
        EXPECT_EQ(r->sortingOrder(), expected[i].order);
        EXPECT_EQ(r->sortingLayerName(), "Car");
        EXPECT_EQ(r->maskInteraction(), SpriteMaskInteraction::VisibleInsideMask);
        EXPECT_EQ(r->sprite(), expected[i].sprite);
        EXPECT_FLOAT_EQ(t->localPosition().x, expected[i].at.x);
        EXPECT_FLOAT_EQ(t->localPosition().y, expected[i].at.y);
        EXPECT_FLOAT_EQ(t->localScale().x, 0.8f);
    }
}

TEST(PlayController, HoldButtonsSetTheGearAndLettingGoSetsNeutral) {
    testing_support::TempDir dir;  // outlives the world, which saves the preferences at its end
    testing_support::TestWorld tw(0.02);
    Prefs::Open(dir.str());
    PlayScene scene(FiveBlocks());
    scene.controller->Initialize();
    VehicleController* vc = scene.controller->vehicle();
    // Pushing values into the relay's streams stands in for a finger on the button, so the test
    // needs no pointer input. It works because GetOrAdd hands back the relay the controller
    // listens to.
    auto* left = Scene::Play::PointerRelay::GetOrAdd(scene.view->leftButton->gameObject());
    auto* right = Scene::Play::PointerRelay::GetOrAdd(scene.view->rightButton->gameObject());
    struct Step {
        rx::Subject<rx::Unit>* stream;
        Gear gear;
        float drive;
    };
    // Both held: each press sets its own gear; letting go of either sets Neutral.
    const Step steps[] = {{&right->down, Gear::Forward, 600}, {&left->down, Gear::Backward, -600},
                          {&right->up, Gear::Neutral, 0},     {&left->up, Gear::Neutral, 0},
                          {&left->down, Gear::Backward, -600}};
    // The rows run in sequence on one car, so each starts from the state the row before left. In
    // the third, right is let go while left is still down, and the gear goes to Neutral with drive
    // 0 instead of falling back to Backward with -600.
    for (const Step& s : steps) {
        s.stream->OnNext(rx::Unit{});
        EXPECT_EQ(vc->currentGear(), s.gear);
        EXPECT_EQ(vc->driveValue(), s.drive);
    }
}

TEST(PlayController, TheDisableControlsTriggerTakesTheButtonsAndTheFlingAway) {
    struct Case {
        Gear before;
    };
    for (Case k : {Case{Gear::Backward}, Case{Gear::Neutral}, Case{Gear::Forward}}) {
        testing_support::TempDir dir;  // outlives the world, which saves the preferences at its end
        testing_support::TestWorld tw(0.02);
        Prefs::Open(dir.str());
        PlayScene scene(FiveBlocks());
        scene.controller->Initialize();
        VehicleController* vc = scene.controller->vehicle();
        scene.controller->ControlButtonBehaviour(k.before);
        // The order matters: the gear is set first and the gain changed after. Forward took its
        // 600 earlier and is not set again by the trigger, while Backward and Neutral change to
        // Forward now and pick up the new 100.
        vc->SetSpeed(100);  // a car already in Forward keeps its drive value; others get the gain
        // Calling the listeners directly leaves physics out of it, so the values below come from
        // the reaction alone and not from a step of driving.
        scene.controller->endBlock()->OnPlayerCollideDisableControls.Invoke();
        EXPECT_TRUE(scene.controller->controlsBlocked());
        EXPECT_EQ(vc->currentGear(), Gear::Forward);
        EXPECT_EQ(vc->driveValue(), k.before == Gear::Forward ? 600 : 100);
        EXPECT_TRUE(vc->IsStopDrag);
        EXPECT_EQ(vc->SpeedLimit(), 15);
        auto* left = Scene::Play::PointerRelay::GetOrAdd(scene.view->leftButton->gameObject());
        // A press and a release are both tried, because an unblocked press would give Backward and
        // an unblocked release Neutral; either would show in the gear.
        left->down.OnNext(rx::Unit{});
        left->up.OnNext(rx::Unit{});
        EXPECT_EQ(vc->currentGear(), Gear::Forward) << "the buttons do nothing any more";
    }
}

TEST(PlayController, TheFinishCountsPlaysAndOpensTheMapFourSecondsLater) {
    testing_support::TempDir dir;  // outlives the world, which saves the preferences at its end
    testing_support::TestWorld tw(0.02);
    Prefs::Open(dir.str());
    PlayScene scene(FiveBlocks());
    scene.db.map = Maps::Farm;
    scene.controller->Initialize();
    scene.controller->ControlButtonBehaviour(Gear::Forward);
    // Drops the two reports sent by the level start, so that index 0 is the first report of the
    // finish. Each finish adds three, which puts the second finish's counter at index 3.
    scene.analytics.reports.clear();
    EndBlockView* end = scene.controller->endBlock();
    for (ParticleSystem* p : end->Fireworks()) EXPECT_FALSE(p->isPlaying());
    end->OnPlayerCollideFinish.Invoke();
    using PC = Infrastructure::ProjectConstants;
    EXPECT_EQ(scene.analytics.reports, (std::vector<Path>{{"funnel", "level.finish.counter", "1"},
                                                          PC::LevelFinishType(Maps::Farm), PC::EndGame(Maps::Farm)}));
    EXPECT_EQ(Prefs::GetInt("FinishMiniGames"), 2);
    // The recorded entry contains the volume as text, so the expected string is built with the
    // same float formatting instead of a typed "1".
    EXPECT_EQ(scene.sound.played, (std::vector<std::string>{"FinishSound once " + std::to_string(1.0f)}));
    EXPECT_EQ(scene.controller->vehicle()->currentGear(), Gear::Neutral);
    EXPECT_EQ(scene.controller->vehicle()->driveValue(), 0);
    for (ParticleSystem* p : end->Fireworks()) EXPECT_TRUE(p->isPlaying());
    // The two steps bracket the delay: at 3.9 s no scene has been opened, and at 4.1 s the switch
    // has happened. Checking exactly at 4 s would depend on how the 0.02 s frames add up.
    tw.StepSeconds(3.9);
    EXPECT_TRUE(scene.nav.switches.empty());
    tw.StepSeconds(0.2);
    EXPECT_EQ(scene.nav.switches, (std::vector<std::string>{"Map"}));

    // A second entry runs it all again, with the next count.
    end->OnPlayerCollideFinish.Invoke();
    EXPECT_EQ(scene.analytics.reports[3], (Path{"funnel", "level.finish.counter", "2"}));
    tw.StepSeconds(4.1);
    EXPECT_EQ(scene.nav.switches.size(), 2u);

    // Dispose takes the finish listener away; the disable-controls one stays until the block goes.
    scene.controller->Dispose();
    EXPECT_TRUE(end->OnPlayerCollideFinish.empty());
    EXPECT_EQ(end->OnPlayerCollideDisableControls.size(), 1u);
}

TEST(PlayController, HomeGoesBackToTheModificationScene) {
    testing_support::TempDir dir;  // outlives the world, which saves the preferences at its end
    testing_support::TestWorld tw(0.02);
    Prefs::Open(dir.str());
    PlayScene scene(FiveBlocks());
    scene.controller->Initialize();
    scene.controller->HomeButtonBehaviour();
    // Checked without stepping the world, so unlike the finish this switch has no delay.
    EXPECT_EQ(scene.nav.switches, (std::vector<std::string>{"Modification"}));
    EXPECT_TRUE(scene.sound.played.empty());
}

TEST(PlayView, TheMainCameraTakesOverAboveFiveEitherWay) {
    struct Case {
        float vx;
        int close, main;
    };
    // The limit is strict and works on the size of the speed: 5 and -5 still leave the close
    // camera ahead with 11 against 10, while 5.5 and -6 swap the two priorities. The camera with
    // the higher priority is the one shown.
    const Case cases[] = {{0, 11, 10}, {5, 11, 10}, {-5, 11, 10}, {5.5f, 10, 11}, {-6, 10, 11}};
    for (const Case& k : cases) {
        testing_support::TestWorld tw(0.02);
        auto* go = GameObject::Create("Play");
        auto* view = go->AddComponent<Scene::Play::PlayView>();
        view->closeCam = go->AddChild("close")->AddComponent<VirtualCamera2D>();
        view->mainCam = go->AddChild("main")->AddComponent<VirtualCamera2D>();
        TestCar car = MakeTestCar({0, 5}, true);
        view->SetFollowTarget(car.body);
        EXPECT_EQ(view->closeCam->follow(), car.root->transform());
        EXPECT_EQ(view->mainCam->follow(), car.root->transform());
        tw.Step();
        // Body and wheels get the same speed so that the wheel joints have no difference to even
        // out, and the floating car has no gravity to disturb it. The body then still has about
        // the given speed when the view reads it.
        car.SetVelocity({k.vx, 0});
        tw.Step();
        EXPECT_EQ(view->closeCam->priority(), k.close) << k.vx;
        EXPECT_EQ(view->mainCam->priority(), k.main) << k.vx;
    }
}

TEST(PlayController, AChoiceTheDatabaseDoesNotHoldKeepsTheTemplatesPicture) {
    testing_support::TempDir dir;  // outlives the world, which saves the preferences at its end
    testing_support::TestWorld tw(0.02);
    Prefs::Open(dir.str());
    auto tex = std::make_shared<Texture2D>(4, 4);
    auto own = Sprite::Create(tex);
    PlayScene scene(FiveBlocks());
    // The template is replaced before Initialize, which makes the car from it. The sprite is
    // captured by value, so the builder holds its own share whenever it runs.
    scene.db.car->carPrefab = MakePrefab("Dressed", [own](GameObject& root) {
        TestCar car = BuildTestCar(&root, false);
        car.vc->paint = root.AddChild("paint")->AddComponent<SpriteRenderer>();
        car.vc->paint->SetSprite(own);
        car.frontBody->gameObject()->AddComponent<SpriteRenderer>()->SetSprite(own);
        car.rearBody->gameObject()->AddComponent<SpriteRenderer>()->SetSprite(own);
    });
    // The front wheel and the paint stay unset in the database, which must leave the template's
    // sprite in place rather than clear it. The one chosen part shows that the others are skipped
    // singly and not as a group.
    scene.db.back = Sprite::Create(tex);  // only the rear wheel is chosen
    scene.controller->Initialize();
    VehicleController* vc = scene.controller->vehicle();
    EXPECT_EQ(vc->Paint()->sprite(), own);
    EXPECT_EQ(vc->FrontWheel()->connectedBody()->GetComponent<SpriteRenderer>()->sprite(), own);
    EXPECT_EQ(vc->BackWheel()->connectedBody()->GetComponent<SpriteRenderer>()->sprite(), scene.db.back);
}

TEST(PlayController, TheFingerHintTeachesRightThenLeftThenTheFling) {
    testing_support::TempDir dir;  // outlives the world, which saves the preferences at its end
    testing_support::TestWorld tw(1.0 / 60.0);
    Prefs::Open(dir.str());
    // Whether the hint was shown is static state shared by all scenes in the process, so it is
    // reset here against earlier tests and again at the end for later ones.
    Scene::Play::PlayController::ResetTutorialForTests();
    PlayScene scene(FiveBlocks());
    auto* fingerObject = scene.root->AddChild("finger");
    scene.view->tutorialFinger = fingerObject->AddComponent<RectTransform>();
    // The finger starts hidden, so finding it active after Initialize proves that the controller
    // turned it on.
    fingerObject->SetActive(false);
    scene.view->leftButton->transform()->SetLocalPosition({-500, -300, 0});
    scene.view->rightButton->transform()->SetLocalPosition({500, -300, 0});
    scene.controller->Initialize();
    auto* left = Scene::Play::PointerRelay::GetOrAdd(scene.view->leftButton->gameObject());
    auto* right = Scene::Play::PointerRelay::GetOrAdd(scene.view->rightButton->gameObject());
    Transform* finger = scene.view->tutorialFinger;

    EXPECT_TRUE(fingerObject->activeSelf());
    EXPECT_FLOAT_EQ(finger->localPosition().x, 500) << "on the right button";
    left->down.OnNext(rx::Unit{});  // the left button first does nothing for the hint
    // At 60 frames a second, 70 frames are about 1.17 s, long enough for a slide wrongly started
    // by the left button to have reached its end.
    tw.Step(70);
    EXPECT_FLOAT_EQ(finger->localPosition().x, 500);

    right->down.OnNext(rx::Unit{});
    tw.Step(70);  // more than the 1 s slide
    EXPECT_FLOAT_EQ(finger->localPosition().x, -500) << "slid to the left button";

    left->down.OnNext(rx::Unit{});
    // These 30 frames are 0.5 s, so the finger is between the ends of its path, at x = 0 midway
    // between the buttons. The 60 frames after them bring the total to 1.5 s, half way through the
    // second swipe, which is why its height is again below 512.
    tw.Step(30);  // half way up the 1 s swipe
    EXPECT_FLOAT_EQ(finger->localPosition().x, 0);
    float y = finger->localPosition().y;
    EXPECT_GT(y, 0);
    EXPECT_LT(y, 512);
    tw.Step(60);
    EXPECT_LT(finger->localPosition().y, 512) << "the swipe starts again from the bottom";
    EXPECT_FALSE(Scene::Play::PlayController::TutorialShowed());

    // Only the pull itself completes the hint; the button presses before it left the flag false.
    // The listener also removes itself, so later pulls in the same scene do not run it again.
    scene.controller->vehicle()->IsDragging.Invoke();  // the first physics step that pulls the car
    EXPECT_FALSE(fingerObject->activeSelf());
    EXPECT_TRUE(Scene::Play::PlayController::TutorialShowed());
    EXPECT_EQ(scene.controller->vehicle()->IsDragging.size(), 0u);
    Scene::Play::PlayController::ResetTutorialForTests();
}
