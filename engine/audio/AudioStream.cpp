#include "engine/audio/internal/AudioStream.h"

#include <stdexcept>

#define STB_VORBIS_HEADER_ONLY  // the decoder itself comes from libstb
#include <stb_vorbis.h>

#include "engine/audio/internal/AudioMixer.h"

namespace engine::audio_internal {

AudioStream::AudioStream(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {
    if (!clip_ || !clip_->streamed()) throw std::runtime_error("not a streamed clip");
    // The decoder lives in its own arena: what it needs depends on the file's codebooks, never on its length.
    size_t want = clip_->streamDecoderBytes() + 4096;
    for (int attempt = 0; attempt < 4 && !vorbis_; ++attempt, want *= 2) {
        arena_.assign(want, 0);
        stb_vorbis_alloc alloc{reinterpret_cast<char*>(arena_.data()), static_cast<int>(arena_.size())};
        int error = 0;
        vorbis_ = stb_vorbis_open_filename(clip_->streamPath().c_str(), &error, &alloc);
        if (!vorbis_ && error != VORBIS_outofmem) break;
    }
    if (!vorbis_) throw std::runtime_error("cannot open " + clip_->streamPath() + " for streaming");
    pcm_.resize(static_cast<size_t>(kBufferFrames) * static_cast<size_t>(clip_->channels()));
}

AudioStream::~AudioStream() {
    if (vorbis_) stb_vorbis_close(vorbis_);
    if (buffers_[0])
        if (auto owner = owner_.lock()) {
            owner->MakeCurrent();
            if (source_) Detach();
            alDeleteBuffers(kBuffers, buffers_);
        }
}

void AudioStream::Rewind() {
    stb_vorbis_seek_start(vorbis_);
    decodedInPass_ = 0;
}

int AudioStream::Decode() {
    const int channels = clip_->channels();
    const int64_t total = clip_->samples();
    int filled = 0;
    while (filled < kBufferFrames) {
        if (decodedInPass_ >= total) {
            if (!loop) {
                ended_ = true;
                break;
            }
            Rewind();
        }
        // Exactly the recorded length per pass: the decoder can run a few samples past it, which would
        // put a click into every loop.
        int64_t want = std::min<int64_t>(kBufferFrames - filled, total - decodedInPass_);
        int n = stb_vorbis_get_samples_short_interleaved(vorbis_, channels, pcm_.data() + static_cast<size_t>(filled) * channels,
                                                         static_cast<int>(want * channels));
        if (n <= 0) {
            // The file ended before its recorded length: the pass ends here (and so does the stream when
            // not even its first frame decodes, or a loop would spin on nothing).
            bool nothing = decodedInPass_ == 0;
            decodedInPass_ = total;
            if (!loop || nothing) {
                ended_ = true;
                break;
            }
            continue;
        }
        filled += n;
        decodedInPass_ += n;
    }
    return filled;
}

void AudioStream::Queue(ALuint buffer, int frames) {
    alBufferData(buffer, clip_->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm_.data(),
                 static_cast<ALsizei>(static_cast<size_t>(frames) * clip_->channels() * sizeof(int16_t)), clip_->frequency());
    alSourceQueueBuffers(source_, 1, &buffer);
    queued_.emplace_back(buffer, frames);
}

void AudioStream::Start(ALuint source, AudioMixer& mixer) {
    auto owner = owner_.lock();
    if (!buffers_[0] || owner.get() != &mixer) {
        // First start, or the mixer these buffers belonged to has closed.
        if (owner) {
            owner->MakeCurrent();
            alDeleteBuffers(kBuffers, buffers_);
            mixer.MakeCurrent();
        }
        source_ = 0;
        queued_.clear();
        alGenBuffers(kBuffers, buffers_);
        owner_ = mixer.token();
    }
    Detach();
    source_ = source;
    alSourcei(source_, AL_LOOPING, AL_FALSE);  // the stream loops itself
    alSourcei(source_, AL_BUFFER, 0);
    Rewind();
    ended_ = false;
    streamPosition_ = 0;
    for (ALuint b : buffers_) {
        if (ended_) break;
        int frames = Decode();
        if (frames > 0) Queue(b, frames);
    }
}

void AudioStream::Detach() {
    if (!source_) return;
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    queued_.clear();
    source_ = 0;
}

void AudioStream::Refill() {
    if (!source_) return;
    ALint state = 0, processed = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) return;
    if (ended_ && loop) ended_ = false;  // looping was switched on before the last buffer played
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed && !queued_.empty(); ++i) {
        ALuint b = queued_.front().first;
        alSourceUnqueueBuffers(source_, 1, &b);
        streamPosition_ += queued_.front().second;
        queued_.erase(queued_.begin());
        if (ended_) continue;
        int frames = Decode();
        if (frames > 0) Queue(b, frames);
    }
}

int AudioStream::framesAhead() const {
    if (!source_ || queued_.empty()) return kBufferFrames;
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    int ahead = -offset;
    for (auto& q : queued_) ahead += q.second;
    return ahead;
}

float AudioStream::Time() const {
    if (!source_) return 0;
    ALint state = 0, offset = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_PAUSED) return 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    int64_t at = (streamPosition_ + offset) % clip_->samples();
    return static_cast<float>(at) / static_cast<float>(clip_->frequency());
}

}  // namespace engine::audio_internal
