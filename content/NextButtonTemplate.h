#pragma once
// The shared next button: its picture, a shine overlay, the clip player with the click, idle and unclick
// clips, and the highlight that plays them. Screens place it and add what the button does.
#include "engine/core/Prefab.h"

namespace content {
// Clip names of the button's player.
inline constexpr const char* kNextButtonClickClip = "NextButtonClick";
inline constexpr const char* kNextButtonIdleClip = "NextButtonIdle";
inline constexpr const char* kNextButtonUnclickClip = "NextButtonUnclick";

engine::PrefabPtr NextButtonPrefab();
}  // namespace content
