/*
 * Builds the world objects of a level block and the backdrop behind it from JSON and pictures.
 * PopulateBlock walks the block's entries and passes each one with a usable position to the
 * builder for its type, which creates the object under the given parent. The builders take
 * textures, sounds and place data from PlaceArt, a cache held per world and reached through Art,
 * so many objects share one loaded picture. PopulateBackdrop works apart from the blocks: it sets
 * up layers once, and BackdropLayer::LateUpdate then places them against the main camera every
 * frame.
 */
#include "content/LevelBlockContent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "Booster.h"
#include "CollisionAnimation.h"
#include "Scripts/Interactable.h"
#include "Scripts/Play/Collectable.h"
#include "TapAnimation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonAtlas.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"

using namespace engine;
using nlohmann::json;

namespace content {

namespace {

// Pictures, sounds and place descriptions of the places, read once per world.
class PlaceArt final : public WorldService {
public:
    explicit PlaceArt(World&) {}

    // A failed load is stored as null as well, so a missing picture is logged once per world and
    // later callers get null straight from the map.
    std::shared_ptr<Texture2D> Texture(const std::string& relative) {
        auto it = textures_.find(relative);
        if (it != textures_.end()) return it->second;
        auto t = Texture2D::LoadFromFile(AssetRoot::Path(relative));
        if (!t) Debug::LogError("[LevelBlock] Could not read " + relative);
        return textures_[relative] = t;
    }
    // The name serves as both file stem and clip name: "bump" loads sounds/bump.ogg. Whatever
    // LoadFile returns is stored, so a failed load is not tried again.
    std::shared_ptr<AudioClip> Sound(const std::string& name) {
        auto it = sounds_.find(name);
        if (it != sounds_.end()) return it->second;
        return sounds_[name] = AudioClip::LoadFile(AssetRoot::Path("sounds/" + name + ".ogg"), name);
    }
    // The returned reference stays valid while other places are added, because std::map does not
    // move its elements; PopulateBlock relies on this while it builds. On failure an empty object
    // is stored, so the error is logged once and the builders fall back to their default sizes.
    const json& Place(const std::string& place) {
        auto it = places_.find(place);
        if (it != places_.end()) return it->second;
        json data = json::object();
        std::string text = ReadText(AssetRoot::Path("places/" + place + "/place.json"));
        if (text.empty()) {
            Debug::LogError("[LevelBlock] " + place + ": no place.json");
        } else {
            // The third argument turns parse exceptions off; bad text comes back as a discarded
            // value, which the next check catches.
            data = json::parse(text, nullptr, false);
            if (data.is_discarded() || !data.is_object()) {
                Debug::LogError("[LevelBlock] " + place + ": place.json is not a JSON object");
                data = json::object();
            }
        }
        return places_[place] = std::move(data);
    }
    std::shared_ptr<const AnimatorController> PickUpController();

