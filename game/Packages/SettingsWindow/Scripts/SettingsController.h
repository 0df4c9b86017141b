#pragma once
// The settings panel's controller. It shows its own view on every SettingsSignal and hides it with the close
// button; the music button switches the background music and stores the choice as "MusicState" (1 on, 0
// off, absent counts as on), which the panel applies again whenever its scene starts.
#include <string>

#include "Packages/SettingsWindow/Scripts/SettingsView.h"
#include "Scripts/Services/AnalyticsService/IAnalyticsService.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiController.h"
#include "Scripts/Services/SoundService/ISoundService.h"
#include "engine/di/Deps.h"
#include "engine/di/Hooks.h"
#include "engine/di/SignalBus.h"
#include "engine/rx/Disposable.h"

class SettingsController : public SimpleUi::Abstracts::UiController<SettingsView>,
                           public engine::di::IInitializable,
                           public engine::di::IDisposable {
public:
    using Deps = engine::Deps<SettingsView*, engine::di::SignalBus*, IAnalyticsService*, ISoundService*>;
    using Interfaces = engine::Interfaces<SimpleUi::Interfaces::IUiController>;

    static constexpr const char* kMusicStateKey = "MusicState";
    // The game's own web site; the two pages sit at its root.
    static constexpr const char* kSiteUrl = "https://doodledrive.games/";
    static constexpr const char* kPrivacyPolicyPage = "privacy_policy.html";
    static constexpr const char* kTermsOfUsePage = "terms_of_use.html";

    SettingsController(SettingsView* view, engine::di::SignalBus* signalBus, IAnalyticsService* analyticsService,
                       ISoundService* soundService);

    void Initialize() override;
    void Dispose() override;

private:
    void OnMusicButtonClick();
    void CloseButtonBehaviour();
    void TermsOfServiceButtonBehaviour();
    void PrivacyPolicyButtonBehaviour();
    void OpenSettingsWindow();

    SettingsView* _view;
    IAnalyticsService* _analyticsService;
    ISoundService* _soundService;
    engine::rx::Disposable _subscriptionDispose;
};
