#pragma once
// A pooled collection made by Create with creation values (view type last, as for UiListCollection). A
// screen derives its own class from it. A reused view is parametrised again with the new values.
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiPooledCollectionBase.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiPooledCollection.h"

namespace SimpleUi::Abstracts {

namespace detail {
template <class TView, class Values>
class PooledCollectionOf;
template <class TView, class... TParams>
class PooledCollectionOf<TView, Interfaces::detail::Pack<TParams...>>
    : public UiPooledCollectionBase<TView>, public virtual Interfaces::IUiPooledCollection<TParams..., TView> {
public:
    TView* Create(TParams... params) override {
        TView* view = this->GetFromPool();
        if (!view) view = this->InstantiateView();
        this->Parametrize(view, params...);
        this->OnCreated(view);
        return view;
    }

protected:
    PooledCollectionOf() = default;
};
}  // namespace detail

template <class... Ts>
class UiPooledCollection
    : public detail::PooledCollectionOf<Interfaces::detail::ViewOf<Ts...>, Interfaces::detail::ValuesOf<Ts...>> {
protected:
    UiPooledCollection() = default;
};

}  // namespace SimpleUi::Abstracts
