#pragma once
// The settings panel: close, privacy policy, terms of use and the music button, whose picture shows the
// music state (the on picture is the one the panel is built with).
#include <memory>

#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiView.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace engine {
class Sprite;
}

class SettingsView : public SimpleUi::Abstracts::UiView {
public:
    engine::Button* CloseButton() const { return closeButton.get(); }
    engine::Button* PrivacyPolicyButton() const { return privacyPolicyButton.get(); }
    engine::Button* TermsOfServiceButton() const { return termsOfServiceButton.get(); }
    engine::Button* MusicButton() const { return _musicButton.get(); }
    const std::shared_ptr<engine::Sprite>& MusicOn() const { return _musicOn; }
    const std::shared_ptr<engine::Sprite>& MusicOff() const { return _musicOff; }

    // Set by the scene that builds the panel.
    engine::Ref<engine::Button> closeButton, privacyPolicyButton, termsOfServiceButton, _musicButton;
    std::shared_ptr<engine::Sprite> _musicOn, _musicOff;
};
