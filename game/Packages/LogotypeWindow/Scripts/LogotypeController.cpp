/*
 * Runs the splash as a chain of callbacks: Initialize starts the preparation, and the player's
 * answer leads either through playback, timer and closing fade or straight to LoadMainMenu. The
 * two event handles live until the first answer arrives, and the timer handle lives on for
 * Dispose.
 */
#include "Packages/LogotypeWindow/Scripts/LogotypeController.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/rx/Observable.h"
#include "engine/tween/Tweens.h"

void LogotypeController::Initialize() {
    _view->gameObject()->SetActive(true);
    PrepareVideo();
}

void LogotypeController::PrepareVideo() {
    engine::VideoPlayer* player = _view->VideoPlayer();
    // Both handlers are attached before Prepare, so an answer that comes at once is not missed.
    prepared_ = player->prepareCompleted.Add([this](engine::VideoPlayer* p) { OnVideoPrepare(p); });
    error_ = player->errorReceived.Add([this](engine::VideoPlayer* p, const std::string& m) { OnVideoError(p, m); });
    _analyticService->SendReport({"funnel", "splashscreen"});
    player->Prepare();
}

void LogotypeController::Unsubscribe(engine::VideoPlayer* player) {
    if (prepared_) player->prepareCompleted.Remove(*prepared_);
    if (error_) player->errorReceived.Remove(*error_);
    prepared_.reset();
    error_.reset();
}

void LogotypeController::OnVideoPrepare(engine::VideoPlayer* player) {
    Unsubscribe(player);
    const double frameRate = player->frameRate();
    engine::Image* fade = _view->FadeScreen();
    fade->SetColor(engine::Color(1, 1, 1, 1));
    // The delay is frame time times kHiddenFrames: at 30 frames per second, 1 / 30 * 3 = 0.1 s.
    engine::DOFade(fade, 0.0f, kFirstFadeSeconds).SetDelay(static_cast<float>(1.0 / frameRate * kHiddenFrames));
    player->Play();
    _timerDispose = engine::rx::Observable<engine::rx::Unit>::Timer(player->length()).Subscribe([this] { OnClipEnd(); });
}

void LogotypeController::OnClipEnd() {
    engine::Image* fade = _view->FadeScreen();
    fade->SetColor(engine::Color(1, 1, 1, 0));
    engine::Ref<LogotypeView> view = _view;
    // The captured view reference is tested first, so if the view is gone when the fade ends, the
    // controller is not touched.
    engine::DOFade(fade, 1.0f, kLastFadeSeconds).OnComplete([this, view] {
        if (view) LoadMainMenu();
    });
}

void LogotypeController::OnVideoError(engine::VideoPlayer* player, const std::string& message) {
    Unsubscribe(player);
    engine::Debug::LogError(std::string(kErrorPrefix) + message);
    LoadMainMenu();
}

void LogotypeController::LoadMainMenu() { _view->world().scenes().LoadScene("MainMenu", engine::LoadSceneMode::Single); }

// Stops a pending OnClipEnd, whose callback holds a plain pointer to this controller.
void LogotypeController::Dispose() { _timerDispose.Dispose(); }
