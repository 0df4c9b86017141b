#pragma once
// Switches scenes by name, with a loading hook before, progress while loading and a hook after.
#include <string>

#include "engine/core/Action.h"

namespace Source {

class ISceneNavigator {
public:
    virtual ~ISceneNavigator() = default;
    virtual engine::Action<> OnSceneLoadingStart() const = 0;
    virtual void SetOnSceneLoadingStart(engine::Action<> a) = 0;
    virtual engine::Action<float> SceneLoadingProgress() const = 0;
    virtual void SetSceneLoadingProgress(engine::Action<float> a) = 0;
    virtual engine::Action<> OnSceneLoadingEnd() const = 0;
    virtual void SetOnSceneLoadingEnd(engine::Action<> a) = 0;
    // A visible switch; returns once the start hook has run. Dropped while another switch runs.
    virtual void SwitchScene(const std::string& sceneName) = 0;
    // Loads a scene without activating it and without the start hook.
    virtual void PreloadScene(const std::string& sceneName) = 0;
    // Activates the scene a preload holds back; throws "[SceneNavigator] Scene already loaded!" when none is.
    virtual void StartPreloadedScene() = 0;
    // A visible switch to the active scene itself.
    virtual void ReloadScene() = 0;
};

}  // namespace Source
