/*
 * Gives hand-placed views the list operations alone, with no Create among them.
 */
#pragma once
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiListCollectionBase.h"

namespace SimpleUi::Interfaces {

template <class TView>
class IUiStaticCollection : public virtual IUiListCollectionBase<TView> {};

}  // namespace SimpleUi::Interfaces
