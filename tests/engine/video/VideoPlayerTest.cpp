// The video player on the splash clip (1280x720, 30 fps, 75 frames) and on damaged copies of it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/internal/TheoraDecoder.h"
#include "tests/engine/video/VideoTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using video_internal::TheoraDecoder;

namespace {

// Copies what the render texture holds into a CPU-side texture. ReadPixels takes its pixels from
// the active render texture, so rt is made active for the read and the previous one is put back,
// leaving later drawing unaffected.
std::shared_ptr<Texture2D> Capture(RenderTexture& rt) {
    auto out = std::make_shared<Texture2D>(rt.width(), rt.height());
    RenderTexture* previous = RenderTexture::active();
    RenderTexture::SetActive(&rt);
    out->ReadPixels(Rect(0, 0, static_cast<float>(rt.width()), static_cast<float>(rt.height())), 0, 0);
    RenderTexture::SetActive(previous);
    return out;
}

// Shared setup for the player tests: a fresh world with one VideoPlayer whose three events are
// recorded. They are counted, not just flagged, so a test can tell an event sent once from one
// sent twice.
class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        video_test::EnsureContext();
        tw = std::make_unique<testing_support::TestWorld>();
        player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
        player->prepareCompleted.Add([this](VideoPlayer* p) {
            ++prepared;
            preparedBy = p;
        });
        player->errorReceived.Add([this](VideoPlayer* p, const std::string& text) {
            errors.push_back(text);
            erroredBy = p;
        });
        player->loopPointReached.Add([this](VideoPlayer*) { ++loops; });
    }
    // The world goes first, while the counters and the error list that the handlers write to still
    // exist. Left to member destruction it would go last, because tw is declared before them.
    void TearDown() override { tw.reset(); }

    // Starts preparing and steps until the first success or error, giving up at the limit of 20.
    // It asserts nothing, so callers check prepared or errors themselves. The counts are never
    // reset, so it only waits for the first clip of a test.
    void PrepareClip(const std::string& path) {
        player->SetClip(std::make_shared<VideoClip>(path));
        player->Prepare();
        tw->StepUntil([&] { return prepared > 0 || !errors.empty(); }, 20);
    }

    std::unique_ptr<testing_support::TestWorld> tw;
    testing_support::TempDir dir;
    VideoPlayer* player = nullptr;
    int prepared = 0, loops = 0;
    VideoPlayer* preparedBy = nullptr;
    VideoPlayer* erroredBy = nullptr;
    std::vector<std::string> errors;
};

TEST_F(VideoPlayerTest, SplashClipPreparesOverAFewFramesWithItsRateAndLength) {
    player->SetClip(VideoClip::FromAsset("video/logo.ogv"));
    EXPECT_FALSE(player->playOnAwake());
    EXPECT_FALSE(player->isLooping());
    player->Prepare();
    EXPECT_FALSE(player->isPrepared()) << "preparing happens in the frames that follow, not inside Prepare";
    int frames = 0;
    // Steps by hand instead of calling PrepareClip because the number of frames is itself under
    // test. The limit of 20 ends the loop if neither event arrives.
    while (prepared == 0 && errors.empty() && frames < 20) {
        tw->Step();
        ++frames;
    }
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(preparedBy, player);
    EXPECT_GT(frames, 1) << "the headers, the length and the first frame take a frame each";
    EXPECT_LE(frames, 5);
    EXPECT_TRUE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying()) << "a prepared player waits for Play";
    EXPECT_DOUBLE_EQ(player->frameRate(), 30.0);
    EXPECT_EQ(player->frameCount(), 75u);
    // 75 frames at 30 fps give 2.5 s.
    EXPECT_DOUBLE_EQ(player->length(), 2.5);
    EXPECT_EQ(player->width(), 1280);
    EXPECT_EQ(player->height(), 720);
    EXPECT_EQ(player->frame(), 0);
    ASSERT_TRUE(player->texture());
    EXPECT_EQ(player->texture()->width(), 1280);
    // Half a second of game time, enough for 15 clip frames if the clock were running.
    tw->Step(30);
    EXPECT_EQ(player->frame(), 0) << "nothing plays before Play";
    EXPECT_EQ(prepared, 1);
}

