#pragma once
// The one in-memory store of the game's content and of the child's current choices. Nothing is stored on
// the device: every launch starts from the defaults.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Scripts/Infrastructure/CarObject.h"
#include "Scripts/Scene/Modification/Personage/Personages.h"
#include "Scripts/Services/Database/EStickerCategory.h"
#include "Scripts/Services/Database/Maps.h"
#include "engine/core/Math.h"

namespace engine {
class Sprite;
}

namespace Services::Database {

using SpritePtr = std::shared_ptr<engine::Sprite>;
using CarPtr = std::shared_ptr<CarObject>;

// A sticker's position on the car, compared exactly (as the two floats it is made of).
struct StickerPosition {
    float x = 0, y = 0;
    bool operator<(const StickerPosition& o) const { return x < o.x || (x == o.x && y < o.y); }
    bool operator==(const StickerPosition& o) const = default;
};
using StickerMap = std::map<StickerPosition, SpritePtr>;
// Categories in the order they were added (Foods first).
using StickerPackList = std::vector<std::pair<EStickerCategory, std::vector<SpritePtr>>>;

class IDatabaseService {
public:
    virtual ~IDatabaseService() = default;
    // The first car, in list order, with this id; null when none has it.
    virtual CarPtr GetCarById(int id) = 0;
    virtual const std::vector<CarPtr>& CarList() const = 0;
    virtual Maps SelectedMap() const = 0;
    virtual void SetSelectedMap(Maps map) = 0;
    virtual CarPtr SelectedCar() const = 0;
    virtual void SetSelectedCar(CarPtr car) = 0;
    virtual void SetCarById(int id) = 0;
    virtual const StickerPackList& StickerPack() const = 0;
    virtual const std::vector<SpritePtr>& WheelList() const = 0;
    virtual const StickerMap& InstalledStickers() const = 0;
    virtual void SetInstalledStickers(StickerMap stickers) = 0;
    virtual SpritePtr FrontWheel() const = 0;
    virtual void SetFrontWheel(SpritePtr s) = 0;
    virtual SpritePtr BackWheel() const = 0;
    virtual void SetBackWheel(SpritePtr s) = 0;
    virtual Scene::Modification::Personage::Personages SelectedPersonage() const = 0;
    virtual void SetSelectedPersonage(Scene::Modification::Personage::Personages p) = 0;
    virtual SpritePtr Paint() const = 0;
    virtual void SetPaint(SpritePtr s) = 0;
};

}  // namespace Services::Database
