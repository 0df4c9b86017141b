/*
 * Queues scene loads and carries them out at the start of a frame, keeping track of the loaded
 * scenes and the active one. A name is resolved to a position in the scene list, so the list must
 * be set before loading. ProcessFrameStart hands due loads to DoLoad, which in Single mode unloads
 * the old scenes, then builds the new one with life-cycle callbacks held back and raises the
 * events last. LoadSceneImmediate goes straight to DoLoad.
 */
#include <algorithm>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const { return roots_; }
int Scene::rootCount() const { return static_cast<int>(roots_.size()); }

SceneManager::SceneManager(World& world) : world_(world) {
    ddol_ = std::make_unique<Scene>();
    ddol_->name_ = "DontDestroyOnLoad";
    ddol_->handle_ = nextHandle_++;
    ddol_->loaded_ = true;
    // Until the first load, objects go into an empty, unnamed scene.
    auto first = std::make_unique<Scene>();
    // The hidden scene has taken handle 1, so this one gets 2 and scenes loaded later count up
    // from 3.
    first->handle_ = nextHandle_++;
    first->loaded_ = true;
    active_ = first.get();
    scenes_.push_back(std::move(first));
}

SceneManager::~SceneManager() = default;

void SceneManager::SetSceneList(std::vector<SceneEntry> scenes) { list_ = std::move(scenes); }

// When two entries share a name, the one earlier in the list wins.
int SceneManager::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < list_.size(); ++i)
        if (list_[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& SceneManager::NameAt(int buildIndex) const {
    CheckIndex(buildIndex);
    return list_[static_cast<size_t>(buildIndex)].name;
}

void SceneManager::CheckIndex(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list_.size()))
        throw std::out_of_range("[SceneManager] No scene at list position " + std::to_string(buildIndex));
}

static int IndexOrThrow(const SceneManager& sm, const std::string& name) {
    int i = sm.BuildIndexOf(name);
    if (i < 0) throw std::invalid_argument("[SceneManager] Scene '" + name + "' is not in the scene list");
    return i;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { LoadScene(IndexOrThrow(*this, name), mode); }

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    // Checked at the call, so a bad position throws to the caller and not later, when the queue is
    // processed.
    CheckIndex(buildIndex);
    pendingSync_.push_back({buildIndex, mode});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return LoadSceneAsync(IndexOrThrow(*this, name), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    CheckIndex(buildIndex);
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    pendingAsync_.emplace_back(op, mode);
    return op;
}

void SceneManager::LoadSceneImmediate(int buildIndex, LoadSceneMode mode) {
    CheckIndex(buildIndex);
    DoLoad(buildIndex, mode);
}

bool SceneManager::SetActiveScene(Scene* s) {
    // The hidden scene is refused: new objects go into the active scene and would otherwise
    // outlive every load.
    if (!s || !s->loaded_ || s == ddol_.get()) return false;
    if (s == active_) return true;
    Scene* old = active_;
    active_ = s;
    activeSceneChanged.Invoke(old, s);
    return true;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->loaded_) out.push_back(s.get());
    return out;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->loaded_ && s->name_ == name) return s.get();
    return nullptr;
}

// The record itself stays in scenes_ until DoLoad retires it, so sceneUnloaded handlers can still
// read the scene, though its objects are gone.
void SceneManager::Unload(Scene* s) {
    world_.DestroySceneObjects(s);
    s->loaded_ = false;
    sceneUnloaded.Invoke(s);
}

void SceneManager::DoLoad(int buildIndex, LoadSceneMode mode) {
    Scene* old = active_;
    if (mode == LoadSceneMode::Single) {
        // A snapshot: an unload's callbacks may load further scenes. Records are never freed here, only
        // retired, so every pointer in it stays valid.
        std::vector<Scene*> going;
        for (auto& s : scenes_)
            if (s->loaded_) going.push_back(s.get());
        // The flag is tested again because a callback of an earlier unload may have loaded another
        // scene and so unloaded this one.
        for (Scene* s : going)
            if (s->loaded_) Unload(s);
        for (auto& s : scenes_)
            if (!s->loaded_) retired_.push_back(std::move(s));
        // Moving the records out left null pointers behind, which the other loops over scenes_
        // would dereference.
        std::erase(scenes_, nullptr);
    }
    auto fresh = std::make_unique<Scene>();
    fresh->name_ = list_[static_cast<size_t>(buildIndex)].name;
    fresh->buildIndex_ = buildIndex;
    fresh->handle_ = nextHandle_++;
    fresh->loaded_ = true;
    Scene* s = fresh.get();
    scenes_.push_back(std::move(fresh));
    // Worked out before active_ is overwritten. An additive load takes over only if no loaded
    // scene is active.
    bool makeActive = mode == LoadSceneMode::Single || !active_ || !active_->loaded_;
    Scene* previousActive = active_;
    active_ = s;  // new objects go into the scene being built
    // Behaviours added by the builder are queued, not woken, so the whole scene exists before the
    // first Awake runs.
    world_.SuspendLifecycle();
    building_ = true;
    // A builder that throws is logged and the load goes on with what it made, so building_ and the
    // suspend count are still reset below.
    try {
        if (list_[static_cast<size_t>(buildIndex)].build) list_[static_cast<size_t>(buildIndex)].build();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
    building_ = false;
    // Restored before the life cycle resumes, so objects created in an Awake go into the scene
    // that was active, not the additive one.
    if (!makeActive) active_ = previousActive;
    world_.ResumeLifecycle();
    world_.ResetLevelLoadTime();
    if (makeActive) activeSceneChanged.Invoke(old, s);
    sceneLoaded.Invoke(s, mode);
}

void SceneManager::ProcessFrameStart() {
    retired_.clear();
    // Taken out of the member first: a LoadScene called from a callback during these loads then
    // waits for the next frame and cannot disturb this loop.
    auto sync = std::move(pendingSync_);
    pendingSync_.clear();
    for (auto& p : sync) DoLoad(p.buildIndex, p.mode);

    for (size_t i = 0; i < pendingAsync_.size();) {
        auto& [op, mode] = pendingAsync_[i];
        if (op->framesLoading_ < asyncFrames_) {
            ++op->framesLoading_;
            // With the default of 3 frames, progress reads 0.3, 0.6 and 0.9 on successive frames.
            op->progress_ = 0.9f * static_cast<float>(op->framesLoading_) / static_cast<float>(asyncFrames_);
        }
        if (op->framesLoading_ >= asyncFrames_ && op->allowSceneActivation) {
            // Copies are needed because op and mode refer into pendingAsync_: the erase ends them,
            // and callbacks in DoLoad may append to the vector.
            auto keep = op;
            LoadSceneMode m = mode;
            pendingAsync_.erase(pendingAsync_.begin() + static_cast<long>(i));
            DoLoad(keep->buildIndex_, m);
            keep->progress_ = 1.0f;
            keep->done_ = true;
            keep->completed.Invoke(*keep);
            // The erase moved the next entry into position i, so i must not advance.
            continue;
        }
        ++i;
    }
}

}  // namespace engine
