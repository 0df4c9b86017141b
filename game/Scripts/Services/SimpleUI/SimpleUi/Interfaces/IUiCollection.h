#pragma once
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiCollectionBase.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiFactory.h"

namespace SimpleUi::Interfaces {

// A collection that makes its views from creation values (IUiCollection<TParam1, ..., TView>).
template <class... Ts>
class IUiCollection : public virtual IUiCollectionBase<detail::ViewOf<Ts...>>, public virtual IUiFactory<Ts...> {};

}  // namespace SimpleUi::Interfaces
