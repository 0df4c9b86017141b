/*
 * Binds the windows controller and declares its signals with the same layer value, since the
 * controller subscribes under that identifier.
 */
#include "Scripts/Services/SimpleUI/SimpleUi/SimpleUiInstaller.h"

#include "Scripts/Services/SimpleUI/SimpleUi/UiBindExtensions.h"
#include "Scripts/Services/SimpleUI/SimpleUi/WindowsController.h"

namespace SimpleUi {

void SimpleUiInstaller::InstallBindings(engine::di::DiContainer& container) {
    UiBindExtensions::BindWindowsController<WindowsController>(container, windowLayer);
    UiBindExtensions::BindUiSignals(container, windowLayer);
}

}  // namespace SimpleUi
