#pragma once
// The title screen: menu music, the mascot's greeting and blinking, a pulsing Play button. Settings puts
// the parental gate in front of the settings panel; Play locks the screen, plays the mascot's start and
// loads "Map" half-way through it. The first visit of a process on the third launch asks for a rating.
#include <cstdint>

#include "Scripts/Scene/MainMenu/MainMenuView.h"
#include "Scripts/Services/AnalyticsService/IAnalyticsService.h"
#include "Scripts/Services/PlayCountService/PlayCountService/IPlayCount.h"
#include "Scripts/Services/RatingService/IRatingService.h"
#include "Scripts/Services/SoundService/ISoundService.h"
#include "Source/ISceneNavigator.h"
#include "engine/di/Deps.h"
#include "engine/di/Hooks.h"
#include "engine/di/SignalBus.h"
#include "engine/rx/Disposable.h"

namespace Scene::MainMenu {

class MainMenuController : public engine::di::IInitializable, public engine::di::IDisposable {
public:
    using Deps = engine::Deps<MainMenuView*, engine::di::SignalBus*, IAnalyticsService*, IPlayCount*, IRatingService*,
                              Source::ISceneNavigator*, ISoundService*>;

    static constexpr float kPulseScale = 1.25f;
    static constexpr float kPulseSeconds = 1.0f;
    static constexpr int kRatingLaunch = 3;

    MainMenuController(MainMenuView* view, engine::di::SignalBus* signalBus, IAnalyticsService* analyticsService,
                       IPlayCount* playCount, IRatingService* ratingService, Source::ISceneNavigator* sceneNavigator,
                       ISoundService* soundService)
        : _view(view), _signalBus(signalBus), _analyticsService(analyticsService), _playCount(playCount),
          _ratingService(ratingService), _sceneNavigator(sceneNavigator), _soundService(soundService) {}

    void Initialize() override;
    void Dispose() override;

    // Loads "Map" directly (no navigator, no loading window).
    void AnimationEndBehaviour();

    bool isSceneStartLoading() const { return _isSceneStartLoading; }

private:
    friend class MainMenuControllerProbe;  // tests start a "new process"

    void TapButtonBehaviour();
    void OnPlayButtonClicked();
    void OnSettingsButtonClicked();

    MainMenuView* _view;
    engine::di::SignalBus* _signalBus;
    IAnalyticsService* _analyticsService;
    IPlayCount* _playCount;
    IRatingService* _ratingService;
    Source::ISceneNavigator* _sceneNavigator;
    ISoundService* _soundService;
    engine::rx::Disposable _timerDispose;
    bool _isSceneStartLoading = false;

    // Main-menu visits of this process so far.
    static int32_t _initCount;
};

}  // namespace Scene::MainMenu
