// The decoder under the player: preparation in bounded pieces, and clips found through Resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/storage/Resources.h"
#include "engine/video/VideoClip.h"
#include "engine/video/internal/TheoraDecoder.h"
#include "tests/engine/video/VideoTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using video_internal::TheoraDecoder;

namespace {

TEST(TheoraDecoderTest, PreparationReadsTheFileAPieceAtATime) {
    TheoraDecoder d;
    d.Open(video_test::SplashClipPath());
    const size_t budget = 1024;
    int calls = 0;
    size_t biggest = 0, before = 0;
    TheoraDecoder::Progress p;
    do {
        p = d.Prepare(budget);
        biggest = std::max(biggest, d.bytesRead() - before);
        before = d.bytesRead();
        ++calls;
    } while (p == TheoraDecoder::Progress::Working && calls < 100);
    ASSERT_EQ(p, TheoraDecoder::Progress::Ready) << d.error();
    // The headers fill 4.4 KB: five pieces of 1 KB at least, then the length and the first frame.
    EXPECT_GE(calls, 7);
    // Nothing reads more than the tail it scans for the length (two of Ogg's largest pages).
    EXPECT_LE(biggest, size_t{2 * 65536});
    EXPECT_LT(d.bytesRead(), video_test::ReadBytes(video_test::SplashClipPath()).size() / 4)
        << "preparing reads the start and the end, not the whole clip";
    EXPECT_EQ(d.frameIndex(), 0);
    EXPECT_EQ(d.frameCount(), 75);
}

TEST(TheoraDecoderTest, DecodesEveryFrameOnceAndThenEnds) {
    TheoraDecoder d;
    d.Open(video_test::SplashClipPath());
    while (d.Prepare(1 << 20) == TheoraDecoder::Progress::Working) {
    }
    int decoded = 0;
    TheoraDecoder::FrameResult r;
    while ((r = d.DecodeNext()) == TheoraDecoder::FrameResult::Decoded) ++decoded;
    EXPECT_EQ(r, TheoraDecoder::FrameResult::End) << d.error();
    EXPECT_EQ(decoded, 74);  // frame 0 came with the preparation
    EXPECT_EQ(d.frameIndex(), 74);
    EXPECT_EQ(d.DecodeNext(), TheoraDecoder::FrameResult::End);
}

TEST(VideoClipTest, ResourcesListOgvFilesAsClips) {
    testing_support::TestWorld tw;
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Video");
    video_test::WriteBytes((dir.path() / "Video" / "intro.ogv").string(), {'O', 'g', 'g', 'S'});
    video_test::WriteBytes((dir.path() / "Video" / "notes.txt").string(), {'x'});
    Resources::SetRoot(dir.str());
    VideoClip::RegisterResourceLoader();
    auto clips = Resources::LoadAll<VideoClip>("Video");
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0]->name(), "intro");
    EXPECT_EQ(std::filesystem::path(clips[0]->originalPath()).filename(), "intro.ogv");
    EXPECT_EQ(VideoClip("/somewhere/logo.ogv").name(), "logo");
}

}  // namespace
