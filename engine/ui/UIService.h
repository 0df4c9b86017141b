#pragma once
// The interface's part of the frame loop, one per world. It keeps the canvases, selectables, cross-fades
// and layout controllers that are switched on, and runs them:
//   input phase, before the event system: root canvases take the screen size, then layouts that are out of
//     date are rebuilt, so the pointer hits what is on screen now;
//   tween phase: selectables update their transition state (pointer, interactable, canvas groups) and
//     cross-fades move on (unscaled time unless asked otherwise);
//   render (the renderer's overlay pass): sizes and layout again, then each canvas builds its draw list
//     and draws it, in canvas order.
#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/RenderPipeline.h"

namespace engine {

class Canvas;
class Graphic;
class Selectable;
class LayoutController;

class UIService final : public WorldService, public OverlayRenderer {
public:
    explicit UIService(World& world);
    ~UIService() override;
    // The current world's service (made on first use).
    static UIService& Get();
    // The current world's service if it was made, else null.
    static UIService* Find();

    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    // Drawn canvases (root canvases and nested ones that override sorting), in draw order.
    const std::vector<Canvas*>& drawnCanvases();
    uint64_t NextEnableOrder() { return ++enableCounter_; }

    void AddSelectable(Selectable* s);
    void RemoveSelectable(Selectable* s);
    void AddFade(Graphic* g);
    void RemoveFade(Graphic* g);
    void AddLayout(LayoutController* l);
    void RemoveLayout(LayoutController* l);

    // Root canvases take the screen's size, then out-of-date layouts are rebuilt.
    void UpdateCanvases();
    // Updates the canvases, then builds every drawn canvas's draw list.
    void BuildDrawLists();
    // Builds and draws every canvas (the renderer's overlay pass).
    void DrawOverlay(OverlayContext& ctx) override;
    // Selectable states and cross-fades (the tween phase calls it).
    void Tick();

private:
    void SortCanvases();
    World& world_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> drawn_;
    std::vector<Selectable*> selectables_;
    std::vector<Graphic*> fades_;
    std::vector<LayoutController*> layouts_;
    uint64_t enableCounter_ = 0;
    World::HookId inputHook_ = 0, tweenHook_ = 0;
    RenderPipeline* pipeline_ = nullptr;
};

}  // namespace engine
