// The splash clip (1280x720, 75 frames): decoding alone, decoding with the upload of the three planes and
// the GPU conversion into a render texture, and whole player frames. One iteration is one frame of the
// clip; the clip starts again (outside the timing) when it ends. bench/video/measure-video.sh sets the
// figures beside `ffmpeg -benchmark` decoding the same file.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/ManualWorld.h"
#include "engine/core/GameObject.h"
#include "engine/host/Host.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Texture.h"
#include "engine/render/YuvFrame.h"
#include "engine/storage/AssetRoot.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/internal/TheoraDecoder.h"

using namespace engine;
using video_internal::TheoraDecoder;

namespace {

std::string ClipPath() { return AssetRoot::Path("video/logo.ogv"); }

void Restart(TheoraDecoder& d) {
    d.Open(ClipPath());
    while (d.Prepare(1 << 20) == TheoraDecoder::Progress::Working) {
    }
}

// The next frame; starts the clip again, untimed, at its end.
void Next(benchmark::State& state, TheoraDecoder& d) {
    auto r = d.DecodeNext();
    if (r == TheoraDecoder::FrameResult::End) {
        state.PauseTiming();
        Restart(d);
        state.ResumeTiming();
        r = d.DecodeNext();
    }
    if (r == TheoraDecoder::FrameResult::Failed) state.SkipWithError(d.error().c_str());
}

void BM_Decode(benchmark::State& state) {
    TheoraDecoder d;
    Restart(d);
    if (!d.ready()) state.SkipWithError(d.error().c_str());
    for (auto _ : state) Next(state, d);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

void BM_DecodeUploadConvert(benchmark::State& state) {
    HeadlessHost host(1.0 / 60.0, 320, 240);
    bench_support::ManualWorld mw;
    TheoraDecoder d;
    Restart(d);
    YuvFrame frame(mw.world);
    const th_info& info = d.info();
    frame.SetPicture(static_cast<int>(info.pic_x), static_cast<int>(info.pic_y), static_cast<int>(info.pic_width),
                     static_cast<int>(info.pic_height), static_cast<int>(info.frame_width), static_cast<int>(info.frame_height));
    RenderTexture target(static_cast<float>(info.pic_width), static_cast<float>(info.pic_height));
    for (auto _ : state) {
        Next(state, d);
        frame.Upload(d.plane(0), d.plane(1), d.plane(2));
        frame.Convert(target);
        GraphicsDevice::Finish();  // the GPU's part counts too
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeUploadConvert)->Unit(benchmark::kMillisecond);

// Whole frames of a world that plays the clip at 30 fps, each showing a new picture.
void BM_PlayerFrame(benchmark::State& state) {
    HeadlessHost host(1.0 / 60.0, 320, 240);
    bench_support::ManualWorld mw;
    auto* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
    player->SetClip(VideoClip::FromAsset("video/logo.ogv"));
    player->SetLooping(true);
    player->Play();
    for (int i = 0; i < 10 && !player->isPlaying(); ++i) mw.Step();
    for (auto _ : state) {
        mw.clock->Advance(1.0 / 30.0);
        mw.world.Frame();
        GraphicsDevice::Finish();
    }
    state.SetItemsProcessed(state.iterations());
    if (!player->isPlaying()) state.SkipWithError("the player stopped");
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// The two halves of the GPU's part, on one decoded picture.
void BM_UploadOrConvert(benchmark::State& state) {
    const bool convert = state.range(0) == 1;
    HeadlessHost host(1.0 / 60.0, 320, 240);
    bench_support::ManualWorld mw;
    TheoraDecoder d;
    Restart(d);
    YuvFrame frame(mw.world);
    const th_info& info = d.info();
    frame.SetPicture(static_cast<int>(info.pic_x), static_cast<int>(info.pic_y), static_cast<int>(info.pic_width),
                     static_cast<int>(info.pic_height), static_cast<int>(info.frame_width), static_cast<int>(info.frame_height));
    RenderTexture target(static_cast<float>(info.pic_width), static_cast<float>(info.pic_height));
    frame.Upload(d.plane(0), d.plane(1), d.plane(2));
    frame.Convert(target);
    GraphicsDevice::Finish();
    for (auto _ : state) {
        if (convert)
            frame.Convert(target);
        else
            frame.Upload(d.plane(0), d.plane(1), d.plane(2));
        GraphicsDevice::Finish();
    }
    state.SetLabel(convert ? "convert" : "upload");
}
BENCHMARK(BM_UploadOrConvert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace
