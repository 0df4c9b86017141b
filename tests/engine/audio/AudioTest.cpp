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
