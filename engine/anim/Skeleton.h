#pragma once
// One posed instance of a figure: the current local values of its bones, the attachment and colour of its
// slots, the active skin, and the bones' world matrices (skeleton pixels, y up). Animations write the pose
// (AnimationState::Apply); UpdateWorldTransform computes the matrices in bone order.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace engine {

// The animatable values of a skeleton: what an animation state writes and a mix blends.
struct SkeletonPose {
    std::vector<BoneLocal> bones;
    std::vector<Color> slotColors;
    std::vector<int> slotAttachments;  // attachment name index, -1 for nothing
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    // The pose as animations left it; writable for code that poses by hand.
    SkeletonPose& pose() { return pose_; }
    const SkeletonPose& pose() const { return pose_; }
    // The setup pose of the data.
    const SkeletonPose& setupPose() const { return setup_; }

    void SetToSetupPose();
    void SetBonesToSetupPose();
    // Attachments and colours back to the setup pose (resolved again in the current skin).
    void SetSlotsToSetupPose();

    // The skin attachments are looked up in first (then "default"). An unknown name logs an error and keeps
    // the current skin; returns whether the skin changed to the one named.
    bool SetSkin(std::string_view name);
    // Only "default" from now on.
    void ClearSkin() { skin_ = nullptr; }
    const Skin* skin() const { return skin_; }

    // What a slot shows now: its attachment in the active skin, else in "default"; null for nothing.
    const RegionAttachment* GetAttachment(int slot) const;
    // Shows attachment `name` in `slot` (empty name: nothing). Unknown slots or attachments log an error and
    // change nothing. Animations overwrite it the next time they are applied.
    bool SetAttachment(std::string_view slot, std::string_view name);

    // World matrices of the bones, in bone order, from the current pose.
    void UpdateWorldTransform();
    const std::vector<Affine2D>& worldTransforms() const { return world_; }

    // A tint over every slot.
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    // Bumped whenever the world matrices are recomputed (meshes rebuild when it moves).
    uint64_t poseVersion() const { return poseVersion_; }

private:
    std::shared_ptr<const SkeletonData> data_;
    SkeletonPose setup_, pose_;
    std::vector<Affine2D> world_;
    const Skin* skin_ = nullptr;
    Color color_ = Color::white();
    uint64_t poseVersion_ = 0;
};

}  // namespace engine
