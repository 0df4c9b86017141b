/*
 * Turns static calls into request signals on the bus, with the layer as identifier. The template
 * form reduces to the type_index form; that one and the name form each fill one side of
 * SignalOpenWindow, which the layer's windows controller then resolves.
 */
#pragma once
// Fire the window requests of a layer on a signal bus (the layer is the signal's identifier):
//
//     SimpleUi::Signals::SignalExtensions::OpenWindow<LoadingWindow>(*bus, EWindowLayer::Project);
//     SimpleUi::Signals::SignalExtensions::BackWindow(*bus, EWindowLayer::Project);
#include <string>
#include <type_traits>
#include <typeindex>

#include "Scripts/Services/SimpleUI/SimpleUi/Signals/EWindowLayer.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalBackWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalOpenWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Window.h"
#include "engine/di/SignalBus.h"

namespace SimpleUi::Signals {

struct SignalExtensions {
    template <class TWindow>
    static void OpenWindow(engine::di::SignalBus& bus, EWindowLayer layer) {
        // The check exists only in this form; a type_index passed directly is first tested when
        // the controller looks the window up at run time.
        static_assert(std::is_base_of_v<::SimpleUi::Window, TWindow>, "OpenWindow<T> takes a Window class");
        OpenWindow(bus, std::type_index(typeid(TWindow)), layer);
    }
    static void OpenWindow(engine::di::SignalBus& bus, std::type_index type, EWindowLayer layer) {
        bus.Fire(SignalOpenWindow(type), layer);
    }
    static void OpenWindow(engine::di::SignalBus& bus, const std::string& name, EWindowLayer layer) {
        bus.Fire(SignalOpenWindow(name), layer);
    }
    static void BackWindow(engine::di::SignalBus& bus, EWindowLayer layer) { bus.Fire(SignalBackWindow{}, layer); }
};

}  // namespace SimpleUi::Signals
