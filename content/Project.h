#pragma once
#include <string>

namespace engine {
class World;
}

namespace content {

struct ProjectOptions {
    bool keepLog = false;  // leave the engine's log on after start-up (--developer)
    bool developer = false;  // place the developer tools (--developer)
};

// Sets up the project on a fresh world: the scene list and the project-wide settings. Errors logged while
// the game's content is registered (a car file that cannot be read) count as start-up failures.
void ConfigureProject(engine::World& world, const ProjectOptions& options = {});

// The first thing that went wrong while the project started (content registration, a project service's
// Initialize), or empty when nothing did (or the project context has not started yet).
std::string ProjectStartFailure(engine::World& world);

}  // namespace content
