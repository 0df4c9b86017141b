#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
// A mono sine clip at full scale.
std::shared_ptr<AudioClip> Sine(float hz, float seconds, int rate = 44100) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(20000 * std::sin(2 * Mathf::PI * hz * static_cast<float>(i) / rate));
    return std::make_shared<AudioClip>("sine", 1, rate, std::move(s));
}

double Rms(const std::vector<int16_t>& v) {
    double sum = 0;
    for (int16_t x : v) sum += static_cast<double>(x) * x;
    return v.empty() ? 0 : std::sqrt(sum / static_cast<double>(v.size()));
}

// Sign changes of the left channel.
int ZeroCrossings(const std::vector<int16_t>& stereo) {
    int n = 0;
    for (size_t i = 2; i < stereo.size(); i += 2)
        if ((stereo[i - 2] < 0) != (stereo[i] < 0)) ++n;
    return n;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { AudioSystem::Open(); }
    testing_support::TestWorld tw;
};
}  // namespace

TEST_F(AudioTest, ClipSoundsAndEndsWhenNotLooping) {
    auto* src = GameObject::Create("S")->AddComponent<AudioSource>();
    src->SetClip(Sine(440, 0.25f));
    EXPECT_FLOAT_EQ(src->clip()->length(), 0.25f);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_GT(Rms(AudioSystem::Render(4410)), 3000.0);  // the first 0.1 s sounds
    AudioSystem::Render(44100 / 4);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_LT(Rms(AudioSystem::Render(4410)), 50.0);  // then silence
}

TEST_F(AudioTest, LoopKeepsPlayingUntilStopped) {
    auto* src = GameObject::Create("S")->AddComponent<AudioSource>();
    src->SetClip(Sine(440, 0.1f));
    src->SetLoop(true);
    src->Play();
    AudioSystem::Render(44100);  // ten times the clip's length
    EXPECT_TRUE(src->isPlaying());
    EXPECT_GT(Rms(AudioSystem::Render(4410)), 3000.0);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    AudioSystem::Render(441);  // the mixer fades a stopped voice out over a few milliseconds
    EXPECT_LT(Rms(AudioSystem::Render(4410)), 50.0);
}

TEST_F(AudioTest, PitchChangesFrequencyAndVolumeChangesLevel) {
    auto* src = GameObject::Create("S")->AddComponent<AudioSource>();
    src->SetClip(Sine(441, 2.0f));
    src->Play();
    AudioSystem::Render(441);  // past the start
    int normal = ZeroCrossings(AudioSystem::Render(44100 / 2));
    src->SetPitch(2.0f);
    AudioSystem::Render(441);
    int doubled = ZeroCrossings(AudioSystem::Render(44100 / 4));  // a quarter second at twice the speed
    EXPECT_NEAR(normal, 441, 6);
    EXPECT_NEAR(doubled, 441, 6);
    double loud = Rms(AudioSystem::Render(4410));
    src->SetVolume(0.25f);
    AudioSystem::Render(441);
    double quiet = Rms(AudioSystem::Render(4410));
    EXPECT_NEAR(quiet / loud, 0.25, 0.05);
}

