#include "engine/di/SignalBusInstaller.h"

#include "engine/di/DiContainer.h"

namespace engine::di {

void SignalBusInstaller::Install(DiContainer& container) {
    if (container.HasLocalBinding(typeid(SignalBus))) return;
    SignalBus* parentBus = container.parent() ? container.parent()->TryResolve<SignalBus>() : nullptr;
    container.Bind<SignalBus>()
        .FromMethod([parentBus](DiContainer&) { return std::make_unique<SignalBus>(parentBus); })
        .AsSingle();
    // Made now: the first object the container owns is the last it frees, after everything that may
    // still unsubscribe from it.
    container.Resolve<SignalBus>();
}

}  // namespace engine::di
