#pragma once
// Finds an element of the window that is active on a layer by a path "Window.Element" and highlights it,
// resets it or gives its id. It keeps a snapshot of the elements of the last window made active on its
// layer (popups too); a path of another window, or no active window yet, is a std::logic_error.
#include <memory>
#include <string>

#include "Scripts/Services/SimpleUI/SimpleUi/Models/WindowData.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/EWindowLayer.h"
#include "engine/di/Deps.h"
#include "engine/di/Hooks.h"
#include "engine/di/SignalBus.h"
#include "engine/rx/Disposable.h"

namespace SimpleUi::Interfaces {
class IWindow;
}

namespace SimpleUi::Managers {

class UiMapperManager : public engine::di::IInitializable, public engine::di::IDisposable {
public:
    using Deps = engine::Deps<engine::di::SignalBus*, Signals::EWindowLayer>;

    UiMapperManager(engine::di::SignalBus* signalBus, Signals::EWindowLayer windowLayer);

    void Initialize() override;
    void Dispose() override;

    void Highlight(const std::string& pathToElement);
    void Reset(const std::string& pathToElement);
    int GetElementId(const std::string& pathToElement);

    // The elements of the last active window, or null before the first.
    const Models::WindowData* WindowData() const { return _windowData.get(); }

private:
    void OnWindowChange(Interfaces::IWindow* window);
    Interfaces::IUiElement* FindElement(const std::string& pathToElement);

    engine::di::SignalBus* _signalBus;
    Signals::EWindowLayer _windowLayer;
    engine::rx::CompositeDisposable _disposables;
    std::unique_ptr<Models::WindowData> _windowData;
};

}  // namespace SimpleUi::Managers