TEST_F(AudioTest, DeactivatingTheObjectStopsTheSound) {
    auto* go = GameObject::Create("S");
    auto* src = go->AddComponent<AudioSource>();
    src->SetClip(Sine(440, 1.0f));
    src->Play();
    go->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    src->Play();  // an inactive source does not start
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, HeadlessWorldAdvancesPlaybackInRealTime) {
    AudioSystem::DriveFromWorld(*tw.world);
    auto* src = GameObject::Create("S")->AddComponent<AudioSource>();
    src->SetClip(Sine(440, 0.5f));
    src->Play();
    tw.Step(25);  // about 0.42 s
    EXPECT_TRUE(src->isPlaying());
    tw.Step(10);
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioClipDecode, WavVariantsAndBadFiles) {
    auto wav = [](uint16_t format, uint16_t channels, uint16_t bits, std::vector<uint8_t> data) {
        std::vector<uint8_t> b;
        auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); };
        auto u16 = [&](uint16_t v) { b.push_back(static_cast<uint8_t>(v)); b.push_back(static_cast<uint8_t>(v >> 8)); };
        b.insert(b.end(), {'R', 'I', 'F', 'F'});
        u32(static_cast<uint32_t>(36 + data.size()));
        b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
        u32(16);
        u16(format);
        u16(channels);
        u32(8000);
        u32(8000u * channels * bits / 8);
        u16(static_cast<uint16_t>(channels * bits / 8));
        u16(bits);
        b.insert(b.end(), {'d', 'a', 't', 'a'});
        u32(static_cast<uint32_t>(data.size()));
        b.insert(b.end(), data.begin(), data.end());
        return b;
    };
    auto c16 = AudioClip::FromWavBytes("a", wav(1, 2, 16, {0x00, 0x40, 0x00, 0xC0, 1, 0, 2, 0}));
    EXPECT_EQ(c16->channels(), 2);
    EXPECT_EQ(c16->samples(), 2);
    EXPECT_EQ(c16->data()[0], 0x4000);
    EXPECT_EQ(c16->data()[1], -0x4000);
    auto c8 = AudioClip::FromWavBytes("b", wav(1, 1, 8, {128, 255, 0}));
    EXPECT_EQ(c8->data()[0], 0);
    EXPECT_EQ(c8->data()[2], -32768);
    float half = 0.5f;
    std::vector<uint8_t> f(4);
    std::memcpy(f.data(), &half, 4);
    EXPECT_EQ(AudioClip::FromWavBytes("c", wav(3, 1, 32, f))->data()[0], 16383);
    EXPECT_FLOAT_EQ(AudioClip::FromWavBytes("d", wav(1, 1, 16, std::vector<uint8_t>(16000)))->length(), 1.0f);
    EXPECT_THROW(AudioClip::FromWavBytes("e", {1, 2, 3}), std::runtime_error);
    EXPECT_THROW(AudioClip::FromWavBytes("f", wav(1, 1, 24, {0, 0, 0})), std::runtime_error);
    EXPECT_THROW(AudioClip::FromOggBytes("g", {'O', 'g', 'g', 'S', 0, 0}), std::runtime_error);
}

#include "engine/storage/Resources.h"

TEST(AudioClipDecode, TheGameClipsDecodeToTheirRecordedLength) {
    // Every clip of the game's "Audio" folder, read through the resource loader.
    testing_support::TestWorld tw;
    AudioClip::RegisterResourceLoader();
    auto clips = Resources::LoadAll<AudioClip>("Audio");
    ASSERT_GE(clips.size(), 13u);
    for (auto& c : clips) {
        EXPECT_EQ(c->frequency(), 44100) << c->name();
        EXPECT_GT(c->length(), 0.05f) << c->name();
    }
    auto music = Resources::Load<AudioClip>("Audio/MenuBackgroundMusic");
    ASSERT_TRUE(music);
    EXPECT_GT(music->length(), 30.0f);
    EXPECT_LT(music->length(), 60.0f);
}

// ------------------------------------------------------------------------------------------- streaming

#include <filesystem>
#include <fstream>
#include <malloc.h>

#include "engine/audio/internal/AudioStream.h"

namespace {
namespace fs = std::filesystem;
const fs::path kAudioFolder = fs::path(DD_ASSET_DIR) / "Resources" / "Audio";

std::vector<uint8_t> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::shared_ptr<AudioClip> Decoded(const std::string& name) {
    return AudioClip::FromOggBytes(name, Bytes(kAudioFolder / (name + ".ogg")));
}
std::shared_ptr<AudioClip> Streamed(const std::string& name) {
    return AudioClip::OpenStreamed((kAudioFolder / (name + ".ogg")).string(), name);
}

// Plays the clip on a fresh source and renders the given frames of the mix; the voice is stopped and faded
// out afterwards so the next render starts from silence.
std::vector<int16_t> RenderClip(const std::shared_ptr<AudioClip>& clip, int frames, bool loop) {
    auto* src = GameObject::Create("Render")->AddComponent<AudioSource>();
    src->SetClip(clip);
    src->SetLoop(loop);
    src->Play();
    auto out = AudioSystem::Render(frames);
    src->Stop();
    AudioSystem::Render(4410);
    return out;
}

// First index where two renders differ by more than the mixer's dither, or -1. The loopback device dithers
// its 16-bit output (OpenAL reads the setting that turns it off when the library loads, before any test
// code runs): a value plus noise of less than one step, rounded, lands within 1.5 steps of the exact value,
// so two renders of the same voice differ by at most three steps; a shifted, missing or repeated sample in
// music differs by hundreds.
long FirstDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 3) return static_cast<long>(i);
    return -1;
}

