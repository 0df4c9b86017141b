#pragma once
// Sounds play on audio sources pooled under one object that survives scene loads ("AudioSourceContainer"):
// four to start with, one more whenever none is free, never fewer. Looping sounds are tracked by clip name;
// a one-shot sound frees its source when its clip's length has passed in game time. Dispose cancels the
// pending completions, silences every player and destroys the container with its sources.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Scripts/Services/SoundService/ISoundService.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/di/Deps.h"
#include "engine/di/Hooks.h"
#include "engine/rx/Disposable.h"

class SoundService : public ISoundService, public engine::di::IInitializable, public engine::di::IDisposable {
public:
    using Interfaces = engine::Interfaces<ISoundService>;

    static constexpr const char* kAudioFolder = "Audio";
    static constexpr int kInitialPoolSize = 4;

    SoundService();
    ~SoundService() override;

    void Initialize() override;
    void Dispose() override;

    bool IsBackgroundMuted() const override { return _isBackgroundMuted; }
    const std::string& LastBackgroundMusic() const override { return _lastBackgroundMusic; }
    float LastBackgroundMusicVolume() const override { return _lastBackgroundMusicVolume; }
    void PlaySound(const std::string& name, std::function<void()> onComplete, bool isLoop, float volume) override;
    void StopSound(const std::string& name) override;
    void StopAllSounds() override;
    void Background(const std::string& name, float volume) override;
    void SetBackgroundMuteState(bool state) override;

    // For tests and tools: the pooled objects, in pool order.
    const std::vector<engine::Ref<engine::GameObject>>& pool() const { return _audioPool; }
    size_t pendingTimers() const { return _disposables.size(); }
    engine::Transform* container() const { return _container.get(); }

private:
    void CreatePool(int count);
    engine::GameObject* CreateObject(bool activeByDefault);
    bool HasFreeElements(engine::GameObject*& element);
    engine::GameObject* GetFreeElement();
    void LoadSounds();
    void OnAuidoConfigurationChanged(bool devicewaschanged);
    void StopPlay(engine::AudioSource* player, const std::function<void()>& onComplete);
    void DropFinishedTimers();

    engine::Ref<engine::Transform> _container;
    std::vector<engine::Ref<engine::GameObject>> _audioPool;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> _audioClips;
    // The release timers of one-shot sounds, by number; finished ones are dropped at the next sound.
    std::vector<std::pair<uint64_t, engine::rx::Disposable>> _disposables;
    std::vector<uint64_t> _finishedTimers;
    uint64_t _nextTimer = 0;
    std::map<std::string, engine::Ref<engine::AudioSource>> _currentPlayList;
    bool _isBackgroundMuted = false;
    std::string _lastBackgroundMusic;  // empty: no track asked for yet
    float _lastBackgroundMusicVolume = 0;
    std::optional<engine::Event<void(bool)>::Handle> _configHandle;
};