    // Returns an empty string both for a file that cannot be opened and for an empty one; the
    // callers treat the two alike, as missing.
    static std::string ReadText(const std::string& path);

private:
    std::map<std::string, std::shared_ptr<Texture2D>> textures_;
    std::map<std::string, std::shared_ptr<AudioClip>> sounds_;
    std::map<std::string, json> places_;
    std::shared_ptr<const AnimatorController> pickUpController_;
};

std::string PlaceArt::ReadText(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
}

// The pick-up's state machine: it bobs until "isCollected", then its collect clip lifts, grows and fades the
// picture ("Art"), starts the sparkle at once and ends the pick-up when it is done.
std::shared_ptr<const AnimatorController> PlaceArt::PickUpController() {
    // Pick-ups of one world share this controller. Only a successful build is kept, so after a
    // failure the next pick-up tries again and logs again.
    if (pickUpController_) return pickUpController_;
    AnimationClip::LoadError error;
    // The first and last keys are equal, so the loop restarts without a jump. The curve writes
    // absolute local positions, which is why it targets the child "Art": on the pick-up itself it
    // would overwrite the height given by the block.
    auto bob = AnimationClip::FromJson(R"({ "name": "bob", "length": 1.2, "loop": true, "curves": [
        { "path": "Art", "property": "localPosition.y", "keys": [
          { "time": 0, "value": 0 }, { "time": 0.6, "value": 0.15 }, { "time": 1.2, "value": 0 } ] } ] })",
                                       &error);
    // The curves and the DestroyEventHandler event all end at 0.5, the clip's length. Change these
    // times together, or the pick-up ends before its fade is done or lingers after it.
    auto collect = AnimationClip::FromJson(R"({ "name": "collect", "length": 0.5, "loop": false, "curves": [
        { "path": "Art", "property": "localPosition.y", "keys": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 1.2 } ] },
        { "path": "Art", "property": "localScale.x", "keys": [ { "time": 0, "value": 1 }, { "time": 0.5, "value": 1.6 } ] },
        { "path": "Art", "property": "localScale.y", "keys": [ { "time": 0, "value": 1 }, { "time": 0.5, "value": 1.6 } ] },
        { "path": "Art", "property": "color.a", "keys": [ { "time": 0, "value": 1 }, { "time": 0.5, "value": 0 } ] } ],
      "events": [ { "time": 0, "function": "PlayParticleEventHandler" },
                  { "time": 0.5, "function": "DestroyEventHandler" } ] })",
                                           &error);
    if (!bob || !collect) {
        Debug::LogError("[LevelBlock] pick-up clips: " + error.message);
        return nullptr;
    }
    AnimatorController::LoadError cerror;
    // The states refer to clips by the names inside the clip JSON above, so renaming a clip means
    // changing it in both places.
    pickUpController_ = AnimatorController::FromJson(R"({
        "parameters": [ { "name": "isCollected", "type": "trigger" } ],
        "defaultState": "Bob",
        "states": [ { "name": "Bob", "clip": "bob" }, { "name": "Collect", "clip": "collect" } ],
        "transitions": [ { "from": "Bob", "to": "Collect", "conditions": [ { "parameter": "isCollected", "mode": "if" } ] } ] })",
                                                     {bob, collect}, &cerror);
    if (!pickUpController_) Debug::LogError("[LevelBlock] pick-up controller: " + cerror.message);
    return pickUpController_;
}

// The art of the world the object lives in (the current one when there is no object).
PlaceArt& Art(const GameObject* go) { return (go ? go->world() : World::Current()).Service<PlaceArt>(); }

// Puts an obstacle's body to sleep once it exists, so the level settles before the obstacles may roll.
class StartAsleep final : public Behaviour {
public:
    void Start() override {
        // The sync comes first so that the body has its placed position before it is put to sleep.
        // This runs in Start, after MakeObstacle has added the collider and the body.
        Physics2D::SyncTransforms();
        if (auto* rb = GetComponent<Rigidbody2D>()) rb->Sleep();
    }
};

// A sprite of the picture at `relative`, `pivot` normalised, at 100 pixels per unit.
SpriteRenderer* AddPicture(GameObject* go, const std::string& relative, Vector2 pivot, int order) {
    // The renderer is returned even when the texture is missing; it then has no sprite, but the
    // object keeps its colliders and behaviours. Size follows from the pixels alone: a picture 256
    // pixels wide is 2.56 units wide.
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->SetSortingOrder(order);
    if (auto texture = Art(go).Texture(relative)) {
        Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
        renderer->SetSprite(Sprite::Create(texture, whole, pivot, LevelBlockSizes::kPixelsPerUnit));
    }
    return renderer;
}

// The position is local to the parent, so block coordinates can be passed in unchanged.
GameObject* MakeChild(Transform* parent, const std::string& name, Vector2 at) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition({at.x, at.y, 0});
    return go;
}

// Integers count as numbers here, so 3 and 3.0 both work. A missing key or a value of another
// type, such as the string "3", gives the fallback without a log.
float Number(const json& o, const char* key, float fallback) {
    auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<float>() : fallback;
}

