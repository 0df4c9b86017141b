/*
 * Follows the active-window notices of one layer and answers element paths from the snapshot taken
 * at the latest one. Initialize must run before a notice can be seen; after that each lookup goes
 * from the path through the stored WindowData to the element.
 */
#include "Scripts/Services/SimpleUI/SimpleUi/Managers/UiMapperManager.h"

#include <stdexcept>

#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Models/Path.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalActiveWindow.h"

namespace SimpleUi::Managers {

UiMapperManager::UiMapperManager(engine::di::SignalBus* signalBus, Signals::EWindowLayer windowLayer)
    : _signalBus(signalBus), _windowLayer(windowLayer) {}

void UiMapperManager::Initialize() {
    // The callback captures this, so Dispose has to end the subscription before the manager goes
    // away.
    _disposables.Add(_signalBus->GetStream<Signals::SignalActiveWindow>(_windowLayer).Subscribe(
        [this](const Signals::SignalActiveWindow& s) { OnWindowChange(s.Window); }));
}

void UiMapperManager::Dispose() { _disposables.Dispose(); }

void UiMapperManager::OnWindowChange(Interfaces::IWindow* window) {
    if (!window) return;
    std::string name = window->Name();
    // The new table is built in full before it replaces the old one; if two elements share a name
    // the constructor throws and the previous snapshot stays.
    auto data = std::make_unique<Models::WindowData>(std::move(name), window->GetUiElements());
    _windowData = std::move(data);
}

Interfaces::IUiElement* UiMapperManager::FindElement(const std::string& pathToElement) {
    // Parsed first, so a malformed path is reported as such even when no window has been active.
    Models::Path path(pathToElement);
    if (!_windowData)
        throw std::logic_error("[UiMapperManager] No window has been active yet: cannot find " + pathToElement);
    if (_windowData->Name != path.Window)
        throw std::logic_error("[UiMapperManager] The active window is '" + _windowData->Name + "', not '" +
                               path.Window + "': cannot find " + pathToElement);
    return _windowData->GetElement(path.Element);
}

void UiMapperManager::Highlight(const std::string& pathToElement) { FindElement(pathToElement)->Highlight(); }
void UiMapperManager::Reset(const std::string& pathToElement) { FindElement(pathToElement)->Reset(); }
int UiMapperManager::GetElementId(const std::string& pathToElement) { return FindElement(pathToElement)->Id(); }

}  // namespace SimpleUi::Managers
