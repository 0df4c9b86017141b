#pragma once
namespace engine {
class World;
}

namespace content {
// Sets up the project on a fresh world: the scene list and the project-wide settings.
void ConfigureProject(engine::World& world);
}  // namespace content
