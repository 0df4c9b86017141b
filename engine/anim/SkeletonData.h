#pragma once
// The shared, read-only description of an animated figure, read from assets/anim/<figure>/skeleton.json
// (docs/skeleton-format.md): bones in parent-first order, slots in drawing order, skins of attachments,
// animations of timelines and events. Names are resolved to indices once, at load time, so posing never
// looks anything up by name. Many skeletons (figure instances) share one SkeletonData.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture2D;

// Local transform values of a bone: position in the parent's space, rotation in degrees (counter-clockwise),
// scale along and across the bone.
struct BoneLocal {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    bool operator==(const BoneLocal&) const = default;
};

// A 2D affine transform: x' = a·x + b·y + tx, y' = c·x + d·y + ty. A·B applies B first.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine2D FromLocal(const BoneLocal& l);
    Affine2D operator*(const Affine2D& o) const;
    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    float determinant() const { return a * d - b * c; }
};

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone; -1 for the root
    BoneLocal setup;
    float length = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    int setupAttachment = -1;  // index into SkeletonData::attachmentNames; -1 for nothing
    Color color = Color::white();
};

// A picture hung on a slot's bone: its centre at (x, y) in the bone's space, turned and scaled by its own
// values, drawn width × height skeleton pixels.
struct RegionAttachment {
    std::string name;   // the attachment's name within its slot
    std::string image;  // picture name: images/<image>.png
    BoneLocal local;
    float width = 0, height = 0;
    int region = -1;  // index into SkeletonData::images (the picture, and its place in the atlas)
};

struct Skin {
    std::string name;
    // For each slot: (attachment name index, attachment) pairs.
    struct Entry {
        int slot;
        int name;  // index into SkeletonData::attachmentNames
        RegionAttachment attachment;
    };
    std::vector<Entry> entries;
    const RegionAttachment* Find(int slot, int name) const;
};

// How a segment between two keys eases: linear, held, or a cubic Bezier from (0,0) over (cx1,cy1) and
// (cx2,cy2) to (1,1), x being time and y value.
struct Curve {
    enum class Kind : uint8_t { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    // The eased fraction q for the segment fraction p in 0..1.
    float Apply(float p) const;
};

// Keys of up to four numbers (rotate: 1, translate and scale: 2, colour: 4).
struct NumberTimeline {
    int target = 0;  // bone or slot index
    int fields = 1;
    std::vector<float> times;
    std::vector<float> values;  // fields per key
    std::vector<Curve> curves;  // one per key (the last one is never used)
    // Writes the value at time t into out[0..fields).
    void Evaluate(float t, float* out) const;
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<int> names;  // attachment name index, -1 for nothing
    // The key index in effect at time t, or -1 before the first key.
    int KeyAt(float t) const;
};

struct EventKey {
    float time = 0;
    std::string name;
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<NumberTimeline> rotate, translate, scale, color;
    std::vector<AttachmentTimeline> attachment;
    std::vector<EventKey> events;  // sorted by time
};

class SkeletonData {
public:
    // What went wrong reading a skeleton file: the file (or "<text>") and where in it, in words.
    struct LoadError {
        std::string message;
    };

    // Reads a skeleton file; on failure returns null and fills error (never throws, never crashes on any
    // bytes). Pictures are not read here: see SkeletonAtlas.
    static std::shared_ptr<SkeletonData> Load(const std::string& path, LoadError* error = nullptr);
    // Reads skeleton JSON text; `folder` is where its pictures are looked for (may be empty).
    static std::shared_ptr<SkeletonData> Parse(std::string_view json, const std::string& folder, LoadError* error,
                                               const std::string& sourceName = "<text>");

    const std::string& name() const { return name_; }
    // The folder of the skeleton file; pictures are <folder>/<imagesFolder><image>.png.
    const std::string& folder() const { return folder_; }
    const std::string& imagesFolder() const { return images_; }
    // The box the setup pose covers, in skeleton pixels (x, y its lower-left corner).
    Rect setupBox() const { return box_; }
    float pixelsPerUnit() const { return 100.0f; }

    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<Skin>& skins() const { return skins_; }
    const std::vector<AnimationData>& animations() const { return animations_; }
    const std::vector<std::string>& attachmentNames() const { return attachmentNames_; }
    // Picture names, each once, in order of first use.
    const std::vector<std::string>& images() const { return imageNames_; }

    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const Skin& defaultSkin() const { return skins_[defaultSkin_]; }
    const AnimationData* FindAnimation(std::string_view name) const;
    int FindAttachmentName(std::string_view name) const;

    // The path of a picture by its index in images().
    std::string ImagePath(int image) const;

private:
    friend struct SkeletonJsonReader;
    std::string name_, folder_, images_;
    Rect box_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<Skin> skins_;
    int defaultSkin_ = 0;
    std::vector<AnimationData> animations_;
    std::vector<std::string> attachmentNames_;
    std::vector<std::string> imageNames_;
};

}  // namespace engine
