#pragma once
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiCollectionBase.h"

namespace SimpleUi::Interfaces {

template <class TView>
class IUiListCollectionBase : public virtual IUiCollectionBase<TView> {
public:
    // The live view at a position (0 is the oldest); std::out_of_range outside 0 .. Count() - 1.
    virtual TView* operator[](int index) const = 0;
    // Destroys the view and removes its first entry; std::out_of_range when the list does not hold it.
    virtual void Remove(TView* view) = 0;
    virtual void RemoveAt(int index) = 0;
};

}  // namespace SimpleUi::Interfaces
