/*
 * Plays skeleton animations on numbered tracks, each holding a current entry, a queue linked
 * behind it through next_ and at most one entry it fades from. Update moves time, hands over to
 * queued entries and ends finished fades; Apply writes the resulting pose and moves no time, so a
 * frame calls Update first. Neither calls listeners while it works on the tracks: what happens is
 * appended to pending_, and Drain delivers it once the tracks are consistent. Entries point into
 * the skeleton data, which data_ keeps alive.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"

namespace engine {

float TrackEntry::animationTime() const {
    float d = animation_->duration;
    if (loop_) {
        // fmod keeps the sign of its input, so a negative time is shifted up by one lap: with a
        // duration of 1, -0.25 reads the pose at 0.75.
        float t = std::fmod(trackTime_, d);
        return t < 0 ? t + d : t;
    }
    return std::min(trackTime_, d);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    pending_.reserve(32);
}

AnimationState::~AnimationState() = default;

const AnimationData* AnimationState::Find(std::string_view name) const {
    const AnimationData* a = data_->FindAnimation(name);
    if (!a)
        Debug::LogError("[AnimationState] Figure '" + data_->name() + "' has no animation named '" + std::string(name) + "'");
    return a;
}

// A mix has a direction: setting it from one animation to another leaves the way back at its own
// value or the default. Setting the same pair again replaces the duration.
void AnimationState::SetMix(std::string_view from, std::string_view to, float duration) {
    const AnimationData* f = Find(from);
    const AnimationData* t = Find(to);
    if (!f || !t) return;
    for (Mix& m : mixes_)
        if (m.from == f && m.to == t) {
            m.duration = duration;
            return;
        }
    mixes_.push_back({f, t, duration});
}

float AnimationState::GetMix(const AnimationData* from, const AnimationData& to) const {
    // Nothing played before, so there is nothing to fade from and the default mix does not apply.
    if (!from) return 0;
    for (const Mix& m : mixes_)
        if (m.from == from && m.to == &to) return m.duration;
    return defaultMix_;
}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(int track, const AnimationData& anim, bool loop, const TrackEntry* last) {
    auto e = std::make_shared<TrackEntry>();
    e->animation_ = &anim;
    e->track_ = track;
    e->loop_ = loop;
    // The mix is looked up once, when the entry is made; a later SetMix does not reach entries
    // already playing or queued.
    e->mixDuration_ = GetMix(last ? last->animation_ : nullptr, anim);
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[static_cast<size_t>(track)];
}

// The flag ensures at most one End per entry, though several paths may try to end it. The pending
// record shares ownership, so the entry lives until its listeners have run.
void AnimationState::EndEntry(const std::shared_ptr<TrackEntry>& e) {
    if (!e || e->ended_) return;
    e->ended_ = true;
    pending_.push_back({e, Kind::End, -1});
}

// Puts an entry on a track and records the events in order: Interrupt of the old entry, End of
// what it was fading from, End of the old entry if there is no mix, then Start of the new one. The
// caller must run Drain afterwards, or they wait for the next one.
void AnimationState::SetCurrent(int track, std::shared_ptr<TrackEntry> entry, bool interrupt) {
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(static_cast<size_t>(track) + 1);
    auto& slot = tracks_[static_cast<size_t>(track)];
    std::shared_ptr<TrackEntry> old = std::move(slot);
    if (old) {
        if (interrupt) pending_.push_back({old, Kind::Interrupt, -1});
        // Only one fade at a time: whatever the old entry was still fading from ends now.
        if (old->mixingFrom_) {
            EndEntry(old->mixingFrom_);
            old->mixingFrom_.reset();
        }
        // The old entry may live on as the source of a fade and must not hold on to a queue that
        // is no longer its own.
        old->next_.reset();
        if (entry->mixDuration_ > 0) {
            entry->mixingFrom_ = old;
        } else {
            EndEntry(old);
        }
    }
    entry->mixTime_ = 0;
    slot = std::move(entry);
    pending_.push_back({slot, Kind::Start, -1});
}

// Outside a listener, Start has been delivered by the time this returns, so a listener then
// attached to the returned entry no longer hears it. Inside a listener, the running Drain delivers
// it later.
std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const AnimationData* anim = Find(name);
    if (!anim || track < 0) return nullptr;
    std::shared_ptr<TrackEntry> current = GetCurrent(track);
    if (current) {
        // The queue goes with the entry it followed.
        for (auto q = current->next_; q; q = q->next_) EndEntry(q);
        current->next_.reset();
    }
    auto entry = NewEntry(track, *anim, loop, current.get());
    SetCurrent(track, entry, true);
    Drain();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    const AnimationData* anim = Find(name);
    if (!anim || track < 0) return nullptr;
    std::shared_ptr<TrackEntry> last = GetCurrent(track);
    while (last && last->next_) last = last->next_;
    // The mix is taken against the tail of the queue, since that is the entry this one will
    // follow.
    auto entry = NewEntry(track, *anim, loop, last.get());
    if (!last) {
        // On an empty track the entry becomes current and raises Start at once; the delay then
        // runs down in Update, and Apply skips the entry until it is over.
        entry->delay_ = std::max(0.0f, delay);
        SetCurrent(track, entry, true);
        Drain();
        return entry;
    }
    // A delay of zero or less counts back from the point where the fade would finish just as the
    // last entry's first pass ends: duration 1, mix 0.2 and delay 0 give 0.8. A positive delay is
    // used as it is, measured on the previous entry's track time.
    if (delay <= 0) delay = std::max(0.0f, delay + last->animation_->duration - entry->mixDuration_);
    entry->delay_ = delay;
    last->next_ = entry;
    return entry;
}

// Drops the track without a fade. End is raised for the queued entries, then for the one fading
// out, then for the current one; no Interrupt is raised.
void AnimationState::ClearTrack(int track) {
    auto e = GetCurrent(track);
    if (!e) return;
    for (auto q = e->next_; q; q = q->next_) EndEntry(q);
    if (e->mixingFrom_) EndEntry(e->mixingFrom_);
    EndEntry(e);
    e->next_.reset();
    e->mixingFrom_.reset();
    tracks_[static_cast<size_t>(track)].reset();
    Drain();
}

void AnimationState::ClearTracks() {
    for (int t = 0; t < static_cast<int>(tracks_.size()); ++t) ClearTrack(t);
}

// Records events after `from` up to and including `to`. The lower bound is left out because the
// step before has already covered it, except on an entry's first step or at the start of a lap.
void AnimationState::QueueEvents(const std::shared_ptr<TrackEntry>& e, float from, float to, bool includeFrom) {
    const auto& events = e->animation_->events;
    for (size_t i = 0; i < events.size(); ++i) {
        float t = events[i].time;
        if ((t > from || (includeFrom && t >= from)) && t <= to) pending_.push_back({e, Kind::Event, static_cast<int>(i)});
    }
}

void AnimationState::Advance(TrackEntry& e, const std::shared_ptr<TrackEntry>& handle, float dt) {
    const float d = e.animation_->duration;
    float t0 = e.trackTime_, t1 = t0 + dt;
    e.trackTime_ = t1;
    bool fresh = e.fresh_;
    e.fresh_ = false;
    // A step that does not go forward reports nothing, except on the first advance, where events
    // at the starting time are still due.
    if (dt <= 0 && !fresh) return;
    if (!e.loop_) {
        if (t0 < d || fresh) QueueEvents(handle, std::min(t0, d), std::min(t1, d), fresh);
        // Complete fires only on the step that reaches the end, as later steps begin at or beyond
        // it. The fresh case covers an entry that starts exactly at its end, such as one of zero
        // duration.
        if ((t0 < d || (fresh && t0 <= d)) && t1 >= d) pending_.push_back({handle, Kind::Complete, -1});
        return;
    }
    // A loop: walk the wraps between t0 and t1, firing each lap's events and completion.
    double lap0 = std::floor(t0 / d), lap1 = std::floor(t1 / d);
    // With duration 1, going from 0.8 to 2.3 covers the rest of lap 0, the whole of lap 1 and then
    // 0 to 0.3, with a Complete at each of the two wraps. From the second window on, time 0 is
    // included.
    float a = t0 - static_cast<float>(lap0) * d;
    bool include = fresh;
    for (double lap = lap0; lap < lap1; ++lap) {
        QueueEvents(handle, a, d, include);
        pending_.push_back({handle, Kind::Complete, -1});
        a = 0;
        include = true;
        if (pending_.size() > 4096) return;  // a runaway dt: the rest of the laps are not worth reporting
    }
    QueueEvents(handle, a, t1 - static_cast<float>(lap1) * d, include);
}

void AnimationState::Update(float dt) {
    dt *= timeScale_;
    for (size_t track = 0; track < tracks_.size(); ++track) {
        // A copy of the pointer, since SetCurrent below moves the entry out of its slot.
        std::shared_ptr<TrackEntry> e = tracks_[track];
        if (!e) continue;
        float delta = dt;
        // An entry that began on an empty track waits out its delay first.
        if (e->delay_ > 0) {
            e->delay_ -= delta;
            if (e->delay_ > 0) continue;
            // Time beyond the delay is played in this same update: 0.05 left and a step of 0.1
            // leave 0.05 to play.
            delta = -e->delay_;
            e->delay_ = 0;
        }
        float ownDt = delta * e->timeScale_;
        // Hand over to queued entries whose start falls inside this update.
        while (e->next_ && e->trackTime_ + ownDt >= e->next_->delay_) {
            std::shared_ptr<TrackEntry> next = e->next_;
            float played = std::max(0.0f, next->delay_ - e->trackTime_);
            Advance(*e, e, played);
            delta = e->timeScale_ != 0 ? (ownDt - played) / e->timeScale_ : 0.0f;  // what is left, in state time
            // The delay has been served on the previous entry's time; left in place, it would be
            // waited out again as a start delay, and Apply would skip the entry.
            next->delay_ = 0;
            e->next_.reset();
            SetCurrent(static_cast<int>(track), next, true);  // the rest of the queue stays behind `next`
            e = next;
            ownDt = delta * e->timeScale_;
        }
        if (e->mixingFrom_) {
            TrackEntry& from = *e->mixingFrom_;
            // The outgoing entry's time is moved directly and not through Advance, so it keeps
            // animating during the fade but raises no more events or completions. The fade itself
            // runs on the incoming entry's time scale.
            from.trackTime_ += delta * from.timeScale_;
            e->mixTime_ += ownDt;
            if (e->mixTime_ >= e->mixDuration_) {
                EndEntry(e->mixingFrom_);
                e->mixingFrom_.reset();
            }
        }
        Advance(*e, e, ownDt);
    }
    // Delivered only after all tracks have moved, so listeners may change tracks without
    // disturbing the loop above.
    Drain();
}

void AnimationState::Drain() {
    // A call from within a listener returns here; the outer loop reaches whatever was added, which
    // keeps events in the order they were recorded.
    if (draining_) return;
    draining_ = true;
    // Listeners may set or queue animations, which adds to the list while it is walked.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied out first, because a listener may grow pending_ and move its elements. For each
        // event the entry's own listeners run before those of the state.
        std::shared_ptr<TrackEntry> e = pending_[i].entry;
        Kind kind = pending_[i].kind;
        int ev = pending_[i].event;
        switch (kind) {
            case Kind::Start:
                e->Start.Invoke(*e);
                Start.Invoke(*e);
                break;
            case Kind::Interrupt:
                e->Interrupt.Invoke(*e);
                Interrupt.Invoke(*e);
                break;
            case Kind::Complete:
                e->Complete.Invoke(*e);
                Complete.Invoke(*e);
                break;
            case Kind::End:
                e->End.Invoke(*e);
                End.Invoke(*e);
                break;
            case Kind::Event: {
                const EventKey& key = e->animation_->events[static_cast<size_t>(ev)];
                e->EventFired.Invoke(*e, key);
                EventFired.Invoke(*e, key);
                break;
            }
        }
    }
    pending_.clear();
    draining_ = false;
}

// Writes only what the animation has timelines for, so the rest of the pose stays as lower tracks
// left it. Rotation and translation are offsets added to the setup pose and scale is a factor on
// it (setup 2 with key 0.5 gives 1), while colours replace the slot's value.
void AnimationState::ApplyTimelines(const TrackEntry& e, SkeletonPose& pose) const {
    const AnimationData& a = *e.animation_;
    const float t = e.animationTime();
    const auto& bones = data_->bones();
    float v[4];
    for (const NumberTimeline& tl : a.rotate) {
        tl.Evaluate(t, v);
        pose.bones[static_cast<size_t>(tl.target)].rotation = bones[static_cast<size_t>(tl.target)].setup.rotation + v[0];
    }
    for (const NumberTimeline& tl : a.translate) {
        tl.Evaluate(t, v);
        const BoneLocal& s = bones[static_cast<size_t>(tl.target)].setup;
        pose.bones[static_cast<size_t>(tl.target)].x = s.x + v[0];
        pose.bones[static_cast<size_t>(tl.target)].y = s.y + v[1];
    }
    for (const NumberTimeline& tl : a.scale) {
        tl.Evaluate(t, v);
        const BoneLocal& s = bones[static_cast<size_t>(tl.target)].setup;
        pose.bones[static_cast<size_t>(tl.target)].scaleX = s.scaleX * v[0];
        pose.bones[static_cast<size_t>(tl.target)].scaleY = s.scaleY * v[1];
    }
    for (const NumberTimeline& tl : a.color) {
        tl.Evaluate(t, v);
        pose.slotColors[static_cast<size_t>(tl.target)] = {v[0], v[1], v[2], v[3]};
    }
    for (const AttachmentTimeline& tl : a.attachment) {
        int k = tl.KeyAt(t);
        // A negative index means no key applies at this time, and the slot keeps its attachment.
        if (k >= 0) pose.slotAttachments[static_cast<size_t>(tl.slot)] = tl.names[static_cast<size_t>(k)];
    }
}

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

void AnimationState::ApplyEntry(const TrackEntry& e, SkeletonPose& pose) {
    if (!e.mixingFrom_ || e.mixDuration_ <= 0) {
        ApplyTimelines(e, pose);
        return;
    }
    // Both poses from what the lower tracks left, blended by the fade's progress; attachments switch to
    // the incoming entry's at once.
    fromScratch_ = pose;
    toScratch_ = pose;
    ApplyTimelines(*e.mixingFrom_, fromScratch_);
    ApplyTimelines(e, toScratch_);
    // A fade of 0.2 seconds that has run for 0.05 gives 0.25, a quarter of the way to the incoming
    // pose.
    float w = std::clamp(e.mixTime_ / e.mixDuration_, 0.0f, 1.0f);
    for (size_t i = 0; i < pose.bones.size(); ++i) {
        const BoneLocal &f = fromScratch_.bones[i], &t = toScratch_.bones[i];
        pose.bones[i] = {Lerp(f.x, t.x, w), Lerp(f.y, t.y, w), Lerp(f.rotation, t.rotation, w), Lerp(f.scaleX, t.scaleX, w),
                         Lerp(f.scaleY, t.scaleY, w)};
    }
    for (size_t i = 0; i < pose.slotColors.size(); ++i) {
        const Color &f = fromScratch_.slotColors[i], &t = toScratch_.slotColors[i];
        pose.slotColors[i] = {Lerp(f.r, t.r, w), Lerp(f.g, t.g, w), Lerp(f.b, t.b, w), Lerp(f.a, t.a, w)};
    }
    pose.slotAttachments = toScratch_.slotAttachments;
}

// Starting from the setup pose removes what the previous frame wrote. Tracks are applied in
// ascending order, so a higher one overrides the parts it animates, and the world transforms are
// updated last because they depend on the finished local pose.
void AnimationState::Apply(Skeleton& skeleton) {
    skeleton.SetToSetupPose();
    SkeletonPose& pose = skeleton.pose();
    for (const auto& e : tracks_)
        if (e && e->delay_ <= 0) ApplyEntry(*e, pose);
    skeleton.UpdateWorldTransform();
}

}  // namespace engine
