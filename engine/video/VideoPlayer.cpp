/*
 * Plays a clip into a render texture. Update either steps the preparation, a limited number of
 * bytes per frame, or moves playback on. Played time decides which frame is due; the decoder
 * catches up to it, and ShowPicture uploads the planes and converts them into the target. Event
 * handlers may stop or destroy the player, so state is settled before an event is raised and
 * checked again where work follows it.
 */
#include "engine/video/VideoPlayer.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/render/YuvFrame.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoClip.h"
#include "engine/video/internal/TheoraDecoder.h"

namespace engine {

namespace video_internal {
struct PlayerState {
    TheoraDecoder decoder;
    std::unique_ptr<YuvFrame> picture;
    bool prepared = false;
    bool failed = false;
};
}  // namespace video_internal

namespace {
// A frame is due once the time played reaches its start; the small slack keeps a time that is a whole
// number of frames (sums of 1/60 s steps) from landing a hair before its frame.
constexpr double kFrameSlack = 1e-6;
using video_internal::TheoraDecoder;
}  // namespace

VideoPlayer::VideoPlayer() : state_(std::make_unique<video_internal::PlayerState>()) {}
// Defined here because deleting state_ needs the complete PlayerState.
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
    Stop();
    clip_ = std::move(clip);
}

void VideoPlayer::SetTargetTexture(std::shared_ptr<RenderTexture> target) {
    renderMode_ = VideoRenderMode::RenderTexture;
    targetTexture_ = std::move(target);
    targetRawImage_.reset();
    // A paused video shows its current picture on the new target at once, without waiting for
    // another frame.
    if (state_->prepared) ShowPicture();
}

void VideoPlayer::SetTargetRawImage(RawImage* image) {
    renderMode_ = VideoRenderMode::RawImage;
    targetRawImage_ = image;
    targetTexture_.reset();
    if (state_->prepared) {
        EnsureOwnTarget();
        ShowPicture();
    }
}

std::shared_ptr<RenderTexture> VideoPlayer::texture() const {
    // Without a target of the caller's, this is the player's own texture, which is null until a
    // preparation has made one.
    return renderMode_ == VideoRenderMode::RenderTexture && targetTexture_ ? targetTexture_ : ownTexture_;
}

bool VideoPlayer::isPrepared() const { return state_->prepared; }

double VideoPlayer::frameRate() const { return state_->prepared ? state_->decoder.frameRate() : 0.0; }
uint64_t VideoPlayer::frameCount() const {
    return state_->prepared ? static_cast<uint64_t>(state_->decoder.frameCount()) : 0;
}
double VideoPlayer::length() const {
    double fps = frameRate();
    // 300 frames at 30 per second give 10 seconds; before preparation the rate is 0 and so is the
    // length.
    return fps > 0 ? static_cast<double>(frameCount()) / fps : 0.0;
}
int VideoPlayer::width() const { return state_->prepared ? static_cast<int>(state_->decoder.info().pic_width) : 0; }
int VideoPlayer::height() const { return state_->prepared ? static_cast<int>(state_->decoder.info().pic_height) : 0; }
int64_t VideoPlayer::frame() const { return state_->prepared || playing_ ? state_->decoder.frameIndex() : -1; }

// Leaves playWhenPrepared_ alone, since Play sets it just before calling this. A missing clip is
// reported by the next Update, not here.
void VideoPlayer::Prepare() {
    playing_ = false;
    time_ = 0;
    state_->prepared = false;
    state_->failed = false;
    preparing_ = true;
    state_->decoder.Open(clip_ ? clip_->originalPath() : std::string());
}

void VideoPlayer::Play() {
    if (state_->prepared) {
        // Update skips the frame in which playing began, so its delta time, which passed before
        // the start, is not counted.
        if (!playing_) playStartFrame_ = Time::frameCount();
        playing_ = true;
        return;
    }
    playWhenPrepared_ = true;
    if (!preparing_) Prepare();
}

// Keeps time_ and the prepared state, so Play resumes at the same place. A running preparation
// goes on but no longer starts playback.
void VideoPlayer::Pause() {
    playing_ = false;
    playWhenPrepared_ = false;
}

void VideoPlayer::Stop() {
    playing_ = false;
    playWhenPrepared_ = false;
    preparing_ = false;
    time_ = 0;
    // With this cleared, the next Play prepares again and so starts from the first frame.
    state_->prepared = false;
    state_->failed = false;
}

void VideoPlayer::Awake() {
    if (playOnAwake_ && clip_) Play();
}

void VideoPlayer::OnDestroy() {
    preparing_ = playing_ = false;
    state_->picture.reset();
}

void VideoPlayer::Update() {
    if (preparing_) {
        StepPreparation();
        return;
    }
    if (playing_ && Time::frameCount() != playStartFrame_) AdvancePlayback();
}

void VideoPlayer::Error(const std::string& text) {
    preparing_ = playing_ = playWhenPrepared_ = false;
    state_->failed = true;
    // The handler may destroy the player, so the events are reached through a local copy. The
    // flags are cleared beforehand, so a handler that calls Play is not overruled.
    auto events = events_;
    events->errorReceived.Invoke(this, text);
}

