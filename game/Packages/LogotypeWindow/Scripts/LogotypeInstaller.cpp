/*
 * Registers the splash's parts together because they depend on each other: the window adds
 * LogotypeController, and that controller takes the LogotypeView in its constructor.
 */
#include "Packages/LogotypeWindow/Scripts/LogotypeInstaller.h"

#include "Packages/LogotypeWindow/Scripts/LogotypeController.h"
#include "Packages/LogotypeWindow/Scripts/LogotypeView.h"
#include "Packages/LogotypeWindow/Scripts/LogotypeWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/UiBindExtensions.h"

void LogotypeInstaller::InstallBindings(engine::di::DiContainer& container) {
    SimpleUi::UiBindExtensions::BindUiView<LogotypeController, LogotypeView>(container, viewTemplate_, parent_);
    container.BindInterfacesAndSelfTo<LogotypeWindow>().AsSingle();
}
