/*
 * Turns a canvas's graphics into as few draw calls as their overlaps allow. Build walks the
 * canvas, copies each visible mesh in screen space into a staging buffer, and records an item with
 * its draw state, adding stencil items where masks open and close. AssignDepths then gives each
 * item a layer, and sorting by layer and state puts items that can share a call next to each
 * other. The sorted items are copied into the final buffers as batches, which Draw submits
 * unchanged until the next Build. The buffers are members that are cleared and refilled, so their
 * capacity is reused.
 */
#include "engine/ui/internal/CanvasDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/internal/UiResources.h"

namespace engine {

namespace {

// Rounds the edges, not the size, so rectangles sharing an edge also share it in pixels: 10.4 to
// 20.6 becomes 10 to 21, width 11. An inverted rectangle gets size 0.
ClipRect ToClip(const Rect& r) {
    int x0 = static_cast<int>(std::lround(r.xMin())), y0 = static_cast<int>(std::lround(r.yMin()));
    int x1 = static_cast<int>(std::lround(r.xMax())), y1 = static_cast<int>(std::lround(r.yMax()));
    return {true, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Passes only where the stencil value equals the number of enclosing masks; the write mask of 0
// leaves that value alone for the items that follow.
StencilState InsideMasks(int depth) {
    StencilState s;
    s.enabled = true;
    s.compare = CompareFunction::Equal;
    s.reference = static_cast<uint8_t>(depth);
    s.writeMask = 0;
    return s;
}

// Opening a mask inside one other raises pixels from 1 to 2; closing it finds the 2s and lowers
// them to 1. Because of the Equal test, a nested mask marks only pixels its parents already let
// through.
StencilState ChangeMaskLevel(int parentDepth, bool push) {
    StencilState s;
    s.enabled = true;
    s.compare = CompareFunction::Equal;
    s.reference = static_cast<uint8_t>(push ? parentDepth : parentDepth + 1);
    s.writeMask = 0xFF;
    s.pass = push ? StencilOp::IncrementSaturate : StencilOp::DecrementSaturate;
    return s;
}

const Material* MaskMaterial() { return ui_detail::UiResources::Current().maskMaterial().get(); }

Color32 Multiply(Color32 c, const Color& tint) {
    auto ch = [](uint8_t v, float f) {
        float x = static_cast<float>(v) * f;
        // A tint above 1 saturates instead of wrapping: 200 * 1.5 = 300 is stored as 255.
        return static_cast<uint8_t>(std::clamp(std::lround(x), 0l, 255l));
    };
    return {ch(c.r, tint.r), ch(c.g, tint.g), ch(c.b, tint.b), ch(c.a, tint.a)};
}

}  // namespace

// Gives equal states the same small number, in order of first appearance, so sorting and overlap
// tests compare integers. keys_ is emptied by each Build, so keys from different builds cannot be
// compared.
int CanvasDrawList::KeyOf(const DrawState& s) {
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == s) return static_cast<int>(i);
    keys_.push_back(s);
    return static_cast<int>(keys_.size()) - 1;
}

void CanvasDrawList::AddGeometry(Item& item, const ui_detail::WalkItem& w, const VertexHelper& mesh, Color tint) {
    Matrix4x4 m = walk_.worldToScreen * w.localToWorld;
    item.vFirst = static_cast<uint32_t>(staging_.size());
    item.vCount = static_cast<uint32_t>(mesh.currentVertCount());
    item.iFirst = static_cast<uint32_t>(stagingIndices_.size());
    item.iCount = static_cast<uint32_t>(mesh.currentIndexCount());
    // The bounds start inverted so that the first vertex sets both corners; Build passes no empty
    // meshes.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // Upright pixel-laid geometry moves by less than a pixel onto the pixel grid.
    Vector3 snap;
    if (w.graphic->snapsToPixels() && !walk_.projective && mesh.currentVertCount() > 0 && std::fabs(m.at(0, 1)) < 1e-6f &&
        std::fabs(m.at(1, 0)) < 1e-6f) {
        // One shift, taken from the first vertex, moves the whole mesh, so its size and shape stay
        // the same: a first vertex at (10.3, 20.6) moves everything by (-0.3, 0.4).
        Vector3 first = m.MultiplyPoint3x4(mesh.vertex(0).position);
        snap = {std::round(first.x) - first.x, std::round(first.y) - first.y, 0};
    }
    for (const UIVertex& v : mesh.vertices()) {
        Vector3 p = (walk_.projective ? m.MultiplyPoint(v.position) : m.MultiplyPoint3x4(v.position)) + snap;
        p.z = 0;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
        staging_.push_back({p, Multiply(v.color, tint), v.uv0});
    }
    // Indices stay relative to this item's first vertex until Build rebases them. They fit 16 bits
    // because Build skips meshes with more than 65535 vertices.
    for (uint32_t i : mesh.indices()) stagingIndices_.push_back(static_cast<uint16_t>(i));
    item.bounds = {x0, y0, x1 - x0, y1 - y0};
}

void CanvasDrawList::Build(Canvas& canvas) {
    // Must come first: the geometry, clip and mask steps below all read the results of this walk.
    walk_.Run(canvas);
    items_.clear();
    staging_.clear();
    stagingIndices_.clear();
    keys_.clear();
    openMasks_.clear();
    drawn_ = culled_ = 0;

    // Closes masks, innermost first, whose range ended before item upTo: one with endItem 5 is
    // closed before item 5 is added. The loop stops at the first mask still open, since the ones
    // beneath it enclose it.
    auto popMasks = [&](int upTo) {
        while (!openMasks_.empty()) {
            const ui_detail::WalkMask& mk = walk_.masks[static_cast<size_t>(openMasks_.back())];
            if (mk.endItem > upTo) break;
            openMasks_.pop_back();
            // The push item stored the mask's geometry; the pop draws it again, one level down.
            for (auto it = items_.rbegin(); it != items_.rend(); ++it)
                if (it->kind == Kind::MaskPush && it->seq == mk.itemIndex) {
                    // Copied before push_back, which may reallocate items_ and invalidate the
                    // iterator; the break then leaves the search without touching it again. The
                    // copy refers to the same staged vertices as the push.
                    Item pop = *it;
                    pop.kind = Kind::MaskPop;
                    pop.state.stencil = ChangeMaskLevel(mk.depth - 1, false);
                    pop.key = KeyOf(pop.state);
                    items_.push_back(pop);
                    break;
                }
        }
    };

    const int n = static_cast<int>(walk_.items.size());
    for (int i = 0; i < n; ++i) {
        popMasks(i);
        const ui_detail::WalkItem& w = walk_.items[static_cast<size_t>(i)];
        Graphic* g = w.graphic;
        bool isMask = w.maskIndex >= 0;
        // A culled mask carries on, because the items inside it still need its stencil shape.
        if (g->cull() && !isMask) continue;
        Color tint = g->canvasRendererColor();
        tint.a *= w.alpha;
        const VertexHelper& mesh = g->GetMesh();
        if (mesh.currentVertCount() == 0 || mesh.currentVertCount() > 65535) continue;

        Item item{};
        item.kind = Kind::Graphic;
        item.seq = i;
        item.state.material = g->material().get();
        item.state.texture = g->mainTexture();
        // For a mask's own graphic this is the level of the masks around it, not the one it opens.
        if (w.maskDepth > 0) item.state.stencil = InsideMasks(w.maskDepth);
        AddGeometry(item, w, mesh, tint);
        if (w.clip >= 0) {
            const Rect& clip = walk_.clips[static_cast<size_t>(w.clip)];
            if (!item.bounds.Overlaps(clip)) {
                ++culled_;
                // This item was the last to append, so cutting both buffers back to its start
                // removes exactly its geometry.
                staging_.resize(item.vFirst);
                stagingIndices_.resize(item.iFirst);
                continue;
            }
            item.state.clip = ToClip(clip);
        }
        bool visible = tint.a > 0.0f && !g->cull();
        if (visible && (!isMask || walk_.masks[static_cast<size_t>(w.maskIndex)].showGraphic)) {
            item.key = KeyOf(item.state);
            items_.push_back(item);
            ++drawn_;
        }
        if (isMask) {
            // The mask's shape is drawn after its own graphic and writes no colour, only the
            // stencil. It is added even when the graphic is hidden or fully transparent.
            Item push = item;
            push.kind = Kind::MaskPush;
            push.state.material = MaskMaterial();
            push.state.colorMask = ColorWriteNone;
            push.state.stencil = ChangeMaskLevel(w.maskDepth, true);
            push.key = KeyOf(push.state);
            items_.push_back(push);
            openMasks_.push_back(w.maskIndex);
        }
    }
    // Closes the masks that reach to the end of the list.
    popMasks(n);

    AssignDepths();
    order_.resize(items_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
    // Depth comes first to keep overlapping items in order, then the key to gather equal states.
    // The index makes the order total, so std::sort, which is not stable, still keeps hierarchy
    // order among equals.
    std::sort(order_.begin(), order_.end(), [this](int a, int b) {
        const Item& x = items_[static_cast<size_t>(a)];
        const Item& y = items_[static_cast<size_t>(b)];
        if (x.depth != y.depth) return x.depth < y.depth;
        if (x.key != y.key) return x.key < y.key;
        return a < b;
    });

    vertices_.clear();
    indices_.clear();
    batches_.clear();
    for (int idx : order_) {
        const Item& it = items_[static_cast<size_t>(idx)];
        // A batch also ends when 16-bit indices would run out: 600 more vertices on 65000 make
        // 65600, so a new one starts.
        if (batches_.empty() || !(batches_.back().state == it.state) || batches_.back().vertexCount + it.vCount > 65535) {
            CanvasBatch b;
            b.state = it.state;
            b.firstVertex = static_cast<uint32_t>(vertices_.size());
            b.firstIndex = static_cast<uint32_t>(indices_.size());
            batches_.push_back(b);
        }
        CanvasBatch& b = batches_.back();
        // The offset counts from the batch's first vertex, not from the start of vertices_: after
        // 4 vertices, indices 0, 1, 2 become 4, 5, 6.
        uint16_t base = static_cast<uint16_t>(b.vertexCount);
        vertices_.insert(vertices_.end(), staging_.begin() + it.vFirst, staging_.begin() + it.vFirst + it.vCount);
        for (uint32_t k = 0; k < it.iCount; ++k)
            indices_.push_back(static_cast<uint16_t>(stagingIndices_[it.iFirst + k] + base));
        b.vertexCount += it.vCount;
        b.indexCount += it.iCount;
    }
}

// Finds the lowest layer that keeps each item above the earlier ones it overlaps. Two separate
// graphics with different states both get 0; a third that overlaps only the first gets 0 if it
// shares its state, and can join its batch, or 1 if it does not. The cost grows with the square of
// the items between two mask changes.
void CanvasDrawList::AssignDepths() {
    int floor = 0, maxDepth = -1;
    size_t segmentStart = 0;
    for (size_t k = 0; k < items_.size(); ++k) {
        Item& it = items_[k];
        if (it.kind != Kind::Graphic) {
            // A mask change is a barrier, since stencil tests depend on what was drawn before.
            // With a highest depth of 3 so far it gets 4 and later items start at 5, so they need
            // no comparison with anything before it.
            it.depth = maxDepth + 1;
            maxDepth = it.depth;
            floor = it.depth + 1;
            segmentStart = k + 1;
            continue;
        }
        int d = floor;
        for (size_t j = segmentStart; j < k; ++j) {
            const Item& other = items_[j];
            if (!other.bounds.Overlaps(it.bounds)) continue;
            d = std::max(d, other.depth + (other.key == it.key ? 0 : 1));
        }
        it.depth = d;
        maxDepth = std::max(maxDepth, d);
    }
}

bool CanvasDrawList::usesDepthOrStencil() const {
    for (const CanvasBatch& b : batches_) {
        if (b.state.stencil.enabled) return true;
        // A batch without a material counts only through its stencil state.
        const Shader* shader = b.state.material ? b.state.material->shader().get() : nullptr;
        if (shader && (shader->source().depthTest || shader->source().depthWrite)) return true;
    }
    return false;
}

// Each batch passes pointers to its own slice, which is why its indices start again from 0.
void CanvasDrawList::Draw(QuadBatch& batch) const {
    for (const CanvasBatch& b : batches_)
        batch.DrawTriangles(b.state, vertices_.data() + b.firstVertex, static_cast<int>(b.vertexCount),
                            indices_.data() + b.firstIndex, static_cast<int>(b.indexCount));
}

}  // namespace engine
