#pragma once
// A clip: curves that move properties of an object and its children over time, and events. Clips are
// data (JSON), shared by every player that plays them.
//
//   { "name": "click", "length": 0.25, "loop": false,
//     "curves": [ { "path": "", "property": "localScale.x",
//                   "keys": [ { "time": 0, "value": 1 }, { "time": 0.25, "value": 0.9, "curve": "stepped" } ] } ],
//     "events": [ { "time": 0.25, "function": "Clicked", "string": "", "float": 0, "int": 0 } ] }
//
// path is a child path below the playing object ("" for the object itself, "Hand/Finger" further down);
// properties: localPosition.x|y|z, localScale.x|y|z, localEulerAngles.z, color.r|g|b|a (of the object's
// interface graphic or sprite renderer), active (0 or 1, held until the next key). Keys ease as skeleton
// keys do: "linear" (the default), "stepped" or a Bezier [cx1, cy1, cx2, cy2].
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/SkeletonData.h"

namespace engine {

class GameObject;

enum class ClipProperty : uint8_t {
    LocalPositionX, LocalPositionY, LocalPositionZ, LocalScaleX, LocalScaleY, LocalScaleZ, LocalRotationZ,
    ColorR, ColorG, ColorB, ColorA, Active
};

struct ClipCurve {
    std::string path;
    ClipProperty property = ClipProperty::LocalPositionX;
    NumberTimeline keys;  // one field per key
};

class AnimationClip {
public:
    struct LoadError {
        std::string message;
    };
    // Null (and the error filled) for damaged data; never throws.
    static std::shared_ptr<AnimationClip> FromJson(std::string_view json, LoadError* error);
    // A file holding one clip, or an array of clips.
    static std::vector<std::shared_ptr<AnimationClip>> LoadFile(const std::string& path, LoadError* error);

    const std::string& name() const { return name_; }
    // Seconds from the first frame to the last.
    float length() const { return length_; }
    // The time one play of the clip takes on average (its length; clips here play at one speed).
    float averageDuration() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<ClipCurve>& curves() const { return curves_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Sets every curve's property at `time` on root's hierarchy (paths that lead nowhere are skipped).
    void SampleAnimation(GameObject* root, float time) const;

    // Made in code.
    AnimationClip(std::string name, float length, bool loop) : name_(std::move(name)), length_(length), loop_(loop) {}
    void AddCurve(ClipCurve c) { curves_.push_back(std::move(c)); }
    void AddEvent(AnimationEvent e);

private:
    friend struct ClipReader;
    std::string name_;
    float length_ = 0;
    bool loop_ = false;
    std::vector<ClipCurve> curves_;
    std::vector<AnimationEvent> events_;  // sorted by time
};

namespace anim_detail {
// Plays a clip position forward: the events with from < time <= to (and time == from when includeFrom),
// wrapping for loops as skeleton events do. Used by the clip player and the animator.
void CollectClipEvents(const AnimationClip& clip, float from, float to, bool includeFrom, std::vector<const AnimationEvent*>& out);
}  // namespace anim_detail

}  // namespace engine
