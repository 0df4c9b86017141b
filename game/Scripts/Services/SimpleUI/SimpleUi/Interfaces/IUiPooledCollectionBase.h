#pragma once
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiCollectionBase.h"

namespace SimpleUi::Interfaces {

template <class TView>
class IUiPooledCollectionBase : public virtual IUiCollectionBase<TView> {
public:
    // Hides the view and keeps it for the next Create (first in, first out); it is never destroyed.
    virtual void Despawn(TView* view) = 0;
};

}  // namespace SimpleUi::Interfaces
