#pragma once
// The mixer: OpenAL Soft on its loopback device, so nothing depends on a sound card. The window host feeds
// SDL2's audio output from it (SDL's dummy driver where there is no device); the headless host and tests
// render it by hand, in step with the game's clock, and can read the samples. Each world has its own mixer
// (a world service, closed when the world ends); these calls reach the current world's.
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class AudioSystem {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;

    // Opens the mixer if it is not open (idempotent). Throws std::runtime_error if OpenAL cannot start.
    static void Open();
    static bool isOpen();
    // Sends the mix to SDL's audio output (from SDL's audio thread). Falls back to SDL's dummy driver, and
    // returns false (rendering stays manual) when even that cannot open.
    static bool StartDeviceOutput();
    static void StopDeviceOutput();
    // Mixes the next frames (per channel) into interleaved stereo 16-bit samples.
    static std::vector<int16_t> Render(int frames);
    // Mixes and discards enough frames for the given seconds (keeps sources' play state in step with time).
    static void Advance(double seconds);
    // Renders by hand at the end of every frame of this world, by the frame's real time (sound does not
    // follow the time scale), unless the device output runs.
    static void DriveFromWorld(class World& world);
    // Closes the current world's mixer early (the world's end closes it anyway); a no-op without one.
    static void Close();
};

class AudioSettings {
public:
    // Fired when the audio output changes (true when the device itself changed); the current world's event.
    static Event<void(bool)>& OnAudioConfigurationChanged();
    // Removes a listener; safe when the world's audio state has already ended.
    static void RemoveConfigurationListener(Event<void(bool)>::Handle handle);
};

}  // namespace engine
