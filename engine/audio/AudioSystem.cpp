/*
 * Mixes a world's sound by pulling frames out of an OpenAL loopback device, either from SDL's
 * audio callback or by hand through Render and Advance. Both routes end in RenderLocked, which
 * refills the streams and then mixes a slice short enough for them, with renderLock_ held. The
 * static calls at the bottom look up the current world's mixer: some open it on demand, others do
 * nothing while it is closed. Close takes things down in a fixed order: output, token, streams,
 * context, device.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/audio/internal/AudioMixer.h"
#include "engine/audio/internal/AudioStream.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace audio_internal {

AudioMixer::AudioMixer(World&) {}

AudioMixer::~AudioMixer() { Close(); }

AudioMixer& AudioMixer::Current() { return Of(World::Current()); }

// Open returns early on a mixer that is already open, so MakeCurrent is still needed in case
// another world's context was current.
AudioMixer& AudioMixer::Of(World& world) {
    auto& m = world.Service<AudioMixer>();
    m.Open();
    m.MakeCurrent();
    return m;
}

// Finding an open mixer also makes its context current, so even AudioSystem::isOpen() can switch
// the process's OpenAL context.
AudioMixer* AudioMixer::CurrentIfOpen() {
    World* w = World::CurrentOrNull();
    AudioMixer* m = w ? w->FindService<AudioMixer>() : nullptr;
    if (!m || !m->isOpen()) return nullptr;
    m->MakeCurrent();
    return m;
}

// device_ doubles as the open flag. A failure after it is set must put it back to null, or the
// next call would return early without a context.
void AudioMixer::Open() {
    if (device_) return;
    // The loopback device needs no backend; keep OpenAL from probing sound cards.
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        throw std::runtime_error("OpenAL has no loopback device (ALC_SOFT_loopback)");
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render_) throw std::runtime_error("OpenAL's loopback functions are missing");
    device_ = open(nullptr);
    if (!device_) throw std::runtime_error("cannot open OpenAL's loopback device");
    // Key and value pairs ended by 0. This is the format the loopback device writes, so it must
    // agree with the interleaved int16_t stereo buffers that RenderLocked steps through.
    ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                      ALC_FREQUENCY, AudioSystem::kFrequency, 0};
    context_ = alcCreateContext(device_, attrs);
    if (!context_ || !alcMakeContextCurrent(context_)) {
        if (context_) alcDestroyContext(context_);
        context_ = nullptr;
        alcCloseDevice(device_);
        device_ = nullptr;
        throw std::runtime_error("cannot create the OpenAL context");
    }
    // The empty deleter means this pointer does not own the mixer. It exists so that weak copies
    // from token() expire when Close resets it.
    alive_ = std::shared_ptr<AudioMixer>(this, [](AudioMixer*) {});
}

void AudioMixer::MakeCurrent() {
    if (context_ && alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

// Runs on SDL's audio thread, hence the lock. SDL gives the length in bytes: 4096 bytes at 2 bytes
// for each of 2 channels are 1024 frames.
void AudioMixer::SdlCallback(void* self, Uint8* stream, int len) {
    auto* m = static_cast<AudioMixer*>(self);
    std::lock_guard<std::mutex> lock(m->renderLock_);
    m->RenderLocked(reinterpret_cast<int16_t*>(stream), len / static_cast<int>(sizeof(int16_t) * AudioSystem::kChannels));
}

bool AudioMixer::StartDeviceOutput() {
    Open();
    if (sdlDevice_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = AudioSystem::kFrequency;
    want.format = AUDIO_S16SYS;
    want.channels = AudioSystem::kChannels;
    want.samples = 1024;
    want.callback = SdlCallback;
    want.userdata = this;
    // The 0 for allowed changes makes SDL convert to the hardware's format itself, so the callback
    // can rely on the requested one.
    sdlDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!sdlDevice_) {
        // No usable device: SDL's dummy driver keeps the clock of playback without a sound card.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // SDL picks its driver when the audio subsystem starts, so the subsystem is shut down
        // first and started again for the new value to count.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) sdlDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (!sdlDevice_) {
        Debug::LogWarning(std::string("[AudioSystem] No audio output: ") + SDL_GetError());
        return false;
    }
    // SDL opens devices paused; the callback starts running only from here.
    SDL_PauseAudioDevice(sdlDevice_, 0);
    return true;
}

// Don't call this with the render lock held: closing waits for the callback, which may itself be
// waiting for that lock.
void AudioMixer::StopDeviceOutput() {
    if (!sdlDevice_) return;
    SDL_CloseAudioDevice(sdlDevice_);  // waits for a running callback
    sdlDevice_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::AddStream(const std::shared_ptr<AudioStream>& s) { streams_.push_back(s); }

// Also drops entries whose stream has already been destroyed, since the list holds only weak
// references.
void AudioMixer::RemoveStream(const AudioStream* s) {
    std::erase_if(streams_, [s](const std::weak_ptr<AudioStream>& w) {
        auto p = w.lock();
        return !p || p.get() == s;
    });
}

// Takes pitch as source frames used per mixed frame: 8192 frames ahead at pitch 2 allow 8192 / 2 /
// 2 = 2048. The lower bound on pitch avoids dividing by zero, and the minimum of 16 keeps
// RenderLocked's loop moving when a stream has nothing queued.
int AudioMixer::SafeSliceLocked() const {
    // Each slice may not use up more than a stream holds beyond its oldest buffer, at the stream's own pace.
    int slice = 4096;
    for (auto& w : streams_) {
        auto s = w.lock();
        if (!s || !s->source()) continue;
        ALfloat pitch = 1;
        alGetSourcef(s->source(), AL_PITCH, &pitch);
        double perFrame = std::max(1e-3, static_cast<double>(pitch));
        // Half the queue ahead: room for the resampler's look-ahead past the slice.
        int fit = static_cast<int>(s->framesAhead() / perFrame / 2);
        slice = std::min(slice, std::max(fit, 16));
    }
    return slice;
}

// The caller holds renderLock_. The slice is worked out again after each refill, because both the
// queues and the pitches may have changed. Without streams, 10000 frames are mixed as 4096, 4096
// and 1808.
void AudioMixer::RenderLocked(int16_t* out, int frames) {
    if (!render_) return;
    MakeCurrent();
    while (frames > 0) {
        for (auto& w : streams_)
            if (auto s = w.lock()) s->Refill();
        int n = std::min(frames, SafeSliceLocked());
        render_(device_, out, n);
        // The render call counts frames, but the pointer moves by samples, two to a frame.
        out += static_cast<size_t>(n) * AudioSystem::kChannels;
        frames -= n;
    }
}

void AudioMixer::Render(int16_t* out, int frames) {
    Open();
    if (frames <= 0) return;
    std::lock_guard<std::mutex> lock(renderLock_);
    RenderLocked(out, frames);
}

// Keeps the fraction of a frame so that rounding does not make sound drift from game time. Steps
// of 0.008 s are 352.8 frames: the first mixes 352 and carries 0.8, the second reaches 353.6 and
// mixes 353.
void AudioMixer::Advance(double seconds) {
    if (!device_ || sdlDevice_ || seconds <= 0) return;
    double exact = seconds * AudioSystem::kFrequency + carry_;
    int frames = static_cast<int>(exact);
    carry_ = exact - frames;
    if (frames <= 0) return;
    scratch_.resize(static_cast<size_t>(frames) * AudioSystem::kChannels);
    std::lock_guard<std::mutex> lock(renderLock_);
    RenderLocked(scratch_.data(), frames);
}

// Output stops first, and outside the lock, so that no callback can use the context while it is
// destroyed. The context goes before its device, which cannot close while it still has one.
// Calling this again is harmless, and Open can start afresh afterwards.
void AudioMixer::Close() {
    StopDeviceOutput();
    alive_.reset();  // sources and clips let go of their names without touching the device
    {
        std::lock_guard<std::mutex> lock(renderLock_);
        streams_.clear();
    }
    if (context_) {
        // Another world's context may be the current one; that one is left in place.
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        context_ = nullptr;
    }
    if (device_) {
        alcCloseDevice(device_);
        device_ = nullptr;
    }
    render_ = nullptr;
    carry_ = 0;
}

}  // namespace audio_internal

using audio_internal::AudioMixer;

void AudioSystem::Open() { AudioMixer::Current(); }

bool AudioSystem::isOpen() { return AudioMixer::CurrentIfOpen() != nullptr; }

bool AudioSystem::StartDeviceOutput() { return AudioMixer::Current().StartDeviceOutput(); }

void AudioSystem::StopDeviceOutput() {
    if (AudioMixer* m = AudioMixer::CurrentIfOpen()) m->StopDeviceOutput();
}

// A negative count is treated as zero and gives an empty vector, though the mixer is still opened.
std::vector<int16_t> AudioSystem::Render(int frames) {
    auto& m = AudioMixer::Current();
    std::vector<int16_t> out(static_cast<size_t>(frames > 0 ? frames : 0) * kChannels);
    m.Render(out.data(), frames);
    return out;
}

void AudioSystem::Advance(double seconds) {
    if (AudioMixer* m = AudioMixer::CurrentIfOpen()) m->Advance(seconds);
}

// Fetches the mixer without opening it, so the hook does nothing until something else calls Open.
void AudioSystem::DriveFromWorld(World& world) {
    auto* mixer = &world.Service<AudioMixer>();
    world.AddHook(Phase::EndOfFrame, [mixer] {
        mixer->MakeCurrent();
        mixer->Advance(Time::unscaledDeltaTime());
    }, 1000);
}

// Uses FindService rather than Current, which would open a mixer just to close it.
void AudioSystem::Close() {
    if (World* w = World::CurrentOrNull())
        if (AudioMixer* m = w->FindService<AudioMixer>()) m->Close();
}

// Reaches the service without opening it, so listeners can be added before OpenAL has started.
Event<void(bool)>& AudioSettings::OnAudioConfigurationChanged() {
    return World::Current().Service<AudioMixer>().configurationChanged;
}

void AudioSettings::RemoveConfigurationListener(Event<void(bool)>::Handle handle) {
    if (World* w = World::CurrentOrNull())
        if (AudioMixer* m = w->FindService<AudioMixer>()) m->configurationChanged.Remove(handle);
}

}  // namespace engine
