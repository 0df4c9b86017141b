/*
 * Turns a place's JSON files into the templates of its level blocks. PlaceBlocks reads the list of
 * names and parses every block into a BlockData before it makes the first template. Each
 * template's builder then holds its own copy of that data and passes it to BuildBlock, which lays
 * out the ground, the block's contents and, on the last block, the finish. An exception while
 * reading empties the whole result, so callers get a complete place or nothing.
 */
#include "content/PlaceBlocks.h"

#include <iterator>

#include "content/LevelBlockContent.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>

#include <nlohmann/json.hpp>

#include "EndBlockView.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/AssetRoot.h"

namespace fs = std::filesystem;

namespace content {

namespace {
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
    // City takes this path, as does a name not listed above: both get the defaults written in
    // GroundColours.
    return {};
}

// What a template's builder needs, held by value, so that it can run after PlaceBlocks has
// returned and without opening the block's file again.
struct BlockData {
    GroundColours colours;
    // ReadBlock leaves this false, as it doesn't know the block's place in the list; PlaceBlocks
    // sets it on the first one.
    bool start = false;
    std::string place, text;  // the block's JSON, for its objects and decor
    std::vector<engine::Vector2> ground;
    bool end = false;
    float finish = kDefaultFinishX;
};

// Throws rather than returning a partial block: a file that can't be opened gives empty text,
// which the parser rejects, and a missing "ground" makes at() throw. PlaceBlocks catches both. The
// raw text is kept beside the parsed fields because PopulateBlock takes it as a string.
BlockData ReadBlock(const fs::path& file, const std::string& place, bool end) {
    std::ifstream in(file);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto j = nlohmann::json::parse(text);
    BlockData b;
    b.place = place;
    b.text = text;
    b.end = end;
    b.colours = ColoursOf(place);
    for (auto& p : j.at("ground")) b.ground.push_back({p.at(0).get<float>(), p.at(1).get<float>()});
    if (j.contains("finish")) b.finish = j.at("finish").get<float>();
    return b;
}

// The road seen from the side: a band of road colour along the ground over earth down to 12 m below.
void GroundMesh(engine::GameObject& ground, const std::vector<engine::Vector2>& line, const GroundColours& colours) {
    using namespace engine;
    // Each ground point becomes a column of three vertices: the road's surface, 0.45 below it, and
    // the fixed height y = -12, whatever the surface height. The first two carry the road colour
    // and the last the earth colour.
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
        // Joins this column to the one before it, with two triangles per strip. For i = 1, a is 0
        // and b is 3: the road strip gives (0,3,1) and (3,4,1), the earth strip (1,4,2) and
        // (4,5,2). The index step of 3 must match the vertices pushed per point.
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

// Places a box one unit wide whose bottom lies at y = -5 for any height: a height of 40 puts the
// centre at 15 and the top at 35.
engine::BoxCollider2D* Trigger(engine::GameObject& root, const char* name, float x, float height) {
    auto* go = root.AddChild(name);
    go->transform()->SetLocalPosition({x, height / 2 - 5, 0});
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize({1, height});
    box->SetIsTrigger(true);
    return box;
}

void BuildBlock(engine::GameObject& root, const BlockData& b) {
    using namespace engine;
    if (b.start) PopulateBackdrop(b.place, root.transform());
    auto* ground = root.AddChild("Ground");
    // The wall points go into a copy, so b.ground keeps only the points from the file. An end
    // block needs at least one of them, since back() is read below.
    std::vector<Vector2> chain = b.ground;
    if (b.end) {
        // Past the finish line the road runs flat into a wall, so a car rolling on stays in the world.
        float lastX = chain.back().x, lastY = chain.back().y;
        chain.push_back({lastX + 60, lastY});
        chain.push_back({lastX + 60, lastY + 20});
    }
    ground->AddComponent<EdgeCollider2D>()->SetPoints(chain);
    // The end block's last chain point is the top of the upright wall. It stays in the collider
    // but is left out of the mesh, where it would only add a column of no width.
    GroundMesh(*ground, b.end ? std::vector<Vector2>(chain.begin(), chain.end() - 1) : chain, b.colours);
    if (b.ground.size() >= 2 && !b.end) {
        // The chain's ends are smooth against the neighbouring block (both are flat where blocks meet).
        auto* edge = ground->GetComponent<EdgeCollider2D>();
        edge->SetAdjacentStartPoint(true, {b.ground.front().x - 2, b.ground.front().y});
        edge->SetAdjacentEndPoint(true, {b.ground.back().x + 2, b.ground.back().y});
    }

    // Boosters, obstacles, pick-ups, figures and decor, from the block's entries.
    PopulateBlock(b.place, b.text, root.transform());

    // With the default finish of 130, the controls trigger stands at x = 90, the finish trigger at
    // 130 and the fireworks at 124, 130 and 136, 8 units up.
    if (b.end) {
        auto* view = root.AddComponent<EndBlockView>();
        view->disableControlsTrigger = Trigger(root, "DisableControlsTrigger", b.finish - kDisableControlsBeforeFinish, 40);
        view->finishTrigger = Trigger(root, "FinishTrigger", b.finish, 40);
        for (float dx : {-6.0f, 0.0f, 6.0f}) {
            auto* fw = root.AddChild("Firework");
            fw->transform()->SetLocalPosition({b.finish + dx, 8, 0});
            auto* ps = fw->AddComponent<ParticleSystem>();
            // The fireworks must not start with the block; the view's list is how they are reached
            // later.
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
        // The last name is the end block. A place with a single block gets both flags, so it has
        // the backdrop as well as the finish.
        for (size_t i = 0; i < names.size(); ++i)
            blocks.push_back(ReadBlock(dir / (names[i] + ".json"), place, i + 1 == names.size()));
        if (!blocks.empty()) blocks.front().start = true;
        for (size_t i = 0; i < blocks.size(); ++i)
            out.push_back(engine::MakePrefab(place + "_" + names[i], [data = blocks[i]](engine::GameObject& root) {
                BuildBlock(root, data);
            }));
    } catch (const std::exception& e) {
        engine::Debug::LogError("[PlaceBlocks] " + (dir / "place.json").string() + ": " + e.what());
        // Templates made before the failure are dropped, so that a place never comes back without
        // its end block.
        out.clear();
    }
    return out;
}

}  // namespace content
