#include <gtest/gtest.h>

#include <cmath>

#include "Scripts/Services/SoundService/SoundService.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/storage/Resources.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * 44100), 1000);
    return std::make_shared<AudioClip>(name, 1, 44100, std::move(s));
}

double Rms(const std::vector<int16_t>& v) {
    double sum = 0;
    for (int16_t x : v) sum += static_cast<double>(x) * x;
    return v.empty() ? 0 : std::sqrt(sum / static_cast<double>(v.size()));
}

class SoundServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world's resources start empty and end with it; the root only has to hide the game's clips.
        Resources::SetRoot(empty.str());
        for (auto [name, len] : std::vector<std::pair<const char*, float>>{
                 {"ButtonClick", 0.5f}, {"BrushSound", 1.0f}, {"MenuBackgroundMusic", 30.0f},
                 {"GameBackgroundMusic", 30.0f}}) {
            std::string n = name;
            Resources::Register<AudioClip>("Audio", n, [n, len] { return Tone(n, len); });
        }
        AudioSystem::DriveFromWorld(*tw.world);
        sound = std::make_unique<SoundService>();
        sound->Initialize();
    }
    void TearDown() override { sound->Dispose(); }
    int Busy() const {
        int n = 0;
        for (auto& go : sound->pool()) n += go->activeInHierarchy() ? 1 : 0;
        return n;
    }
    AudioSource* PlayerOf(int i) const { return sound->pool()[static_cast<size_t>(i)]->GetComponent<AudioSource>(); }

    testing_support::TestWorld tw;
    testing_support::TempDir empty;
    std::unique_ptr<SoundService> sound;
};
}  // namespace

TEST_F(SoundServiceTest, PoolStartsWithFourUnderTheSurvivingContainerAndGrows) {
    ASSERT_EQ(sound->pool().size(), 4u);
    EXPECT_EQ(sound->container()->gameObject()->name(), "AudioSourceContainer");
    EXPECT_EQ(sound->container()->gameObject()->scene(), tw.world->scenes().dontDestroyOnLoadScene());
    for (int i = 0; i < 5; ++i) sound->PlaySound("ButtonClick", nullptr, false, 1.0f);
    ASSERT_EQ(sound->pool().size(), 5u);
    EXPECT_EQ(sound->pool()[4]->name(), "AudioSource#4");
    EXPECT_EQ(sound->pool()[0]->name(), "AudioSource#0");
    EXPECT_EQ(Busy(), 5);
    tw.StepSeconds(0.6);
    EXPECT_EQ(Busy(), 0);
    EXPECT_EQ(sound->pool().size(), 5u);  // never shrinks
    // Finished release timers do not pile up over a long session.
    for (int i = 0; i < 50; ++i) {
        sound->PlaySound("ButtonClick", nullptr, false, 1.0f);
        tw.StepSeconds(0.6);
    }
    EXPECT_LE(sound->pendingTimers(), 1u);
}

TEST_F(SoundServiceTest, LoopIsTrackedOnceAndKeepsTheFirstVolume) {
    sound->PlaySound("BrushSound", nullptr, true, 0.7f);
    sound->PlaySound("BrushSound", nullptr, true, 0.2f);
    EXPECT_EQ(Busy(), 1);
    EXPECT_FLOAT_EQ(PlayerOf(0)->volume(), 0.7f);
    tw.StepSeconds(3.0);  // three clip lengths: still looping
    EXPECT_TRUE(PlayerOf(0)->isPlaying());
    sound->StopSound("BrushSound");
    EXPECT_EQ(Busy(), 0);
    EXPECT_FALSE(PlayerOf(0)->isPlaying());
    // Stopping a loop that does not play leaves the other loops alone.
    sound->PlaySound("MenuBackgroundMusic", nullptr, true, 1.0f);
    sound->StopSound("BrushSound");
    EXPECT_EQ(Busy(), 1);
    EXPECT_TRUE(PlayerOf(0)->isPlaying());
    EXPECT_EQ(PlayerOf(0)->clip()->name(), "MenuBackgroundMusic");
}

