#include "app/demos/DriveDemo.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/camera2d/CameraBrain2D.h"
#include "engine/camera2d/CameraConfiner2D.h"
#include "engine/camera2d/VirtualCamera2D.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"

namespace app::demos {

using namespace engine;
using json = nlohmann::json;

namespace {

// The car pictures are drawn on a 1024 x 512 page, 100 pixels to the metre in the car's own data; the demo
// shows the car at 40 % of that, about 3.7 m long with 0.38 m wheels, the size the level's obstacles are
// drawn for.
constexpr float kCarMetresPerPixel = 0.004f;
constexpr float kBodyMass = 40.0f;   // kg
constexpr float kWheelMass = 4.0f;   // kg each; heavy enough for the solver against the body
constexpr float kBoxMass = 3.0f;     // kg; light enough for the car to push a stack
constexpr float kBoxSize = 0.8f;     // m
constexpr float kWheelSpeed = 900.0f;       // degrees per second, about 5.9 m/s on the ground
constexpr float kMaxMotorTorque = 150.0f;   // N·m
constexpr float kPushForce = 120.0f;        // N along the body, while slower than kSpeedLimit
constexpr float kSpeedLimit = 12.0f;        // m/s
constexpr float kMaxTilt = 45.0f;           // degrees either way
constexpr float kCloseLens = 4.0f, kWideLens = 6.0f;  // orthographic half heights, m
constexpr float kFastSpeed = 5.0f;           // m/s: above it the wide camera takes over
constexpr float kFillDepth = 30.0f;          // m of earth drawn under the lowest ground
constexpr float kBlockLength = 150.0f;       // m between consecutive blocks
constexpr int kCarLayer = 8, kBoundsLayer = 9;  // object layers: the confiner box touches nothing

json ReadJson(const std::string& relative) {
    std::string path = AssetRoot::Path(relative);
    std::ifstream in(path);
    if (!in) throw std::runtime_error("drive demo: cannot read " + path);
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        throw std::runtime_error("drive demo: " + path + ": " + e.what());
    }
}

enum class Tiling { None, Across, Both };

std::shared_ptr<Texture2D> LoadPicture(const std::string& relative, Tiling tiling = Tiling::None) {
    std::string path = AssetRoot::Path(relative);
    auto t = Texture2D::LoadFromFile(path);
    if (!t) throw std::runtime_error("drive demo: cannot load the picture " + path);
    // A strip that repeats only along its length clamps across it, so its edges do not bleed into each other.
    if (tiling != Tiling::None) t->SetWrapModeU(TextureWrapMode::Repeat);
    if (tiling == Tiling::Both) t->SetWrapModeV(TextureWrapMode::Repeat);
    return t;
}

Vector2 PagePoint(const json& p) { return {p["x"].get<float>() * kCarMetresPerPixel, p["y"].get<float>() * kCarMetresPerPixel}; }

// The ground of every block, joined into one line from left to right, for heights along it.
struct GroundLine {
    std::vector<Vector2> points;
    float HeightAt(float x) const {
        if (points.empty()) return 0;
        if (x <= points.front().x) return points.front().y;
        auto it = std::lower_bound(points.begin(), points.end(), x, [](Vector2 p, float v) { return p.x < v; });
        if (it == points.end()) return points.back().y;
        Vector2 b = *it, a = *(it - 1);
        float t = (b.x - a.x) > 0 ? (x - a.x) / (b.x - a.x) : 0;
        return a.y + (b.y - a.y) * t;
    }
};

// Drives the car from the pointer: held on the right half of the screen the wheels turn forwards (and the
// body is pushed along), on the left half backwards; with nothing held they roll freely. The body's tilt is
// held within kMaxTilt so a hill or a box cannot flip the car onto its roof.
struct DriveControl : Behaviour {
    Rigidbody2D* body = nullptr;
    WheelJoint2D* front = nullptr;
    WheelJoint2D* rear = nullptr;
    int gear = 0;  // +1 forwards, -1 backwards, 0 free