// The picture is not scaled to w and h; those shape the trigger alone, so the place data has to
// match the picture's size.
GameObject* MakeBooster(const std::string& place, const json& info, Transform* parent, Vector2 at) {
    GameObject* go = MakeChild(parent, "Booster", at);
    const float w = Number(info, "w", 2.84f), h = Number(info, "h", 0.45f);
    AddPicture(go, "places/" + place + "/booster.png", {0.5f, 0.0f}, LevelBlockOrder::kObjects);
    auto* trigger = go->AddComponent<BoxCollider2D>();
    trigger->SetIsTrigger(true);
    // The trigger is raised to the minimum height and then lifted by half of it, so its lower edge
    // stays on the road. With h = 0.45 the height becomes 3 and the offset 1.5, covering y from 0
    // to 3.
    const float height = std::max(h, LevelBlockSizes::kBoosterTriggerHeight);
    trigger->SetSize({w, height});
    trigger->SetOffset({0, height / 2});
    go->AddComponent<Booster>();
    return go;
}

GameObject* MakeObstacle(const std::string& place, const json& info, Transform* parent, Vector2 at) {
    // A missing shape means a circle, and any string other than "circle" gives a box.
    const bool circle = info.value("shape", std::string("circle")) == "circle";
    const float radius = Number(info, "radius", 0.6f);
    const Vector2 size{Number(info, "w", 1.2f), Number(info, "h", 1.2f)};
    // For a default circle at y = 0 this is 0.6, so the centre is at 0.6 and the underside touches
    // the road. The picture's pivot is its middle to match.
    const float halfHeight = circle ? radius : size.y / 2;
    // The entry stands on the road: the body's centre is half its height above it.
    GameObject* go = MakeChild(parent, "Obstacle", {at.x, at.y + halfHeight});
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetMass(LevelBlockSizes::kObstacleMass);
    if (circle) {
        go->AddComponent<CircleCollider2D>()->SetRadius(radius);
    } else {
        go->AddComponent<BoxCollider2D>()->SetSize(size);
    }
    AddPicture(go, "places/" + place + "/obstacle.png", {0.5f, 0.5f}, LevelBlockOrder::kObjects);
    auto* sound = go->AddComponent<AudioSource>();
    sound->SetClip(Art(go).Sound("bump"));
    go->AddComponent<StartAsleep>();
    go->AddComponent<Interactable>();
    return go;
}

GameObject* MakePickUp(const std::string& place, const json& info, Transform* parent, Vector2 at) {
    GameObject* go = MakeChild(parent, "PickUp", at);
    auto* trigger = go->AddComponent<CircleCollider2D>();
    trigger->SetRadius(Number(info, "radius", 0.55f));
    trigger->SetIsTrigger(true);
    // The picture sits on a child of its own so that the bob and collect clips move, grow and fade
    // it without touching the trigger. The name must stay "Art", the path used in the clips.
    GameObject* art = go->AddChild("Art");
    AddPicture(art, "places/" + place + "/pickup.png", {0.5f, 0.5f}, LevelBlockOrder::kObjects);
    auto* sound = go->AddComponent<AudioSource>();
    sound->SetClip(Art(go).Sound("pickup"));
    // The sparkle is a sibling of "Art", not its child, so the collect clip does not scale it
    // along with the picture.
    auto* sparkle = go->AddChild("Sparkle")->AddComponent<ParticleSystem>();
    sparkle->SetTexture(Art(go).Texture("particles/sparkle.png"));
    sparkle->SetSortingOrder(LevelBlockOrder::kObjects + 1);
    auto& main = sparkle->main();
    main.loop = false;
    main.duration = 0.6f;
    // Nothing is emitted when the pick-up appears; the system waits to be started, which the
    // collect clip asks for with its event at time 0.
    main.playOnAwake = false;
    main.startLifetime = MinMaxCurve(0.4f, 0.7f);
    main.startSpeed = MinMaxCurve(1.5f, 3.0f);
    main.startSize = MinMaxCurve(0.15f, 0.35f);
    main.simulationSpace = ParticleSystemSimulationSpace::World;
    // With the rate at zero, the particles come from the burst alone.
    sparkle->emission().rateOverTime = 0.0f;
    sparkle->emission().bursts = {ParticleBurst{0.0f, 14, 1, 0.01f}};
    sparkle->shape().shapeType = ParticleSystemShapeType::Circle;
    sparkle->shape().radius = 0.3f;
    sparkle->colorOverLifetime().enabled = true;
    // White with zero alpha fades the particles out over their life without tinting them.
    sparkle->colorOverLifetime().end = Color(1, 1, 1, 0);
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(Art(go).PickUpController());
    go->AddComponent<Collectable>();
    return go;
}

