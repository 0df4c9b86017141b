#pragma once
// The start scene (loaded once per run, second in the list): the splash window on the scene's Local layer
// and the start controller that ties the scene navigator to the loading window.
#include "engine/core/Prefab.h"

namespace content {

// The splash's view template: a full-screen canvas with the logo clip's picture under the white overlay.
engine::PrefabPtr SplashPrefab(const char* clip = "video/logo.ogv");
void BuildStartScene();

}  // namespace content