class StreamingTest : public ::testing::Test {
protected:
    void SetUp() override { AudioSystem::Open(); }
    testing_support::TestWorld tw;
};
}  // namespace

TEST_F(StreamingTest, StreamedClipsRenderTheSameSamplesAsDecodedOnes) {
    // Music (stereo, many refills) and a short sound that ends inside the first buffer.
    for (const char* name : {"MenuBackgroundMusic", "ButtonClick"}) {
        auto decoded = Decoded(name);
        auto streamed = Streamed(name);
        ASSERT_TRUE(streamed->streamed());
        EXPECT_TRUE(streamed->data().empty()) << name;
        int frames = std::min(3 * 44100, decoded->samples() + 4410);  // three seconds, or the whole sound
        auto a = RenderClip(decoded, frames, false);
        auto b = RenderClip(streamed, frames, false);
        ASSERT_GT(Rms(a), 100.0) << name << " is audible";
        EXPECT_EQ(FirstDifference(a, b), -1) << name;
    }
}

TEST_F(StreamingTest, LoopingStreamsCrossTheSeamWithoutAGap) {
    // A 0.1 s sound loops several times inside each stream buffer; the music's seam falls between refills.
    struct Case {
        const char* name;
        double seconds;  // how much to render: past at least one seam
    };
    for (Case c : {Case{"ButtonClick", 2.0}, Case{"MenuBackgroundMusic", 0.0}}) {
        auto decoded = Decoded(c.name);
        double seconds = c.seconds > 0 ? c.seconds : decoded->length() + 1.0;
        int frames = static_cast<int>(seconds * 44100);
        // The decoded clip loops through OpenAL's own buffer looping: the reference for a seamless loop.
        auto a = RenderClip(decoded, frames, true);
        auto b = RenderClip(Streamed(c.name), frames, true);
        EXPECT_EQ(FirstDifference(a, b), -1) << c.name;
    }
}

TEST_F(StreamingTest, StreamedClipKeepsTheExactLengthAndTheClockOfPlayback) {
    for (auto& entry : fs::directory_iterator(kAudioFolder)) {
        std::string name = entry.path().stem().string();
        auto decoded = Decoded(name);
        auto streamed = Streamed(name);
        EXPECT_EQ(streamed->samples(), decoded->samples()) << name;
        EXPECT_EQ(streamed->channels(), decoded->channels()) << name;
        EXPECT_FLOAT_EQ(streamed->length(), decoded->length()) << name;
        // Loading by file streams only the long clips.
        EXPECT_EQ(AudioClip::LoadFile(entry.path().string(), name)->streamed(), decoded->length() > AudioClip::kStreamAboveSeconds)
            << name;
    }
    // Played once, a streamed clip stops at its last sample, by the mixer's clock.
    auto clip = Streamed("ModificationBackgroundMusic");
    auto* src = GameObject::Create("S")->AddComponent<AudioSource>();
    src->SetClip(clip);
    src->Play();
    AudioSystem::Render(clip->samples() - 441);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), clip->length() - 0.01f, 0.001f);  // one sample is 0.02 ms; float seconds round
    AudioSystem::Render(882);
    EXPECT_FALSE(src->isPlaying());
    // Looping, its clock wraps at the seam.
    src->SetLoop(true);
    src->Play();
    AudioSystem::Render(clip->samples() + 44100 / 2);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.5f, 0.001f);
}

