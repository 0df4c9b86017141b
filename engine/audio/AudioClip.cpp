/*
 * Turns Ogg Vorbis and WAV input into clips and hands decoded samples to OpenAL when a clip is
 * first played. LoadFile chooses by extension and length: WAV data is converted to 16-bit, a short
 * Ogg goes through DecodeWhole, and a long one ends in OpenStreamed, which keeps the path and
 * sizes but no samples. ClipAccess::Buffer uploads a decoded clip for the mixer that asks and
 * records it in bufferOwner_. A buffer name is valid only together with that owner.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <AL/al.h>
#define STB_VORBIS_HEADER_ONLY  // the decoder itself comes from libstb
#include <stb_vorbis.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/internal/AudioMixer.h"
#include "engine/audio/internal/AudioStream.h"
#include "engine/storage/Resources.h"

namespace engine {

// Falls back to 1 channel and 44100 Hz on values below 1, because samples() and length() divide by
// these fields.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples)
    : channels_(channels < 1 ? 1 : channels), frequency_(frequency > 0 ? frequency : 44100), data_(std::move(samples)) {
    name_ = std::move(name);
}

// Deletes the buffer only while its mixer is open, with that mixer's context current; once the
// mixer has closed, the weak owner no longer locks and the name is simply dropped.
AudioClip::~AudioClip() {
    if (!buffer_) return;
    if (auto owner = bufferOwner_.lock()) {
        static_cast<audio_internal::AudioMixer*>(owner.get())->MakeCurrent();
        alDeleteBuffers(1, &buffer_);
    }
}

// A clip holds one buffer, so playing it by turns in two open mixers deletes and uploads it again
// at each change. If the earlier mixer has closed, its stale name is overwritten without a delete.
ALuint audio_internal::ClipAccess::Buffer(const AudioClip& c, AudioMixer& mixer) {
    auto owner = c.bufferOwner_.lock();
    if (!c.buffer_ || owner.get() != mixer.token().lock().get()) {
        if (c.buffer_ && owner) {
            static_cast<AudioMixer*>(owner.get())->MakeCurrent();
            alDeleteBuffers(1, &c.buffer_);
            // alGenBuffers acts on the current context, which the delete above has switched to the
            // old mixer.
            mixer.MakeCurrent();
        }
        c.buffer_ = 0;
        alGenBuffers(1, &c.buffer_);
        alBufferData(c.buffer_, c.channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, c.data_.data(),
                     static_cast<ALsizei>(c.data_.size() * sizeof(int16_t)), c.frequency_);
        c.bufferOwner_ = mixer.token();
    }
    return c.buffer_;
}

std::shared_ptr<AudioClip> AudioClip::OpenStreamed(const std::string& path, const std::string& name) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
    if (!v) throw std::runtime_error("cannot read " + path + " as an Ogg Vorbis stream");
    stb_vorbis_info info = stb_vorbis_get_info(v);
    unsigned total = stb_vorbis_stream_length_in_samples(v);
    stb_vorbis_close(v);
    if (info.channels < 1 || info.channels > 2) throw std::runtime_error("only mono and stereo sounds are supported");
    // AudioStream::Time takes a remainder by samples(), so a streamed clip needs at least one.
    if (total == 0) throw std::runtime_error(path + " holds no samples");
    auto clip = std::make_shared<AudioClip>(name, info.channels, static_cast<int>(info.sample_rate), std::vector<int16_t>{});
    clip->streamPath_ = path;
    clip->streamSamples_ = static_cast<int>(total);
    // The decoder's setup (codebooks, floors) plus its scratch: what the file's headers ask for, not its length.
    clip->streamDecoderBytes_ = static_cast<size_t>(info.setup_memory_required) + info.setup_temp_memory_required +
                                info.temp_memory_required;
    return clip;
}

namespace {
// Decodes an open stream whole and closes it.
std::shared_ptr<AudioClip> DecodeWhole(stb_vorbis* v, const std::string& name) {
    stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels < 1 || info.channels > 2) {
        stb_vorbis_close(v);
        throw std::runtime_error("only mono and stereo sounds are supported");
    }
    // Decode exactly the stream's recorded length: decoding "until the end" can run a few hundred samples
    // past it, which would put a click into every loop.
    unsigned total = stb_vorbis_stream_length_in_samples(v);
    std::vector<int16_t> data(static_cast<size_t>(total) * static_cast<size_t>(info.channels));
    size_t got = 0;
    while (got < total) {
        // got and total count frames, while the offset and the room passed count single values:
        // with 1000 stereo frames and 600 done, decoding goes on at index 1200 with room for 800.
        int n = stb_vorbis_get_samples_short_interleaved(v, info.channels, data.data() + got * info.channels,
                                                         static_cast<int>((total - got) * info.channels));
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    stb_vorbis_close(v);
    data.resize(got * static_cast<size_t>(info.channels));
    return std::make_shared<AudioClip>(name, info.channels, static_cast<int>(info.sample_rate), std::move(data));
}
}  // namespace

// The decoder reads from bytes in place, so bytes must outlive it; DecodeWhole closes it before
// returning.
std::shared_ptr<AudioClip> AudioClip::FromOggBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!v) throw std::runtime_error("not an Ogg Vorbis stream");
    return DecodeWhole(v, name);
}

namespace {
// Little-endian, byte by byte, so p needs no alignment: 44 AC 00 00 gives 0xAC44, which is 44100.
// The top byte is widened first because shifting it by 24 as an int could reach the sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(const std::string& name, const std::vector<uint8_t>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error("not a WAV file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* pcm = nullptr;
    size_t pcmSize = 0;
    // The walk only notes what it finds and conversion waits until after it, so the two chunks may
    // come in either order and unknown ones are skipped.
    for (size_t pos = 12; pos + 8 <= b.size();) {
        uint32_t size = U32(b.data() + pos + 4);
        const uint8_t* body = b.data() + pos + 8;
        size_t avail = b.size() - pos - 8;
        // A size running past the end of the input is cut to what is there, so a truncated file
        // still gives the samples it has.
        if (size > avail) size = static_cast<uint32_t>(avail);
        if (std::memcmp(b.data() + pos, "fmt ", 4) == 0 && size >= 16) {
            format = U16(body);
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
        } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
            pcm = body;
            pcmSize = size;
        }
        // Chunk bodies are padded to an even length: one of 5 bytes moves pos by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    if (!pcm || channels < 1 || channels > 2 || rate <= 0) throw std::runtime_error("a WAV file without sound data");
    std::vector<int16_t> data;
    if (format == 1 && bits == 16) {
        data.resize(pcmSize / 2);
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<int16_t>(U16(pcm + i * 2));
    } else if (format == 1 && bits == 8) {
        data.resize(pcmSize);
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<int16_t>((pcm[i] - 128) << 8);
    } else if (format == 3 && bits == 32) {
        data.resize(pcmSize / 4);
        for (size_t i = 0; i < data.size(); ++i) {
            float f;
            uint32_t u = U32(pcm + i * 4);
            std::memcpy(&f, &u, 4);
            // Clamped before scaling, since 1.5 would become 49150, which does not fit in int16_t.
            f = f > 1.0f ? 1.0f : (f < -1.0f ? -1.0f : f);
            data[i] = static_cast<int16_t>(f * 32767.0f);
        }
    } else {
        throw std::runtime_error("unsupported WAV encoding (16-bit, 8-bit or float PCM only)");
    }
    // Drops an incomplete last frame: 7 stereo values become 6.
    data.resize(data.size() - data.size() % static_cast<size_t>(channels));
    return std::make_shared<AudioClip>(name, channels, rate, std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // One read of the whole file (a byte-by-byte stream iterator over a tune took longer than its header);
    // only a regular file has a size to read.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    std::vector<uint8_t> bytes(ec ? 0 : static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    auto dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot);
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".wav") return FromWavBytes(name, bytes);
    // The headers tell the length without decoding; long clips stream from the file instead, short ones
    // decode whole from the decoder already open (its setup is a good part of a short clip's cost).
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!v) throw std::runtime_error("not an Ogg Vorbis stream");
    stb_vorbis_info info = stb_vorbis_get_info(v);
    double seconds = static_cast<double>(stb_vorbis_stream_length_in_samples(v)) / std::max(1u, info.sample_rate);
    // A clip of exactly 10 seconds still decodes whole. OpenStreamed opens the file again by path,
    // as bytes ends with this call.
    if (seconds > kStreamAboveSeconds) {
        stb_vorbis_close(v);
        return OpenStreamed(path, name);
    }
    return DecodeWhole(v, name);
}

// Goes through LoadFile, so clips loaded as resources follow the same length rule for streaming.
void AudioClip::RegisterResourceLoader() {
    Resources::RegisterLoader<AudioClip>({".ogg", ".wav"}, [](const std::string& path, const std::string& name) {
        return LoadFile(path, name);
    });
}

}  // namespace engine
