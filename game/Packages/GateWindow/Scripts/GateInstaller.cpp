/*
 * Registers the gate's view with its controller, the window as a single instance, and the signal
 * that opens the gate.
 */
#include "Packages/GateWindow/Scripts/GateInstaller.h"

#include "Packages/GateWindow/Scripts/GateController.h"
#include "Packages/GateWindow/Scripts/GateSignal.h"
#include "Packages/GateWindow/Scripts/GateView.h"
#include "Packages/GateWindow/Scripts/GateWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/UiBindExtensions.h"

void GateInstaller::InstallBindings(engine::di::DiContainer& container) {
    SimpleUi::UiBindExtensions::BindUiView<GateController, GateView>(container, viewTemplate_, parent_);
    container.BindInterfacesAndSelfTo<GateWindow>().AsSingle();
    // GateController's constructor subscribes to this signal's stream on the bus it is given.
    container.DeclareSignal<GateSignal>();
}