void VideoPlayer::StepPreparation() {
    if (!clip_) {
        state_->prepared = false;
        Error("no clip to prepare");
        return;
    }
    auto& decoder = state_->decoder;
    size_t before = decoder.bytesRead();
    TheoraDecoder::Progress p = TheoraDecoder::Progress::Working;
    // Several steps may share a frame while they stay inside the byte budget.
    for (int step = 0; step < 4 && p == TheoraDecoder::Progress::Working; ++step) {
        // Reading the file's tail ignores the budget and can overshoot it; this check also keeps
        // the unsigned subtraction below from wrapping.
        if (decoder.bytesRead() - before >= kPrepareBytesPerFrame) break;
        p = decoder.Prepare(kPrepareBytesPerFrame - (decoder.bytesRead() - before));
    }
    if (p == TheoraDecoder::Progress::Failed) {
        Error(decoder.error());
        return;
    }
    if (p != TheoraDecoder::Progress::Ready) return;

    preparing_ = false;
    state_->prepared = true;
    time_ = 0;
    const th_info& info = decoder.info();
    if (!state_->picture) state_->picture = std::make_unique<YuvFrame>(world());
    state_->picture->SetPicture(static_cast<int>(info.pic_x), static_cast<int>(info.pic_y), static_cast<int>(info.pic_width),
                                static_cast<int>(info.pic_height), static_cast<int>(info.frame_width),
                                static_cast<int>(info.frame_height));
    pictureDirty_ = true;
    if (renderMode_ == VideoRenderMode::RawImage || !targetTexture_) EnsureOwnTarget();
    ShowPicture();
    // Tells after the event whether the player still exists; no member may be touched before that
    // test.
    Ref<VideoPlayer> self(this);
    auto events = events_;
    events->prepareCompleted.Invoke(this);
    if (!self) return;
    // Read again here because the handler may have called Pause or Stop.
    if (playWhenPrepared_ && state_->prepared && !playing_) {
        playWhenPrepared_ = false;
        playing_ = true;
        playStartFrame_ = Time::frameCount();
    }
}

void VideoPlayer::EnsureOwnTarget() {
    int w = width(), h = height();
    // The texture is replaced only when the size changes, so holders of it keep seeing the video
    // when a clip of equal size is prepared.
    if (!ownTexture_ || ownTexture_->width() != w || ownTexture_->height() != h) {
        ownTexture_ = std::make_shared<RenderTexture>(static_cast<float>(w), static_cast<float>(h));
        ownTexture_->SetName(clip_ ? clip_->name() : std::string("Video"));
    }
    if (auto* image = targetRawImage_.get()) image->SetTexture(ownTexture_);
}

bool VideoPlayer::ShowPicture() {
    auto& decoder = state_->decoder;
    if (!state_->picture) return false;
    // Planes are uploaded once per decoded picture; a mere change of target only converts again.
    if (pictureDirty_) {
        state_->picture->Upload(decoder.plane(0), decoder.plane(1), decoder.plane(2));
        pictureDirty_ = false;
    }
    std::shared_ptr<RenderTexture> target = texture();
    if (!target) return false;
    if (!state_->picture->Convert(*target)) return false;
    ++picturesShown_;
    return true;
}

void VideoPlayer::AdvancePlayback() {
    auto& decoder = state_->decoder;
    double fps = decoder.frameRate();
    int64_t count = decoder.frameCount();
    time_ += Time::deltaTime();
    // At 30 frames per second, 0.05 seconds played gives 1.5, so frame 1 is due.
    int64_t due = static_cast<int64_t>(std::floor(time_ * fps + kFrameSlack));
    bool ended = due >= count;
    if (ended) due = count - 1;
    bool fresh = false;
    // Late frames are all decoded, because Theora frames build on earlier ones, but only the last
    // is shown. A 0.1 second hitch at 30 frames per second decodes three and uploads one.
    while (decoder.frameIndex() < due) {
        auto r = decoder.DecodeNext();
        if (r == TheoraDecoder::FrameResult::Decoded) {
            fresh = true;
        } else if (r == TheoraDecoder::FrameResult::Failed) {
            Error(decoder.error());
            return;
        } else if (r == TheoraDecoder::FrameResult::End) {
            break;
        }
    }
    if (fresh) {
        pictureDirty_ = true;
        ShowPicture();
    }
    if (!ended) return;
    if (!looping_) {
        // Cleared before the event, so a handler sees a stopped player; the last picture stays on
        // the target.
        playing_ = false;
        auto events = events_;
        events->loopPointReached.Invoke(this);
        return;
    }
    // Round again from the first frame, keeping the time past the end.
    double over = time_ - static_cast<double>(count) / fps;
    Ref<VideoPlayer> self(this);
    auto events = events_;
    events->loopPointReached.Invoke(this);
    // The handler may have destroyed, paused or stopped the player; any of these cancels the new
    // round.
    if (!self || !playing_) return;
    // The decoder has no way to seek back, so a new round opens the file again.
    decoder.Open(clip_->originalPath());
    TheoraDecoder::Progress p;
    // The largest size_t lifts the byte limit, and the loop runs every phase within this frame, so
    // the first picture is ready without a gap.
    do p = decoder.Prepare(~size_t{0});
    while (p == TheoraDecoder::Progress::Working);
    if (p == TheoraDecoder::Progress::Failed) {
        Error(decoder.error());
        return;
    }
    pictureDirty_ = true;
    time_ = 0;
    if (over > 0) {
        // The part of this frame's time past the end counts in the new round.
        time_ = over;
        // With 300 frames at 30 per second and 10.05 seconds played, 0.05 is left over and the new
        // round starts at frame 1. The minimum keeps the index inside the clip.
        int64_t d = std::min<int64_t>(static_cast<int64_t>(std::floor(time_ * fps + kFrameSlack)), count - 1);
        while (decoder.frameIndex() < d && decoder.DecodeNext() != TheoraDecoder::FrameResult::Failed) {
        }
    }
    ShowPicture();
}

}  // namespace engine
