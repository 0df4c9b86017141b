#pragma once
// The keyed collection that keeps the order of creation, made by Create(key, values...) as
// UiUniqueCollection is.
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiUniqueCollection.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiUniqueOrderedCollectionBase.h"

namespace SimpleUi::Abstracts {

template <class TKey, class... Ts>
class UiUniqueOrderedCollection
    : public detail::UniqueCollectionOf<UiUniqueOrderedCollectionBase<TKey, Interfaces::detail::ViewOf<Ts...>>, TKey,
                                        Interfaces::detail::ViewOf<Ts...>, Interfaces::detail::ValuesOf<Ts...>> {};

}  // namespace SimpleUi::Abstracts