// The skeleton is looked up as "figure_" plus the place's name, so a new place needs a figure
// under that name with the animations "idle" and "tap".
GameObject* MakeFigure(const std::string& place, Transform* parent, Vector2 at) {
    GameObject* go = MakeChild(parent, "Figure", at);
    auto* figure = go->AddComponent<SkeletonAnimation>();
    figure->SetStartingAnimation("idle", true);
    figure->SetSkeletonDataAsset(SkeletonDataAsset::LoadFigure("figure_" + place));
    // One below the block's objects, so a booster, obstacle or pick-up at the same spot is drawn
    // over the figure.
    figure->SetSortingOrder(LevelBlockOrder::kObjects - 1);
    // One box takes both the car driving past (a trigger) and the child's taps (the scene's raycaster).
    auto* area = go->AddComponent<BoxCollider2D>();
    area->SetIsTrigger(true);
    area->SetSize(LevelBlockSizes::kFigureTrigger);
    // Half the height, 4 / 2 = 2, puts the lower edge of the box at the figure's feet.
    area->SetOffset({0, LevelBlockSizes::kFigureTrigger.y / 2});
    auto* reaction = go->AddComponent<CollisionAnimation>();
    reaction->skeletonAnimation = figure;
    reaction->animationName = "tap";
    auto* tap = go->AddComponent<TapAnimation>();
    tap->skeletonAnimation = figure;
    tap->idleAnimationName = "idle";
    tap->tapAnimationName = "tap";
    return go;
}

GameObject* MakeDecor(const std::string& place, const json& sizes, const json& entry, Transform* parent, Vector2 at) {
    const std::string image = entry.value("image", std::string());
    GameObject* go = MakeChild(parent, "Decor_" + image, at);
    const float scale = Number(entry, "scale", 1.0f);
    // The picture's pivot is its bottom centre, so a scaled decoration still stands at the entry's
    // height instead of sinking or floating.
    go->transform()->SetLocalScale({scale, scale, 1});
    // The entry's own layer wins, then the one the place gives for this image, then "back". Any
    // value other than "front" ends up behind the road.
    std::string layer = entry.value("layer", std::string());
    if (layer.empty() && sizes.contains(image)) layer = sizes[image].value("layer", std::string("back"));
    const int order = layer == "front" ? LevelBlockOrder::kDecorFront : LevelBlockOrder::kDecorBack;
    AddPicture(go, "places/" + place + "/" + image + ".png", {0.5f, 0.0f}, order);
    return go;
}

}  // namespace

