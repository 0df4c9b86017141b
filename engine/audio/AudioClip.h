#pragma once
// A sound: 16-bit samples (interleaved when stereo) decoded from OGG Vorbis or WAV, with its name and length.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AudioClip final : public Object {
public:
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);
    ~AudioClip() override;

    // Decodes a file by its extension (.ogg or .wav); throws std::runtime_error on a bad file.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path, const std::string& name);
    static std::shared_ptr<AudioClip> FromOggBytes(const std::string& name, const std::vector<uint8_t>& bytes);
    static std::shared_ptr<AudioClip> FromWavBytes(const std::string& name, const std::vector<uint8_t>& bytes);
    // Lets Resources::LoadAll<AudioClip> read .ogg and .wav files.
    static void RegisterResourceLoader();

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int samples() const { return static_cast<int>(data_.size() / static_cast<size_t>(channels_)); }  // per channel
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    const std::vector<int16_t>& data() const { return data_; }

    // The mixer's buffer for this clip (made on first use).
    unsigned alBuffer() const;

private:
    int channels_;
    int frequency_;
    std::vector<int16_t> data_;
    mutable unsigned buffer_ = 0;
};

}  // namespace engine
