/*
 * Runs the title screen from button clicks and one timer. Initialize starts the music and
 * animations, connects the three buttons and may ask for a rating. Play sets a flag that makes
 * later Play and Settings clicks return early, then starts a timer whose callback loads the next
 * scene. Dispose drops that timer.
 */
#include "Scripts/Scene/MainMenu/MainMenuController.h"

#include "Packages/GateWindow/Scripts/GateSignal.h"
#include "Packages/SettingsWindow/Scripts/SettingsSignal.h"
#include "Scripts/Infrastructure/EScene.h"
#include "Scripts/Infrastructure/ProjectConstants.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/World.h"
#include "engine/rx/Observable.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace Scene::MainMenu {

using Infrastructure::ProjectConstants;

int32_t MainMenuController::_initCount = 0;

void MainMenuController::Initialize() {
    _soundService->Background(ProjectConstants::MENU_BACKGROUND_MUSIC, 1.0f);

    _view->TapButton()->onClick().AddListener([this] { TapButtonBehaviour(); });
    _view->PlayButton()->onClick().AddListener([this] { OnPlayButtonClicked(); });
    _view->SettingsButton()->onClick().AddListener([this] { OnSettingsButtonClicked(); });

    // Grows to 1.25 in one second and shrinks back in the next, without end; the link ties the
    // endless tween to the button's object so that it does not outlive it.
    engine::DOScale(_view->PlayButton()->transform(), engine::Vector3(kPulseScale, kPulseScale, 1), kPulseSeconds)
        .SetEase(engine::Ease::InOutQuad)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetLink(_view->PlayButton()->gameObject());

    if (auto* state = _view->MenuAnimation()->animationState()) {
        // The greeting plays once and the looping blink is queued behind it on the same track,
        // delayed by the greeting's end time, or by 0 if no entry came back.
        auto hello = state->SetAnimation(0, "1.hello", false);
        state->AddAnimation(0, "3.blink", true, hello ? hello->animationEnd() : 0.0f);
    }

    // The old value is tested, so the first visit sees 0 and goes on, while later visits in the
    // same process return here and cannot ask for a rating again.
    if (_initCount++ > 0) return;
    if (_playCount->GetPlayCount() == kRatingLaunch) _ratingService->Rate();
}

// The timer's callback uses this controller, so it must not fire after the scene's context is
// gone.
void MainMenuController::Dispose() { _timerDispose.Dispose(); }

void MainMenuController::TapButtonBehaviour() {
    if (auto* state = _view->MenuAnimation()->animationState()) {
        auto tap = state->SetAnimation(0, "4.tap", false);
        state->AddAnimation(0, "3.blink", true, tap ? tap->animationEnd() : 0.0f);
    }
}

void MainMenuController::OnSettingsButtonClicked() {
    if (_isSceneStartLoading) return;
    _soundService->PlaySound(ProjectConstants::MENU_BUTTON_CLICKED, nullptr, false, 1.0f);
    _analyticsService->SendReport(ProjectConstants::MainMenuSettingsClick());
    // The callback captures the bus pointer instead of this, so opening the settings later does
    // not depend on the controller.
    engine::di::SignalBus* bus = _signalBus;
    _signalBus->Fire(GateSignal([bus] { bus->Fire(SettingsSignal{}); }));
}

void MainMenuController::OnPlayButtonClicked() {
    if (_isSceneStartLoading) return;
    _view->LockImage()->gameObject()->SetActive(true);
    _isSceneStartLoading = true;
    _analyticsService->SendReport(ProjectConstants::MainMenuPlayClick());
    // A tap would put "4.tap" on track 0 and replace the start animation set below.
    _view->TapButton()->onClick().RemoveAllListeners();
    _soundService->PlaySound(ProjectConstants::START_BUTTON_CLICK, nullptr, false, 1.0f);
    float startSeconds = 0;
    if (auto* state = _view->MenuAnimation()->animationState())
        if (auto start = state->SetAnimation(0, "5.start", false)) startSeconds = start->animationEnd();
    // A start animation of 3 seconds loads the scene after 1.5; without an animation the delay is
    // 0.
    _timerDispose = engine::rx::Observable<engine::rx::Unit>::Timer(startSeconds / 2.0).Subscribe([this] {
        AnimationEndBehaviour();
    });
}

void MainMenuController::AnimationEndBehaviour() {
    _view->world().scenes().LoadScene(Infrastructure::ToString(Infrastructure::EScene::Map),
                                      engine::LoadSceneMode::Single);
}

}  // namespace Scene::MainMenu
