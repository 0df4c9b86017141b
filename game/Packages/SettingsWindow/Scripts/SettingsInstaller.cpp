/*
 * Registers the settings panel's parts and its signal in one container.
 */
#include "Packages/SettingsWindow/Scripts/SettingsInstaller.h"

#include "Packages/SettingsWindow/Scripts/SettingsController.h"
#include "Packages/SettingsWindow/Scripts/SettingsSignal.h"
#include "Packages/SettingsWindow/Scripts/SettingsView.h"
#include "Packages/SettingsWindow/Scripts/SettingsWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/UiBindExtensions.h"

void SettingsInstaller::InstallBindings(engine::di::DiContainer& container) {
    SimpleUi::UiBindExtensions::BindUiView<SettingsController, SettingsView>(container, viewTemplate_, parent_);
    container.BindInterfacesAndSelfTo<SettingsWindow>().AsSingle();
    // SettingsController subscribes to this signal in its constructor and SettingsWindow adds that
    // controller, so the declaration belongs with the two bindings above.
    container.DeclareSignal<SettingsSignal>();
}
