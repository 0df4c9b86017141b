#pragma once
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiListCollectionBase.h"

namespace SimpleUi::Interfaces {

template <class TView>
class IUiResizableListCollectionBase : public virtual IUiListCollectionBase<TView> {
public:
    // Creates views at the end or destroys them from the front until there are `size`.
    virtual void Resize(int size) = 0;
};

}  // namespace SimpleUi::Interfaces
