#pragma once
// The windows of one layer: a stack of the opened windows, opened and closed by the layer's requests
// (SignalOpenWindow, SignalBackWindow, SignalOpenRootWindow fired with the layer as identifier), each change
// announced with notices (show, active, focus, close).
//
// Opening covers what lies beneath by the top window T and the new window W:
//   T popup,     W popup:     T stays visible without focus if it is INoneHidden, else it is hidden
//   T popup,     W not popup: the non-popup under the popups and the visible popups are hidden
//   T not popup, W popup:     the current window stays visible without focus
//   T not popup, W not popup: the current window is hidden (visible without focus if T is INoneHidden)
// A step back takes the top window's state back and lets the windows beneath take back what covering gave
// them, so each returns to the state it had before.
//
// A request that names no window of the context (a name nobody has, a type the container does not supply as
// a window) changes nothing: it is logged as an error and nothing is announced.
#include <string>
#include <vector>

#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IWindowsController.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/EWindowLayer.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalOpenWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/WindowState.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Hooks.h"
#include "engine/di/SignalBus.h"
#include "engine/rx/Disposable.h"

namespace SimpleUi {

class WindowsController : public ::SimpleUi::Interfaces::IWindowsController,
                          public engine::di::IInitializable,
                          public engine::di::IDisposable {
public:
    using Deps = engine::Deps<engine::di::DiContainer*, engine::di::SignalBus*, std::vector<::SimpleUi::Interfaces::IWindow*>,
                              WindowState*, Signals::EWindowLayer>;

    WindowsController(engine::di::DiContainer* container, engine::di::SignalBus* signalBus,
                      std::vector<::SimpleUi::Interfaces::IWindow*> windows, WindowState* windowState,
                      Signals::EWindowLayer windowLayer);

    const std::vector<::SimpleUi::Interfaces::IWindow*>& Windows() const override { return _windowsStack; }
    void Reset() override;
    void Initialize() override;
    void Dispose() override;

    // The current window: the last non-popup made current (or the one a step back restored beneath the
    // popups). It stays when the stack empties; only Reset clears it.
    ::SimpleUi::Interfaces::IWindow* CurrentWindow() const { return _window; }
    Signals::EWindowLayer Layer() const { return _windowLayer; }
    // The windows a request by name is matched against, in the container's order.
    const std::vector<::SimpleUi::Interfaces::IWindow*>& KnownWindows() const { return _windows; }

    using Interfaces = engine::Interfaces<::SimpleUi::Interfaces::IWindowsController>;

private:
    void OnOpen(const Signals::SignalOpenWindow& signal);
    void Open(::SimpleUi::Interfaces::IWindow* window);
    void OnBack();
    void OpenPreviousWindows();
    void ActiveAndFocus(::SimpleUi::Interfaces::IWindow* window, bool isPopUp);
    // From the top: popups up to and including the first non-popup (all of them if there is none).
    std::vector<::SimpleUi::Interfaces::IWindow*> GetPreviouslyOpenedWindows() const;
    // The visible popups at the front of the list, deepest first (the last is the topmost).
    static std::vector<::SimpleUi::Interfaces::IWindow*> GetPopupsOpened(
        const std::vector<::SimpleUi::Interfaces::IWindow*>& windows);
    // The first non-popup from the top, or null.
    ::SimpleUi::Interfaces::IWindow* GetFirstWindow() const;
    void OnOpenRootWindow();

    engine::di::DiContainer* _container;
    engine::di::SignalBus* _signalBus;
    std::vector<::SimpleUi::Interfaces::IWindow*> _windows;
    WindowState* _windowState;
    Signals::EWindowLayer _windowLayer;
    std::vector<::SimpleUi::Interfaces::IWindow*> _windowsStack;
    engine::rx::CompositeDisposable _disposables;
    ::SimpleUi::Interfaces::IWindow* _window = nullptr;
};

}  // namespace SimpleUi
