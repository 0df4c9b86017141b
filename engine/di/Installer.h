#pragma once
// Installers put bindings into a container. A plain Installer is an object the game makes (the project
// context's installers, most scene installers); a MonoInstaller is a component placed in a scene that its
// SceneContext lists (so it can bind the scene's own objects).
//
//     class GarageInstaller : public engine::di::Installer {
//     public:
//         void InstallBindings(engine::di::DiContainer& container) override {
//             container.BindInterfacesTo<GarageController>().AsSingle();
//         }
//     };
//     engine::di::Installer::Install<GarageInstaller>(container);   // from another installer
//
// This header brings the whole binding language (DiContainer.h) and no more: an installer does not see the
// World.
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/di/DiContainer.h"

namespace engine::di {

class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings(DiContainer& container) = 0;
};

class Installer : public IInstaller {
public:
    // Runs an installer of class T (made from args) on the container. The installer is gone afterwards:
    // bind copies of its data, not pointers into it.
    template <class T, class... Args>
    static void Install(DiContainer& container, Args&&... args) {
        T installer(std::forward<Args>(args)...);
        installer.InstallBindings(container);
    }
};

class MonoInstaller : public Behaviour, public IInstaller {};

// An installer made of a function.
class FunctionInstaller final : public Installer {
public:
    explicit FunctionInstaller(std::function<void(DiContainer&)> fn) : fn_(std::move(fn)) {}
    void InstallBindings(DiContainer& container) override {
        if (fn_) fn_(container);
    }

private:
    std::function<void(DiContainer&)> fn_;
};

// Makes an installer when a context is built (the project context's installers are given as these).
using InstallerFactory = std::function<std::unique_ptr<Installer>()>;

template <class T, class... Args>
InstallerFactory InstallerOf(Args... args) {
    return [args...]() -> std::unique_ptr<Installer> { return std::make_unique<T>(args...); };
}
inline InstallerFactory InstallerFunction(std::function<void(DiContainer&)> fn) {
    return [fn = std::move(fn)]() -> std::unique_ptr<Installer> { return std::make_unique<FunctionInstaller>(fn); };
}

}  // namespace engine::di
