#pragma once
// A canvas: the root of a tree of interface objects that is drawn and raycast as one.
//
// A root canvas sizes its RectTransform to the screen: in ScreenSpaceOverlay mode the canvas's world space is
// the screen in pixels (origin bottom-left) and it draws over everything the cameras drew; in
// ScreenSpaceCamera mode it stands planeDistance in front of worldCamera, filling its view, and is drawn
// through that camera (still after the cameras, in canvas order). Its CanvasScaler (if any) gives the scale
// factor: one canvas unit is scaleFactor screen pixels. WorldSpace canvases keep the RectTransform they were
// given.
//
// Canvases draw in canvas order: overlay canvases after camera ones, then by sortingOrder (lower first), then
// the order they were switched on. A nested canvas with overrideSorting draws (and raycasts) as a canvas of
// its own; any other nested canvas is part of its parent's tree. Inside a canvas, hierarchy order is draw
// order: parents before children, earlier siblings before later ones.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;
class RectTransform;
class CanvasDrawList;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Behaviour {
public:
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode m);
    Camera* worldCamera() const;
    void SetWorldCamera(Camera* c);
    // Distance in front of the camera in ScreenSpaceCamera mode.
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool o);
    // Screen pixels per canvas unit (set by the CanvasScaler on root canvases).
    float scaleFactor() const;
    void SetScaleFactor(float s);
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float ppu) { referencePixelsPerUnit_ = ppu; }

    bool isRootCanvas() const;
    // The topmost enabled canvas above (or this one).
    Canvas* rootCanvas() const;
    // The canvas whose draw list this one's objects go into: itself when root or overriding sorting.
    Canvas* drawingCanvas() const;
    RectTransform* rectTransform() const;
    // The screen area the canvas covers, in pixels.
    Rect pixelRect() const;
    // Position among the drawn canvases (0 first); -1 while not drawn.
    int renderOrder() const { return renderOrder_; }

    // World space to screen pixels: identity for overlay canvases, through the camera otherwise.
    // projective is set when the mapping has a perspective divide.
    Matrix4x4 WorldToScreenMatrix(bool* projective = nullptr) const;
    // The camera that sees the canvas for events (null for overlay canvases).
    Camera* eventCamera() const;

    // Sizes every root canvas to the screen and runs the layout of every canvas now.
    static void ForceUpdateCanvases();
    // The last draw list built for this canvas (its vertices, batches and counters).
    const CanvasDrawList& drawList() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Used by the interface service.
    void UpdateRootRect();
    uint64_t enableOrder() const { return enableOrder_; }
    void SetRenderOrder(int o) { renderOrder_ = o; }
    CanvasDrawList& mutableDrawList();
    ~Canvas() override;

private:
    void EnsureRectTransform();
    void SortingChanged();
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> camera_;
    float planeDistance_ = 100.0f;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
    int renderOrder_ = -1;
    uint64_t enableOrder_ = 0;
    bool registered_ = false;
    CanvasDrawList* drawList_ = nullptr;
};

}  // namespace engine
