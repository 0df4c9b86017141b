/*
 * Declares the seven window signals of a layer and picks out the windows that a container binds
 * itself.
 */
#include "Scripts/Services/SimpleUI/SimpleUi/UiBindExtensions.h"

#include <algorithm>

#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalActiveWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalBackWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalCloseWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalFocusWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalOpenRootWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalOpenWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalShowWindow.h"

namespace SimpleUi {

void UiBindExtensions::BindUiSignals(engine::di::DiContainer& container, Signals::EWindowLayer windowLayer) {
    // The three requests are declared without OptionalSubscriber: the layer's windows controller
    // subscribes to them in Initialize. The four notices below carry it, as they may go out with
    // nobody listening.
    container.DeclareSignal<Signals::SignalOpenWindow>(windowLayer);
    container.DeclareSignal<Signals::SignalOpenRootWindow>(windowLayer);
    container.DeclareSignal<Signals::SignalBackWindow>(windowLayer);
    container.DeclareSignal<Signals::SignalShowWindow>(windowLayer).OptionalSubscriber();
    container.DeclareSignal<Signals::SignalActiveWindow>(windowLayer).OptionalSubscriber();
    container.DeclareSignal<Signals::SignalFocusWindow>(windowLayer).OptionalSubscriber();
    container.DeclareSignal<Signals::SignalCloseWindow>(windowLayer).OptionalSubscriber();
}

std::vector<Interfaces::IWindow*> UiBindExtensions::LocalWindows(engine::di::DiContainer& container) {
    // Every binding of a container comes before its parents' in ResolveAll, so the own ones are the front.
    std::vector<Interfaces::IWindow*> all = container.ResolveAll<Interfaces::IWindow>();
    // Only the number of inherited windows matters here: with 5 windows in all and 3 from the
    // parent, the first 2 are kept. Without a parent the count is 0 and the whole list stays.
    size_t inherited = container.parent() ? container.parent()->ResolveAll<Interfaces::IWindow>().size() : 0;
    // The min keeps the unsigned subtraction from wrapping below zero.
    all.resize(all.size() - std::min(inherited, all.size()));
    return all;
}

}  // namespace SimpleUi
