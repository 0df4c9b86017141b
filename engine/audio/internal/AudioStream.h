#pragma once
// A long clip playing from its file: a Vorbis decoder in a fixed arena and a few OpenAL buffers queued on
// one source. The mixer refills the buffers the source has finished before every slice it mixes; a looping
// stream goes on from the clip's first sample right after its last one, so the seam is seamless.
#include <cstdint>
#include <memory>
#include <vector>

#include <AL/al.h>

#include "engine/audio/AudioClip.h"

struct stb_vorbis;

namespace engine::audio_internal {

class AudioMixer;

// The parts of a clip only the mixer uses.
struct ClipAccess {
    // The decoded clip's buffer in this mixer, made on first use (again after the mixer it was made in closed).
    static ALuint Buffer(const AudioClip& clip, AudioMixer& mixer);
};

class AudioStream {
public:
    static constexpr int kBuffers = 4;
    static constexpr int kBufferFrames = 8192;  // about 0.19 s at 44.1 kHz

    // Opens the clip's file; throws std::runtime_error when it cannot be read.
    explicit AudioStream(std::shared_ptr<const AudioClip> clip);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // All of these run with the mixer's render lock held and the mixer's context current.
    // Rewinds, fills the buffers and queues them on the (stopped) source of this mixer.
    void Start(ALuint source, AudioMixer& mixer);
    // Takes every buffer off the (stopped) source.
    void Detach();
    // Decodes into the buffers the source has played and queues them again.
    void Refill();
    // Seconds into the clip where the source is now.
    float Time() const;

    bool loop = false;
    ALuint source() const { return source_; }
    // Source frames the queue holds that the source has not played yet, at least.
    int framesAhead() const;
    // Bytes this stream holds, whatever the clip's length: the decoder's arena and the PCM buffers.
    size_t bytesHeld() const { return arena_.size() + pcm_.size() * sizeof(int16_t) + kBuffers * bufferBytes(); }

private:
    size_t bufferBytes() const { return static_cast<size_t>(kBufferFrames) * static_cast<size_t>(clip_->channels()) * sizeof(int16_t); }
    // Decodes up to kBufferFrames frames into pcm_; returns the frames written.
    int Decode();
    void Rewind();
    void Queue(ALuint buffer, int frames);

    std::shared_ptr<const AudioClip> clip_;
    std::vector<uint8_t> arena_;
    stb_vorbis* vorbis_ = nullptr;
    std::vector<int16_t> pcm_;
    ALuint buffers_[kBuffers] = {};
    std::weak_ptr<AudioMixer> owner_;
    ALuint source_ = 0;
    int64_t decodedInPass_ = 0;   // frames of the current pass through the file
    int64_t streamPosition_ = 0;  // frames (across loops) at the start of the oldest queued buffer
    std::vector<std::pair<ALuint, int>> queued_;  // buffers on the source, oldest first, with their frames
    bool ended_ = false;          // a non-looping stream decoded its last frame
};

}  // namespace engine::audio_internal
