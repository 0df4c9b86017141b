#pragma once
// The mixer of one world: OpenAL Soft's loopback device and context, SDL's output that pulls from it, the
// streaming sources it refills before every slice it mixes, and the audio-configuration event. AudioSystem's
// static calls reach the current world's mixer; sources and clips remember the mixer their OpenAL names
// belong to (through token()) and never touch a mixer that has closed.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL.h>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace engine::audio_internal {

class AudioStream;

class AudioMixer final : public WorldService {
public:
    explicit AudioMixer(World& world);
    ~AudioMixer() override;

    // The current world's mixer, opened, with its context current. Throws when OpenAL cannot start.
    static AudioMixer& Current();
    // The given world's mixer, opened and made current.
    static AudioMixer& Of(World& world);
    // The current world's mixer if it is open, else null (never creates one).
    static AudioMixer* CurrentIfOpen();

    void Open();
    bool isOpen() const { return device_ != nullptr; }
    void Close();
    // Makes this mixer's context the process's current OpenAL context (a no-op when it already is).
    void MakeCurrent();
    bool StartDeviceOutput();
    void StopDeviceOutput();
    bool deviceOutput() const { return sdlDevice_ != 0; }

    // Mixes the next frames into interleaved stereo 16-bit samples, in slices short enough that no stream
    // runs dry between its refills.
    void Render(int16_t* out, int frames);
    // Mixes and discards enough frames for the given seconds (carrying the fraction of a frame), unless the
    // device output runs.
    void Advance(double seconds);

    // Alive exactly while the device is open: OpenAL names made meanwhile are valid while it can be locked.
    std::weak_ptr<AudioMixer> token() const { return alive_; }

    // Streams refill under the render lock, which SDL's audio thread holds while it mixes.
    std::mutex& renderLock() { return renderLock_; }
    void AddStream(const std::shared_ptr<AudioStream>& s);  // with the render lock held
    void RemoveStream(const AudioStream* s);                // with the render lock held

    Event<void(bool)> configurationChanged;

private:
    static void SdlCallback(void* self, Uint8* stream, int len);
    void RenderLocked(int16_t* out, int frames);
    int SafeSliceLocked() const;

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    SDL_AudioDeviceID sdlDevice_ = 0;
    std::mutex renderLock_;
    std::vector<int16_t> scratch_;
    std::vector<std::weak_ptr<AudioStream>> streams_;
    double carry_ = 0;
    std::shared_ptr<AudioMixer> alive_;
};

}  // namespace engine::audio_internal
