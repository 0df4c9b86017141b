/*
 * Holds one figure's pose as plain values next to a copy of the setup pose, so that a reset is a
 * copy. Slots store attachment name indexes, which are resolved to a region only when asked for.
 * World matrices do not follow the pose by themselves: after changing bones, call
 * UpdateWorldTransform.
 */
#include "engine/anim/Skeleton.h"

#include <string>

#include "engine/core/Debug.h"

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    for (const BoneData& b : data_->bones()) setup_.bones.push_back(b.setup);
    for (const SlotData& s : data_->slots()) {
        setup_.slotColors.push_back(s.color);
        setup_.slotAttachments.push_back(s.setupAttachment);
    }
    pose_ = setup_;
    world_.resize(setup_.bones.size());
    UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() { pose_.bones = setup_.bones; }

void Skeleton::SetSlotsToSetupPose() {
    pose_.slotColors = setup_.slotColors;
    pose_.slotAttachments = setup_.slotAttachments;
}

// Leaves the slots alone: they hold name indexes, so the same names are looked up in the new skin
// from the next GetAttachment on.
bool Skeleton::SetSkin(std::string_view name) {
    const Skin* s = data_->FindSkin(name);
    if (!s) {
        Debug::LogError("[Skeleton] Figure '" + data_->name() + "' has no skin named '" + std::string(name) + "'");
        return false;
    }
    skin_ = s;
    return true;
}

const RegionAttachment* Skeleton::GetAttachment(int slot) const {
    int name = pose_.slotAttachments[static_cast<size_t>(slot)];
    if (name < 0) return nullptr;
    if (skin_)
        if (const RegionAttachment* a = skin_->Find(slot, name)) return a;
    return data_->defaultSkin().Find(slot, name);
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view name) {
    int s = data_->FindSlot(slot);
    if (s < 0) {
        Debug::LogError("[Skeleton] Figure '" + data_->name() + "' has no slot named '" + std::string(slot) + "'");
        return false;
    }
    if (name.empty()) {
        pose_.slotAttachments[static_cast<size_t>(s)] = -1;
        return true;
    }
    int n = data_->FindAttachmentName(name);
    if (n < 0) {
        Debug::LogError("[Skeleton] Figure '" + data_->name() + "' has no attachment named '" + std::string(name) +
                        "' for slot '" + std::string(slot) + "'");
        return false;
    }
    pose_.slotAttachments[static_cast<size_t>(s)] = n;
    return true;
}

// One pass is enough only if each parent comes before its children in the bone list, since a child
// reads its parent's matrix from this same pass. With no rotation or scale, a child at x = 5 under
// a root at x = 10 lands at 15.
void Skeleton::UpdateWorldTransform() {
    const auto& bones = data_->bones();
    for (size_t i = 0; i < bones.size(); ++i) {
        Affine2D local = Affine2D::FromLocal(pose_.bones[i]);
        world_[i] = bones[i].parent < 0 ? local : world_[static_cast<size_t>(bones[i].parent)] * local;
    }
    ++poseVersion_;
}

}  // namespace engine