    static int GearFromPointer() {
        Vector2 at;
        if (Input::touchCount() > 0)
            at = Input::GetTouch(0).position;
        else if (Input::GetMouseButton(0))
            at = Input::mousePosition();
        else
            return 0;
        return at.x >= static_cast<float>(Screen::width()) * 0.5f ? 1 : -1;
    }

    void FixedUpdate() override {
        if (!body || !front || !rear) return;
        gear = GearFromPointer();
        float angle = body->rotation();
        if (angle > kMaxTilt) {
            body->SetRotation(kMaxTilt);
            body->SetAngularVelocity(std::min(body->angularVelocity(), 0.0f));
        } else if (angle < -kMaxTilt) {
            body->SetRotation(-kMaxTilt);
            body->SetAngularVelocity(std::max(body->angularVelocity(), 0.0f));
        }
        float vx = body->velocity().x;
        if (gear != 0 && std::abs(vx) < kSpeedLimit) body->AddRelativeForce({kPushForce * static_cast<float>(gear), 0});
        // A negative motor speed turns a wheel clockwise, which rolls the car to the right.
        for (WheelJoint2D* j : {front, rear}) {
            j->SetMotor({-kWheelSpeed * static_cast<float>(gear), kMaxMotorTorque});
            j->SetUseMotor(gear != 0);
        }
    }
};

// The close camera shows the car while it is slow, the wide one while it is fast; both look ahead of the
// car in the direction it drives (straight at it while it stands).
struct CameraChoice : Behaviour {
    Rigidbody2D* target = nullptr;
    VirtualCamera2D* closeCam = nullptr;
    VirtualCamera2D* wideCam = nullptr;
    Vector2 closeAhead, wideAhead;  // the look-ahead at full speed forwards
    void Update() override {
        if (!target || !closeCam || !wideCam) return;
        float vx = target->velocity().x;
        bool fast = std::abs(vx) > kFastSpeed;
        closeCam->SetPriority(fast ? 10 : 11);
        wideCam->SetPriority(fast ? 11 : 10);
        float ahead = std::clamp(vx / kFastSpeed, -1.0f, 1.0f);
        closeCam->SetFollowOffset({closeAhead.x * ahead, closeAhead.y});
        wideCam->SetFollowOffset({wideAhead.x * ahead, wideAhead.y});
    }
};

// The far hills: copies of one picture side by side that move at a fraction of the camera's speed.
struct FarHills : Behaviour {
    Transform* cameraTransform = nullptr;
    std::vector<Transform*> tiles;
    float tileWidth = 1;
    float baseY = 0;
    float follow = 0.6f;  // how much of the camera's motion the hills share
    int ExecutionOrder() const override { return 10001; }  // after the camera brain has placed the camera
    void LateUpdate() override {
        if (!cameraTransform || tiles.empty()) return;
        float camX = cameraTransform->position().x;
        float origin = camX * follow;
        float first = std::floor((camX - origin) / tileWidth - 0.5f * static_cast<float>(tiles.size()) + 0.5f);
        for (size_t i = 0; i < tiles.size(); ++i)
            tiles[i]->SetPosition({origin + (first + static_cast<float>(i) + 0.5f) * tileWidth, baseY, 0});
    }
};

GameObject* SpriteObject(const std::string& name, const std::shared_ptr<Sprite>& sprite, Vector3 at, const char* layer,
                         int order) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(sprite);
    sr->SetSortingLayerName(layer);
    sr->SetSortingOrder(order);
    return go;
}

