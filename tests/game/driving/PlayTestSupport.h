/*
 * Sets up a play scene without real services: PlayScene fills a PlayView with plain objects, puts
 * a test car into the fake database and the same blocks into the view's place lists, then builds
 * the real PlayController over them. The controller gets the fakes by address, so whatever it asks
 * of them lands in public fields that a test reads afterwards or changes beforehand. The
 * controller is built inside PlayScene's constructor, so a field changed later affects only the
 * reads made after that.
 */
#pragma once
// Stand-ins for the play scene's services, recording what the scene asks of them, and a small scene: a
// view with two hold buttons, a spawn and a start position, and block templates of each place.
#include <memory>
#include <string>
#include <vector>

#include "EndBlockView.h"
#include "Scripts/Scene/Play/PlayController.h"
#include "Scripts/Scene/Play/PlayView.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "tests/game/driving/DrivingTestSupport.h"

namespace driving_test {

using Services::Database::CarPtr;
using Services::Database::Maps;
using Services::Database::SpritePtr;
using Services::Database::StickerMap;

// The setters write the same fields the getters read, so a value stored by the scene is seen by
// the next getter and by the test.
struct FakeDatabase : Services::Database::IDatabaseService {
    // Still Jungle while PlayScene builds its controller, because that constructor leaves it
    // alone.
    Maps map = Maps::Jungle;
    CarPtr car;
    // Stays empty unless a test fills it: PlayScene puts its car only into `car`.
    std::vector<CarPtr> cars;
    Services::Database::StickerPackList pack;
    std::vector<SpritePtr> wheels;
    StickerMap stickers;
    SpritePtr front, back, paint;
    Scene::Modification::Personage::Personages personage{};

