#pragma once
// Puts a SignalBus into a container. The project's installers call it for the project container; every scene
// context then gets a bus of its own whose parent is the project's (see SignalBus.h for the routing).
namespace engine::di {

class DiContainer;

class SignalBusInstaller {
public:
    // Binds a SignalBus in this container (once) whose parent is the parent container's bus, if any.
    static void Install(DiContainer& container);
};

}  // namespace engine::di