// The returned lists hold plain pointers to objects that live in the world under the parent, not
// owned copies. Text that is not a JSON object gives empty lists.
BlockObjects PopulateBlock(const std::string& place, std::string_view blockJson, Transform* parent) {
    BlockObjects made;
    const std::string where = "[LevelBlock] " + place + ": ";
    json block = json::parse(blockJson, nullptr, false);
    if (block.is_discarded() || !block.is_object()) {
        Debug::LogError(where + "the block is not a JSON object");
        return made;
    }
    // With no parent the art comes from the current world.
    const json& info = Art(parent ? parent->gameObject() : nullptr).Place(place);
    // Static, because section returns a reference to it that must outlive the lambda's call.
    static const json kEmpty = json::object();
    // A section that is missing or not an object becomes the empty object, so Number gives the
    // builders their default sizes.
    auto section = [&](const char* key) -> const json& {
        auto it = info.find(key);
        return it != info.end() && it->is_object() ? *it : kEmpty;
    };
    // The order of the checks matters: reading a missing key of a const JSON object with [] is
    // undefined, so contains has to come first. On false, out is left unchanged.
    auto at = [](const json& e, Vector2& out) {
        if (!e.is_object() || !e.contains("x") || !e["x"].is_number() || !e.contains("y") || !e["y"].is_number())
            return false;
        out = {e["x"].get<float>(), e["y"].get<float>()};
        return true;
    };
    // A block without an "objects" array is accepted without an error and simply has none; the
    // same goes for "decor" below.
    if (auto objects = block.find("objects"); objects != block.end() && objects->is_array()) {
        for (size_t i = 0; i < objects->size(); ++i) {
            const json& e = (*objects)[i];
            const std::string name = "objects[" + std::to_string(i) + "]";
            Vector2 p;
            if (!at(e, p)) {
                Debug::LogError(where + name + ": needs numbers x and y");
                continue;
            }
            const std::string type = e.value("type", std::string());
            if (type == "booster") {
                made.boosters.push_back(MakeBooster(place, section("booster"), parent, p));
            } else if (type == "obstacle") {
                made.obstacles.push_back(MakeObstacle(place, section("obstacle"), parent, p));
            } else if (type == "pickup") {
                made.pickups.push_back(MakePickUp(place, section("pickup"), parent, p));
            } else if (type == "figure") {
                made.figures.push_back(MakeFigure(place, parent, p));
            } else {
                Debug::LogError(where + name + ": unknown type '" + type + "'");
            }
        }
    }
    if (auto decor = block.find("decor"); decor != block.end() && decor->is_array()) {
        for (size_t i = 0; i < decor->size(); ++i) {
            const json& e = (*decor)[i];
            Vector2 p;
            if (!at(e, p) || !e.contains("image") || !e["image"].is_string()) {
                Debug::LogError(where + "decor[" + std::to_string(i) + "]: needs an image and numbers x and y");
                continue;
            }
            // The "decor" section of the place is keyed by image name; MakeDecor looks up the
            // default layer there.
            made.decor.push_back(MakeDecor(place, section("decor"), e, parent, p));
        }
    }
    return made;
}

// The block's text is read again on each call, unlike place.json, which PlaceArt keeps.
BlockObjects PopulateBlockFile(const std::string& place, const std::string& block, Transform* parent) {
    const std::string text = PlaceArt::ReadText(AssetRoot::Path("places/" + place + "/" + block + ".json"));
    if (text.empty()) {
        Debug::LogError("[LevelBlock] " + place + ": no " + block + ".json");
        return {};
    }
    return PopulateBlock(place, text, parent);
}

// For a perspective camera this is distance times the tangent of half the field of view: 60
// degrees at z = -10 gives 10 * tan(30°), about 5.77. The absolute value lets the camera stand on
// either side of z = 0.
float BackdropLayer::HalfViewHeight() {
    Camera* cam = Camera::main();
    if (!cam) return 7.2f;
    if (cam->orthographic()) return cam->orthographicSize();
    const float distance = std::fabs(cam->transform()->position().z);
    constexpr float kDegToRad = 3.14159265358979f / 180.0f;
    return distance * std::tan(cam->fieldOfView() * 0.5f * kDegToRad);
}

void BackdropLayer::LateUpdate() {
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vector3 c = cam->transform()->position();
    const float half = HalfViewHeight();
    // viewHeights counts halves of the view. For the sky with half = 7.2 the scale is 7.2 * 2.2 /
    // 14.4 = 1.1, so its 14.4 units become 15.84, a little over the full view of 14.4.
    const float scale = half * viewHeights / baseHeight;
    Transform* t = transform();
    // Where the layer would be if it stayed in the world: it moves `follow` of the camera's way.
    const float x = c.x * follow;
    // The layer's own z is kept. The far layer, with yInView = -0.4 and half = 7.2, sits 2.88
    // below the camera's centre.
    t->SetPosition({x, c.y + yInView * half, t->position().z});
    t->SetLocalScale({scale, scale, 1});
    // This return also keeps a zero width out of the division below.
    if (tileWidth <= 0) return;
    const auto& tiles = t->children();
    if (tiles.empty()) return;
    // Example with the far layer: camera at x = 100, follow 0.8 and scale 1.2 give x = 80 and w =
    // 24.576. The camera is 20 / 24.576 = 0.81 tiles along, so it is over tile 0, and with three
    // tiles first = -1.
    const float w = tileWidth * scale;
    // The tile under the camera's centre, with its neighbours on both sides.
    const float first = std::floor((c.x - x) / w) - static_cast<float>(tiles.size() / 2);
    // Local positions use tileWidth and not w, because the layer's scale is applied on top. The
    // half centres each picture in its slot: first = -1 gives -10.24, 10.24 and 30.72.
    for (size_t i = 0; i < tiles.size(); ++i)
        tiles[i]->SetLocalPosition({(first + static_cast<float>(i) + 0.5f) * tileWidth, 0, 0});
}

