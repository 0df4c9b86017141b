#include "Scripts/Bootstrapper.h"

#include "engine/async/Wait.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

void Bootstrapper::Start() {
    engine::DontDestroyOnLoad(gameObject());
    if (!_fade) return;
    _fade->gameObject()->SetActive(true);
    engine::DOFade(_fade.get(), 0.0f, kFadeSeconds).OnComplete([this] {
        auto& scenes = engine::World::Current().scenes();
        _sceneChanged = scenes.activeSceneChanged.Add([this](engine::Scene* a, engine::Scene* b) { OnSceneChanged(a, b); });
        scenes.LoadScene(1, engine::LoadSceneMode::Single);
    });
}

void Bootstrapper::OnSceneChanged(engine::Scene*, engine::Scene*) {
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
    if (cancellationToken.IsCancellationRequested() || !_fade) co_return;
    engine::DOFade(_fade.get(), 1.0f, kFadeSeconds).SetUpdate(true).OnComplete([this] {
        engine::Time::SetTimeScale(1.0f);
        engine::Destroy(gameObject());
    });
}

void Bootstrapper::OnDestroy() {
    if (_sceneChanged)
        if (auto* w = engine::World::CurrentOrNull()) w->scenes().activeSceneChanged.Remove(*_sceneChanged);
}
