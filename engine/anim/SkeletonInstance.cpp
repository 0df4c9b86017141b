/*
 * Keeps a skeleton, its animation state and a cached mesh together: Reset makes the first two,
 * Advance poses, and Mesh rebuilds on demand.
 */
#include "engine/anim/SkeletonInstance.h"

namespace engine {

void SkeletonInstance::Reset(SkeletonDataAsset asset) {
    asset_ = std::move(asset);
    state_.reset();
    skeleton_.reset();
    builtPose_ = 0;
    // Both parts are required: with either missing, valid() stays false and Advance does nothing.
    if (!asset_.data || !asset_.atlas) return;
    skeleton_ = std::make_unique<Skeleton>(asset_.data);
    state_ = std::make_unique<AnimationState>(asset_.data);
}

void SkeletonInstance::Advance(float dt) {
    if (!state_) return;
    state_->Update(dt);
    state_->Apply(*skeleton_);
}

const SkeletonMesh& SkeletonInstance::Mesh(Color tint) {
    if (skeleton_ && (builtPose_ != skeleton_->poseVersion() || !(builtTint_ == tint))) {
        mesh_.Build(*skeleton_, *asset_.atlas, tint);
        builtPose_ = skeleton_->poseVersion();
        builtTint_ = tint;
    }
    return mesh_;
}

}  // namespace engine
