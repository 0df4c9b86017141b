#pragma once
// A node of a brush's filter chain. Filters are assets shared by every stroke of the brushes that use them.
#include <memory>
#include <string>

namespace Tools {
class BrushContext;
}

namespace Tools::Filters {

class FilterBase {
public:
    virtual ~FilterBase() = default;
    virtual void Apply(BrushContext& brushLineContext) = 0;
    // The graph editor's menu entry of the filter's type.
    virtual const char* MenuPath() const = 0;
    std::string name;
};

// A filter with a successor: the body runs, then (when it lets the chain go on) the rest of the chain,
// then the finaliser, whatever the body said. Bodies run front to back, finalisers back to front.
class FilterWithNextNode : public FilterBase {
public:
    std::shared_ptr<FilterBase> nextFilter;

    void Apply(BrushContext& brushLineContext) override;

protected:
    virtual bool FilterBody(BrushContext& brushLineContext) = 0;
    virtual void FilterFinalizer(BrushContext& brushLineContext) { (void)brushLineContext; }
    void RunNextFilter(BrushContext& brushContext);
};

}  // namespace Tools::Filters