TEST_F(VideoPlayerTest, PlaysOneFramePerThirtiethOfGameTimeAndStopsAtTheEnd) {
    PrepareClip(video_test::SplashClipPath());
    ASSERT_EQ(prepared, 1);
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    uint64_t shown = player->picturesShown();
    // 1/60 s frames: frame k of the clip is shown from game frame 2k on.
    for (int k = 1; k < 150; ++k) {
        tw->Step();
        // Integer division gives the due frame: after 3 game frames 3 / 2 = 1, and after the last
        // pass 149 / 2 = 74, the final picture, with playback still on.
        ASSERT_EQ(player->frame(), k / 2) << "after " << k << " frames";
        ASSERT_TRUE(player->isPlaying());
    }
    // Frame 0 was already up when the count was taken, so only frames 1 to 74 add to it.
    EXPECT_EQ(player->picturesShown() - shown, 74u) << "each new frame is converted once, not every game frame";
    EXPECT_EQ(loops, 0);
    tw->Step();  // 2.5 s: the end
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(player->frame(), 74);
    // More frames after the end must neither send the event again nor restart the clip.
    tw->Step(10);
    EXPECT_EQ(loops, 1);
    EXPECT_TRUE(errors.empty());
}

// Compares the player's converted texture with ReferenceRgb, which does the same conversion on the
// CPU from a second decoder's planes. The targets rise because both the player and the reference
// only move forward.
TEST_F(VideoPlayerTest, ShowsTheDecodedPicturesInOrderConvertedOnTheGpu) {
    PrepareClip(video_test::SplashClipPath());
    ASSERT_EQ(prepared, 1);
    // The same clip through a decoder of its own: the reference pictures.
    TheoraDecoder reference;
    // The reference gets a budget of 1 MiB per call and is driven in a plain loop, since its
    // preparation need not be spread over game frames.
    reference.Open(video_test::SplashClipPath());
    while (reference.Prepare(1 << 20) == TheoraDecoder::Progress::Working) {
    }
    ASSERT_TRUE(reference.ready());
    player->Play();
    int differing = 0, compared = 0;
    for (int target : {0, 12, 24, 40, 60, 74}) {
        while (player->frame() < target) tw->Step();
        ASSERT_EQ(player->frame(), target);
        while (reference.frameIndex() < target) ASSERT_NE(reference.DecodeNext(), TheoraDecoder::FrameResult::Failed);
        // Fetched again for each target, after the reference has reached that frame, so the planes
        // belong to the picture being compared.
        YuvPlane planes[3] = {reference.plane(0), reference.plane(1), reference.plane(2)};
        auto picture = Capture(*player->texture());
        for (int gy = 0; gy < 18; ++gy)
            for (int gx = 0; gx < 32; ++gx) {
                // A 32 by 18 grid with 40 pixels between samples. x runs from 17 to 31 * 40 + 17 =
                // 1257 and y from 13 to 693, so each sample lies inside 1280x720.
                int x = gx * 40 + 17, y = gy * 40 + 13;
                Color32 want = video_test::ReferenceRgb(planes, x, y);
                // The reference counts rows from the top, so y = 13 is row 706 of the texture.
                Color32 got = picture->GetPixel32(x, 719 - y);  // textures keep the bottom row first
                // llvmpipe filters with 8-bit weights and converts in float: a couple of steps off the
                // double-precision reference, never more.
                int d = std::max({std::abs(want.r - got.r), std::abs(want.g - got.g), std::abs(want.b - got.b)});
                ++compared;
                // Mismatches are counted, not asserted one by one, so a failure gives one total
                // out of 6 * 576 = 3456 samples.
                if (d > 3) ++differing;
            }
    }
    EXPECT_EQ(differing, 0) << "of " << compared << " sampled pixels";
}

TEST_F(VideoPlayerTest, StandsStillWhileTheTimeScaleIsZero) {
    PrepareClip(video_test::SplashClipPath());
    player->Play();
    tw->Step(10);
    // Ten game frames of 1/60 s are 1/6 s, which is five clip frames.
    ASSERT_EQ(player->frame(), 5);
    uint64_t shown = player->picturesShown();
    double time = player->time();
    Time::SetTimeScale(0);
    // At normal speed these 90 frames would move the clip on by 45 pictures.
    tw->Step(90);
    EXPECT_EQ(player->frame(), 5);
    EXPECT_DOUBLE_EQ(player->time(), time);
    EXPECT_EQ(player->picturesShown(), shown);
    EXPECT_TRUE(player->isPlaying());
    Time::SetTimeScale(1);
    // Playback goes on from where it stood: 12 running game frames make frame 6. Had the paused
    // time been counted, the frame would be far later.
    tw->Step(2);
    EXPECT_EQ(player->frame(), 6);
    Time::SetTimeScale(0.5f);
    tw->Step(4);
    EXPECT_EQ(player->frame(), 7) << "half speed: 4 frames of 1/60 s play 1/30 s";
}

