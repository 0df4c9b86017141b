#pragma once
// One stroke context per pointer; cuts a stroke that leaves the page's input bounds at its last inside
// position.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace Tools {
class BrushContext;
class LineConfig;
}  // namespace Tools

namespace Controllers {

class BackLayer;

class Drawer {
public:
    explicit Drawer(BackLayer* backLayer);
    ~Drawer();

    void BeginLine(Tools::LineConfig* lineConfig, int32_t lineId, engine::Vector2 inputPosition);
    void ContinueLine(int32_t lineId, engine::Vector2 inputPosition);
    void EndLine(int32_t lineId, engine::Vector2 inputPosition);
    bool HasLine(int32_t lineId) const { return Find(lineId) != nullptr; }
    bool IsLineTerminated() const { return _isLineTerminated; }

private:
    bool IsCoordWithinRect(engine::Vector2 position) const;
    using ContextList = std::vector<std::pair<int32_t, std::unique_ptr<Tools::BrushContext>>>;
    const ContextList& ContextByLineId() const { return contexts_; }
    Tools::BrushContext* Find(int32_t lineId) const;

    BackLayer* _backLayer;
    bool _isLineTerminated = false;
    engine::Vector2 _previousPosition;
    // A few pointers at most: a list keeps its storage, so a stroke allocates no map node.
    ContextList contexts_;
    // Contexts of finished lines, kept for the next lines so a stroke makes no new context.
    std::vector<std::unique_ptr<Tools::BrushContext>> spare_;
};

}  // namespace Controllers
