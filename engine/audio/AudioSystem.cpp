#include "engine/audio/AudioSystem.h"

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL.h>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct Mixer {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    SDL_AudioDeviceID sdlDevice = 0;
    std::mutex renderLock;  // SDL's audio thread and the main loop both render
    std::vector<int16_t> scratch;
    double carry = 0;  // fraction of a sample frame left over by Advance
};
Mixer& M() {
    static Mixer m;
    return m;
}

void SdlCallback(void*, Uint8* stream, int len) {
    auto& m = M();
    std::lock_guard<std::mutex> lock(m.renderLock);
    if (m.render) m.render(m.device, stream, len / static_cast<int>(sizeof(int16_t) * AudioSystem::kChannels));
}
}  // namespace

void AudioSystem::Open() {
    auto& m = M();
    if (m.device) return;
    // The loopback device needs no backend; keep OpenAL from probing sound cards.
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        throw std::runtime_error("OpenAL has no loopback device (ALC_SOFT_loopback)");
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    m.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !m.render) throw std::runtime_error("OpenAL's loopback functions are missing");
    m.device = open(nullptr);
    if (!m.device) throw std::runtime_error("cannot open OpenAL's loopback device");
    ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                      ALC_FREQUENCY, kFrequency, 0};
    m.context = alcCreateContext(m.device, attrs);
    if (!m.context || !alcMakeContextCurrent(m.context)) {
        alcCloseDevice(m.device);
        m.device = nullptr;
        throw std::runtime_error("cannot create the OpenAL context");
    }
}

bool AudioSystem::isOpen() { return M().device != nullptr; }

bool AudioSystem::StartDeviceOutput() {
    Open();
    auto& m = M();
    if (m.sdlDevice) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kFrequency;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = SdlCallback;
    m.sdlDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!m.sdlDevice) {
        // No usable device: SDL's dummy driver keeps the clock of playback without a sound card.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) m.sdlDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (!m.sdlDevice) {
        Debug::LogWarning(std::string("[AudioSystem] No audio output: ") + SDL_GetError());
        return false;
    }
    SDL_PauseAudioDevice(m.sdlDevice, 0);
    return true;
}

void AudioSystem::StopDeviceOutput() {
    auto& m = M();
    if (!m.sdlDevice) return;
    SDL_CloseAudioDevice(m.sdlDevice);
    m.sdlDevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<int16_t> AudioSystem::Render(int frames) {
    Open();
    auto& m = M();
    std::vector<int16_t> out(static_cast<size_t>(frames > 0 ? frames : 0) * kChannels);
    if (frames > 0) {
        std::lock_guard<std::mutex> lock(m.renderLock);
        m.render(m.device, out.data(), frames);
    }
    return out;
}

void AudioSystem::Advance(double seconds) {
    auto& m = M();
    if (!m.device || m.sdlDevice || seconds <= 0) return;
    double exact = seconds * kFrequency + m.carry;
    int frames = static_cast<int>(exact);
    m.carry = exact - frames;
    if (frames <= 0) return;
    m.scratch.resize(static_cast<size_t>(frames) * kChannels);
    std::lock_guard<std::mutex> lock(m.renderLock);
    m.render(m.device, m.scratch.data(), frames);
}

void AudioSystem::DriveFromWorld(World& world) {
    world.AddHook(Phase::EndOfFrame, [] { Advance(Time::unscaledDeltaTime()); }, 1000);
}

void AudioSystem::Close() {
    auto& m = M();
    StopDeviceOutput();
    if (m.context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m.context);
        m.context = nullptr;
    }
    if (m.device) {
        alcCloseDevice(m.device);
        m.device = nullptr;
    }
}

Event<void(bool)>& AudioSettings::OnAudioConfigurationChanged() {
    static Event<void(bool)> e;
    return e;
}

}  // namespace engine
