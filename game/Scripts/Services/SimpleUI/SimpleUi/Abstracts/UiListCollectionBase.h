/*
 * Keeps the collection's views in one ordered list: OnCreated appends each new view, and lookup,
 * removal and clearing work on that same list, so later positions move down after a removal.
 */
#pragma once
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiCollectionBase.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/ViewList.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiListCollectionBase.h"

namespace SimpleUi::Abstracts {

// Live views in creation order; Remove, RemoveAt and Clear destroy them.
template <class TView>
class UiListCollectionBase : public UiCollectionBase<TView>, public virtual Interfaces::IUiListCollectionBase<TView> {
public:
    int Count() const override { return _views.Count(); }
    void Clear() override { _views.DestroyAll(); }
    // Returns a copy, so a caller may remove views while walking the result.
    std::vector<TView*> GetEnumerator() const override { return _views.items; }
    TView* operator[](int index) const override { return _views.At(index); }
    // A view that is not listed gives index -1, which raises the index error before anything is
    // destroyed.
    void Remove(TView* view) override { _views.Remove(view); }
    void RemoveAt(int index) override { _views.RemoveAt(index); }

protected:
    void OnCreated(TView* view) override {
        UiCollectionBase<TView>::OnCreated(view);
        _views.items.push_back(view);
    }

private:
    detail::ViewList<TView> _views;
};

}  // namespace SimpleUi::Abstracts
