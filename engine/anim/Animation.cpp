/*
 * Plays named clips on the component's object. Play selects a clip and shows its first pose at
 * once; Update then calls Advance, which moves the time, samples the pose and sends the events
 * passed on the way. Because an event's receiver may call Play or destroy the object, Advance
 * finishes its own state changes before it sends any.
 */
#include "engine/anim/Animation.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    if (!clip) return;
    if (name.empty()) name = clip->name();
    for (Entry& e : clips_)
        if (e.name == name) {
            // Adding under a name already in use replaces the entry. A clip that is playing runs
            // on, since playing_ holds its own reference.
            e.clip = std::move(clip);
            return;
        }
    clips_.push_back({std::move(name), std::move(clip)});
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
    for (const Entry& e : clips_)
        if (e.name == name) return e.clip;
    return nullptr;
}

bool Animation::Play(std::string_view name) {
    auto clip = GetClip(name);
    if (!clip) {
        // An unknown name leaves the current clip playing.
        Debug::LogError("[Animation] '" + gameObject()->name() + "' has no clip named '" + std::string(name) + "'");
        return false;
    }
    playing_ = std::move(clip);
    currentName_ = std::string(name);
    time_ = 0;
    // Lets the first Advance include events at the very start of the clip.
    fresh_ = true;
    playing_->SampleAnimation(gameObject(), 0);
    return true;
}

bool Animation::Play() {
    if (!defaultClip_.empty()) return Play(defaultClip_);
    if (clips_.empty()) return false;
    return Play(clips_.front().name);
}

void Animation::Stop() { playing_.reset(); }

bool Animation::IsPlaying(std::string_view name) const { return playing_ && currentName_ == name; }

void Animation::Start() {
    // A clip started before Start is not restarted.
    if (playAutomatically_ && !playing_) Play();
}

void Animation::Update() { Advance(Time::deltaTime()); }

void Animation::Advance(float dt) {
    if (!playing_) return;
    std::shared_ptr<AnimationClip> clip = playing_;  // events may play another clip or destroy the object
    const float t0 = time_, t1 = time_ + dt * speed_;
    const bool includeStart = fresh_;
    fresh_ = false;
    time_ = t1;
    const float len = clip->length();
    // time_ isn't wrapped for loops: with a length of 2, a time of 4.5 samples the pose at 0.5.
    // Other clips hold their last pose.
    clip->SampleAnimation(gameObject(), clip->loop() ? std::fmod(t1, len) : std::min(t1, len));
    // Cleared before the events go out, so a clip that an event starts isn't stopped here.
    if (!clip->loop() && t1 >= len) playing_.reset();
    due_.clear();
    anim_detail::CollectClipEvents(*clip, t0, t1, includeStart, due_);
    // A copy of the list: a method may play a clip, which refills it.
    std::vector<const AnimationEvent*> due;
    due.swap(due_);
    Ref<Animation> self(this);
    for (const AnimationEvent* e : due) {
        if (!self || IsDestroying()) break;
        SendAnimationEvent(gameObject(), *e, "Animation", clip->name());
    }
    // If due_ is no longer empty, a nested call has refilled it, and it is left alone.
    if (self && due_.empty()) due_.swap(due);  // keep the storage
}

}  // namespace engine
