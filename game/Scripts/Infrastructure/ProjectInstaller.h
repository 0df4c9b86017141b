#pragma once
// The project context's root installer: switches the engine's log off (unless the developers keep it on),
// installs the project-wide services (analytics, launch counter, signal bus, content database, sound) and
// sets the frame rate and the one-pointer input.
//
// It also watches the services' start: every error or exception logged while the project context's
// Initialize hooks run is kept in the world's ProjectStartReport whatever the log switch says (and reaches
// no other log sink unless the log is kept on), so the program can stop on a service that did not start.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/di/Installer.h"

namespace Infrastructure {

// What went wrong while the project started, in order (empty when everything started).
struct ProjectStartReport : engine::WorldService {
    explicit ProjectStartReport(engine::World&) {}
    std::vector<std::string> failures;
};

class ProjectInstaller : public engine::di::Installer {
public:
    ProjectInstaller() = default;
    // keepLog: leave the engine's log on (for the people who work on the game).
    explicit ProjectInstaller(bool keepLog) : keepLog_(keepLog) {}
    void InstallBindings(engine::di::DiContainer& container) override;

private:
    bool keepLog_ = false;
};

}  // namespace Infrastructure
