#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;
class World;

// A loaded scene: its name, its position in the project's scene list and its root objects in order.
class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    int handle() const { return handle_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const;

private:
    friend class SceneManager;
    friend class World;
    friend class GameObject;
    friend class Transform;
    friend void DontDestroyOnLoad(GameObject* obj);
    std::string name_;
    int buildIndex_ = -1;
    int handle_ = 0;
    bool loaded_ = false;
    std::vector<GameObject*> roots_;
};

// Builds a scene's content into the scene being loaded (objects are created with GameObject::Create).
using SceneBuilder = std::function<void()>;

struct SceneEntry {
    std::string name;
    SceneBuilder build;
};

// Progress of an asynchronous load: progress goes 0 to 0.9 while loading, waits there while activation is
// held back, and reaches 1 with isDone when the scene is active.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    Event<void(AsyncOperation&)> completed;

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    int buildIndex_ = -1;
    int framesLoading_ = 0;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    // The project's ordered scene list (0 the bootstrap scene, 1 the start scene, ...).
    void SetSceneList(std::vector<SceneEntry> scenes);
    int sceneCountInBuildSettings() const { return static_cast<int>(list_.size()); }
    // The position of a scene name in the list, or -1.
    int BuildIndexOf(const std::string& name) const;
    const std::string& NameAt(int buildIndex) const;

    // Loads at the start of the next frame (the current frame finishes with the old scene).
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads over several frames; the scene becomes active once loaded and allowSceneActivation is set.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads right now (used by tests and by the first scene of a run).
    void LoadSceneImmediate(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

    Scene* GetActiveScene() const { return active_; }
    bool SetActiveScene(Scene* s);
    std::vector<Scene*> LoadedScenes() const;
    Scene* GetSceneByName(const std::string& name) const;
    // The hidden scene that holds objects kept across loads.
    Scene* dontDestroyOnLoadScene() const { return ddol_.get(); }

    // How many frames an asynchronous load takes before it can activate (at least 1).
    void SetAsyncLoadFrames(int frames) { asyncFrames_ = frames < 1 ? 1 : frames; }

    Event<void(Scene*, Scene*)> activeSceneChanged;  // (old, new)
    Event<void(Scene*, LoadSceneMode)> sceneLoaded;
    Event<void(Scene*)> sceneUnloaded;

    // Called by the frame loop at the start of every frame.
    void ProcessFrameStart();
    // True while a scene's builder runs.
    bool building() const { return building_; }

private:
    void CheckIndex(int buildIndex) const;
    void DoLoad(int buildIndex, LoadSceneMode mode);
    void Unload(Scene* s);

    World& world_;
    std::vector<SceneEntry> list_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    // Unloaded scenes stay readable until the next frame starts: handlers of a load (even one started from
    // inside another load's handlers) may still hold them.
    std::vector<std::unique_ptr<Scene>> retired_;
    std::unique_ptr<Scene> ddol_;
    Scene* active_ = nullptr;
    struct Pending {
        int buildIndex;
        LoadSceneMode mode;
    };
    std::vector<Pending> pendingSync_;
    std::vector<std::pair<std::shared_ptr<AsyncOperation>, LoadSceneMode>> pendingAsync_;
    int asyncFrames_ = 3;
    int nextHandle_ = 1;
    bool building_ = false;
};

}  // namespace engine
