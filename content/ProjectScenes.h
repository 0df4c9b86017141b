#pragma once
#include <vector>

#include "engine/core/Scene.h"

namespace content {
// The project's scene list, in order.
std::vector<engine::SceneEntry> ProjectScenes();
}  // namespace content