TEST_F(StreamingTest, AStreamHoldsTheSameFewBuffersWhateverTheClipsLength) {
    auto shortClip = Streamed("ButtonClick");
    auto longClip = Streamed("GameBackgroundMusic");
    ASSERT_GT(longClip->length() / shortClip->length(), 100.0f);
    audio_internal::AudioStream a(shortClip), b(longClip);
    size_t decodedLong = static_cast<size_t>(longClip->samples()) * static_cast<size_t>(longClip->channels()) * sizeof(int16_t);
    EXPECT_LT(b.bytesHeld(), decodedLong / 10);
    // The decoder's arena depends on the file's codebooks, not its length: both are within a factor of two.
    EXPECT_LT(b.bytesHeld(), 2 * a.bytesHeld());
    EXPECT_LT(a.bytesHeld(), 2 * b.bytesHeld());
}

#if defined(__SANITIZE_ADDRESS__)
TEST_F(StreamingTest, PlayingAStreamDoesNotGrowTheHeap) {
    GTEST_SKIP() << "the sanitizer's allocator does not report heap use through mallinfo2";
}
#else
TEST_F(StreamingTest, PlayingAStreamDoesNotGrowTheHeap) {
    // Bytes in use: small blocks from the arena plus the large ones malloc maps on their own.
    auto heap = [] {
        struct mallinfo2 mi = mallinfo2();
        return static_cast<double>(mi.uordblks + mi.hblkhd) / (1024.0 * 1024.0);
    };
    // The same music, decoded whole and streamed, each loaded and played for 20 s.
    double before = heap();
    auto decoded = Decoded("GameBackgroundMusic");
    auto* a = GameObject::Create("A")->AddComponent<AudioSource>();
    a->SetClip(decoded);
    a->Play();
    AudioSystem::Render(20 * 44100);
    double wholeGrowth = heap() - before;
    a->SetClip(nullptr);
    decoded.reset();

    before = heap();
    auto streamed = AudioClip::LoadFile((kAudioFolder / "GameBackgroundMusic.ogg").string(), "streamed");
    ASSERT_TRUE(streamed->streamed());
    auto* b = GameObject::Create("B")->AddComponent<AudioSource>();
    b->SetClip(streamed);
    b->Play();
    AudioSystem::Render(20 * 44100);
    EXPECT_TRUE(b->isPlaying());
    double streamGrowth = heap() - before;
    // Decoded whole the tune is ~8 MiB of samples plus OpenAL's copy; a stream is its decoder's arena and
    // four buffers of 32 KiB (with OpenAL's copies), well under 1 MiB whatever the tune's length.
    EXPECT_GT(wholeGrowth, 10.0);
    EXPECT_LT(streamGrowth, 1.0);
}
#endif

TEST(AudioWorlds, EachWorldHasItsOwnMixerThatEndsWithIt) {
    auto clip = Sine(440, 1.0f);
    int heardInFirst = 0;
    {
        testing_support::TestWorld first;
        auto* src = GameObject::Create("S")->AddComponent<AudioSource>();
        src->SetClip(clip);
        src->Play();
        EXPECT_TRUE(AudioSystem::isOpen());
        EXPECT_GT(Rms(AudioSystem::Render(4410)), 3000.0);
        AudioSettings::OnAudioConfigurationChanged().Add([&](bool) { ++heardInFirst; });
    }
    // A world's end closes its mixer; the next world starts with none, and its own listeners only.
    EXPECT_FALSE(AudioSystem::isOpen());
    testing_support::TestWorld second;
    EXPECT_FALSE(AudioSystem::isOpen());
    int heardInSecond = 0;
    AudioSettings::OnAudioConfigurationChanged().Add([&](bool) { ++heardInSecond; });
    AudioSettings::OnAudioConfigurationChanged().Invoke(true);
    EXPECT_EQ(heardInFirst, 0);
    EXPECT_EQ(heardInSecond, 1);
    // The clip outlived the first mixer: it plays in the second one from a buffer made there.
    auto* src = GameObject::Create("S")->AddComponent<AudioSource>();
    src->SetClip(clip);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_GT(Rms(AudioSystem::Render(4410)), 3000.0);
    // Closing early leaves the source as silent as a closed mixer: not playing, nothing to touch.
    AudioSystem::Close();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->time(), 0.0f);
}