GameObject* PopulateBackdrop(const std::string& place, Transform* parent) {
    GameObject* root = GameObject::Create("Backdrop", parent);
    // The sky fills the view and stays on screen.
    GameObject* sky = root->AddChild("Sky");
    AddPicture(sky, "places/" + place + "/sky.png", {0.5f, 0.5f}, LevelBlockOrder::kBackdropSky);
    auto* skyLayer = sky->AddComponent<BackdropLayer>();
    skyLayer->follow = 1.0f;
    skyLayer->baseHeight = 14.4f;
    skyLayer->viewHeights = 2.2f;  // a little more than the view, so no edge shows on a wide screen
    // The far hills fill the lower part of the view and drift back at a fifth of the camera's speed.
    GameObject* far = root->AddChild("Far");
    auto* farLayer = far->AddComponent<BackdropLayer>();
    farLayer->follow = 0.8f;
    farLayer->baseHeight = 7.2f;
    farLayer->viewHeights = 1.2f;
    farLayer->yInView = -0.4f;
    // Equals 2048 pixels at 100 per unit; a far picture of another width would leave gaps or
    // overlap.
    farLayer->tileWidth = 20.48f;
    // Three tiles are one under the camera and one on each side, so at least a full tile width is
    // covered both ways.
    for (int i = 0; i < 3; ++i)
        AddPicture(far->AddChild("Tile" + std::to_string(i)), "places/" + place + "/far.png", {0.5f, 0.5f},
                   LevelBlockOrder::kBackdropFar);
    if (place == "Winter") {
        // Snow falls from above the view over the whole width and drifts down through the level.
        GameObject* snow = root->AddChild("Snow");
        auto* snowLayer = snow->AddComponent<BackdropLayer>();
        snowLayer->follow = 1.0f;
        snowLayer->baseHeight = 7.2f;
        snowLayer->viewHeights = 1.0f;
        // With half = 7.2 the emitter's centre is 8.28 above the camera's, 1.08 over the view's
        // top edge.
        snowLayer->yInView = 1.15f;
        auto* flakes = snow->AddComponent<ParticleSystem>();
        flakes->SetTexture(Art(snow).Texture("particles/snowflake.png"));
        flakes->SetSortingOrder(LevelBlockOrder::kSnow);
        auto& main = flakes->main();
        main.loop = true;
        main.startLifetime = 14.0f;
        main.startSpeed = MinMaxCurve(0.1f, 0.4f);
        main.startSize = MinMaxCurve(0.12f, 0.3f);
        main.gravityModifier = 0.015f;
        // Flakes already in the air stay in the level instead of being dragged along with the
        // emitter, which follows the camera.
        main.simulationSpace = ParticleSystemSimulationSpace::World;
        // 25 flakes a second living 14 seconds make about 350 at once, so the cap leaves some
        // room. Raising the rate or the lifetime means raising this too.
        main.maxParticles = 400;
        flakes->emission().rateOverTime = 25.0f;
        flakes->shape().shapeType = ParticleSystemShapeType::Circle;
        flakes->shape().radius = 14.0f;
        flakes->rotationOverLifetime().enabled = true;
        flakes->rotationOverLifetime().angularVelocity = MinMaxCurve(-40.0f, 40.0f);
    }
    return root;
}

}  // namespace content
