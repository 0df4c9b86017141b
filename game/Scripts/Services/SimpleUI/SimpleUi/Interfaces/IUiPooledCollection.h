/*
 * Joins Despawn with Create, so one interface both gives views back and asks for them; virtual
 * inheritance leaves a single IUiCollectionBase.
 */
#pragma once
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiCollection.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiPooledCollectionBase.h"

namespace SimpleUi::Interfaces {

template <class... Ts>
class IUiPooledCollection : public virtual IUiPooledCollectionBase<detail::ViewOf<Ts...>>,
                            public virtual IUiCollection<Ts...> {};

}  // namespace SimpleUi::Interfaces