// The earth of one block as a mesh in the block's space: the fill picture from the ground line down to
// kFillDepth below `bottom`.
std::shared_ptr<Mesh> GroundMesh(const std::vector<Vector2>& line, float blockX, float bottom, float fillTile) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<int> tris;
    for (size_t i = 0; i < line.size(); ++i) {
        Vector2 p = line[i];
        float wx = p.x + blockX;  // texture coordinates in world metres so neighbouring blocks meet seamlessly
        v.push_back({p.x, p.y, 0});
        uv.push_back({wx / fillTile, p.y / fillTile});
        v.push_back({p.x, bottom - kFillDepth, 0});
        uv.push_back({wx / fillTile, (bottom - kFillDepth) / fillTile});
        if (i + 1 < line.size()) {
            int a = static_cast<int>(2 * i);
            tris.insert(tris.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
        }
    }
    mesh->SetVertices(v);
    mesh->SetUV(uv);
    mesh->SetTriangles(tris);
    mesh->RecalculateBounds();
    return mesh;
}

// The road picture as a strip of roadHeight along the ground line.
std::shared_ptr<Mesh> RoadMesh(const std::vector<Vector2>& line, float blockX, float roadHeight, float roadTile) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<int> tris;
    // The picture's top edge (the grass) lies a little above the ground line the wheels roll on.
    const float lift = roadHeight * 0.12f;
    for (size_t i = 0; i < line.size(); ++i) {
        Vector2 p = line[i];
        float u = (p.x + blockX) / roadTile;
        v.push_back({p.x, p.y + lift, 0});
        uv.push_back({u, 1});
        v.push_back({p.x, p.y + lift - roadHeight, 0});
        uv.push_back({u, 0});
        if (i + 1 < line.size()) {
            int a = static_cast<int>(2 * i);
            tris.insert(tris.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
        }
    }
    mesh->SetVertices(v);
    mesh->SetUV(uv);
    mesh->SetTriangles(tris);
    mesh->RecalculateBounds();
    return mesh;
}

void MeshObject(GameObject* go, std::shared_ptr<Mesh> mesh, const std::shared_ptr<Texture2D>& tex, const char* layer,
                int order) {
    go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    auto* mr = go->AddComponent<MeshRenderer>();
    auto mat = std::make_shared<Material>("Sprites/Default");
    mat->SetMainTexture(tex);
    mr->SetSharedMaterial(mat);
    mr->SetSortingLayerName(layer);
    mr->SetSortingOrder(order);
}

struct Level {
    GroundLine ground;
    float length = 0;
    float lowest = 0, highest = 0;
};

