#pragma once
// The project context's root installer: switches the engine's log off, installs the project-wide services
// (analytics, launch counter, signal bus, content database, sound) and sets the frame rate and the
// one-pointer input.
#include "engine/di/Installer.h"

namespace Infrastructure {
class ProjectInstaller : public engine::di::Installer {
public:
    void InstallBindings(engine::di::DiContainer& container) override;
};
}  // namespace Infrastructure
