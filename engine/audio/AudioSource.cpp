/*
 * Plays a clip through one OpenAL source, which Play creates on demand through Source(). Settings
 * are kept in fields and passed on to OpenAL only while the source is live, so they survive the
 * closing of a mixer. Calls on an existing source first go through OwnerOf or Live, which also
 * make its mixer current. Work on a stream attached to an open mixer is done under that mixer's
 * renderLock.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/internal/AudioMixer.h"
#include "engine/audio/internal/AudioStream.h"

namespace engine {

using audio_internal::AudioMixer;
using audio_internal::AudioStream;

namespace {
// The mixer this source's name belongs to, made current; null once that mixer has closed.
AudioMixer* OwnerOf(const std::weak_ptr<void>& owner) {
    auto p = owner.lock();
    if (!p) return nullptr;
    auto* m = static_cast<AudioMixer*>(p.get());
    m->MakeCurrent();
    return m;
}
}  // namespace

AudioSource::~AudioSource() {
    AudioMixer* m = OwnerOf(owner_);
    // The stream goes before the source: its destructor may still stop and unhook that source,
    // which needs a valid name.
    if (stream_) {
        if (m) {
            std::lock_guard<std::mutex> lock(m->renderLock());
            m->RemoveStream(stream_.get());
            stream_.reset();
        } else {
            stream_.reset();
        }
    }
    if (source_ && m) {
        alSourceStop(source_);
        alDeleteSources(1, &source_);
    }
}

unsigned AudioSource::Source() {
    if (source_ && OwnerOf(owner_)) return source_;
    // None yet, or the mixer it was made in has closed: make one in the mixer of the object's world.
    auto& m = AudioMixer::Of(world());
    // Play registers a stream with the mixer only when stream_ is null, so one left from a closed
    // mixer must go or the new mixer would not know it.
    stream_.reset();
    alGenSources(1, &source_);
    owner_ = m.token();
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);  // no 3D positioning: a plain mixer channel
    alSource3f(source_, AL_POSITION, 0, 0, 0);
    alSourcef(source_, AL_GAIN, volume_);
    alSourcef(source_, AL_PITCH, pitch_);
    alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    return source_;
}

bool AudioSource::Live() const { return source_ && OwnerOf(owner_); }

void AudioSource::DropStream() {
    if (!stream_) return;
    if (AudioMixer* m = OwnerOf(owner_)) {
        std::lock_guard<std::mutex> lock(m->renderLock());
        m->RemoveStream(stream_.get());
        // Clears the stream's own source, so Refill and Time return early even if another
        // reference keeps it alive.
        stream_->Detach();
    }
    stream_.reset();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
    DropStream();
    if (Live()) {
        alSourceStop(source_);
        // OpenAL refuses to delete a buffer still attached to a source, and releasing the old clip
        // below may delete its buffer.
        alSourcei(source_, AL_BUFFER, 0);
    }
    clip_ = std::move(c);
}

void AudioSource::SetLoop(bool l) {
    loop_ = l;
    if (!Live()) return;
    if (stream_) {
        std::lock_guard<std::mutex> lock(static_cast<AudioMixer*>(owner_.lock().get())->renderLock());
        // AL_LOOPING stays off here: with it on, queued buffers would not count as processed and
        // Refill could not replace them.
        stream_->loop = l;
    } else {
        alSourcei(source_, AL_LOOPING, l ? AL_TRUE : AL_FALSE);
    }
}

void AudioSource::SetVolume(float v) {
    volume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (Live()) alSourcef(source_, AL_GAIN, volume_);
}

void AudioSource::SetPitch(float p) {
    pitch_ = p <= 0 ? 0.01f : p;
    if (Live()) alSourcef(source_, AL_PITCH, pitch_);
}

void AudioSource::Play() {
    if (!clip_ || !isActiveAndEnabled()) return;
    unsigned s = Source();
    auto* m = static_cast<AudioMixer*>(owner_.lock().get());
    if (clip_->streamed()) {
        std::lock_guard<std::mutex> lock(m->renderLock());
        if (!stream_) {
            stream_ = std::make_shared<AudioStream>(clip_);
            m->AddStream(stream_);
        }
        alSourceStop(s);
        // Set before Start, which already decodes the first buffers and consults loop when the
        // clip ends within them.
        stream_->loop = loop_;
        stream_->Start(s, *m);
        alSourcePlay(s);
        return;
    }
    alSourceStop(s);
    alSourcei(s, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(audio_internal::ClipAccess::Buffer(*clip_, *m)));
    alSourcePlay(s);
}

void AudioSource::Pause() {
    if (Live()) alSourcePause(source_);
}

void AudioSource::UnPause() {
    if (!Live()) return;
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // alSourcePlay on a playing source would restart it, and on a stopped one would replay it.
    if (state == AL_PAUSED) alSourcePlay(source_);
}

void AudioSource::Stop() {
    if (Live()) alSourceStop(source_);
}

bool AudioSource::isPlaying() const {
    if (!Live()) return false;
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float AudioSource::time() const {
    if (!Live()) return 0;
    if (stream_) {
        std::lock_guard<std::mutex> lock(static_cast<AudioMixer*>(owner_.lock().get())->renderLock());
        // OpenAL's offset covers just the buffers still queued; Time adds the frames already
        // unqueued.
        return stream_->Time();
    }
    ALfloat t = 0;
    alGetSourcef(source_, AL_SEC_OFFSET, &t);
    return t;
}

// Stops instead of pausing, so UnPause has no effect afterwards.
void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