// The place's blocks one after the other from x = 0, each an edge chain with its road, fill and decor.
Level BuildLevel(const std::string& place, Transform* cameraTransform) {
    const std::string dir = std::string("places/") + place + "/";
    json info = ReadJson(dir + "place.json");
    std::vector<std::string> names = info.at("blocks").get<std::vector<std::string>>();
    if (names.empty()) throw std::runtime_error("drive demo: " + place + " has no level blocks");
    std::vector<json> blocks;
    Level level;
    for (size_t i = 0; i < names.size(); ++i) {
        blocks.push_back(ReadJson(dir + names[i] + ".json"));
        float x0 = kBlockLength * static_cast<float>(i);
        for (const json& p : blocks.back().at("ground")) {
            Vector2 q{p.at(0).get<float>() + x0, p.at(1).get<float>()};
            if (!level.ground.points.empty() && q.x <= level.ground.points.back().x) continue;  // a shared join
            level.ground.points.push_back(q);
        }
    }
    level.length = kBlockLength * static_cast<float>(names.size());
    level.lowest = level.highest = level.ground.points.front().y;
    for (Vector2 p : level.ground.points) {
        level.lowest = std::min(level.lowest, p.y);
        level.highest = std::max(level.highest, p.y);
    }

    auto road = LoadPicture(dir + info.at("ground").at("road").get<std::string>(), Tiling::Across);
    auto fill = LoadPicture(dir + info.at("ground").at("fill").get<std::string>(), Tiling::Both);
    float roadHeight = info.at("ground").value("road_height", 1.28f);
    float roadTile = static_cast<float>(road->width()) / 100.0f;
    float fillTile = static_cast<float>(fill->width()) / 100.0f;

    std::map<std::string, std::shared_ptr<Texture2D>> decorPictures;
    const json decorInfo = info.value("decor", json::object());
    int decorOrder = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const json& b = blocks[i];
        float x0 = kBlockLength * static_cast<float>(i);
        auto* go = GameObject::Create("Block " + names[i]);
        go->transform()->SetPosition({x0, 0, 0});
        std::vector<Vector2> line;
        for (const json& p : b.at("ground")) line.push_back({p.at(0).get<float>(), p.at(1).get<float>()});
        auto* edge = go->AddComponent<EdgeCollider2D>();
        edge->SetPoints(line);
        edge->SetMaterial({0.8f, 0});
        // The neighbours' second points smooth the joins, so a wheel rolls across them without a bump.
        if (i > 0) {
            const json& prev = blocks[i - 1].at("ground");
            const json& p = prev.at(prev.size() - 2);
            edge->SetAdjacentStartPoint(true, {p.at(0).get<float>() - kBlockLength, p.at(1).get<float>()});
        }
        if (i + 1 < blocks.size()) {
            const json& p = blocks[i + 1].at("ground").at(1);
            edge->SetAdjacentEndPoint(true, {p.at(0).get<float>() + kBlockLength, p.at(1).get<float>()});
        }
        MeshObject(go, GroundMesh(line, x0, level.lowest, fillTile), fill, "Ground", 0);
        auto* roadGo = GameObject::Create("Road " + names[i]);
        roadGo->transform()->SetParent(go->transform(), false);
        MeshObject(roadGo, RoadMesh(line, x0, roadHeight, roadTile), road, "Ground", 1);

        // Decor stands on its point (the picture's bottom centre), scaled from the size it was drawn at.
        for (const json& d : b.value("decor", json::array())) {
            std::string image = d.at("image").get<std::string>();
            auto& tex = decorPictures[image];
            if (!tex) tex = LoadPicture(dir + image + ".png");
            float scale = d.value("scale", 1.0f);
            std::string layerName = d.value("layer", decorInfo.contains(image) ? decorInfo[image].value("layer", "back") : "back");
            const char* layer = layerName == "front" ? "Front" : "Back";
            auto sprite = Sprite::Create(tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())),
                                         {0.5f, 0.0f}, 100.0f / scale);
            SpriteObject(image, sprite, {x0 + d.at("x").get<float>(), d.at("y").get<float>(), 0}, layer, decorOrder++);
        }
    }

    // Walls at both ends keep the car (and the boxes) on the level.
    for (float x : {-0.5f, level.length + 0.5f}) {
        auto* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition({x, level.highest + 20, 0});
        wall->AddComponent<BoxCollider2D>()->SetSize({1, 60});
    }

    // The sky fills the view behind everything; the far hills drift behind the decor.
    auto sky = LoadPicture(dir + info.at("backdrop").at("sky").get<std::string>());
    // Tall enough for the wide lens with some margin.
    float skyPpu = static_cast<float>(sky->height()) / (2.0f * kWideLens * 1.1f);
    auto* skyGo = SpriteObject("Sky", Sprite::Create(sky, skyPpu), {0, 0, 0}, "Sky", 0);
    skyGo->transform()->SetParent(cameraTransform, false);
    skyGo->transform()->SetLocalPosition({0, 0, 20});

    auto far = LoadPicture(dir + info.at("backdrop").at("far").get<std::string>());
    auto farSprite = Sprite::Create(far, Rect(0, 0, static_cast<float>(far->width()), static_cast<float>(far->height())),
                                    {0.5f, 0.0f}, 100.0f);
    auto* hills = GameObject::Create("Far hills")->AddComponent<FarHills>();
    hills->cameraTransform = cameraTransform;
    hills->tileWidth = static_cast<float>(far->width()) / 100.0f;
    hills->baseY = level.lowest - 0.5f;
    for (int i = 0; i < 3; ++i) {
        auto* tile = SpriteObject("Far", farSprite, {0, hills->baseY, 0}, "Far", 0);
        hills->tiles.push_back(tile->transform());
    }
    return level;
}