TEST_F(VideoPlayerTest, ASlowFrameSkipsPicturesInsteadOfFallingBehind) {
    PrepareClip(video_test::SplashClipPath());
    player->Play();
    uint64_t shown = player->picturesShown();
    // The clock is moved by hand and a single world frame is run, so the whole 0.3 s arrives as
    // one delta: 0.3 * 30 = 9. Pictures 1 to 8 are passed over without being shown.
    tw->clock->Advance(0.3);  // one frame of 0.3 s: nine clip frames are due at once
    tw->world->Frame();
    EXPECT_EQ(player->frame(), 9);
    EXPECT_EQ(player->picturesShown(), shown + 1) << "only the due picture is uploaded";
}

// In Theora a packet of zero length means that the previous picture is shown again. The test
// empties one frame packet and expects the frame number to move on while the picture and the
// conversion count stay the same.
TEST_F(VideoPlayerTest, AnEmptyPacketRepeatsThePreviousPicture) {
    auto packets = video_test::ReadPackets(video_test::SplashClipPath());
    // Three header packets come first, so frame k is packets[3 + k].
    ASSERT_EQ(packets.size(), 3u + 75u);
    const int kRepeated = 20;  // an inter frame in the middle of the car's drive
    // Bit 0x40 of a frame packet's first byte is set for an inter frame and clear for a key frame.
    // WriteClip counts an empty packet as an inter frame, so emptying one of these leaves all
    // granule positions as they were.
    ASSERT_NE(packets[3 + kRepeated][0] & 0x40, 0) << "the fixture needs an inter frame";
    packets[3 + kRepeated].clear();
    std::string path = dir.str() + "/repeat.ogv";
    video_test::WriteClip(path, packets);
    PrepareClip(path);
    ASSERT_EQ(prepared, 1) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(player->frameCount(), 75u);
    player->Play();
    while (player->frame() < kRepeated - 1) tw->Step();
    // Taken on the first game frame that shows picture 19, so two more steps lead to exactly
    // picture 20.
    auto before = Capture(*player->texture());
    uint64_t shown = player->picturesShown();
    tw->Step(2);
    ASSERT_EQ(player->frame(), kRepeated);
    EXPECT_EQ(player->picturesShown(), shown) << "a repeated frame converts nothing";
    EXPECT_EQ(Capture(*player->texture())->GetPixels32(), before->GetPixels32());
    tw->Step(2);
    EXPECT_EQ(player->frame(), kRepeated + 1);
    EXPECT_EQ(player->picturesShown(), shown + 1);
    EXPECT_NE(Capture(*player->texture())->GetPixels32(), before->GetPixels32()) << "the car moves on";
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, ADamagedPacketStopsPlaybackWithAnError) {
    auto packets = video_test::ReadPackets(video_test::SplashClipPath());
    const int kDamaged = 30;
    // The top bit of a Theora packet's first byte tells headers from frames. WriteClip builds new
    // pages with valid checksums, so the damage gets through the Ogg layer and reaches the
    // decoder.
    packets[3 + kDamaged][0] |= 0x80;  // a header's mark on a frame: the decoder refuses it
    std::string path = dir.str() + "/damaged.ogv";
    video_test::WriteClip(path, packets);
    PrepareClip(path);
    ASSERT_EQ(prepared, 1);
    player->Play();
    // Frame 30 falls due at game frame 60; the four extra frames would show a second error or
    // further playback.
    tw->Step(2 * kDamaged + 4);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(erroredBy, player);
    EXPECT_NE(errors[0].find("damaged packet at frame 30"), std::string::npos) << errors[0];
    EXPECT_FALSE(player->isPlaying());
    // The last good picture, 29, stays current, and the end event is not sent for a clip that
    // broke off.
    EXPECT_EQ(player->frame(), kDamaged - 1);
    EXPECT_EQ(loops, 0);
}

