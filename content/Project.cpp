#include "content/Project.h"

#include "content/ProjectScenes.h"
#include "engine/core/World.h"

namespace content {

void ConfigureProject(engine::World& world) { world.scenes().SetSceneList(ProjectScenes()); }

}  // namespace content