TEST_F(SoundServiceTest, OneShotCompletesAfterItsLengthInGameTimeOnly) {
    int done = 0;
    bool freeWhenDone = false;
    sound->PlaySound("ButtonClick", [&] {
        ++done;
        freeWhenDone = !sound->pool()[0]->activeInHierarchy();
    }, false, 1.0f);
    Time::SetTimeScale(0.0f);
    tw.StepSeconds(2.0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Busy(), 1);  // game time stands still, so the player stays busy
    Time::SetTimeScale(1.0f);
    tw.StepSeconds(0.45);
    EXPECT_EQ(done, 0);
    tw.StepSeconds(0.1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(freeWhenDone);
    // A loop's completion never runs.
    int loopDone = 0;
    sound->PlaySound("BrushSound", [&] { ++loopDone; }, true, 1.0f);
    tw.StepSeconds(2.0);
    sound->StopAllSounds();
    EXPECT_EQ(loopDone, 0);
}

TEST_F(SoundServiceTest, BackgroundMuteAndTrackRules) {
    sound->Background("MenuBackgroundMusic", 0.8f);
    tw.Step();
    EXPECT_EQ(Busy(), 1);
    EXPECT_EQ(sound->LastBackgroundMusic(), "MenuBackgroundMusic");
    EXPECT_FLOAT_EQ(sound->LastBackgroundMusicVolume(), 0.8f);
    // The same track again: nothing changes, the new volume is ignored.
    sound->Background("MenuBackgroundMusic", 0.1f);
    EXPECT_EQ(Busy(), 1);
    EXPECT_FLOAT_EQ(sound->LastBackgroundMusicVolume(), 0.8f);
    // A tool sound loops beside the music; a track change stops it too.
    sound->PlaySound("BrushSound", nullptr, true, 1.0f);
    EXPECT_EQ(Busy(), 2);
    sound->Background("GameBackgroundMusic", 1.0f);
    EXPECT_EQ(Busy(), 1);
    // Music off stops every loop; music on starts nothing by itself.
    sound->SetBackgroundMuteState(false);
    EXPECT_TRUE(sound->IsBackgroundMuted());
    EXPECT_EQ(Busy(), 0);
    sound->Background("MenuBackgroundMusic", 0.5f);  // recorded while muted, not played
    EXPECT_EQ(Busy(), 0);
    EXPECT_EQ(sound->LastBackgroundMusic(), "MenuBackgroundMusic");
    sound->SetBackgroundMuteState(true);
    EXPECT_EQ(Busy(), 0);
    sound->Background(sound->LastBackgroundMusic(), sound->LastBackgroundMusicVolume());
    EXPECT_EQ(Busy(), 1);
    // While muted, PlaySound still plays loops.
    sound->SetBackgroundMuteState(false);
    sound->PlaySound("BrushSound", nullptr, true, 1.0f);
    EXPECT_EQ(Busy(), 1);
}

TEST_F(SoundServiceTest, ConfigurationChangeRestartsTheMusic) {
    engine::ScopedLogCapture cap;
    AudioSettings::OnAudioConfigurationChanged().Invoke(true);  // nothing asked for yet
    EXPECT_TRUE(cap->Contains("[SoundService] Name is null in Background method"));
    sound->Background("MenuBackgroundMusic", 0.6f);
    tw.StepSeconds(0.5);
    // While the music plays, a change leaves it running where it is.
    AudioSettings::OnAudioConfigurationChanged().Invoke(false);
    EXPECT_GE(PlayerOf(0)->time(), 0.45f);  // 0.5 s less up to three 1/60 s frames of rounding
    PlayerOf(0)->Stop();  // the device change stopped it
    AudioSettings::OnAudioConfigurationChanged().Invoke(true);
    // The music starts again from its beginning on the first free player, with the volume it had.
    EXPECT_EQ(Busy(), 1);
    EXPECT_TRUE(PlayerOf(0)->isPlaying());
    EXPECT_EQ(PlayerOf(0)->clip()->name(), "MenuBackgroundMusic");
    EXPECT_TRUE(PlayerOf(0)->loop());
    EXPECT_FLOAT_EQ(PlayerOf(0)->volume(), 0.6f);
    EXPECT_LT(PlayerOf(0)->time(), 0.05f);
}

TEST_F(SoundServiceTest, BadNamesAreLoggedAndFreeThePlayer) {
    engine::ScopedLogCapture cap;
    sound->PlaySound("", nullptr, false, 1.0f);
    EXPECT_TRUE(cap->Contains("[SoundService] The name of the clip is null!"));
    int done = 0;
    sound->PlaySound("NoSuchClip", [&] { ++done; }, false, 1.0f);
    EXPECT_TRUE(cap->Contains("[SoundService] Play Sound: NoSuchClip"));
    EXPECT_EQ(Busy(), 0);
    EXPECT_EQ(done, 1);
    sound->PlaySound("NoSuchLoop", nullptr, true, 1.0f);
    EXPECT_EQ(Busy(), 0);
    EXPECT_EQ(sound->pool().size(), 4u);
}

TEST_F(SoundServiceTest, DisposeCancelsPendingOneShotsAndReleasesEveryPlayer) {
    int done = 0;
    sound->PlaySound("ButtonClick", [&] { ++done; }, false, 1.0f);
    sound->Background("MenuBackgroundMusic", 1.0f);
    std::vector<Ref<GameObject>> pooled = sound->pool();
    Ref<Transform> container(sound->container());
    AudioSource* oneShot = PlayerOf(0);
    AudioSource* music = PlayerOf(1);
    ASSERT_TRUE(oneShot->isPlaying());
    ASSERT_TRUE(music->isPlaying());
    ASSERT_GT(Rms(AudioSystem::Render(441)), 500.0);  // two tones of 1000 sound before

    sound->Dispose();
    EXPECT_FALSE(oneShot->isPlaying());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(oneShot->gameObject()->activeSelf());
    EXPECT_FALSE(music->gameObject()->activeSelf());
    EXPECT_TRUE(sound->pool().empty());
    tw.Step();  // the container goes at the end of the frame, with every pooled source
    EXPECT_FALSE(container);
    for (auto& go : pooled) EXPECT_FALSE(go);
    AudioSystem::Render(441);                              // the mixer fades stopped voices out over a few ms
    EXPECT_LT(Rms(AudioSystem::Render(4410)), 50.0);       // then silence (dither stays far below 50)
    tw.StepSeconds(1.0);
    EXPECT_EQ(done, 0);  // the one-shot's completion was cancelled
    // A disposed service no longer listens for device changes.
    engine::ScopedLogCapture cap;
    AudioSettings::OnAudioConfigurationChanged().Invoke(true);
    EXPECT_FALSE(cap->Contains("[SoundService]"));
    tw.Step();
    EXPECT_EQ(FindObjectsOfType<AudioSource>(true).size(), 0u);
    sound->Dispose();  // twice is harmless
}
