#pragma once
// The level blocks of the six places, from assets/places/<place>/place.json and its block_*.json: each
// block is a template with its ground as an edge chain (drawn left to right, solid from above), its decor,
// and an object per entry of the block's "objects". The end block adds its two triggers on objects of
// their own (the disable-controls trigger 40 m before the finish line) and its fireworks.
//
// The behaviour of the block objects (boosters, obstacles, pick-ups, figures) comes from builders that the
// level-block code registers per object type on the world's BlockObjectBuilders; an entry without a builder
// stays an empty marker object named after its type.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/World.h"

namespace content {

struct BlockObjectEntry {
    std::string place;     // "Jungle"
    std::string placeDir;  // the place's asset folder, for its place.json and pictures
    std::string type;      // "booster", "obstacle", "pickup", "figure", ...
    float x = 0, y = 0;    // in the block, metres from its start
};

class BlockObjectBuilders : public engine::WorldService {
public:
    using Builder = std::function<void(engine::GameObject& object, const BlockObjectEntry& entry)>;
    explicit BlockObjectBuilders(engine::World&) {}
    void Set(const std::string& type, Builder b) { builders_[type] = std::move(b); }
    const Builder* Find(const std::string& type) const {
        auto it = builders_.find(type);
        return it == builders_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Builder> builders_;
};

// Where the end block's finish line lies when its data names none.
inline constexpr float kDefaultFinishX = 130.0f;
// How far before the finish line the controls are taken away.
inline constexpr float kDisableControlsBeforeFinish = 40.0f;

// The place's blocks in the play scene's order: the start block, the middle blocks, the end block. An
// unreadable place logs an error and gives none.
std::vector<engine::PrefabPtr> PlaceBlocks(const std::string& place);

}  // namespace content
