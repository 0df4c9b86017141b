#pragma once
// Plays an AudioClip: clip, loop, volume, pitch, Play, Pause, Stop, isPlaying. A source that is switched off
// with its object stops. A streamed clip plays through a stream of its own, which the mixer refills.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

namespace audio_internal {
class AudioStream;
}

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
    bool Live() const;  // has a name in a mixer that is still open
    void DropStream();
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    unsigned source_ = 0;
    std::weak_ptr<void> owner_;  // the mixer source_ belongs to
    std::shared_ptr<audio_internal::AudioStream> stream_;
};

}  // namespace engine
