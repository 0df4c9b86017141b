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
    // The cancelled switch ends at its next wait without touching the navigator (which may be gone by then),
    // so the navigator frees itself here.
    for (auto& source : _disposables) source->Cancel();
    _disposables.clear();
    _isSceneLoading = false;
}

engine::detail::Wait SceneNavigator::SetDelay(float delayTime, engine::CancellationToken token) {
    return engine::Delay(static_cast<double>(delayTime), engine::DelayType::UnscaledDeltaTime, std::move(token));
}

engine::Task<> SceneNavigator::SwitchSceneAsync(std::string sceneName, bool isPreload) {
    if (_isSceneLoading) co_return;
    _isSceneLoading = true;
    _disposables.push_back(std::make_unique<engine::CancellationTokenSource>());
    engine::CancellationTokenSource* source = _disposables.back().get();
    engine::CancellationToken token = source->Token();
    try {
        if (!isPreload) _onSceneLoadingStart.Invoke();
        co_await SetDelay(DELAY_TIME, token);
        _loadingSceneProcess = engine::World::Current().scenes().LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
        if (isPreload) _loadingSceneProcess->allowSceneActivation = false;
        while (!_loadingSceneProcess->isDone()) {
            _sceneLoadingProgress.Invoke(_loadingSceneProcess->progress());
            co_await engine::Yield(token);
        }
        co_await SetDelay(DELAY_TIME, token);
    } catch (const engine::OperationCanceledException&) {
        co_return;  // disposed: Dispose has freed the navigator, which may no longer exist
    } catch (const std::exception& e) {
        // A name that is no scene of the game, a throwing hook: end the switch properly, so the loading
        // window closes and later switches are not dropped forever.
        engine::Debug::LogError(std::string("[SceneNavigator] ") + e.what());
    }
    std::erase_if(_disposables, [source](const auto& s) { return s.get() == source; });
    // The end hook runs while the navigator is still busy (a switch asked for from it is dropped); the flag
    // clears even when the hook throws.
    struct ClearBusy {
        bool& flag;
        ~ClearBusy() { flag = false; }
    } clearBusy{_isSceneLoading};
    _onSceneLoadingEnd.Invoke();
}

}  // namespace Source
