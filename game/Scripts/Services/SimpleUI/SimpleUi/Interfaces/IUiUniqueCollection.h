#pragma once
// A keyed collection that makes its views: IUiUniqueCollection<TKey, TParam1, ..., TView> creates with the
// key and the values and parametrises the view with all of them, the key first.
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiCollection.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiUniqueCollectionBase.h"

namespace SimpleUi::Interfaces {

template <class TKey, class... Ts>
class IUiUniqueCollection : public virtual IUiUniqueCollectionBase<TKey, detail::ViewOf<Ts...>>,
                            public virtual IUiCollection<TKey, Ts...> {};

}  // namespace SimpleUi::Interfaces
