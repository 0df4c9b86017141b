#include "engine/di/ProjectContext.h"

namespace engine::di {

namespace {
std::vector<InstallerFactory>& Factories() {
    static std::vector<InstallerFactory> factories;
    return factories;
}
}  // namespace

ProjectContext::ProjectContext(World& world) : world_(world), container_(std::make_unique<DiContainer>()) {
    container_->SetKeepsPrefabCopiesAcrossScenes(true);
}

ProjectContext::~ProjectContext() {
    // Dispose hooks and owned objects first, then the installers they may point into.
    container_.reset();
    installers_.clear();
}

void ProjectContext::SetInstallers(std::vector<InstallerFactory> installers) { Factories() = std::move(installers); }

ProjectContext& ProjectContext::Instance() {
    ProjectContext& pc = World::Current().Service<ProjectContext>();
    if (!pc.built_) pc.Build();
    return pc;
}

bool ProjectContext::HasInstance() {
    World* w = World::CurrentOrNull();
    if (!w) return false;
    ProjectContext* pc = w->FindService<ProjectContext>();
    return pc && pc->built_;
}

void ProjectContext::Build() {
    built_ = true;  // set first: an installer or Initialize asking for Instance() gets this one
    for (auto& factory : Factories()) {
        if (!factory) continue;
        auto installer = factory();
        if (!installer) continue;
        installer->InstallBindings(*container_);
        installers_.push_back(std::move(installer));
    }
    container_->Start();
}

}  // namespace engine::di