// One unusable clip. make runs inside the test, because it needs that test's temporary directory,
// and returns the path to play. name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct BadClip {
    const char* name;
    std::string (*make)(const std::string& dir);
    const char* expected;  // part of the error text
};

std::string MissingFile(const std::string& dir) { return dir + "/missing.ogv"; }
std::string TextFile(const std::string& dir) {
    std::string path = dir + "/notes.ogv";
    std::string text = "These are notes about the splash clip, not a video.\n";
    video_test::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    return path;
}
// Writes the first keep bytes of the splash clip. keep must not exceed the clip's size, or resize
// would pad it with zeros instead of cutting. The length is part of the file name, so different
// cuts do not overwrite each other.
std::string Truncated(const std::string& dir, size_t keep) {
    auto bytes = video_test::ReadBytes(video_test::SplashClipPath());
    bytes.resize(keep);
    std::string path = dir + "/cut" + std::to_string(keep) + ".ogv";
    video_test::WriteBytes(path, bytes);
    return path;
}
std::string TruncatedHalf(const std::string& dir) {
    return Truncated(dir, video_test::ReadBytes(video_test::SplashClipPath()).size() / 2);
}
std::string TruncatedInHeaders(const std::string& dir) { return Truncated(dir, 2000); }
// The offset belongs to this very clip. A cut here leaves whole pages only, so the missing end of
// the stream is what gives it away, not a broken page. If the asset is replaced, the offset must
// be found again.
std::string TruncatedAtAPage(const std::string& dir) { return Truncated(dir, 979380); }  // the start of a page
std::string NoTheora(const std::string& dir) {
    auto packets = video_test::ReadPackets(video_test::SplashClipPath());
    std::string path = dir + "/other.ogv";
    // Only the three headers are kept. With no frame packets, WriteClip writes granule position 0
    // throughout and never uses the shift it reads from the headers.
    std::vector<std::vector<uint8_t>> other(packets.begin(), packets.begin() + 3);
    std::copy_n("\x01vorbis", 7, other[0].begin());  // another codec's first header
    video_test::WriteClip(path, other);
    return path;
}
std::string BadChecksum(const std::string& dir) {
    auto bytes = video_test::ReadBytes(video_test::SplashClipPath());
    // XOR with a nonzero value changes the byte whatever it was, so the page no longer matches its
    // stored checksum. The length stays the same, which keeps this case apart from the truncated
    // ones.
    bytes[100] ^= 0x55;  // inside the comment and setup headers' page
    std::string path = dir + "/checksum.ogv";
    video_test::WriteBytes(path, bytes);
    return path;
}

// Takes the player, the handlers and the temporary directory from VideoPlayerTest and adds
// GetParam, so each bad clip runs as a test of its own.
class BadClipTest : public VideoPlayerTest, public ::testing::WithParamInterface<BadClip> {};

