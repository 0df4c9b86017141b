#pragma once
// The main menu's references, set by the scene: Play (it pulses), Settings, the mascot and the area of it
// that reacts to taps, the cloud block of the layout and the lock image that covers the screen after Play.
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/di/Installer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Scene::MainMenu {

class MainMenuView : public engine::di::MonoInstaller {
public:
    void InstallBindings(engine::di::DiContainer&) override {}

    engine::Button* PlayButton() const { return playButton.get(); }
    engine::Button* SettingsButton() const { return settingsButton.get(); }
    engine::SkeletonGraphic* MenuAnimation() const { return menuAnimation.get(); }
    engine::Button* TapButton() const { return tapButton.get(); }
    engine::GameObject* CloudBlock() const { return cloudBlock.get(); }
    engine::Image* LockImage() const { return _lockImage.get(); }

    engine::Ref<engine::Button> playButton, settingsButton, tapButton;
    engine::Ref<engine::SkeletonGraphic> menuAnimation;
    engine::Ref<engine::GameObject> cloudBlock;
    engine::Ref<engine::Image> _lockImage;
};

}  // namespace Scene::MainMenu