struct CarParts {
    Rigidbody2D* body;
    WheelJoint2D* front;
    WheelJoint2D* rear;
};

// The car of assets/cars/<car>/: its body picture and collider outline on the body, its wheels (the
// standard wheel picture) on wheel joints at the car's wheel points.
CarParts BuildCar(const std::string& car, Vector2 at) {
    const std::string dir = std::string("cars/") + car + "/";
    json info = ReadJson(dir + "car.json");
    std::string bodyPath = dir + "body.png";
    if (!std::filesystem::exists(AssetRoot::Path(bodyPath))) bodyPath = dir + "card.png";
    auto bodyTex = LoadPicture(bodyPath);

    auto* go = GameObject::Create(kDriveDemoCarName);
    go->SetLayer(kCarLayer);
    go->transform()->SetPosition({at.x, at.y, 0});
    auto* sr = go->AddComponent<SpriteRenderer>();
    // The page is centred on the car's origin, as its wheel and collider points are.
    sr->SetSprite(Sprite::Create(bodyTex, 1.0f / kCarMetresPerPixel));
    sr->SetSortingLayerName("Car");
    sr->SetSortingOrder(0);

    std::vector<Vector2> outline;
    for (const json& p : info.at("collider")) outline.push_back({p.at(0).get<float>() * kCarMetresPerPixel, p.at(1).get<float>() * kCarMetresPerPixel});
    auto* poly = go->AddComponent<PolygonCollider2D>();
    poly->SetPoints(outline);
    poly->SetMaterial({0.4f, 0});
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetMass(kBodyMass);
    body->SetAngularDrag(0.5f);

    float radius = info.at("wheelRadius").get<float>() * kCarMetresPerPixel;
    auto wheelTex = LoadPicture("Resources/Wheels/1Standart.png");
    // The wheel picture is the tyre edge to edge.
    auto wheelSprite = Sprite::Create(wheelTex, static_cast<float>(wheelTex->width()) / (2.0f * radius));

    CarParts parts{body, nullptr, nullptr};
    for (const char* which : {"frontWheel", "rearWheel"}) {
        Vector2 anchor = PagePoint(info.at(which));
        bool front = std::string(which) == "frontWheel";
        auto* wheel = SpriteObject(front ? "Front wheel" : "Rear wheel", wheelSprite, {at.x + anchor.x, at.y + anchor.y, 0},
                                   "Car", 1);
        wheel->SetLayer(kCarLayer);
        auto* circle = wheel->AddComponent<CircleCollider2D>();
        circle->SetRadius(radius);
        circle->SetMaterial({1.0f, 0});
        auto* wb = wheel->AddComponent<Rigidbody2D>();
        wb->SetMass(kWheelMass);
        auto* joint = go->AddComponent<WheelJoint2D>();
        joint->SetConnectedBody(wb);
        joint->SetAnchor(anchor);
        joint->SetSuspension({0.7f, 4.0f, 90.0f});
        joint->SetMotor({0, kMaxMotorTorque});
        joint->SetUseMotor(false);
        (front ? parts.front : parts.rear) = joint;
    }
    auto* drive = go->AddComponent<DriveControl>();
    drive->body = body;
    drive->front = parts.front;
    drive->rear = parts.rear;
    return parts;
}

