#pragma once
// How the window framework is bound in a context:
//
//     UiBindExtensions::BindWindowsController<WindowsController>(container, EWindowLayer::Project);
//     UiBindExtensions::BindUiSignals(container, EWindowLayer::Project);
//     UiBindExtensions::BindUiView<LoadingController, LoadingView>(container, loadingTemplate, parent);
//     container.BindInterfacesAndSelfTo<LoadingWindow>().AsSingle();
//
// BindUiView binds the controller (single, to its interfaces and itself) and the view: one copy of the
// template instantiated under the parent, switched off as soon as it is made, so no window view is seen
// before its window opens. BindWindowsController gives the controller's Initialize the order -1000 and makes
// it when the context starts, with the windows bound in this context only (not those of enclosing
// contexts) and the layer's WindowState (IWindowState to everyone, WindowState to the controller alone).
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiController.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiView.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IWindowState.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IWindowsController.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/EWindowLayer.h"
#include "Scripts/Services/SimpleUI/SimpleUi/WindowState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Hooks.h"

namespace SimpleUi {

struct UiBindExtensions {
    static constexpr int kWindowsControllerExecutionOrder = -1000;

    template <class T, class TU>
    static void BindUiView(engine::di::DiContainer& container, engine::PrefabPtr viewTemplate, engine::Transform* parent) {
        static_assert(std::is_base_of_v<Interfaces::IUiController, T>, "BindUiView<T, TU>: T implements IUiController");
        static_assert(std::is_base_of_v<Interfaces::IUiView, TU>, "BindUiView<T, TU>: TU implements IUiView");
        static_assert(std::is_base_of_v<engine::Component, TU>, "BindUiView<T, TU>: TU is a component of the template");
        if (!viewTemplate) throw engine::di::InjectionError("[UiBindExtensions] BindUiView was given no view template");
        container.BindInterfacesAndSelfTo<T>().AsSingle();
        container.BindInterfacesAndSelfTo<TU>()
            .FromComponentInNewPrefab(std::move(viewTemplate))
            .UnderTransform(parent)
            .AsSingle()
            .OnInstantiated([](engine::di::DiContainer&, TU* view) {
                auto* behaviour = dynamic_cast<engine::Behaviour*>(static_cast<engine::Component*>(view));
                if (!behaviour) throw std::bad_cast();
                behaviour->gameObject()->SetActive(false);
            });
    }

    template <class T>
    static void BindWindowsController(engine::di::DiContainer& container, Signals::EWindowLayer windowLayer) {
        static_assert(std::is_base_of_v<Interfaces::IWindowsController, T>, "T implements IWindowsController");
        static_assert(std::is_base_of_v<engine::di::IInitializable, T>, "T is initialisable");
        container.BindExecutionOrder<T>(kWindowsControllerExecutionOrder);
        auto state = std::make_shared<WindowState>();  // held by the binding below for the context's life
        container.BindInterfacesTo<T>()
            .FromMethod([windowLayer, state](engine::di::DiContainer& c) {
                return std::make_unique<T>(&c, c.Resolve<engine::di::SignalBus>(), LocalWindows(c),
                                           c.Resolve<WindowState>(), windowLayer);
            })
            .AsSingle()
            .NonLazy();
        container.Bind<Interfaces::IWindowState>().FromInstance(state.get());
        container.Bind<WindowState>().FromInstance(state.get()).template WhenInjectedInto<T>();
    }

    static void BindUiSignals(engine::di::DiContainer& container, Signals::EWindowLayer windowLayer);

    // The windows bound in this container itself, in binding order.
    static std::vector<Interfaces::IWindow*> LocalWindows(engine::di::DiContainer& container);
};

}  // namespace SimpleUi
