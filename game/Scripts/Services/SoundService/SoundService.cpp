/*
 * Plays clips by name on pooled audio sources, where an inactive game object means a free source.
 * PlaySound takes a source, then either tracks it by clip name as a loop or starts a timer that
 * releases it; StopPlay makes it free again in both cases. Background music is one such loop, with
 * its name and volume remembered. Initialize has to run before a sound is asked for, since it
 * loads the clips.
 */
#include "Scripts/Services/SoundService/SoundService.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/rx/Observable.h"
#include "engine/storage/Resources.h"

using engine::AudioSource;
using engine::Debug;
using engine::GameObject;

SoundService::SoundService() {
    GameObject* container = GameObject::Create("AudioSourceContainer");
    _container = container->transform();
    engine::DontDestroyOnLoad(container);
}

SoundService::~SoundService() {
    // The listener captures this service, so it must not outlive it; after Dispose the handle is
    // empty and nothing is left to remove.
    if (_configHandle) engine::AudioSettings::RemoveConfigurationListener(*_configHandle);
}

void SoundService::Initialize() {
    _configHandle = engine::AudioSettings::OnAudioConfigurationChanged().Add(
        [this](bool changed) { OnAuidoConfigurationChanged(changed); });
    LoadSounds();
    CreatePool(kInitialPoolSize);
}

void SoundService::Dispose() {
    if (_configHandle) {
        engine::AudioSettings::RemoveConfigurationListener(*_configHandle);
        _configHandle.reset();
    }
    for (auto& [id, d] : _disposables) d.Dispose();
    _disposables.clear();
    _finishedTimers.clear();
    // Every player goes quiet and free, and the pool with its sources goes with the container.
    for (auto& ref : _audioPool)
        if (GameObject* go = ref.get(); go && go->activeSelf()) StopPlay(go->GetComponent<AudioSource>(), nullptr);
    _currentPlayList.clear();
    _audioPool.clear();
    if (engine::Transform* c = _container.get()) engine::Destroy(c->gameObject());
    _container = {};
}

void SoundService::LoadSounds() {
    for (auto& clip : engine::Resources::LoadAll<engine::AudioClip>(kAudioFolder))
        _audioClips.emplace(clip->name(), clip);  // names in a folder are unique; the first one stays
}

void SoundService::CreatePool(int count) {
    _audioPool.clear();
    for (int i = 0; i < count; ++i) CreateObject(false);
}

GameObject* SoundService::CreateObject(bool activeByDefault) {
    GameObject* go = GameObject::Create("AudioSource#" + std::to_string(_audioPool.size()), _container.get());
    go->AddComponent<AudioSource>();
    go->SetActive(activeByDefault);
    _audioPool.emplace_back(go);
    return go;
}

bool SoundService::HasFreeElements(GameObject*& element) {
    for (auto& ref : _audioPool)
        if (GameObject* go = ref.get(); go && !go->activeInHierarchy()) {
            element = go;
            return true;
        }
    element = nullptr;
    return false;
}

GameObject* SoundService::GetFreeElement() {
    GameObject* free = nullptr;
    if (HasFreeElements(free)) return free;
    return CreateObject(true);
}

void SoundService::PlaySound(const std::string& name, std::function<void()> onComplete, bool isLoop, float volume) {
    if (name.empty()) {
        Debug::Log("[SoundService] The name of the clip is null!");
        return;
    }
    Debug::Log("[SoundService] Play Sound: " + name);
    GameObject* element = GetFreeElement();
    // A pooled element arrives inactive, a new one active; activating it here marks it as taken
    // before another search for a free source.
    element->SetActive(true);
    AudioSource* player = element->GetComponent<AudioSource>();
    auto clip = _audioClips.find(name);
    if (clip == _audioClips.end()) {
        // Without a clip the player would stay busy forever: free it again at once. A one-shot sound still
        // reports its end, so flows that wait for it go on.
        Debug::LogError("[SoundService] No clip named " + name);
        StopPlay(player, isLoop ? std::function<void()>{} : onComplete);
        return;
    }
    player->SetClip(clip->second);
    if (isLoop) {
        player->SetLoop(true);
        // A loop already tracked under this name goes on with its old volume, and the source just
        // taken is given back.
        if (_currentPlayList.count(name)) {
            StopPlay(player, nullptr);
            return;
        }
        _currentPlayList[name] = player;
    } else {
        DropFinishedTimers();
        // The timer holds a Ref, so it notices a source destroyed before the clip ends; onComplete
        // is then not run either.
        engine::Ref<AudioSource> ref(player);
        uint64_t id = ++_nextTimer;
        _disposables.emplace_back(id, engine::rx::Observable<engine::rx::Unit>::Timer(clip->second->length())
                                          .Subscribe([this, ref, onComplete, id] {
                                              // The callback only notes its number; the entry
                                              // itself goes when a later one-shot sound calls
                                              // DropFinishedTimers.
                                              _finishedTimers.push_back(id);
                                              if (AudioSource* p = ref.get()) StopPlay(p, onComplete);
                                          }));
    }
    player->SetVolume(volume);
    player->Play();
}

// Deactivating the object is what returns the source to the pool. onComplete comes last, so a
// sound it starts can already reuse this source.
void SoundService::StopPlay(AudioSource* player, const std::function<void()>& onComplete) {
    player->Pause();
    player->SetClip(nullptr);
    player->SetLoop(false);
    player->gameObject()->SetActive(false);
    if (onComplete) onComplete();
}

void SoundService::DropFinishedTimers() {
    if (_finishedTimers.empty()) return;
    std::erase_if(_disposables, [this](const auto& entry) {
        return std::find(_finishedTimers.begin(), _finishedTimers.end(), entry.first) != _finishedTimers.end();
    });
    _finishedTimers.clear();
}

void SoundService::StopSound(const std::string& name) {
    auto it = _currentPlayList.find(name);
    if (it == _currentPlayList.end()) return;
    if (AudioSource* p = it->second.get()) StopPlay(p, nullptr);
    _currentPlayList.erase(it);
}

// Covers looping sounds only: one-shot sounds are not in this list and play on to the end of their
// clip.
void SoundService::StopAllSounds() {
    for (auto& [name, ref] : _currentPlayList)
        if (AudioSource* p = ref.get()) StopPlay(p, nullptr);
    _currentPlayList = {};
}

void SoundService::Background(const std::string& name, float volume) {
    // No name: nothing was asked for yet (a configuration change before any music), or a caller's mistake.
    if (name.empty()) {
        Debug::Log("[SoundService] Name is null in Background method");
        return;
    }
    // The same track still playing is left alone, even when the volume asked for differs.
    if (name == _lastBackgroundMusic) {
        auto it = _currentPlayList.find(name);
        if (it != _currentPlayList.end() && it->second && it->second->isPlaying()) return;
    }
    // Stops every loop, not just the music. It also clears an old entry of the same name, which
    // would make PlaySound refuse the restart.
    StopAllSounds();
    // Name and volume are remembered even while muted, when nothing is played.
    _lastBackgroundMusic = name;
    _lastBackgroundMusicVolume = volume;
    if (!_isBackgroundMuted) PlaySound(name, nullptr, true, volume);
}

// Turning music on only clears the flag; a track starts again at the next Background call.
void SoundService::SetBackgroundMuteState(bool state) {
    _isBackgroundMuted = !state;
    if (!state) StopAllSounds();
}

// Restarts the last track if the change stopped it and music is not muted; one still playing goes
// on.
void SoundService::OnAuidoConfigurationChanged(bool) { Background(_lastBackgroundMusic, _lastBackgroundMusicVolume); }
