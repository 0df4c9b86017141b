// An installer written against the binding language alone: this file includes nothing that brings the World
// in, so it fails to compile when the binding headers start to depend on it again.
#include <gtest/gtest.h>

#include <string>

#include "engine/di/Deps.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Hooks.h"
#include "engine/di/Installer.h"
#include "engine/di/SignalBusInstaller.h"

namespace engine {
class World;
class SceneManager;
}  // namespace engine

namespace {

template <class T>
concept Complete = requires { sizeof(T); };

static_assert(!Complete<engine::World>, "the binding language must not include engine/core/World.h");
static_assert(!Complete<engine::SceneManager>, "the binding language must not include the scene manager");

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};
struct Greeter : IGreeter, engine::di::IInitializable {
    using Interfaces = engine::Interfaces<IGreeter>;
    using Deps = engine::Deps<std::string>;
    explicit Greeter(std::string name) : name(std::move(name)) {}
    void Initialize() override { started = true; }
    std::string Greet() const override { return (started ? "hello " : "not started ") + name; }
    std::string name;
    bool started = false;
};

class GreeterInstaller : public engine::di::Installer {
public:
    void InstallBindings(engine::di::DiContainer& container) override {
        engine::di::SignalBusInstaller::Install(container);
        container.BindInterfacesTo<Greeter>().AsSingle().WithArguments("Ada");
    }
};

}  // namespace

TEST(BindingLanguage, AnInstallerBindsAndTheContainerStartsWithoutAWorld) {
    engine::di::DiContainer container;
    engine::di::Installer::Install<GreeterInstaller>(container);
    container.Start();  // no world: Initialize runs, there is nothing to tick
    EXPECT_EQ(container.Resolve<IGreeter>()->Greet(), "hello Ada");
}
