#pragma once
// Plays an AudioClip: clip, loop, volume, pitch, Play, Pause, Stop, isPlaying. A source that is switched off
// with its object stops.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource final : public Behaviour {
public:
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> c);
    bool loop() const { return loop_; }
    void SetLoop(bool l);
    float volume() const { return volume_; }
    void SetVolume(float v);
    float pitch() const { return pitch_; }
    void SetPitch(float p);

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;

    void OnDisable() override;

private:
    unsigned Source();
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    unsigned source_ = 0;
};

}  // namespace engine
