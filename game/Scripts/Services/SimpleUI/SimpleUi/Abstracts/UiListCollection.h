#pragma once
// A list of views made by Create with creation values: UiListCollection<RowView>,
// UiListCollection<int, RowView>, UiListCollection<int, std::string, RowView>, ... (the view type last;
// Create takes the values in order and hands them unchanged to the view's Parametrize).
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiListCollectionBase.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiListCollection.h"

namespace SimpleUi::Abstracts {

namespace detail {
template <class TView, class Values>
class ListCollectionOf;
template <class TView, class... TParams>
class ListCollectionOf<TView, Interfaces::detail::Pack<TParams...>>
    : public UiListCollectionBase<TView>, public virtual Interfaces::IUiListCollection<TParams..., TView> {
public:
    TView* Create(TParams... params) override {
        TView* view = this->InstantiateView();
        this->Parametrize(view, params...);
        this->OnCreated(view);
        return view;
    }
};
}  // namespace detail

template <class... Ts>
class UiListCollection
    : public detail::ListCollectionOf<Interfaces::detail::ViewOf<Ts...>, Interfaces::detail::ValuesOf<Ts...>> {};

}  // namespace SimpleUi::Abstracts
