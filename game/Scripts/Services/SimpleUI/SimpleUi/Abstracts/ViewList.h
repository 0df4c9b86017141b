#pragma once
// The ordered list of live views behind the list-like collections: lookup by position, removal that
// destroys the view, and the index errors they all raise.
#include <stdexcept>
#include <string>
#include <vector>

#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiView.h"

namespace SimpleUi::Abstracts::detail {

template <class TView>
class ViewList {
public:
    std::vector<TView*> items;

    int Count() const { return static_cast<int>(items.size()); }
    TView* At(int index) const {
        Check(index);
        return items[static_cast<size_t>(index)];
    }
    int IndexOf(TView* view) const {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == view) return static_cast<int>(i);
        return -1;
    }
    void RemoveAt(int index) {
        TView* view = At(index);
        static_cast<Interfaces::IUiView*>(view)->Destroy();
        items.erase(items.begin() + index);
    }
    void Remove(TView* view) { RemoveAt(IndexOf(view)); }
    // Destroys every view from the first on; an error from a view leaves the list as it was.
    void DestroyAll() {
        for (TView* view : items) static_cast<Interfaces::IUiView*>(view)->Destroy();
        items.clear();
    }

private:
    void Check(int index) const {
        if (index < 0 || index >= Count())
            throw std::out_of_range("[UiCollection] Index " + std::to_string(index) + " is out of range (count " +
                                    std::to_string(Count()) + ")");
    }
};

}  // namespace SimpleUi::Abstracts::detail
