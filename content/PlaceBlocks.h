#pragma once
// The level blocks of the six places, from assets/places/<place>/place.json and its block_*.json: each
// block is a template with its ground as an edge chain (drawn left to right, solid from above). The end
// block adds its two triggers on objects of their own (the disable-controls trigger 40 m before the finish
// line) and its fireworks.
//
// The block's objects (boosters, obstacles, pick-ups, figures) and decor, and the start block's backdrop,
// come from the level-block content (content/LevelBlockContent.h).
#include <string>
#include <vector>

#include "engine/core/Prefab.h"

namespace content {

// Where the end block's finish line lies when its data names none.
inline constexpr float kDefaultFinishX = 130.0f;
// How far before the finish line the controls are taken away.
inline constexpr float kDisableControlsBeforeFinish = 40.0f;

// The place's blocks in the play scene's order: the start block, the middle blocks, the end block. An
// unreadable place logs an error and gives none.
std::vector<engine::PrefabPtr> PlaceBlocks(const std::string& place);

}  // namespace content
