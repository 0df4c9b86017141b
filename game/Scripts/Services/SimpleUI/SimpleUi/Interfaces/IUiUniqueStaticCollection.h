/*
 * Adds nothing to the base collection interface; virtual inheritance keeps that base shared.
 */
#pragma once
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiUniqueCollectionBase.h"

namespace SimpleUi::Interfaces {

template <class TKey, class TView>
class IUiUniqueStaticCollection : public virtual IUiUniqueCollectionBase<TKey, TView> {};

}  // namespace SimpleUi::Interfaces
