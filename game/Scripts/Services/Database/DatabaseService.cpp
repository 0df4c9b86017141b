/*
 * Fills the in-memory store from the resource folders and sets the default choices. Until
 * Initialize has run, the lists are empty and the selected car and wheels are null.
 */
#include "Scripts/Services/Database/DatabaseService.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/storage/Resources.h"

namespace Services::Database {

CarPtr DatabaseService::GetCarById(int id) {
    for (auto& car : carList_)
        if (car && car->carId == id) return car;
    return nullptr;
}

void DatabaseService::MoveFoodsToFront(std::array<EStickerCategory, 5>& order) {
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == EStickerCategory::Foods) {
            // With Foods at index 2, {Fruits, Supers, Foods} becomes {Foods, Supers, Fruits}. If
            // Foods already stands first, both assignments change nothing.
            order[i] = order[0];
            order[0] = EStickerCategory::Foods;
        }
}

void DatabaseService::Initialize() {
    carList_ = engine::Resources::LoadAll<CarObject>(kCarsFolder);
    wheelList_ = engine::Resources::LoadAll<engine::Sprite>(kWheelsFolder);
    // These checks must come before the [0] reads at the end, which need a non-empty list. Sticker
    // folders are not checked.
    if (carList_.empty()) throw std::runtime_error("[DatabaseService] The resource folder \"Cars\" holds no car");
    if (wheelList_.empty()) throw std::runtime_error("[DatabaseService] The resource folder \"Wheels\" holds no wheel");

    std::array<EStickerCategory, 5> order = kAllStickerCategories;
    // A local generator makes the order depend on this one seed alone.
    std::mt19937 rng(seedSource());
    Shuffle(rng, order.data(), order.size());
    MoveFoodsToFront(order);
    // Emptied first so that a second Initialize replaces the packs instead of adding to them.
    stickerPack_.clear();
    std::string names;
    for (EStickerCategory c : order) {
        stickerPack_.emplace_back(c, engine::Resources::LoadAll<engine::Sprite>("Stickers/" + ToString(c)));
        names += (names.empty() ? "" : ", ") + ToString(c);
    }
    engine::Debug::Log("[DatabaseService] Sticker packs in order: " + names);

    selectedCar_ = carList_[0];
    frontWheel_ = wheelList_[0];
    backWheel_ = wheelList_[0];
}

}  // namespace Services::Database
