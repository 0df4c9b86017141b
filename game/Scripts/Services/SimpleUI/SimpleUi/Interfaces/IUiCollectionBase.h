#pragma once
#include <vector>

namespace SimpleUi::Interfaces {

template <class TView>
class IUiCollectionBase {
public:
    virtual ~IUiCollectionBase() = default;
    // The live views, in the collection's order.
    virtual std::vector<TView*> GetEnumerator() const = 0;
    virtual int Count() const = 0;
    virtual void Clear() = 0;
};

}  // namespace SimpleUi::Interfaces
