#pragma once
// An animated figure in the world: a renderer that plays its skeleton's animation state on game time in
// Update and draws the posed figure at its transform (100 skeleton pixels = 1 world unit), in one batch.
//
//   auto* fig = go->AddComponent<SkeletonAnimation>();
//   fig->SetSkeletonDataAsset(SkeletonDataAsset::LoadFigure("driver"));
//   fig->skeleton()->SetSkin("fox");
//   fig->animationState()->SetAnimation(0, "3.idle", true);
#include <string>

#include "engine/anim/SkeletonInstance.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkeletonAnimation final : public Renderer {
public:
    // Builds the skeleton and its state (in the setup pose; the starting skin and animation, when set, are
    // applied at once). An empty asset leaves nothing to draw.
    void SetSkeletonDataAsset(SkeletonDataAsset asset);
    const SkeletonDataAsset& skeletonDataAsset() const { return player_.asset(); }
    bool valid() const { return player_.valid(); }

    // Null until a figure is set.
    Skeleton* skeleton() const { return player_.skeleton(); }
    AnimationState* animationState() const { return player_.state(); }

    // Set before the figure (or any time: a new figure starts with them).
    void SetStartingAnimation(std::string name, bool loop) {
        startingAnimation_ = std::move(name);
        startingLoop_ = loop;
    }
    void SetInitialSkin(std::string skin) { initialSkin_ = std::move(skin); }

    // Multiplies the game time the figure plays by.
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s; }
    // A tint over the whole figure.
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    // Moves the animation by dt seconds (scaled by timeScale) and poses the figure; Update does it with the
    // frame's game time.
    void Advance(float dt);

    void Update() override;
    Bounds bounds() const override;
    void Draw(RenderContext& ctx) override;
    bool hasContent() const override { return player_.valid(); }

private:
    void RefreshWorld();
    SkeletonInstance player_;
    std::string startingAnimation_, initialSkin_;
    bool startingLoop_ = true;
    float timeScale_ = 1;
    Color color_ = Color::white();
    std::vector<BatchVertex> world_;
    Bounds bounds_;
    uint64_t worldTransformVersion_ = 0;
    Color worldColor_;
    uint64_t worldPose_ = ~uint64_t{0};
};

}  // namespace engine
