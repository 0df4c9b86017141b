#pragma once
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiCollectionBase.h"

namespace SimpleUi::Interfaces {

template <class TKey, class TView>
class IUiUniqueCollectionBase : public virtual IUiCollectionBase<TView> {
public:
    virtual TView* operator[](const TKey& key) const = 0;
    // Destroys the view filed under the key; an absent key fails before anything changes.
    virtual void Remove(const TKey& key) = 0;
    virtual bool Contains(const TKey& key) const = 0;
};

}  // namespace SimpleUi::Interfaces
