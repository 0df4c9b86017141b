/*
 * Finds the car folders on disk and offers each one to Resources as a factory. RegisterCars parses
 * every car.json up front, but leaves the pictures, page and prefabs to MakeCar, which runs only
 * through the registered factory. MakeCar then joins the JSON values and the folder's six pictures
 * into one CarObject.
 */
#include "content/Cars.h"
#include "content/DrivableCars.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Scripts/Infrastructure/CarObject.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureFiles.h"
#include "engine/storage/AssetRoot.h"
#include "engine/storage/Resources.h"

namespace fs = std::filesystem;

namespace content {

namespace {
fs::path CarsFolder() { return engine::AssetRoot::Path("cars"); }

std::shared_ptr<CarObject> MakeCar(const fs::path& dir, const nlohmann::json& j) {
    auto car = std::make_shared<CarObject>();
    // at() throws on a missing key, so every key read through it in this function is mandatory.
    car->carId = j.at("id").get<int>();
    car->carName = j.at("name").get<std::string>();
    car->carAnalyticName = j.at("analyticName").get<std::string>();

    auto page = std::make_shared<Configs::Page::ColoringPageConfig>();
    page->uniqueName = car->carAnalyticName;
    // The car's six pictures hold their file bytes; each decodes when it is first drawn or read.
    auto pictures = engine::LoadTexturesFromFiles({(dir / "outline.png").string(), (dir / "regions.png").string(),
                                                   (dir / "paint.png").string(), (dir / "background.png").string(),
                                                   (dir / "body.png").string(), (dir / "card.png").string()});
    // Indices follow the order of the path list above: 0 is the outline, 5 the card.
    page->outlineTexture = pictures[0];
    page->regionTexture = pictures[1];
    page->paintSprite = engine::Sprite::Create(pictures[2]);
    page->backgroundSprite = engine::Sprite::Create(pictures[3]);
    page->declaredSize = {j.at("pageWidth").get<float>(), j.at("pageHeight").get<float>()};
    car->carPageConfig = page;

    // The drivable car, and its garage card until the garage gives it its full make-up.
    car->carPrefab = MakeDrivableCar(dir.string(), car->carName, engine::Sprite::Create(pictures[4]));
    auto card = engine::Sprite::Create(pictures[5]);
    // The builder captures the card sprite by value, so the sprite lives as long as the prefab can
    // still build from it.
    car->carUiPrefab = engine::MakePrefab(car->carName + "Card", [card](engine::GameObject& root) {
        root.AddComponent<engine::SpriteRenderer>()->SetSprite(card);
    });
    return car;
}
}  // namespace

void RegisterCars() {
    std::error_code ec;
    // With ec given, a missing folder yields an empty range instead of an exception, and no cars
    // are registered.
    for (auto& entry : fs::directory_iterator(CarsFolder(), ec)) {
        fs::path json = entry.path() / "car.json";
        if (!fs::exists(json)) continue;
        nlohmann::json j;
        try {
            std::ifstream in(json);
            j = nlohmann::json::parse(in);
        } catch (const std::exception& e) {
            // A malformed car.json costs only its own car; the loop goes on with the next folder.
            engine::Debug::LogError("[Cars] " + json.string() + ": " + e.what());
            continue;
        }
        std::ostringstream name;
        // Id 7 in folder "taxi" gives "car07_taxi". The zero padding sorts 7 before 12 by name,
        // which holds for ids up to 99.
        name << "car" << std::setw(2) << std::setfill('0') << j.value("id", 0) << "_" << entry.path().filename().string();
        fs::path dir = entry.path();
        // dir and j are captured by value because both end with this loop pass, while the factory
        // stays behind.
        engine::Resources::Register<CarObject>("Cars", name.str(), [dir, j] { return MakeCar(dir, j); });
    }
}

}  // namespace content
