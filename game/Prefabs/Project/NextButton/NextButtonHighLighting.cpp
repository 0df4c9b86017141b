/*
 * Answers presses with a tint and a clip, and after a release starts a cancellable wait that leads
 * back to the idle clip. Pointer down, pointer up and destruction all go through Dispose, so at
 * most one wait is live.
 */
#include "Prefabs/Project/NextButton/NextButtonHighLighting.h"

#include "engine/async/Wait.h"
#include "engine/tween/Tweens.h"

void NextButtonHighLighting::Configure(const Setup& s) {
    _image = s.image;
    _animation = s.animation;
    _click = s.click;
    _idle = s.idle;
    _unclick = s.unclick;
    _darkColor = s.darkColor;
    _shineImage = s.shineImage;
}

void NextButtonHighLighting::PlayClip(const std::shared_ptr<engine::AnimationClip>& clip) {
    // A missing animation or clip makes this a no-op, so callers need no checks.
    if (_animation && clip) _animation->Play(clip->name());
}

void NextButtonHighLighting::Start() { PlayClip(_idle); }

void NextButtonHighLighting::OnPointerDown(engine::PointerEventData&) {
    Dispose();
    if (_image) (void)engine::DOColor(_image.get(), _darkColor, kTintSeconds);
    PlayClip(_click);
}

void NextButtonHighLighting::OnPointerUp(engine::PointerEventData&) {
    if (_shineImage) {  // at once, not over a frame
        engine::Color shine = _shineImage->color();
        shine.a = 0;
        _shineImage->SetColor(shine);
    }
    if (_image) (void)engine::DOColor(_image.get(), engine::Color::white(), kTintSeconds);
    PlayClip(_unclick);
    // Ends the wait of an earlier release, in case two releases arrive without a press between
    // them.
    Dispose();
    _cancellationTokenSource.emplace();
    SetIdleDelay(_cancellationTokenSource->Token()).Forget();
}

engine::Task<> NextButtonHighLighting::SetIdleDelay(engine::CancellationToken token) {
    // The unclick clip's length in whole milliseconds (truncated), counted in game time.
    const int milliseconds = _unclick ? static_cast<int>(_unclick->averageDuration() * 1000.0f) : 0;
    // The button can be destroyed during the wait; the Ref then tests false, and no member is
    // touched after it. A clip of 0.3339 s gives a wait of 0.333 s, a missing clip none.
    engine::Ref<NextButtonHighLighting> self(this);
    co_await engine::Delay(milliseconds / 1000.0, engine::DelayType::DeltaTime, engine::PlayerLoopTiming::Update, token);
    if (!self || token.IsCancellationRequested()) co_return;
    if (_animation) PlayClip(_idle);
}

void NextButtonHighLighting::Dispose() {
    if (_cancellationTokenSource) {
        // Cancel first: the waiting task holds a token and learns only through it that it must not
        // play idle.
        _cancellationTokenSource->Cancel();
        _cancellationTokenSource.reset();
    }
}