TEST_P(BadClipTest, SendsOneErrorAndNeverPrepares) {
    std::string path = GetParam().make(dir.str());
    PrepareClip(path);
    // Ten frames past the failure show that the error is sent once, not on every frame.
    tw->Step(10);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(erroredBy, player);
    EXPECT_NE(errors[0].find(GetParam().expected), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(path), std::string::npos) << "the text names the file: " << errors[0];
    EXPECT_EQ(prepared, 0);
    EXPECT_FALSE(player->isPrepared());
    // Play on an unprepared player starts preparing again, so the same file brings the count to
    // two.
    player->Play();  // trying again fails the same way, once more
    tw->Step(10);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(prepared, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, BadClipTest,
    ::testing::Values(BadClip{"Missing", MissingFile, "No such file or directory"},
                      BadClip{"TextRenamed", TextFile, "is not an Ogg file"},
                      BadClip{"TruncatedHalf", TruncatedHalf, "is truncated: it ends in the middle of a page"},
                      BadClip{"TruncatedInHeaders", TruncatedInHeaders, "is truncated: it ends before the video's headers"},
                      BadClip{"TruncatedAtAPage", TruncatedAtAPage, "is truncated: the end of the video is missing"},
                      BadClip{"NoTheora", NoTheora, "has no Theora video stream"},
                      BadClip{"BadChecksum", BadChecksum, "damaged data in its headers"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoPlayerTest, ARawImageTargetShowsTheClipAtItsSize) {
    auto* image = GameObject::Create("Screen")->AddComponent<RawImage>();
    player->SetTargetRawImage(image);
    EXPECT_EQ(player->renderMode(), VideoRenderMode::RawImage);
    PrepareClip(video_test::SplashClipPath());
    ASSERT_EQ(prepared, 1);
    ASSERT_TRUE(image->texture());
    // The same object, not a copy: the image shows new pictures without being given a texture
    // again.
    EXPECT_EQ(image->texture().get(), player->texture().get());
    EXPECT_EQ(image->texture()->width(), 1280);
    EXPECT_EQ(image->texture()->height(), 720);
}

TEST_F(VideoPlayerTest, ARenderTextureTargetGetsThePictureAtItsOwnSize) {
    auto target = std::make_shared<RenderTexture>(320, 180);
    player->SetTargetTexture(target);
    PrepareClip(video_test::SplashClipPath());
    ASSERT_EQ(prepared, 1);
    // The player draws into the texture it was given and keeps its 320x180 size, scaling the
    // 1280x720 picture down.
    EXPECT_EQ(player->texture(), target);
    player->Play();
    // 60 game frames are one second, so frame 30 is showing.
    tw->Step(2 * 30);
    // Half-way through the car has driven in: the picture is no longer the white of the first frame.
    auto picture = Capture(*target)->GetPixels32();
    int notWhite = 0;
    for (Color32 c : picture) notWhite += c.r < 200 || c.g < 200 || c.b < 200;
    // The threshold is 57600 / 50 = 1152 pixels, or 2% of the picture.
    EXPECT_GT(notWhite, 320 * 180 / 50);
}

TEST_F(VideoPlayerTest, LoopingStartsAgainFromTheFirstFrame) {
    player->SetLooping(true);
    PrepareClip(video_test::SplashClipPath());
    player->Play();
    // 150 frames of 1/60 s are 2.5 s, the whole clip, so the last step reaches the end and wraps
    // to frame 0. The 20 steps after it then give exactly frame 10.
    tw->Step(150);
    EXPECT_EQ(loops, 1);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->frame(), 0);
    tw->Step(20);
    EXPECT_EQ(player->frame(), 10);
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, PlayWithoutPreparePreparesThenPlays) {
    player->SetClip(VideoClip::FromAsset("video/logo.ogv"));
    player->Play();
    // Play returns before the clip is ready, so isPlaying turns true some frames later. Time spent
    // preparing is not played: the four steps after that show frame 2.
    ASSERT_TRUE(tw->StepUntil([&] { return player->isPlaying(); }, 10));
    EXPECT_EQ(prepared, 1);
    tw->Step(4);
    EXPECT_EQ(player->frame(), 2);
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPrepared());
    // Stop also drops the preparation, and -1 stands for no frame, as 0 is a real one.
    EXPECT_EQ(player->frame(), -1);
}

TEST_F(VideoPlayerTest, AHandlerMayDestroyThePlayerWhileItIsSent) {
    // Each event in turn destroys the player at once; nothing touches it afterwards (the sanitizer run
    // turns any use of the freed player into a failure).
    for (const char* which : {"prepared", "error", "end"}) {
        SCOPED_TRACE(which);
        // Each event gets a new world and a player of its own. The fixture's handlers are not
        // attached to p, so sent counts only the event under test.
        tw = std::make_unique<testing_support::TestWorld>();
        auto* p = GameObject::Create("Video")->AddComponent<VideoPlayer>();
        int sent = 0;
        auto destroy = [&](VideoPlayer* v) {
            ++sent;
            // Destroys the object during the call, so the player is already gone when control
            // returns to the code that sent the event.
            DestroyImmediate(v->gameObject());
        };
        std::string what = which;
        if (what == "prepared") p->prepareCompleted.Add(destroy);
        if (what == "error") p->errorReceived.Add([&](VideoPlayer* v, const std::string&) { destroy(v); });
        if (what == "end") p->loopPointReached.Add(destroy);
        p->SetClip(std::make_shared<VideoClip>(what == "error" ? dir.str() + "/none.ogv" : video_test::SplashClipPath()));
        p->Play();
        // Long enough for the slowest case: a few frames to prepare and 150 to reach the end.
        tw->Step(200);
        EXPECT_EQ(sent, 1);
    }
}

}  // namespace
