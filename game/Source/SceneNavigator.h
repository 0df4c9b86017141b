#pragma once
// One switch at a time: start hook, 1 s pause (real time), asynchronous single-mode load with progress
// every frame, 1 s pause, end hook. A request while a switch runs is dropped. A switch that fails (a name
// that is no scene, a hook or scene builder that throws) logs the error and still ends with the end hook;
// Dispose cancels the running switch without the end hook. Either way the navigator is free again.
#include <memory>
#include <vector>

#include "Source/ISceneNavigator.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/async/Wait.h"
#include "engine/core/Scene.h"
#include "engine/di/Deps.h"
#include "engine/di/Hooks.h"

namespace Source {

class SceneNavigator : public ISceneNavigator, public engine::di::IDisposable {
public:
    using Interfaces = engine::Interfaces<ISceneNavigator>;

    static constexpr float DELAY_TIME = 1.0f;

    ~SceneNavigator() override;

    engine::Action<> OnSceneLoadingStart() const override { return _onSceneLoadingStart; }
    void SetOnSceneLoadingStart(engine::Action<> a) override { _onSceneLoadingStart = std::move(a); }
    engine::Action<float> SceneLoadingProgress() const override { return _sceneLoadingProgress; }
    void SetSceneLoadingProgress(engine::Action<float> a) override { _sceneLoadingProgress = std::move(a); }
    engine::Action<> OnSceneLoadingEnd() const override { return _onSceneLoadingEnd; }
    void SetOnSceneLoadingEnd(engine::Action<> a) override { _onSceneLoadingEnd = std::move(a); }

    void SwitchScene(const std::string& sceneName) override;
    void PreloadScene(const std::string& sceneName) override;
    void StartPreloadedScene() override;
    void ReloadScene() override;
    void Dispose() override;

    bool isSceneLoading() const { return _isSceneLoading; }
    // Cancellation sources alive: one while a switch runs, none between switches.
    size_t cancellationSourceCount() const { return _disposables.size(); }

private:
    engine::Task<> SwitchSceneAsync(std::string sceneName, bool isPreload);
    engine::detail::Wait SetDelay(float delayTime, engine::CancellationToken token);

    engine::Action<> _onSceneLoadingStart;
    engine::Action<float> _sceneLoadingProgress;
    engine::Action<> _onSceneLoadingEnd;
    std::shared_ptr<engine::AsyncOperation> _loadingSceneProcess;
    // The running switch's source (Dispose cancels it); dropped when the switch ends.
    std::vector<std::unique_ptr<engine::CancellationTokenSource>> _disposables;
    bool _isSceneLoading = false;
};

}  // namespace Source
