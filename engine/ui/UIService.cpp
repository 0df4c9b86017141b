/*
 * Drives the UI of one World each frame from lists of canvases, selectables, fading graphics and
 * layouts. The input hook updates canvas rects, then layouts, then the drawing order; the tween
 * hook updates selectables and steps fades; the overlay callback repeats the canvas update, builds
 * the draw lists and draws them. The lists hold plain pointers, so an object must be removed
 * before it dies.
 */
#include "engine/ui/UIService.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/internal/CanvasDrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/internal/TextGenerator.h"

namespace engine {

UIService::UIService(World& world) : world_(world) {
    canvases_.reserve(16);
    drawn_.reserve(16);
    selectables_.reserve(64);
    fades_.reserve(32);
    layouts_.reserve(32);
    // After input applies its events (order -1000), before the event system raycasts (order 0).
    inputHook_ = world_.AddHook(Phase::Input, [this] { UpdateCanvases(); }, -500);
    tweenHook_ = world_.AddHook(Phase::Tween, [this] { Tick(); }, 100);
    pipeline_ = &RenderPipeline::Of(world_);
    pipeline_->AddOverlay(this);
}

UIService::~UIService() {
    world_.RemoveHook(inputHook_);
    world_.RemoveHook(tweenHook_);
    // The pipeline may have gone before this service, so the stored pointer is only compared until
    // the World confirms that it still has it.
    if (pipeline_ && world_.FindService<RenderPipeline>() == pipeline_) pipeline_->RemoveOverlay(this);
}

UIService& UIService::Get() { return World::Current().Service<UIService>(); }

UIService* UIService::Find() {
    World* w = World::CurrentOrNull();
    return w ? w->FindService<UIService>() : nullptr;
}

void UIService::AddCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UIService::RemoveCanvas(Canvas* c) {
    std::erase(canvases_, c);
    // drawn_ keeps the pointers of the last sort, so the canvas has to leave it as well.
    std::erase(drawn_, c);
}

// Gives each canvas that is drawn on its own a render order from 0 up, and the others -1. A camera
// canvas with sorting order 5 and overlays with 2 and 0 get 0, 2 and 1.
void UIService::SortCanvases() {
    drawn_.clear();
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && !c->IsDestroying() && (c->overrideSorting() || c->isRootCanvas()))
            drawn_.push_back(c);
        else
            c->SetRenderOrder(-1);
    std::sort(drawn_.begin(), drawn_.end(), [](Canvas* a, Canvas* b) {  // enable orders are unique
        bool oa = a->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay;
        bool ob = b->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay;
        if (oa != ob) return !oa;  // camera canvases first, overlays over them
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return a->enableOrder() < b->enableOrder();
    });
    for (size_t i = 0; i < drawn_.size(); ++i) drawn_[i]->SetRenderOrder(static_cast<int>(i));
}

const std::vector<Canvas*>& UIService::drawnCanvases() {
    SortCanvases();
    return drawn_;
}

void UIService::AddSelectable(Selectable* s) {
    if (std::find(selectables_.begin(), selectables_.end(), s) == selectables_.end()) selectables_.push_back(s);
}
void UIService::RemoveSelectable(Selectable* s) { std::erase(selectables_, s); }

void UIService::AddFade(Graphic* g) {
    if (std::find(fades_.begin(), fades_.end(), g) == fades_.end()) fades_.push_back(g);
}
void UIService::RemoveFade(Graphic* g) { std::erase(fades_, g); }

void UIService::AddLayout(LayoutController* l) {
    if (std::find(layouts_.begin(), layouts_.end(), l) == layouts_.end()) layouts_.push_back(l);
}
void UIService::RemoveLayout(LayoutController* l) { std::erase(layouts_, l); }

void UIService::UpdateCanvases() {
    // Goes by index, which stays valid if the list grows during an update.
    for (size_t i = 0; i < canvases_.size(); ++i) canvases_[i]->UpdateRootRect();
    ui_detail::RebuildOutOfDateLayouts(layouts_);
    SortCanvases();
}

void UIService::BuildDrawLists() {
    UpdateCanvases();
    // The version does not tell which texts went stale, so a change between here and the end of
    // the first pass rebuilds every drawn canvas.
    uint64_t atlas = ui_detail::TextGenerator::atlasVersion();
    for (Canvas* c : drawn_) c->mutableDrawList().Build(*c);
    // A text that grew the glyph atlas moved the glyphs of texts built before it: build once more.
    if (ui_detail::TextGenerator::atlasVersion() != atlas)
        for (Canvas* c : drawn_) c->mutableDrawList().Build(*c);
}

void UIService::DrawOverlay(OverlayContext& ctx) {
    BuildDrawLists();
    // Building the lists is what draws new glyphs into the atlas, so it is applied after that and
    // before the first Draw.
    ui_detail::TextGenerator::ApplyAtlas();
    for (Canvas* c : drawn_) {
        // Depth and stencil hold what the cameras left; only masks (and depth-tested materials) need them clean.
        if (c->drawList().usesDepthOrStencil()) ctx.UseDepthStencil();
        c->drawList().Draw(ctx.batch);
    }
    ctx.batch.Flush();
}

// Selectables go first, so a fade that one of them starts gets its first step in the same tick.
void UIService::Tick() {
    // A state change only starts a fade: no selectable comes or goes while this runs.
    for (size_t i = 0; i < selectables_.size(); ++i) selectables_[i]->UpdateState();
    float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
    for (size_t i = 0; i < fades_.size();) {
        if (fades_[i]->StepFade(dt, udt))
            ++i;
        else
            fades_.erase(fades_.begin() + static_cast<long>(i));
    }
}

}  // namespace engine
