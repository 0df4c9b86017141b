/*
 * Drives one filter node by recursion: the successor runs inside this node's Apply, between its
 * body and its finaliser, so the call stack gives the unwinding order.
 */
#include "Plugins/Paint/Scripts/Tools/Filters/FilterBase.h"

#include "Plugins/Paint/Scripts/Tools/BrushContext.h"
#include "engine/core/Debug.h"

namespace Tools::Filters {

void FilterWithNextNode::Apply(BrushContext& brushLineContext) {
    // An empty context is only logged, because a body may create points itself.
    if (brushLineContext.Points().Empty() && brushLineContext.BasePoints().Empty())
        engine::Debug::LogWarning("No points in brush context");
    if (FilterBody(brushLineContext)) RunNextFilter(brushLineContext);
    FilterFinalizer(brushLineContext);
}

void FilterWithNextNode::RunNextFilter(BrushContext& brushContext) {
    if (nextFilter) nextFilter->Apply(brushContext);
}

}  // namespace Tools::Filters
