#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <random>

#include "Scripts/Services/Database/IDatabaseService.h"
#include "engine/core/Random.h"
#include "engine/di/Deps.h"
#include "engine/di/Hooks.h"

namespace Services::Database {

class DatabaseService : public IDatabaseService, public engine::di::IInitializable, public engine::di::IDisposable {
public:
    using Interfaces = engine::Interfaces<IDatabaseService>;

    static constexpr const char* kCarsFolder = "Cars";
    static constexpr const char* kWheelsFolder = "Wheels";
    static constexpr const char* kStickersFolderFormat = "Stickers/{0}";

    // Loads the cars, wheels and sticker packs and picks the first car and wheel. Throws std::runtime_error
    // naming the folder when "Cars" or "Wheels" holds nothing.
    void Initialize() override;
    void Dispose() override {}

    CarPtr GetCarById(int id) override;
    const std::vector<CarPtr>& CarList() const override { return carList_; }
    Maps SelectedMap() const override { return selectedMap_; }
    void SetSelectedMap(Maps map) override { selectedMap_ = map; }
    CarPtr SelectedCar() const override { return selectedCar_; }
    void SetSelectedCar(CarPtr car) override { selectedCar_ = std::move(car); }
    void SetCarById(int id) override { selectedCar_ = GetCarById(id); }
    const StickerPackList& StickerPack() const override { return stickerPack_; }
    const std::vector<SpritePtr>& WheelList() const override { return wheelList_; }
    const StickerMap& InstalledStickers() const override { return installedStickers_; }
    void SetInstalledStickers(StickerMap stickers) override { installedStickers_ = std::move(stickers); }
    SpritePtr FrontWheel() const override { return frontWheel_; }
    void SetFrontWheel(SpritePtr s) override { frontWheel_ = std::move(s); }
    SpritePtr BackWheel() const override { return backWheel_; }
    void SetBackWheel(SpritePtr s) override { backWheel_ = std::move(s); }
    Scene::Modification::Personage::Personages SelectedPersonage() const override { return selectedPersonage_; }
    void SetSelectedPersonage(Scene::Modification::Personage::Personages p) override { selectedPersonage_ = p; }
    SpritePtr Paint() const override { return paint_; }
    void SetPaint(SpritePtr s) override { paint_ = std::move(s); }

    // Where the category shuffle takes its seed: the engine's generator, which the program seeds from
    // --seed (the same order every run) or else from the system (a new order every launch).
    std::function<uint32_t()> seedSource = [] { return static_cast<uint32_t>(engine::Random::Generator()()); };

    // Fisher-Yates from the end: for n = length down to 2, swap index n-1 with k drawn from [0, n).
    template <class Rng, class T>
    static void Shuffle(Rng& rng, T* array, size_t length) {
        for (size_t n = length; n >= 2; --n) {
            std::uniform_int_distribution<size_t> pick(0, n - 1);
            size_t k = pick(rng);
            std::swap(array[n - 1], array[k]);
        }
    }
    // Puts Foods first: the category that stood first takes Foods's old place.
    static void MoveFoodsToFront(std::array<EStickerCategory, 5>& order);

private:
    std::vector<CarPtr> carList_;
    std::vector<SpritePtr> wheelList_;
    StickerMap installedStickers_;
    SpritePtr frontWheel_, backWheel_;
    CarPtr selectedCar_;
    Maps selectedMap_ = Maps::City;
    StickerPackList stickerPack_;
    Scene::Modification::Personage::Personages selectedPersonage_ = Scene::Modification::Personage::Personages::panda;
    SpritePtr paint_;
};

}  // namespace Services::Database
