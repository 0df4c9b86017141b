#pragma once
// What the world and interface figure components share: a skeleton, its animation state and its mesh,
// made from one SkeletonDataAsset. Advance moves the state and poses the skeleton; the mesh is rebuilt
// only when the pose changed since the last build.
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAtlas.h"
#include "engine/anim/SkeletonMesh.h"

namespace engine {

class SkeletonInstance {
public:
    // Replaces the figure (dropping its tracks); an empty asset leaves nothing to draw.
    void Reset(SkeletonDataAsset asset);
    bool valid() const { return skeleton_ != nullptr; }

    const SkeletonDataAsset& asset() const { return asset_; }
    Skeleton* skeleton() const { return skeleton_.get(); }
    AnimationState* state() const { return state_.get(); }

    // Moves the tracks by dt and poses the skeleton.
    void Advance(float dt);
    // The mesh of the current pose (rebuilt when the pose or the tint changed).
    const SkeletonMesh& Mesh(Color tint);

private:
    SkeletonDataAsset asset_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    SkeletonMesh mesh_;
    uint64_t builtPose_ = 0;
    Color builtTint_;
};

}  // namespace engine
