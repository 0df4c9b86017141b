#include "content/ProjectScenes.h"

#include "engine/core/GameObject.h"

namespace content {

std::vector<engine::SceneEntry> ProjectScenes() {
    // Placeholder scenes until the game's own scenes are built.
    return {
        {"Bootstrap", [] { engine::GameObject::Create("Bootstrap"); }},
        {"Start", [] { engine::GameObject::Create("Start"); }},
    };
}

}  // namespace content