// Thirty boxes in stacks of three (two side by side, one on top) along the first stretch of the level.
void BuildBoxes(const std::string& place, const GroundLine& ground) {
    auto tex = LoadPicture(std::string("places/") + place + "/obstacle.png");
    auto sprite = Sprite::Create(tex, static_cast<float>(tex->width()) / kBoxSize);
    const float stacks[] = {14, 24, 36, 50, 66, 84, 104, 126, 150, 176};
    static_assert(sizeof(stacks) / sizeof(stacks[0]) * 3 == kDriveDemoBoxCount);
    int order = 0;
    for (float x : stacks) {
        const float half = kBoxSize * 0.5f, gap = 0.02f;
        float left = ground.HeightAt(x - half - gap), right = ground.HeightAt(x + half + gap);
        float base = std::max(std::max(left, right), std::max(ground.HeightAt(x - 2 * half), ground.HeightAt(x + 2 * half)));
        Vector2 places[] = {{x - half - gap, base + half + gap}, {x + half + gap, base + half + gap},
                            {x, base + 3 * half + 2 * gap}};
        for (Vector2 p : places) {
            auto* box = SpriteObject(kDriveDemoBoxName, sprite, {p.x, p.y, 0}, "Boxes", order++);
            box->AddComponent<BoxCollider2D>()->SetSize({kBoxSize, kBoxSize});
            auto* rb = box->AddComponent<Rigidbody2D>();
            rb->SetMass(kBoxMass);
        }
    }
}

}  // namespace

void BuildDriveDemoScene() {
    SortingLayer::SetLayers({"Sky", "Far", "Back", "Ground", "Boxes", "Car", "Front"});

    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(kCloseLens);
    cam->SetBackgroundColor({0.62f, 0.84f, 0.98f, 1});
    auto* brain = camGo->AddComponent<CameraBrain2D>();
    brain->SetBlendDuration(1.0f);

    Level level = BuildLevel(kDriveDemoPlace, camGo->transform());

    // The car starts near the left end with both wheels a few centimetres above the ground.
    const float startX = 5.0f;
    CarParts car = BuildCar(kDriveDemoCar, {startX, level.ground.HeightAt(startX) + 1.05f});
    BuildBoxes(kDriveDemoPlace, level.ground);

    // The confiner's box: the level from end to end, from a little under its lowest ground upwards. It is a
    // trigger on a layer that touches nothing, so it only bounds the view.
    auto* bounds = GameObject::Create("Camera bounds");
    bounds->SetLayer(kBoundsLayer);
    for (int l = 0; l < 32; ++l) Physics2D::IgnoreLayerCollision(kBoundsLayer, l);
    const float top = level.highest + 40, bottom = level.lowest - 3;
    bounds->transform()->SetPosition({level.length * 0.5f, (top + bottom) * 0.5f, 0});
    auto* box = bounds->AddComponent<BoxCollider2D>();
    box->SetSize({level.length, top - bottom});
    box->SetIsTrigger(true);

    // Two virtual cameras on the car: the close one looks a little ahead, the wide one further.
    VirtualCamera2D* cams[2];
    for (int i = 0; i < 2; ++i) {
        auto* vgo = GameObject::Create(i == 0 ? "Close camera" : "Wide camera");
        auto* vc = vgo->AddComponent<VirtualCamera2D>();
        vc->SetFollow(car.body->transform());
        vc->SetOrthographicSize(i == 0 ? kCloseLens : kWideLens);
        vc->SetFollowOffset(i == 0 ? Vector2{2.5f, 1.0f} : Vector2{5.0f, 1.5f});
        vc->SetDamping({0.3f, 0.5f});
        vc->SetDeadZone({0.05f, 0.1f});
        vc->SetPriority(i == 0 ? 11 : 10);
        vgo->AddComponent<CameraConfiner2D>()->SetBoundingShape(box);
        cams[i] = vc;
    }
    auto* choice = camGo->AddComponent<CameraChoice>();
    choice->target = car.body;
    choice->closeCam = cams[0];
    choice->wideCam = cams[1];
    choice->closeAhead = cams[0]->followOffset();
    choice->wideAhead = cams[1]->followOffset();
}

}  // namespace app::demos
