#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioSource::~AudioSource() {
    if (source_ && AudioSystem::isOpen()) {
        alSourceStop(source_);
        alDeleteSources(1, &source_);
    }
}

unsigned AudioSource::Source() {
    if (!source_) {
        AudioSystem::Open();
        alGenSources(1, &source_);
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);  // no 3D positioning: a plain mixer channel
        alSource3f(source_, AL_POSITION, 0, 0, 0);
        alSourcef(source_, AL_GAIN, volume_);
        alSourcef(source_, AL_PITCH, pitch_);
        alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    }
    return source_;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
    if (source_) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
    }
    clip_ = std::move(c);
}

void AudioSource::SetLoop(bool l) {
    loop_ = l;
    if (source_) alSourcei(source_, AL_LOOPING, l ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetVolume(float v) {
    volume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (source_) alSourcef(source_, AL_GAIN, volume_);
}

void AudioSource::SetPitch(float p) {
    pitch_ = p <= 0 ? 0.01f : p;
    if (source_) alSourcef(source_, AL_PITCH, pitch_);
}

void AudioSource::Play() {
    if (!clip_ || !isActiveAndEnabled()) return;
    unsigned s = Source();
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(clip_->alBuffer()));
    alSourcePlay(s);
}

void AudioSource::Pause() {
    if (source_) alSourcePause(source_);
}

void AudioSource::UnPause() {
    if (!source_) return;
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) alSourcePlay(source_);
}

void AudioSource::Stop() {
    if (source_) alSourceStop(source_);
}

bool AudioSource::isPlaying() const {
    if (!source_) return false;
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float AudioSource::time() const {
    if (!source_) return 0;
    ALfloat t = 0;
    alGetSourcef(source_, AL_SEC_OFFSET, &t);
    return t;
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
