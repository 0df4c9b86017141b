#pragma once
// Plays the game's sounds and music by clip name.
#include <functional>
#include <string>

class ISoundService {
public:
    virtual ~ISoundService() = default;
    virtual bool IsBackgroundMuted() const = 0;
    virtual const std::string& LastBackgroundMusic() const = 0;
    virtual float LastBackgroundMusicVolume() const = 0;
    // Plays a clip once (onComplete runs after the clip's length in game time) or in a loop (tracked by
    // name; its onComplete never runs).
    virtual void PlaySound(const std::string& name, std::function<void()> onComplete, bool isLoop, float volume) = 0;
    // Stops a looping sound by name.
    virtual void StopSound(const std::string& name) = 0;
    virtual void StopAllSounds() = 0;
    virtual void Background(const std::string& name, float volume) = 0;
    // true: music on; false: music off (stops every looping sound).
    virtual void SetBackgroundMuteState(bool state) = 0;
};
