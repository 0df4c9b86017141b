#include "Source/SceneNavigator.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace Source {

SceneNavigator::~SceneNavigator() { Dispose(); }

void SceneNavigator::SwitchScene(const std::string& sceneName) { SwitchSceneAsync(sceneName, false).Forget(); }

void SceneNavigator::PreloadScene(const std::string& sceneName) { SwitchSceneAsync(sceneName, true).Forget(); }

void SceneNavigator::ReloadScene() {
    engine::Scene* active = engine::World::Current().scenes().GetActiveScene();
    SwitchSceneAsync(active ? active->name() : std::string(), false).Forget();
}

void SceneNavigator::StartPreloadedScene() {
    if (!_loadingSceneProcess || _loadingSceneProcess->isDone())
        throw std::logic_error("[SceneNavigator] Scene already loaded!");
    _onSceneLoadingStart.Invoke();
    _loadingSceneProcess->allowSceneActivation = true;
}

void SceneNavigator::Dispose() {
    for (auto& source : _disposables) source->Cancel();
    _disposables.clear();
}

engine::detail::Wait SceneNavigator::SetDelay(float delayTime) {
    _disposables.push_back(std::make_unique<engine::CancellationTokenSource>());
    return engine::Delay(static_cast<double>(delayTime), engine::DelayType::UnscaledDeltaTime,
                         _disposables.back()->Token());
}

engine::Task<> SceneNavigator::SwitchSceneAsync(std::string sceneName, bool isPreload) {
    if (_isSceneLoading) co_return;
    _isSceneLoading = true;
    if (!isPreload) _onSceneLoadingStart.Invoke();
    co_await SetDelay(DELAY_TIME);

    bool loading = true;
    try {
        _loadingSceneProcess = engine::World::Current().scenes().LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
    } catch (const std::exception& e) {
        // A name that is no scene of the game: end the switch properly, so the loading window closes and
        // later switches are not dropped forever.
        engine::Debug::LogError(std::string("[SceneNavigator] ") + e.what());
        loading = false;
    }
    if (loading) {
        if (isPreload) _loadingSceneProcess->allowSceneActivation = false;
        while (!_loadingSceneProcess->isDone()) {
            _sceneLoadingProgress.Invoke(_loadingSceneProcess->progress());
            co_await engine::Yield();
        }
        co_await SetDelay(DELAY_TIME);
    }
    _onSceneLoadingEnd.Invoke();
    _isSceneLoading = false;
}

}  // namespace Source
