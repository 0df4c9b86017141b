/*
 * Registers the loading view with its controller, and the window as a single instance, using the
 * template and parent handed to the installer's constructor.
 */
#include "Packages/LoadingWindow/Scripts/LoadingInstaller.h"

#include "Packages/LoadingWindow/Scripts/LoadingController.h"
#include "Packages/LoadingWindow/Scripts/LoadingView.h"
#include "Packages/LoadingWindow/Scripts/LoadingWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/UiBindExtensions.h"

void LoadingInstaller::InstallBindings(engine::di::DiContainer& container) {
    SimpleUi::UiBindExtensions::BindUiView<LoadingController, LoadingView>(container, viewTemplate_, parent_);
    container.BindInterfacesAndSelfTo<LoadingWindow>().AsSingle();
}
