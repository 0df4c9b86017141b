/*
 * Joins positional access and removal with creation from values; virtual bases keep one shared
 * IUiCollectionBase for both sides.
 */
#pragma once
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiCollection.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiListCollectionBase.h"

namespace SimpleUi::Interfaces {

template <class... Ts>
class IUiListCollection : public virtual IUiListCollectionBase<detail::ViewOf<Ts...>>, public virtual IUiCollection<Ts...> {};

}  // namespace SimpleUi::Interfaces