    // The id is ignored, so whichever id is asked for gives the selected car, or null before one
    // is set.
    CarPtr GetCarById(int) override { return car; }
    const std::vector<CarPtr>& CarList() const override { return cars; }
    Maps SelectedMap() const override { return map; }
    void SetSelectedMap(Maps m) override { map = m; }
    CarPtr SelectedCar() const override { return car; }
    void SetSelectedCar(CarPtr c) override { car = std::move(c); }
    // Leaves `car` as it was; only SetSelectedCar replaces it.
    void SetCarById(int) override {}
    const Services::Database::StickerPackList& StickerPack() const override { return pack; }
    const std::vector<SpritePtr>& WheelList() const override { return wheels; }
    const StickerMap& InstalledStickers() const override { return stickers; }
    void SetInstalledStickers(StickerMap s) override { stickers = std::move(s); }
    SpritePtr FrontWheel() const override { return front; }
    void SetFrontWheel(SpritePtr s) override { front = std::move(s); }
    SpritePtr BackWheel() const override { return back; }
    void SetBackWheel(SpritePtr s) override { back = std::move(s); }
    Scene::Modification::Personage::Personages SelectedPersonage() const override { return personage; }
    void SetSelectedPersonage(Scene::Modification::Personage::Personages p) override { personage = p; }
    SpritePtr Paint() const override { return paint; }
    void SetPaint(SpritePtr s) override { paint = std::move(s); }
};

// Loads nothing. SwitchScene appends the name, so the order and repeats of the requests are kept,
// while preloading, starting and reloading leave no trace.
struct FakeNavigator : Source::ISceneNavigator {
    std::vector<std::string> switches;
    // Storage for the loading events: a for the start, b for the progress, c for the end. Nothing
    // in the fake invokes them, so a test that needs such an event has to raise it.
    engine::Action<> a, c;
    engine::Action<float> b;
    engine::Action<> OnSceneLoadingStart() const override { return a; }
    void SetOnSceneLoadingStart(engine::Action<> x) override { a = x; }
    engine::Action<float> SceneLoadingProgress() const override { return b; }
    void SetSceneLoadingProgress(engine::Action<float> x) override { b = x; }
    engine::Action<> OnSceneLoadingEnd() const override { return c; }
    void SetOnSceneLoadingEnd(engine::Action<> x) override { c = x; }
    void SwitchScene(const std::string& name) override { switches.push_back(name); }
    void PreloadScene(const std::string&) override {}
    void StartPreloadedScene() override {}
    void ReloadScene() override {}
};

// Plays nothing and drops the callback given to PlaySound, so code that waits for a sound to end
// does not go on by itself.
struct FakeSound : ISoundService {
    std::vector<std::string> played;
    std::string music;
    float musicVolume = 0;
    bool IsBackgroundMuted() const override { return false; }
    const std::string& LastBackgroundMusic() const override { return music; }
    float LastBackgroundMusicVolume() const override { return musicVolume; }
    void PlaySound(const std::string& name, std::function<void()>, bool loop, float volume) override {
        // One string holds the whole call, and to_string writes six decimals: "horn" looped at
        // volume 0.5 becomes "horn loop 0.500000", played once at 1 it becomes "horn once
        // 1.000000".
        played.push_back(name + (loop ? " loop " : " once ") + std::to_string(volume));
    }
    void StopSound(const std::string&) override {}
    void StopAllSounds() override {}
    // Keeps only the latest request, and keeps it out of `played`; a second call overwrites the
    // first.
    void Background(const std::string& name, float volume) override {
        music = name;
        musicVolume = volume;
    }
    void SetBackgroundMuteState(bool) override {}
};

// Both kinds of text report share one list in the order of the calls; the enum report is dropped.
struct FakeAnalytics : IAnalyticsService {
    std::vector<std::vector<std::string>> reports;
    void SendReport(const std::vector<std::string>& m) override { reports.push_back(m); }
    void SendReport(AnalyticsEnum) override {}
    void SendContentReport(const std::vector<std::string>& m) override { reports.push_back(m); }
};

// A block template named `name`; the end block carries an EndBlockView with its two triggers.
inline engine::PrefabPtr TestBlock(const std::string& name, bool end = false) {
    // The flag is captured by value, so the builder does not depend on the argument living on
    // after this function returns.
    return engine::MakePrefab(name, [end](engine::GameObject& root) {
        if (!end) return;
        auto* view = root.AddComponent<EndBlockView>();
        auto* disable = root.AddChild("disableControls");
        // Local to the block. The finish trigger lies 10 further along x, so a car driving to the
        // right meets this one first.
        disable->transform()->SetLocalPosition({10, 5, 0});
        view->disableControlsTrigger = disable->AddComponent<engine::BoxCollider2D>();
        view->disableControlsTrigger->SetSize({1, 10});
        view->disableControlsTrigger->SetIsTrigger(true);
        auto* finish = root.AddChild("finish");
        finish->transform()->SetLocalPosition({20, 5, 0});
        view->finishTrigger = finish->AddComponent<engine::BoxCollider2D>();
        view->finishTrigger->SetSize({1, 10});
        view->finishTrigger->SetIsTrigger(true);
        for (int i = 0; i < 2; ++i) {
            auto* fw = root.AddChild("fw")->AddComponent<engine::ParticleSystem>();
            // Off, so that playing fireworks mean something started them.
            fw->main().playOnAwake = false;
            view->fireworks.push_back(fw);
        }
    });
}

// A car template like MakeTestCar's, with a paint renderer and a sticker container.
inline engine::PrefabPtr TestCarPrefab() {
    return engine::MakePrefab("TestCar", [](engine::GameObject& root) {
        root.transform()->SetLocalPosition({0, 1, 0});
        TestCar car = BuildTestCar(&root, false);
        // The renderers go on the objects that carry the two bodies, so they move with them.
        for (Rigidbody2D* rb : {car.frontBody, car.rearBody})
            rb->gameObject()->AddComponent<engine::SpriteRenderer>();
        car.vc->paint = root.AddChild("paint")->AddComponent<engine::SpriteRenderer>();
        car.vc->spriteContainer = root.AddChild("stickers")->transform();
    });
}

// The controller holds the addresses of the fakes, so a PlayScene must stay where it was built.
// The controller is declared last and so destroyed first, while the fakes still exist.
struct PlayScene {
    FakeDatabase db;
    FakeNavigator nav;
    FakeSound sound;
    FakeAnalytics analytics;
    engine::GameObject* root = nullptr;
    Scene::Play::PlayView* view = nullptr;
    std::unique_ptr<Scene::Play::PlayController> controller;

    // blocks: the entries of every place's array.
    explicit PlayScene(std::vector<engine::PrefabPtr> blocks) {
        // The car must be in the database before the controller is constructed at the end.
        auto car = std::make_shared<CarObject>();
        car->carPrefab = TestCarPrefab();
        db.car = car;
        root = engine::GameObject::Create("Play");
        view = root->AddComponent<Scene::Play::PlayView>();
        view->spawnPosition = root->AddChild("spawn");
        view->spawnPosition->transform()->SetPosition({5, 2, 0});
        view->startPosition = root->AddChild("start")->transform();
        view->leftButton = root->AddChild("left")->AddComponent<engine::Image>();
        view->rightButton = root->AddChild("right")->AddComponent<engine::Image>();
        auto* snow = root->AddChild("snow");
        snow->SetActive(false);  // the snow waits for the controller
        view->snow = snow->AddComponent<engine::ParticleSystem>();
        // Set while the object is still inactive, so that the flag is already false when
        // activation wakes the component.
        view->snow->main().playOnAwake = false;
        snow->SetActive(true);
        // The six lists get the same entries, so the choice of map does not change which templates
        // are available.
        for (auto* list : {&view->cityLocationBlocks, &view->jungleLocationBlocks, &view->desertLocationBlocks,
                           &view->farmLocationBlocks, &view->castleLocationBlocks, &view->snowLocationBlocks})
            *list = blocks;
        controller = std::make_unique<Scene::Play::PlayController>(view, nullptr, &db, &nav, &sound, &analytics);
    }
};

}  // namespace driving_test
