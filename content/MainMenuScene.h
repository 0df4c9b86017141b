#pragma once
// The "MainMenu" scene: the title screen with the mascot, Play and Settings, the parental gate and the
// settings panel on the scene's Local layer, the lock image, an empty "CrossPromoRoot" for the promotion
// strip, and (in developer runs only) the language overlay.
#include "engine/core/Prefab.h"
#include "engine/core/World.h"

namespace content {

// Whether this run was started for the people who work on the game (--developer).
struct DeveloperMode final : engine::WorldService {
    explicit DeveloperMode(engine::World&) {}
    bool on = false;
};

inline constexpr const char* kCrossPromoRootName = "CrossPromoRoot";

engine::PrefabPtr GatePrefab();
engine::PrefabPtr SettingsPrefab();
void BuildMainMenuScene();

}  // namespace content
