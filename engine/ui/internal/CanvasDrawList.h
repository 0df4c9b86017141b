#pragma once
// What one canvas draws in a frame: vertices in screen pixels (origin bottom-left) and batches over them.
//
// Hierarchy order is draw order. To draw in as few batches as possible, a graphic may move ahead of graphics
// it does not overlap on screen to join a batch with the same material, texture, clip and stencil state;
// graphics that overlap keep their order. Masks are barriers nothing moves across. Graphics wholly outside
// their RectMask2D are culled; fully transparent ones (tint or canvas group alpha 0) are skipped.
#include <cstdint>
#include <vector>

#include "engine/render/QuadBatch.h"
#include "engine/ui/internal/CanvasWalk.h"

namespace engine {

class Canvas;

struct CanvasBatch {
    DrawState state;
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;  // indices are relative to firstVertex
};

class CanvasDrawList {
public:
    const std::vector<BatchVertex>& vertices() const { return vertices_; }
    const std::vector<uint16_t>& indices() const { return indices_; }
    const std::vector<CanvasBatch>& batches() const { return batches_; }
    int batchCount() const { return static_cast<int>(batches_.size()); }
    // Graphics drawn, and graphics left out because their mask clipped them away, in the last build.
    int drawnGraphics() const { return drawn_; }
    int culledGraphics() const { return culled_; }

    // Rebuilds from the canvas's current state (the canvas's layout should be up to date).
    void Build(Canvas& canvas);
    // Sends every batch to the quad batch, in order.
    void Draw(QuadBatch& batch) const;
    // Some batch tests or writes depth or stencil (a stencil mask, a material with depth testing).
    bool usesDepthOrStencil() const;

private:
    enum class Kind : uint8_t { Graphic, MaskPush, MaskPop };
    struct Item {
        Kind kind;
        DrawState state;
        uint32_t vFirst, vCount, iFirst, iCount;  // in the staging buffers
        Rect bounds;
        int depth = 0;
        int key = 0;
        int seq = 0;
    };
    int KeyOf(const DrawState& s);
    void AddGeometry(Item& item, const ui_detail::WalkItem& w, const class VertexHelper& mesh, Color tint);
    void AssignDepths();

    ui_detail::CanvasWalk walk_;
    std::vector<Item> items_;
    std::vector<BatchVertex> staging_;
    std::vector<uint16_t> stagingIndices_;
    std::vector<DrawState> keys_;
    std::vector<int> order_;
    std::vector<int> openMasks_;
    std::vector<BatchVertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<CanvasBatch> batches_;
    int drawn_ = 0, culled_ = 0;
};

}  // namespace engine
