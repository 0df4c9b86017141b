/*
 * Connects the settings panel's buttons to the sound service, the stored preferences, analytics
 * and the browser. The signal subscription is made in the constructor and the button listeners in
 * Initialize, which also applies the stored music state. From then on the sound service holds the
 * current state, and each click copies it to the preferences and the button picture.
 */
#include "Packages/SettingsWindow/Scripts/SettingsController.h"

#include "Packages/SettingsWindow/Scripts/SettingsSignal.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Browser.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"

SettingsController::SettingsController(SettingsView* view, engine::di::SignalBus* signalBus,
                                       IAnalyticsService* analyticsService, ISoundService* soundService)
    : _view(view), _analyticsService(analyticsService), _soundService(soundService) {
    // The callback holds a plain pointer to this controller, so the subscription has to end in
    // Dispose.
    _subscriptionDispose = signalBus->GetStream<SettingsSignal>().Subscribe([this](const SettingsSignal&) { OpenSettingsWindow(); });
}

void SettingsController::Initialize() {
    _view->MusicButton()->onClick().AddListener([this] { OnMusicButtonClick(); });
    _view->CloseButton()->onClick().AddListener([this] { CloseButtonBehaviour(); });
    _view->TermsOfServiceButton()->onClick().AddListener([this] { TermsOfServiceButtonBehaviour(); });
    _view->PrivacyPolicyButton()->onClick().AddListener([this] { PrivacyPolicyButtonBehaviour(); });

    const int musicState = engine::Prefs::GetInt(kMusicStateKey, 1);
    engine::Debug::Log("MUSIC STATE = " + std::to_string(musicState));
    // Only 0 needs work here, since the panel is built with the on picture; other values leave the
    // music as it is.
    if (musicState == 0) {
        if (auto* image = _view->MusicButton()->GetComponent<engine::Image>()) image->SetSprite(_view->MusicOff());
        _soundService->SetBackgroundMuteState(false);
    }
}

void SettingsController::Dispose() { _subscriptionDispose.Dispose(); }

void SettingsController::OnMusicButtonClick() {
    // The argument means "audible", not "muted": false mutes, as in Initialize. Passing the
    // current muted state therefore toggles it: muted gives true and turns the music on.
    _soundService->SetBackgroundMuteState(_soundService->IsBackgroundMuted());
    // Read again after the switch, so the preference and picture follow the state the service
    // reports.
    const bool muted = _soundService->IsBackgroundMuted();
    engine::Prefs::SetInt(kMusicStateKey, muted ? 0 : 1);
    engine::Debug::Log(std::string("MUSIC STATE = ") + (muted ? "0" : "1"));
    auto* image = _view->MusicButton()->GetComponent<engine::Image>();
    if (muted) {
        if (image) image->SetSprite(_view->MusicOff());
    } else {
        if (image) image->SetSprite(_view->MusicOn());
        // Switching on also asks the service to play its last track at its last volume.
        _soundService->Background(_soundService->LastBackgroundMusic(), _soundService->LastBackgroundMusicVolume());
    }
}

void SettingsController::CloseButtonBehaviour() { _view->gameObject()->SetActive(false); }

void SettingsController::TermsOfServiceButtonBehaviour() {
    _analyticsService->SendReport({"funnel", "settings", "terms.of.use.click"});
    // The page name is appended directly because kSiteUrl already ends with a slash.
    engine::Browser::OpenURL(std::string(kSiteUrl) + kTermsOfUsePage);
}

void SettingsController::PrivacyPolicyButtonBehaviour() {
    _analyticsService->SendReport({"funnel", "settings", "privacy.policy.click"});
    engine::Browser::OpenURL(std::string(kSiteUrl) + kPrivacyPolicyPage);
}

void SettingsController::OpenSettingsWindow() { _view->gameObject()->SetActive(true); }
