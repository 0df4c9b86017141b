#include "content/DrivableCars.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "VehicleController.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonAtlas.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Resources.h"

namespace content {

namespace {
struct CarShape {
    engine::Vector2 front, rear, driver;
    float wheelRadius = 0.4f;
    std::vector<engine::Vector2> hull;
};

engine::Vector2 Metres(const nlohmann::json& p) {
    return {p.at("x").get<float>() / kCarPixelsPerMetre, p.at("y").get<float>() / kCarPixelsPerMetre};
}

CarShape ReadShape(const std::string& dir) {
    CarShape s;
    std::ifstream in(std::filesystem::path(dir) / "car.json");
    auto j = nlohmann::json::parse(in);
    s.front = Metres(j.at("frontWheel"));
    s.rear = Metres(j.at("rearWheel"));
    s.driver = Metres(j.at("driver"));
    s.wheelRadius = j.at("wheelRadius").get<float>() / kCarPixelsPerMetre;
    for (auto& p : j.at("collider"))
        s.hull.push_back({p.at(0).get<float>() / kCarPixelsPerMetre, p.at(1).get<float>() / kCarPixelsPerMetre});
    return s;
}

// Pictures are drawn at 100 pixels per unit; the car's pictures are page-sized, so their holders scale.
constexpr float kPictureScale = 100.0f / kCarPixelsPerMetre;
}  // namespace

void EnsureCarSortingLayer() {
    if (engine::SortingLayer::NameToID("Car") != 0) return;
    std::vector<std::string> names;
    for (auto& l : engine::SortingLayer::layers()) names.push_back(l.name);
    names.push_back("Car");
    engine::SortingLayer::SetLayers(names);
}

engine::PrefabPtr MakeDrivableCar(const std::string& carDir, const std::string& name, std::shared_ptr<engine::Sprite> body) {
    CarShape shape;
    try {
        shape = ReadShape(carDir);
    } catch (const std::exception& e) {
        engine::Debug::LogError("[Cars] " + carDir + "/car.json: " + e.what());
        return nullptr;
    }
    return engine::MakePrefab(name, [shape, body](engine::GameObject& root) {
        using namespace engine;
        EnsureCarSortingLayer();
        // The body: its hull identifies the car to the level's triggers and objects.
        auto* hull = root.AddComponent<PolygonCollider2D>();
        hull->SetPoints(shape.hull);
        hull->SetMaterial({0.4f, 0});
        auto* rb = root.AddComponent<Rigidbody2D>();
        rb->SetMass(kCarBodyMass);
        rb->SetAngularDrag(0.5f);
        root.AddComponent<AudioSource>();  // the engine loop
        root.AddComponent<AudioSource>();  // the engine start

        // The pictures: the painted body under the sprite mask that also holds the stickers inside it.
        auto* visual = root.AddChild("Visual");
        visual->transform()->SetLocalScale({kPictureScale, kPictureScale, 1});
        auto* mask = visual->AddComponent<SpriteMask>();
        mask->SetSprite(body);
        auto* paintObject = visual->AddChild("Paint");
        auto* paint = paintObject->AddComponent<SpriteRenderer>();
        paint->SetSprite(body);
        paint->SetSortingLayerName("Car");
        paint->SetSortingOrder(1);
        auto* stickers = visual->AddChild("Stickers");

        auto* driverObject = root.AddChild("Driver");
        driverObject->transform()->SetLocalPosition({shape.driver.x, shape.driver.y, 0});
        // The figure is drawn at 100 skeleton pixels per unit; this sits it in the car's seat.
        driverObject->transform()->SetLocalScale({0.45f, 0.45f, 1});
        auto* driver = driverObject->AddComponent<SkeletonAnimation>();
        driver->SetInitialSkin("panda");
        driver->SetSkeletonDataAsset(SkeletonDataAsset::LoadFigure("driver"));
        driver->SetSortingLayerName("Car");

        auto* vc = root.AddComponent<VehicleController>();
        vc->paint = paint;
        vc->spriteContainer = stickers->transform();
        vc->skeletonAnimation = driver;

        // The wheels: front first, then rear, each on its own body, sprung along the car's up.
        Vector3 origin = root.transform()->position();
        for (int i = 0; i < 2; ++i) {
            Vector2 at = i == 0 ? shape.front : shape.rear;
            auto* wheel = root.AddChild(i == 0 ? "FrontWheel" : "RearWheel");
            wheel->transform()->SetPosition({origin.x + at.x, origin.y + at.y, 0});
            auto* circle = wheel->AddComponent<CircleCollider2D>();
            // The wheel's scale (below) fits the picture and scales the circle with it.
            circle->SetRadius(1.28f);
            circle->SetMaterial({kCarWheelFriction, 0});
            auto* wheelBody = wheel->AddComponent<Rigidbody2D>();
            wheelBody->SetMass(kCarWheelMass);
            auto* picture = wheel->AddComponent<SpriteRenderer>();
            picture->SetSortingLayerName("Car");
            picture->SetSortingOrder(20);
            // A wheel picture of the shop is 256 pixels at 100 per unit: scale it to the wheel's diameter.
            float s = 2 * shape.wheelRadius / 2.56f;
            wheel->transform()->SetLocalScale({s, s, 1});
            auto* joint = root.AddComponent<WheelJoint2D>();
            joint->SetConnectedBody(wheelBody);
            joint->SetAnchor(at);
            joint->SetSuspension({kCarSuspensionDamping, kCarSuspensionFrequency, 90.0f});
            (i == 0 ? vc->frontWheel : vc->backWheel) = joint;
        }
    });
}

}  // namespace content
