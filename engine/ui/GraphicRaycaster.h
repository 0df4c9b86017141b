#pragma once
// The event system's raycaster for one canvas (put it on the canvas's object). It hits every graphic of the
// canvas that is a raycast target, switched on, not culled, under canvas groups that block raycasts, inside
// the masks above it, and whose rectangle contains the pointer (tested on the graphic's own plane: the screen
// for overlay canvases, through the canvas's camera otherwise). Hits are listed front first: later in the
// hierarchy is in front. The canvas's draw order gives the raycaster's priority, so the interface is hit
// before the world and a canvas drawn later before one drawn earlier.
//
// Raycast is virtual: a subclass may call the base and then filter the list.
#include <memory>
#include <vector>

#include "engine/input/EventSystem.h"

namespace engine {
namespace ui_detail {
struct CanvasWalk;
}  // namespace ui_detail

class Canvas;

class GraphicRaycaster : public BaseRaycaster {
public:
    GraphicRaycaster();
    ~GraphicRaycaster() override;
    // Hits of this canvas (not of nested canvases that draw on their own), appended front first.
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;

    // Graphics facing away from the camera are not hit unless this is off.
    bool ignoreReversedGraphics() const { return ignoreReversed_; }
    void SetIgnoreReversedGraphics(bool i) { ignoreReversed_ = i; }

    Canvas* canvas() const;

    // Raycasters of the interface rank above this (the world's raycasters stay below it).
    static constexpr int kInterfacePriority = 1 << 24;

private:
    std::unique_ptr<ui_detail::CanvasWalk> walk_;
    std::vector<RaycastResult> hits_;
    bool ignoreReversed_ = true;
};

}  // namespace engine
