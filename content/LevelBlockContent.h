#pragma once
// The world objects of a level block, built from the block's entries (assets/places/<place>/block_*.json)
// and the place's art (assets/places/<place>/place.json and its pictures): boosters, pushable obstacles,
// pick-ups with their collect animation, the place's animated figures and decoration. The backdrop (sky and
// a far layer with parallax, snow in Winter) follows the camera and is built once per level.
//
// Block coordinates are metres from the block's left end at road level; the objects are made under
// `parent` (the block's object) at those local positions.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

// Sorting orders of the block's pictures: decoration behind the road and in front of it, the block's own
// objects between (the car drives among them).
struct LevelBlockOrder {
    static constexpr int kBackdropSky = -300;
    static constexpr int kBackdropFar = -200;
    static constexpr int kDecorBack = -100;
    static constexpr int kObjects = 10;
    static constexpr int kDecorFront = 100;
    static constexpr int kSnow = 200;
};

// Sizes the place data leaves open. A booster's trigger reaches this high above the road so that the car's
// body (not only its wheels) drives through it; a figure's trigger is this wide and tall.
struct LevelBlockSizes {
    static constexpr float kBoosterTriggerHeight = 3.0f;
    static constexpr engine::Vector2 kFigureTrigger{2.5f, 4.0f};
    static constexpr float kPixelsPerUnit = 100.0f;
    static constexpr float kObstacleMass = 1.5f;  // kg: light enough for every car to push
};

// A backdrop layer kept in front of the main camera after the camera has moved. It follows `follow` of the
// camera's x motion (1: fixed on screen, less: it drifts back, farther layers less), its y follows the
// camera, it scales with the camera's view so its `viewHeights` (of half the view's height) stay covered,
// and with `tileWidth` set its children are tiles laid side by side that wrap round to fill the view.
class BackdropLayer : public engine::Behaviour {
public:
    float follow = 1.0f;
    float viewHeights = 1.0f;   // the layer's height at scale 1, in world units, is `baseHeight`
    float baseHeight = 7.2f;
    float tileWidth = 0.0f;      // world width of one child tile at scale 1; 0: one picture
    float yInView = 0.0f;        // the layer's centre, in half view heights above the view's centre

    int ExecutionOrder() const override { return 10010; }  // after the camera brain has placed the camera
    void LateUpdate() override;
    // Half the height of what the main camera shows at z = 0 (its orthographic size, or from its field of
    // view and distance).
    static float HalfViewHeight();
};

// What PopulateBlock made, for the play scene and the tests.
struct BlockObjects {
    std::vector<engine::GameObject*> boosters, obstacles, pickups, figures, decor;
};

// Builds the objects of one block from its JSON text under `parent`. A damaged entry is logged
// ("[LevelBlock] <place>: objects[3]: ...") and skipped; the rest of the block is built.
BlockObjects PopulateBlock(const std::string& place, std::string_view blockJson, engine::Transform* parent);
// The same, reading assets/places/<place>/<block>.json.
BlockObjects PopulateBlockFile(const std::string& place, const std::string& block, engine::Transform* parent);

// The place's backdrop under `parent`: the sky, the far layer moving at a fraction of the camera's speed,
// and in Winter the falling snow. It keeps itself in front of the main camera.
engine::GameObject* PopulateBackdrop(const std::string& place, engine::Transform* parent);

}  // namespace content
