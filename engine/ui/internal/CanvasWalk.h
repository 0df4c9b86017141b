#pragma once
// Inside the interface module: one pass over a canvas's tree in draw order, collecting every enabled graphic
// with its matrix, the alpha and raycast blocking of the canvas groups above it and the clip rectangle of the
// masks above it. Drawing and raycasting both start from it. The vectors keep their storage between walks.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
class Canvas;
class Graphic;
class Transform;
}  // namespace engine

namespace engine::ui_detail {

struct WalkItem {
    Graphic* graphic;
    Matrix4x4 localToWorld;
    float alpha;
    bool blocksRaycasts;
    int clip;          // scissor: index into CanvasWalk::clips (RectMask2D), -1 when nothing clips it
    int raycastClip;   // what limits hits: RectMask2D and Mask rectangles, -1 when nothing does
    int maskDepth;     // how many stencil masks lie above it (0: none)
    int maskIndex;     // the item is the graphic of masks[maskIndex]; -1 for ordinary items
};

// A stencil mask met on the way: its graphic is drawn into the stencil before what it masks, and taken out
// after the last item it masks.
struct WalkMask {
    int itemIndex;  // the mask's own graphic
    int endItem;    // one past the last item inside the mask
    int depth;      // 1 for a mask with no mask above it
    bool showGraphic;
};

struct CanvasWalk {
    std::vector<WalkItem> items;
    std::vector<Rect> clips;  // screen rectangles, already intersected with the ones above
    std::vector<WalkMask> masks;
    Matrix4x4 worldToScreen;
    bool projective = false;

    void Run(Canvas& canvas);

private:
    void Visit(Transform* t, const Matrix4x4& m, CanvasGroup::State state, int clip, int raycastClip, int maskDepth,
               bool isRoot);
    int PushClip(int parent, const Rect& r);
    Rect ScreenBounds(const Matrix4x4& localToWorld, const Rect& local) const;
};

}  // namespace engine::ui_detail
