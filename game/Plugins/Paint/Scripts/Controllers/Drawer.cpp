/*
 * Turns pointer positions into strokes: each line id owns one BrushContext from BeginLine to
 * EndLine, and each accepted position becomes an input point followed by a filter pass. Ended
 * contexts wait in a small spare list for a later line with the same settings. ContinueLine and
 * EndLine ignore an id with no open line, so a pointer may go on dragging or lift after its stroke
 * was cut.
 */
#include "Plugins/Paint/Scripts/Controllers/Drawer.h"

#include <algorithm>

#include "Plugins/Paint/Scripts/Controllers/BackLayer.h"
#include "Plugins/Paint/Scripts/Tools/BrushContext.h"
#include "engine/core/Transform.h"

namespace Controllers {

Drawer::Drawer(BackLayer* backLayer) : _backLayer(backLayer) {
    contexts_.reserve(4);
    spare_.reserve(4);
}
Drawer::~Drawer() = default;

Tools::BrushContext* Drawer::Find(int32_t lineId) const {
    for (auto& [id, ctx] : contexts_)
        if (id == lineId) return ctx.get();
    return nullptr;
}

// Edges count as inside. The z tested is the page's own, since a canvas position has none.
bool Drawer::IsCoordWithinRect(engine::Vector2 position) const {
    engine::Bounds b = _backLayer->InputBounds();
    float z = _backLayer->transform()->position().z;
    return position.x >= b.min().x && position.x <= b.max().x && position.y >= b.min().y && position.y <= b.max().y &&
           z >= b.min().z && z <= b.max().z;
}

void Drawer::BeginLine(Tools::LineConfig* lineConfig, int32_t lineId, engine::Vector2 inputPosition) {
    // An id that is still open is ended first, at the new position, so one id never has two
    // contexts.
    if (Find(lineId)) EndLine(lineId, inputPosition);
    std::unique_ptr<Tools::BrushContext> ctx;
    // A kept context is the same as a new one once reset: same page, and the line settings of this stroke.
    auto it = std::find_if(spare_.begin(), spare_.end(), [&](auto& c) { return &c->GetLineConfig() == lineConfig; });
    if (it != spare_.end()) {
        ctx = std::move(*it);
        spare_.erase(it);
    } else {
        ctx = std::make_unique<Tools::BrushContext>(_backLayer, lineConfig);
    }
    // The raw pointer outlives the move below, as only ownership of the heap object changes hands.
    Tools::BrushContext* c = ctx.get();
    contexts_.emplace_back(lineId, std::move(ctx));
    // The reset must precede AddPoint: it arms the first-point setup that records the stroke's
    // starting UV.
    c->ResetBrushContext();
    c->AddPoint(inputPosition);
    c->ApplyFilters(false);
    _previousPosition = inputPosition;
    _isLineTerminated = false;
}

void Drawer::ContinueLine(int32_t lineId, engine::Vector2 inputPosition) {
    Tools::BrushContext* c = Find(lineId);
    if (!c) return;
    if (IsCoordWithinRect(inputPosition)) {
        c->AddPoint(inputPosition);
        c->ApplyFilters(false);
        _previousPosition = inputPosition;
    } else if (!_isLineTerminated) {
        // EndLine drops the context, so a pointer that comes back onto the page does not resume
        // its stroke; that takes a new BeginLine.
        EndLine(lineId, _previousPosition);
        _isLineTerminated = true;
    }
}

// A context that finds four spares already kept is destroyed here, and its destructor returns its
// points to the pool.
void Drawer::EndLine(int32_t lineId, engine::Vector2 inputPosition) {
    auto it = std::find_if(contexts_.begin(), contexts_.end(), [lineId](auto& e) { return e.first == lineId; });
    if (it == contexts_.end()) return;
    std::unique_ptr<Tools::BrushContext> ctx = std::move(it->second);
    contexts_.erase(it);
    ctx->AddPoint(inputPosition);
    ctx->ApplyFilters(true);
    // What the last pass left stays with the context until it serves the next line (its reset frees it).
    if (spare_.size() < 4) spare_.push_back(std::move(ctx));
}

}  // namespace Controllers
