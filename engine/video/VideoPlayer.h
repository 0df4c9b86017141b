#pragma once
// Plays a VideoClip on an object. Prepare() reads the clip's headers, its length and its first frame a
// piece per frame (never holding a frame up for the whole file), then sends prepareCompleted; a file
// that cannot be played (missing, not Ogg, no Theora stream, truncated, a damaged packet) sends
// errorReceived with a text that says which, at preparation or later while playing.
//
// Playback follows scaled game time: the frame shown is the one due at the time played so far, so at
// time scale 0 the picture stands still, and a slow frame skips pictures instead of falling behind.
// An empty packet in the stream repeats the previous picture. Each new picture goes to the GPU as three
// planes and is converted to RGB there, into the target: a render texture, or a raw image of the
// interface (which then shows a render texture the player makes at the clip's size). Not playing on
// awake and not looping unless asked.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class RawImage;
class RenderTexture;
class VideoClip;

namespace video_internal {
struct PlayerState;
}

enum class VideoRenderMode { RenderTexture, RawImage };

class VideoPlayer : public Behaviour {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    struct Events {
        Event<void(VideoPlayer*)> prepareCompleted;
        Event<void(VideoPlayer*, const std::string&)> errorReceived;
        Event<void(VideoPlayer*)> loopPointReached;
    };

private:
    // The events live apart from the player, so a handler may destroy the player while they are sent.
    std::shared_ptr<Events> events_ = std::make_shared<Events>();

public:
    // Sent once preparation is complete (the first frame is in the target).
    Event<void(VideoPlayer*)>& prepareCompleted = events_->prepareCompleted;
    // The player and what went wrong.
    Event<void(VideoPlayer*, const std::string&)>& errorReceived = events_->errorReceived;
    // The last frame's time has passed (every round when looping).
    Event<void(VideoPlayer*)>& loopPointReached = events_->loopPointReached;

    const std::shared_ptr<VideoClip>& clip() const { return clip_; }
    // A new clip stops the player and forgets what was prepared.
    void SetClip(std::shared_ptr<VideoClip> clip);

    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
    bool isLooping() const { return looping_; }
    void SetLooping(bool on) { looping_ = on; }

    VideoRenderMode renderMode() const { return renderMode_; }
    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target);
    RawImage* targetRawImage() const { return targetRawImage_.get(); }
    void SetTargetRawImage(RawImage* image);
    // The texture that shows the picture: the target texture, or the one made for a raw image.
    std::shared_ptr<RenderTexture> texture() const;

    // Starts preparing (again, from the start, if it was prepared or failed).
    void Prepare();
    bool isPrepared() const;
    // Plays from where it stands; prepares first when needed and starts once prepared.
    void Play();
    void Pause();
    // Stops and goes back to the start; the next Play prepares again.
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return !playing_ && isPrepared() && time_ > 0; }

    // Of the prepared clip (0 before).
    double frameRate() const;
    uint64_t frameCount() const;
    double length() const;
    int width() const;
    int height() const;
    // The frame shown (-1 before preparing) and the time played so far, in seconds.
    int64_t frame() const;
    double time() const { return time_; }
    // Pictures converted into the target so far (repeated frames and skipped frames add none).
    uint64_t picturesShown() const { return picturesShown_; }

    // How many bytes of the file preparation reads per frame.
    static constexpr size_t kPrepareBytesPerFrame = 64 * 1024;

    void Update() override;
    void Awake() override;
    void OnDestroy() override;

private:
    void StepPreparation();
    void AdvancePlayback();
    bool ShowPicture();
    void Error(const std::string& text);
    void EnsureOwnTarget();

    std::shared_ptr<VideoClip> clip_;
    bool playOnAwake_ = false;
    bool looping_ = false;
    VideoRenderMode renderMode_ = VideoRenderMode::RenderTexture;
    std::shared_ptr<RenderTexture> targetTexture_;
    Ref<RawImage> targetRawImage_;
    std::shared_ptr<RenderTexture> ownTexture_;
    std::unique_ptr<video_internal::PlayerState> state_;
    bool preparing_ = false;
    bool playWhenPrepared_ = false;
    bool playing_ = false;
    bool pictureDirty_ = false;
    int playStartFrame_ = -1;
    double time_ = 0;
    uint64_t picturesShown_ = 0;
};

}  // namespace engine
