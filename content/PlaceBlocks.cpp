#include "content/PlaceBlocks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>

#include <nlohmann/json.hpp>

#include "Scripts/EndBlockView.h"
#include "Scripts/Play/FollowCameraX.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureFiles.h"
#include "engine/storage/AssetRoot.h"

namespace fs = std::filesystem;

namespace content {

namespace {
struct Decor {
    std::string image;
    float x, y, scale;
    bool front;
};

struct GroundColours {
    engine::Color road{0.45f, 0.42f, 0.40f, 1};
    engine::Color earth{0.55f, 0.40f, 0.25f, 1};
};

// Each place's road and earth.
GroundColours ColoursOf(const std::string& place) {
    if (place == "Winter") return {{0.80f, 0.86f, 0.95f, 1}, {0.93f, 0.96f, 1.0f, 1}};
    if (place == "Desert") return {{0.78f, 0.62f, 0.38f, 1}, {0.93f, 0.80f, 0.52f, 1}};
    if (place == "Jungle") return {{0.42f, 0.30f, 0.18f, 1}, {0.30f, 0.55f, 0.22f, 1}};
    if (place == "Farm") return {{0.55f, 0.40f, 0.25f, 1}, {0.45f, 0.70f, 0.30f, 1}};
    if (place == "Castle") return {{0.55f, 0.55f, 0.58f, 1}, {0.40f, 0.55f, 0.30f, 1}};
    return {};
}

// The place's backdrop: the sky far behind, kept behind the camera, and the far hills on a nearer plane,
// repeated along the whole level, so the perspective camera moves them slower than the road.
struct Backdrop {
    std::shared_ptr<engine::Sprite> sky, far;
};
constexpr float kSkyZ = 200.0f, kSkyHeight = 160.0f;  // the camera's view at that depth is about 145 m high
constexpr float kFarZ = 20.0f, kFarWidth = 60.0f, kLevelLength = 1600.0f;

struct BlockData {
    GroundColours colours;
    bool start = false;
    std::vector<engine::Vector2> ground;
    std::vector<Decor> decor;
    std::vector<BlockObjectEntry> objects;
    bool end = false;
    float finish = kDefaultFinishX;
};

// The decor pictures of one place, decoded once and shared by its block templates.
using Pictures = std::map<std::string, std::shared_ptr<engine::Sprite>>;

BlockData ReadBlock(const fs::path& file, const std::string& place, bool end) {
    std::ifstream in(file);
    auto j = nlohmann::json::parse(in);
    BlockData b;
    b.end = end;
    b.colours = ColoursOf(place);
    for (auto& p : j.at("ground")) b.ground.push_back({p.at(0).get<float>(), p.at(1).get<float>()});
    for (auto& d : j.value("decor", nlohmann::json::array()))
        b.decor.push_back({d.at("image").get<std::string>(), d.at("x").get<float>(), d.at("y").get<float>(),
                           d.value("scale", 1.0f), d.value("layer", "back") == "front"});
    for (auto& o : j.value("objects", nlohmann::json::array()))
        b.objects.push_back({place, file.parent_path().string(), o.at("type").get<std::string>(), o.at("x").get<float>(),
                             o.at("y").get<float>()});
    if (j.contains("finish")) b.finish = j.at("finish").get<float>();
    return b;
}

// The road seen from the side: a band of road colour along the ground over earth down to 12 m below.
void GroundMesh(engine::GameObject& ground, const std::vector<engine::Vector2>& line, const GroundColours& colours) {
    using namespace engine;
    std::vector<Vector3> v;
    std::vector<Color> c;
    std::vector<int> tris;
    for (size_t i = 0; i < line.size(); ++i) {
        v.push_back({line[i].x, line[i].y, 0});
        v.push_back({line[i].x, line[i].y - 0.45f, 0});
        v.push_back({line[i].x, -12, 0});
        c.push_back(colours.road);
        c.push_back(colours.road);
        c.push_back(colours.earth);
        if (i == 0) continue;
        int a = static_cast<int>(3 * (i - 1)), b = static_cast<int>(3 * i);
        for (int row = 0; row < 2; ++row) {
            int p = a + row, q = b + row;
            tris.insert(tris.end(), {p, q, p + 1, q, q + 1, p + 1});
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::span<const Vector3>(v));
    mesh->SetColors(std::span<const Color>(c));
    mesh->SetTriangles(std::span<const int>(tris));
    ground.AddComponent<MeshFilter>()->SetMesh(mesh);
    ground.AddComponent<MeshRenderer>()->SetSortingOrder(0);
}

engine::BoxCollider2D* Trigger(engine::GameObject& root, const char* name, float x, float height) {
    auto* go = root.AddChild(name);
    go->transform()->SetLocalPosition({x, height / 2 - 5, 0});
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize({1, height});
    box->SetIsTrigger(true);
    return box;
}

void BuildBackdrop(engine::GameObject& root, const Backdrop& backdrop) {
    using namespace engine;
    if (backdrop.sky) {
        auto* sky = root.AddChild("Sky");
        sky->transform()->SetPosition({0, 20, kSkyZ});
        float s = kSkyHeight / (backdrop.sky->rect().height / backdrop.sky->pixelsPerUnit());
        sky->transform()->SetLocalScale({s, s, 1});
        auto* r = sky->AddComponent<SpriteRenderer>();
        r->SetSprite(backdrop.sky);
        r->SetSortingOrder(-100);
        sky->AddComponent<::Play::FollowCameraX>();
    }
    if (backdrop.far) {
        float w = backdrop.far->rect().width / backdrop.far->pixelsPerUnit();
        float s = kFarWidth / w;
        float h = backdrop.far->rect().height / backdrop.far->pixelsPerUnit() * s;
        for (float x = -kFarWidth; x < kLevelLength; x += kFarWidth) {
            auto* far = root.AddChild("Far");
            far->transform()->SetPosition({x, h / 2 - 4, kFarZ});
            far->transform()->SetLocalScale({s * 1.01f, s, 1});  // 1 % overlap: no seam between the tiles
            auto* r = far->AddComponent<SpriteRenderer>();
            r->SetSprite(backdrop.far);
            r->SetSortingOrder(-50);
        }
    }
}

void BuildBlock(engine::GameObject& root, const BlockData& b, const std::shared_ptr<Pictures>& pictures,
                const Backdrop& backdrop) {
    using namespace engine;
    if (b.start) BuildBackdrop(root, backdrop);
    auto* ground = root.AddChild("Ground");
    std::vector<Vector2> chain = b.ground;
    if (b.end) {
        // Past the finish line the road runs flat into a wall, so a car rolling on stays in the world.
        float lastX = chain.back().x, lastY = chain.back().y;
        chain.push_back({lastX + 60, lastY});
        chain.push_back({lastX + 60, lastY + 20});
    }
    ground->AddComponent<EdgeCollider2D>()->SetPoints(chain);
    GroundMesh(*ground, b.end ? std::vector<Vector2>(chain.begin(), chain.end() - 1) : chain, b.colours);
    if (b.ground.size() >= 2 && !b.end) {
        // The chain's ends are smooth against the neighbouring block (both are flat where blocks meet).
        auto* edge = ground->GetComponent<EdgeCollider2D>();
        edge->SetAdjacentStartPoint(true, {b.ground.front().x - 2, b.ground.front().y});
        edge->SetAdjacentEndPoint(true, {b.ground.back().x + 2, b.ground.back().y});
    }

    for (const Decor& d : b.decor) {
        auto it = pictures->find(d.image);
        if (it == pictures->end() || !it->second) continue;
        auto* go = root.AddChild(d.image);
        go->transform()->SetLocalPosition({d.x, d.y, 0});
        go->transform()->SetLocalScale({d.scale, d.scale, 1});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(it->second);
        r->SetSortingOrder(d.front ? 100 : -10);
    }

    auto& builders = root.world().Service<BlockObjectBuilders>();
    for (const BlockObjectEntry& e : b.objects) {
        auto* go = root.AddChild(e.type);
        go->transform()->SetLocalPosition({e.x, e.y, 0});
        if (const auto* build = builders.Find(e.type)) (*build)(*go, e);
    }

    if (b.end) {
        auto* view = root.AddComponent<EndBlockView>();
        view->disableControlsTrigger = Trigger(root, "DisableControlsTrigger", b.finish - kDisableControlsBeforeFinish, 40);
        view->finishTrigger = Trigger(root, "FinishTrigger", b.finish, 40);
        for (float dx : {-6.0f, 0.0f, 6.0f}) {
            auto* fw = root.AddChild("Firework");
            fw->transform()->SetLocalPosition({b.finish + dx, 8, 0});
            auto* ps = fw->AddComponent<ParticleSystem>();
            ps->main().playOnAwake = false;
            view->fireworks.push_back(ps);
        }
    }
}
}  // namespace

std::vector<engine::PrefabPtr> PlaceBlocks(const std::string& place) {
    std::vector<engine::PrefabPtr> out;
    fs::path dir = engine::AssetRoot::Path("places/" + place);
    std::vector<std::string> names;
    try {
        std::ifstream in(dir / "place.json");
        auto j = nlohmann::json::parse(in);
        for (auto& n : j.at("blocks")) names.push_back(n.get<std::string>());
        std::vector<BlockData> blocks;
        for (size_t i = 0; i < names.size(); ++i)
            blocks.push_back(ReadBlock(dir / (names[i] + ".json"), place, i + 1 == names.size()));
        if (!blocks.empty()) blocks.front().start = true;
        Backdrop backdrop;
        if (j.contains("backdrop")) {
            auto bd = engine::LoadTexturesFromFiles({(dir / j["backdrop"].value("sky", "sky.png")).string(),
                                                     (dir / j["backdrop"].value("far", "far.png")).string()});
            if (bd.size() == 2) {
                if (bd[0]) backdrop.sky = engine::Sprite::Create(bd[0], 100.0f);
                if (bd[1]) backdrop.far = engine::Sprite::Create(bd[1], 100.0f);
            }
        }

        // Every picture the blocks' decor names, decoded side by side.
        std::vector<std::string> images, paths;
        for (auto& b : blocks)
            for (auto& d : b.decor)
                if (std::find(images.begin(), images.end(), d.image) == images.end()) images.push_back(d.image);
        for (auto& i : images) paths.push_back((dir / (i + ".png")).string());
        auto pictures = std::make_shared<Pictures>();
        auto textures = engine::LoadTexturesFromFiles(paths);
        for (size_t i = 0; i < images.size(); ++i)
            if (i < textures.size() && textures[i]) (*pictures)[images[i]] = engine::Sprite::Create(textures[i], 100.0f);

        for (size_t i = 0; i < blocks.size(); ++i)
            out.push_back(engine::MakePrefab(place + "_" + names[i], [data = blocks[i], pictures, backdrop](engine::GameObject& root) {
                BuildBlock(root, data, pictures, backdrop);
            }));
    } catch (const std::exception& e) {
        engine::Debug::LogError("[PlaceBlocks] " + (dir / "place.json").string() + ": " + e.what());
        out.clear();
    }
    return out;
}

}  // namespace content
