#pragma once
// The clip player: clips by name on one object, one playing at a time on game time. Play(name) starts a
// clip from its beginning; a looping clip wraps, another holds its last frame and stops playing. Events of
// the playing clip call methods by name on the object's behaviours (AnimationEvent.h).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

class Animation final : public Behaviour {
public:
    // Adds (or replaces) a clip under a name (the clip's own name when empty).
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name = {});
    std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
    int clipCount() const { return static_cast<int>(clips_.size()); }

    // The clip played when the component starts (the first added when empty), if playAutomatically.
    void SetDefaultClip(std::string name) { defaultClip_ = std::move(name); }
    bool playAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool p) { playAutomatically_ = p; }

    // Starts the named clip from its beginning (poses its first frame at once). An unknown name logs an
    // error and leaves what plays as it was; returns whether the clip started.
    bool Play(std::string_view name);
    bool Play();  // the default clip
    void Stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(std::string_view name) const;
    // The name of the clip that plays (or last played), empty before any.
    const std::string& currentClipName() const { return currentName_; }
    float time() const { return time_; }
    // Plays game time × speed.
    void SetSpeed(float s) { speed_ = s; }

    // Moves the playing clip by dt seconds of game time (Update does it with the frame's).
    void Advance(float dt);

    void Start() override;
    void Update() override;

private:
    struct Entry {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
    };
    std::vector<Entry> clips_;
    std::string defaultClip_, currentName_;
    std::shared_ptr<AnimationClip> playing_;
    bool playAutomatically_ = true, fresh_ = false;
    float time_ = 0, speed_ = 1;
    std::vector<const AnimationEvent*> due_;
};

}  // namespace engine
