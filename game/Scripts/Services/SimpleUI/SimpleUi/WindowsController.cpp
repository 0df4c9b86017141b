/*
 * Keeps the stack of opened windows for one layer and drives it from the open, back and open-root
 * requests. Opening lowers the state of the windows beneath, pushes the new one and sends notices;
 * going back pops the top and brings back what lay under it. Popups lie over a base window, the
 * nearest non-popup below them, and _window remembers the base last made current, apart from the
 * stack top. Initialize has to run before requests are heard.
 */
#include "Scripts/Services/SimpleUI/SimpleUi/WindowsController.h"

#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/INoneHidden.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IPopUp.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalActiveWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalBackWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalCloseWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalFocusWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalOpenRootWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalShowWindow.h"
#include "engine/core/Debug.h"
#include "engine/di/TypeName.h"

namespace SimpleUi {

using ::SimpleUi::Interfaces::IWindow;
using Models::UiWindowState;

namespace {
// Both kinds are recognised by the interface a window implements, not by a flag.
bool IsPopUp(IWindow* w) { return dynamic_cast<::SimpleUi::Interfaces::IPopUp*>(w) != nullptr; }
bool IsNoneHidden(IWindow* w) { return dynamic_cast<::SimpleUi::Interfaces::INoneHidden*>(w) != nullptr; }
const char* LayerName(Signals::EWindowLayer layer) {
    return layer == Signals::EWindowLayer::Project ? "Project" : "Local";
}
}  // namespace

WindowsController::WindowsController(engine::di::DiContainer* container, engine::di::SignalBus* signalBus,
                                     std::vector<IWindow*> windows, WindowState* windowState,
                                     Signals::EWindowLayer windowLayer)
    : _container(container),
      _signalBus(signalBus),
      _windows(std::move(windows)),
      _windowState(windowState),
      _windowLayer(windowLayer) {}

void WindowsController::Initialize() {
    _disposables.Add(_signalBus->GetStream<Signals::SignalOpenWindow>(_windowLayer).Subscribe(
        [this](const Signals::SignalOpenWindow& s) { OnOpen(s); }));
    _disposables.Add(_signalBus->GetStream<Signals::SignalBackWindow>(_windowLayer).Subscribe(
        [this](const Signals::SignalBackWindow&) { OnBack(); }));
    _disposables.Add(_signalBus->GetStream<Signals::SignalOpenRootWindow>(_windowLayer).Subscribe(
        [this](const Signals::SignalOpenRootWindow&) { OnOpenRootWindow(); }));
}

void WindowsController::Dispose() { _disposables.Dispose(); }

// Every OnBack also restores what lies beneath, so lower windows are made active in turn on the
// way down. _window needs clearing by hand, as OnBack leaves it alone once the stack is empty.
void WindowsController::Reset() {
    while (!_windowsStack.empty()) OnBack();
    _window = nullptr;
}

void WindowsController::OnOpen(const Signals::SignalOpenWindow& signal) {
    IWindow* window = nullptr;
    // A request by type goes through the container, one by name through the window list given at
    // construction, where the first match wins. If nothing is found, an error is logged and the
    // stack is untouched.
    if (signal.Type) {
        engine::di::Resolved found = _container->TryResolve(*signal.Type);
        window = found ? found.As<IWindow>() : nullptr;
        if (!window) {
            engine::Debug::LogError(std::string("[WindowsController] No window of type '") +
                                    engine::di::TypeName(*signal.Type) + "' on the " + LayerName(_windowLayer) +
                                    " layer");
            return;
        }
    } else {
        for (IWindow* w : _windows)
            if (w->Name() == signal.Name) {
                window = w;
                break;
            }
        if (!window) {
            engine::Debug::LogError("[WindowsController] No window named '" + signal.Name + "' on the " +
                                    LayerName(_windowLayer) + " layer");
            return;
        }
    }
    Open(window);
}

// Settles the state of the windows below before the new one is pushed, since the choice depends on
// the old top. With an empty stack there is nothing to lower.
void WindowsController::Open(IWindow* window) {
    const bool popup = IsPopUp(window);
    if (!_windowsStack.empty()) {
        IWindow* top = _windowsStack.back();
        const bool hidden = IsNoneHidden(top);
        const bool topPopup = IsPopUp(top);
        if (topPopup && popup) {
            // The base window is left as it is; only the covered popup changes, staying visible
            // without focus if it is INoneHidden.
            top->SetState(hidden ? UiWindowState::IsActiveNotFocus : UiWindowState::NotActiveNotFocus);
        } else if (topPopup) {
            // A full window over popups hides the whole group: the base at the back of the list,
            // then the popups that were still showing.
            auto below = GetPreviouslyOpenedWindows();
            below.back()->SetState(UiWindowState::NotActiveNotFocus);
            for (IWindow* p : GetPopupsOpened(below)) p->SetState(UiWindowState::NotActiveNotFocus);
        } else if (popup) {
            // A popup leaves its base window visible and only takes the focus from it.
            if (_window) _window->SetState(UiWindowState::IsActiveNotFocus);
        } else {
            if (_window) _window->SetState(hidden ? UiWindowState::IsActiveNotFocus : UiWindowState::NotActiveNotFocus);
        }
    }
    _windowsStack.push_back(window);
    // Set before SetState and the notices, so code run by them already reads the new name.
    _windowState->SetCurrentWindowName(window->Name());
    window->SetState(UiWindowState::IsActiveAndFocus);
    _signalBus->Fire(Signals::SignalShowWindow(window), _windowLayer);
    ActiveAndFocus(window, popup);
}

void WindowsController::ActiveAndFocus(IWindow* window, bool isPopUp) {
    // A popup never replaces _window here, which lets OpenPreviousWindows tell whether the base
    // window has changed.
    if (!isPopUp) _window = window;
    _signalBus->Fire(Signals::SignalActiveWindow(window), _windowLayer);
    _signalBus->Fire(Signals::SignalFocusWindow(window), _windowLayer);
}

void WindowsController::OnBack() {
    if (_windowsStack.empty()) return;
    IWindow* closed = _windowsStack.back();
    // Popped before Back and the close notice, so both run against the shortened stack.
    _windowsStack.pop_back();
    closed->Back();
    _signalBus->Fire(Signals::SignalCloseWindow(closed), _windowLayer);
    OpenPreviousWindows();
}

// Compares the base window now on the stack with _window. They are equal when only a popup was
// closed, and differ when a full window was closed. Example: on A, popup P, B, closing B leaves
// _window at B while the base is A, so A and then P step back, and P becomes current.
void WindowsController::OpenPreviousWindows() {
    if (_windowsStack.empty()) return;
    const auto below = GetPreviouslyOpenedWindows();
    const auto popups = GetPopupsOpened(below);
    IWindow* first = GetFirstWindow();
    IWindow* current = _window;
    IWindow* restored = nullptr;
    // The base steps back if it was hidden under another window, or if no popup remains above it
    // to hold the focus.
    if (popups.empty() || first != current) {
        restored = below.back();
        restored->Back();
        _window = restored;
    }
    if (popups.empty()) {
        _windowState->SetCurrentWindowName(restored->Name());
        ActiveAndFocus(restored, false);
        return;
    }
    IWindow* target = below.front();  // the topmost popup
    if (first == current) {
        // The base and the lower popups kept their state under the closed popup, so only the new
        // top steps back.
        target->Back();
    } else {
        for (IWindow* p : popups) p->Back();  // deepest first, the target last
    }
    _windowState->SetCurrentWindowName(target->Name());
    ActiveAndFocus(target, true);
}

// Lists the top group from the top down, ending with the first non-popup, which is included; on A,
// B, P, Q with popups P and Q it gives Q, P, B.
std::vector<IWindow*> WindowsController::GetPreviouslyOpenedWindows() const {
    std::vector<IWindow*> out;
    for (auto it = _windowsStack.rbegin(); it != _windowsStack.rend(); ++it) {
        out.push_back(*it);
        if (!IsPopUp(*it)) break;
    }
    return out;
}

// Picks the popups that show: the topmost, and those below it that are INoneHidden. With P
// INoneHidden and Q, R plain, the input R, Q, P, A gives P, R, deepest first.
std::vector<IWindow*> WindowsController::GetPopupsOpened(const std::vector<IWindow*>& windows) {
    std::vector<IWindow*> collected;  // topmost first
    for (size_t i = 0; i < windows.size(); ++i) {
        IWindow* w = windows[i];
        if (!IsPopUp(w)) break;
        if (i == 0 || IsNoneHidden(w)) collected.push_back(w);
    }
    return {collected.rbegin(), collected.rend()};
}

// Gives null if the stack is empty or holds popups alone.
IWindow* WindowsController::GetFirstWindow() const {
    for (auto it = _windowsStack.rbegin(); it != _windowsStack.rend(); ++it)
        if (!IsPopUp(*it)) return *it;
    return nullptr;
}

// Does nothing with one window or none; otherwise each step sends its close notice and restores
// the window below.
void WindowsController::OnOpenRootWindow() {
    while (_windowsStack.size() > 1) OnBack();
}

}  // namespace SimpleUi
