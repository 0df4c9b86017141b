#pragma once
// An animated figure inside an interface canvas: a graphic that plays its skeleton's animation state on
// game time in Update and builds the posed figure as its geometry, one canvas unit per skeleton pixel
// (the canvas's reference size is the figures' reference size), around its RectTransform's pivot. The
// graphic's colour tints it; its texture is the figure's atlas.
#include <string>

#include "engine/anim/SkeletonInstance.h"
#include "engine/ui/Graphic.h"

namespace engine {

class SkeletonGraphic final : public Graphic {
public:
    void SetSkeletonDataAsset(SkeletonDataAsset asset);
    const SkeletonDataAsset& skeletonDataAsset() const { return player_.asset(); }
    bool valid() const { return player_.valid(); }

    Skeleton* skeleton() const { return player_.skeleton(); }
    AnimationState* animationState() const { return player_.state(); }

    void SetStartingAnimation(std::string name, bool loop) {
        startingAnimation_ = std::move(name);
        startingLoop_ = loop;
    }
    void SetInitialSkin(std::string skin) { initialSkin_ = std::move(skin); }

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s; }

    void Advance(float dt);
    void Update() override;
    Texture* mainTexture() const override;
    // Sizes the rectangle to the figure's setup box.
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    SkeletonInstance player_;
    std::string startingAnimation_, initialSkin_;
    bool startingLoop_ = true;
    float timeScale_ = 1;
    uint64_t shownPose_ = 0;
};

}  // namespace engine
