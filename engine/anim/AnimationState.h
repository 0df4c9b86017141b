#pragma once
// Plays a figure's animations on numbered tracks. Each track has a current entry and a queue: SetAnimation
// replaces what a track plays (cross-fading over the entry's mix duration), AddAnimation queues an entry
// that starts `delay` seconds (of the previous entry's own time) after the previous entry started. Higher
// tracks are applied over lower ones, setting only what their animations animate.
//
// Timing: Update(dt) moves every track by dt × timeScale × the entry's timeScale. A looped entry wraps at
// its animation's duration; a one-shot entry holds its last pose until something replaces it. Events fire
// once each time the play position passes them (those at 0 with an entry's first update); Complete fires
// each time a looped entry wraps and once when a one-shot entry reaches its end. Listeners run after the
// state has moved on, so they may set or queue animations.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/core/Event.h"

namespace engine {

class AnimationState;

class TrackEntry {
public:
    const AnimationData& animation() const { return *animation_; }
    const std::string& animationName() const { return animation_->name; }
    int trackIndex() const { return track_; }
    bool loop() const { return loop_; }
    void SetLoop(bool l) { loop_ = l; }

    // Seconds (of the previous entry's time, from its start) before a queued entry starts; 0 once it has.
    float delay() const { return delay_; }
    // Seconds this entry has played (not wrapped).
    float trackTime() const { return trackTime_; }
    void SetTrackTime(float t) { trackTime_ = t; }
    // The animation's own time now: trackTime wrapped for loops, held at the end for one-shots.
    float animationTime() const;
    // When the entry's animation ends: its duration.
    float animationEnd() const { return animation_->duration; }
    // A one-shot entry has played to its end (a looped one never completes for good).
    bool isComplete() const { return !loop_ && trackTime_ >= animation_->duration; }

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s; }
    // Seconds over which this entry fades in from the one it replaced; 0 switches at once. Set from the
    // state's mixes when the entry is made; may be changed before the entry's first update.
    float mixDuration() const { return mixDuration_; }
    void SetMixDuration(float d) { mixDuration_ = d; }
    float mixTime() const { return mixTime_; }
    // The entry this one is fading in from, while the fade lasts.
    const std::shared_ptr<TrackEntry>& mixingFrom() const { return mixingFrom_; }
    // The entry queued after this one.
    const std::shared_ptr<TrackEntry>& next() const { return next_; }

    // Listeners of this entry only (the state's own run as well, after these).
    Event<void(TrackEntry&)> Start, Interrupt, Complete, End;
    Event<void(TrackEntry&, const EventKey&)> EventFired;

private:
    friend class AnimationState;
    const AnimationData* animation_ = nullptr;
    int track_ = 0;
    bool loop_ = false;
    bool fresh_ = true;   // no update has moved it yet: events at time 0 still to fire
    bool ended_ = false;  // End has been sent
    float delay_ = 0, trackTime_ = 0, timeScale_ = 1, mixDuration_ = 0, mixTime_ = 0;
    std::shared_ptr<TrackEntry> mixingFrom_, next_;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const SkeletonData& data() const { return *data_; }

    // Plays `name` on `track` now, replacing the current entry and clearing the queue. An unknown name logs
    // an error, changes nothing and returns null (the figure keeps its last pose).
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    // Queues `name` after the last entry of `track` (or plays it after `delay` when the track is empty).
    // delay counts seconds of the previous entry's time from its start; 0 or less means "at its end"
    // (its duration, less the new entry's mix duration). Unknown names as above.
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay);
    // The entry playing on a track; null when nothing is.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    // Stops a track (End for its entries); the bones it animated return to the setup pose.
    void ClearTrack(int track);
    void ClearTracks();
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    // Every track moves by dt × timeScale.
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s; }
    // Mix duration of new entries: the one set for the pair (from, to), else the default.
    float defaultMix() const { return defaultMix_; }
    void SetDefaultMix(float d) { defaultMix_ = d; }
    void SetMix(std::string_view from, std::string_view to, float duration);
    float GetMix(const AnimationData* from, const AnimationData& to) const;

    void Update(float dt);
    // Poses the skeleton: setup pose, then every track's entries, then the world matrices.
    void Apply(Skeleton& skeleton);

    // Listeners for every entry of every track.
    Event<void(TrackEntry&)> Start, Interrupt, Complete, End;
    Event<void(TrackEntry&, const EventKey&)> EventFired;

private:
    enum class Kind : uint8_t { Start, Interrupt, Complete, End, Event };
    struct Pending {
        std::shared_ptr<TrackEntry> entry;
        Kind kind;
        int event;
    };
    const AnimationData* Find(std::string_view name) const;
    std::shared_ptr<TrackEntry> NewEntry(int track, const AnimationData& anim, bool loop, const TrackEntry* last);
    void SetCurrent(int track, std::shared_ptr<TrackEntry> entry, bool interrupt);
    // Moves an entry from t0 by dt of its own time up to `limit`; queues its events and completions.
    void Advance(TrackEntry& e, const std::shared_ptr<TrackEntry>& handle, float dt);
    void QueueEvents(const std::shared_ptr<TrackEntry>& e, float from, float to, bool includeFrom);
    void EndEntry(const std::shared_ptr<TrackEntry>& e);
    void Drain();
    void ApplyTimelines(const TrackEntry& e, SkeletonPose& pose) const;
    void ApplyEntry(const TrackEntry& e, SkeletonPose& pose);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    struct Mix {
        const AnimationData* from;
        const AnimationData* to;
        float duration;
    };
    std::vector<Mix> mixes_;
    float timeScale_ = 1, defaultMix_ = 0;
    std::vector<Pending> pending_;
    bool draining_ = false;
    SkeletonPose fromScratch_, toScratch_;
};

}  // namespace engine
