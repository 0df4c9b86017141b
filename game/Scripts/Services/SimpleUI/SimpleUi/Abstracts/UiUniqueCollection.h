#pragma once
// Keyed collections made by Create(key, values...): UiUniqueCollection<int, CardView>,
// UiUniqueCollection<int, std::string, CardView>, ... (key type first, view type last). The view is
// parametrised with the key and the values and filed under the key it then reports.
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiUniqueCollectionBase.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiUniqueCollection.h"

namespace SimpleUi::Abstracts {

namespace detail {
template <class Base, class TKey, class TView, class Values>
class UniqueCollectionOf;
template <class Base, class TKey, class TView, class... TParams>
class UniqueCollectionOf<Base, TKey, TView, Interfaces::detail::Pack<TParams...>>
    : public Base, public virtual Interfaces::IUiUniqueCollection<TKey, TParams..., TView> {
public:
    TView* Create(TKey key, TParams... params) override {
        TView* view = this->InstantiateView();
        this->Parametrize(view, std::move(key), params...);
        this->OnCreated(view);
        return view;
    }
};
}  // namespace detail

template <class TKey, class... Ts>
class UiUniqueCollection
    : public detail::UniqueCollectionOf<UiUniqueCollectionBase<TKey, Interfaces::detail::ViewOf<Ts...>>, TKey,
                                        Interfaces::detail::ViewOf<Ts...>, Interfaces::detail::ValuesOf<Ts...>> {};

}  // namespace SimpleUi::Abstracts
