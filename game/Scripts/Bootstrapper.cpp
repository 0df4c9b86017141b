/*
 * Runs start-up as a chain in which each step starts the next: Start fades out and loads the
 * scene, the scene change starts Wait, and Wait fades in, restores time and destroys the object.
 * The time scale is 0 from the scene change to the end of the last fade, so all timing in that
 * stretch must be unscaled.
 */
#include "Scripts/Bootstrapper.h"

#include "engine/async/Wait.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

void Bootstrapper::Start() {
    // The Single load would otherwise destroy this object with its scene, and the rest of the
    // chain with it.
    engine::DontDestroyOnLoad(gameObject());
    if (_fade) _fade->gameObject()->SetActive(true);
    FadeThen(0.0f, false, [this] {
        auto& scenes = engine::World::Current().scenes();
        // Subscribed before the load, so the change cannot be missed; the handle is kept for
        // removal.
        _sceneChanged = scenes.activeSceneChanged.Add([this](engine::Scene* a, engine::Scene* b) { OnSceneChanged(a, b); });
        scenes.LoadScene(1, engine::LoadSceneMode::Single);
    });
}

void Bootstrapper::OnSceneChanged(engine::Scene*, engine::Scene*) {
    // Works once: without the removal, a later scene change would freeze the game again.
    if (_sceneChanged) {
        engine::World::Current().scenes().activeSceneChanged.Remove(*_sceneChanged);
        _sceneChanged.reset();
    }
    engine::Time::SetTimeScale(0.0f);
    Wait(engine::GetCancellationTokenOnDestroy(this)).Forget();
}

engine::Task<> Bootstrapper::Wait(engine::CancellationToken cancellationToken) {
    co_await engine::Delay(kWaitSeconds, engine::DelayType::UnscaledDeltaTime, engine::PlayerLoopTiming::Update,
                           cancellationToken);
    if (cancellationToken.IsCancellationRequested()) co_return;
    FadeThen(1.0f, true, [this] {
        engine::Time::SetTimeScale(1.0f);
        engine::Destroy(gameObject());
    });
}

void Bootstrapper::FadeThen(float alpha, bool unscaled, std::function<void()> next) {
    // The callbacks passed in capture a raw this, so done runs them only while the Ref still finds
    // the behaviour.
    engine::Ref<Bootstrapper> self(this);
    auto done = [self, next = std::move(next)] {
        if (self) next();
    };
    if (_fade) {
        // OnKill runs when the fade ends and also when the overlay dies half-way, so start-up goes on either way.
        auto fade = engine::DOFade(_fade.get(), alpha, kFadeSeconds);
        if (unscaled) fade.SetUpdate(true);
        fade.OnKill(done);
        return;
    }
    AfterFadeTime(unscaled, engine::GetCancellationTokenOnDestroy(this), std::move(done)).Forget();
}

engine::Task<> Bootstrapper::AfterFadeTime(bool unscaled, engine::CancellationToken token, std::function<void()> next) {
    co_await engine::Delay(kFadeSeconds, unscaled ? engine::DelayType::UnscaledDeltaTime : engine::DelayType::DeltaTime,
                           engine::PlayerLoopTiming::Update, token);
    // The token is not checked here; the callback from FadeThen does its own test for a destroyed
    // behaviour.
    next();
}

void Bootstrapper::OnDestroy() {
    // Still subscribed only if destroyed before the scene changed; the handler captures this and
    // must not outlive it. At shutdown the world may already be gone.
    if (_sceneChanged)
        if (auto* w = engine::World::CurrentOrNull()) w->scenes().activeSceneChanged.Remove(*_sceneChanged);
}
