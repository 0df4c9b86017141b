#pragma once
// A sound: 16-bit samples (interleaved when stereo) decoded from OGG Vorbis or WAV, with its name and length.
// Long OGG clips (music) are not decoded whole: they keep their file and stream from it while they play,
// with the same length and samples as the decoded clip.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

namespace audio_internal {
struct ClipAccess;
}

class AudioClip final : public Object {
public:
    // OGG files longer than this stream from their file.
    static constexpr float kStreamAboveSeconds = 10.0f;

    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);
    ~AudioClip() override;

    // Reads a file by its extension (.ogg or .wav); throws std::runtime_error on a bad file. OGG files longer
    // than kStreamAboveSeconds become streamed clips, shorter ones are decoded whole.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path, const std::string& name);
    // An OGG file as a streamed clip whatever its length; throws std::runtime_error on a bad file.
    static std::shared_ptr<AudioClip> OpenStreamed(const std::string& path, const std::string& name);
    static std::shared_ptr<AudioClip> FromOggBytes(const std::string& name, const std::vector<uint8_t>& bytes);
    static std::shared_ptr<AudioClip> FromWavBytes(const std::string& name, const std::vector<uint8_t>& bytes);
    // Lets Resources::LoadAll<AudioClip> read .ogg and .wav files.
    static void RegisterResourceLoader();

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Per channel; exact for streamed clips too.
    int samples() const { return streamed() ? streamSamples_ : static_cast<int>(data_.size() / static_cast<size_t>(channels_)); }
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    // The decoded samples; empty for a streamed clip.
    const std::vector<int16_t>& data() const { return data_; }
    bool streamed() const { return !streamPath_.empty(); }
    const std::string& streamPath() const { return streamPath_; }
    // Bytes a Vorbis decoder of this streamed clip needs (its setup and scratch memory; not the length).
    size_t streamDecoderBytes() const { return streamDecoderBytes_; }

private:
    friend struct audio_internal::ClipAccess;
    int channels_;
    int frequency_;
    std::vector<int16_t> data_;
    std::string streamPath_;
    int streamSamples_ = 0;
    size_t streamDecoderBytes_ = 0;
    // The mixer's buffer for a decoded clip, made on first play, valid while its mixer is open.
    mutable unsigned buffer_ = 0;
    mutable std::weak_ptr<void> bufferOwner_;
};

}  // namespace engine
