#pragma once
// A list sized by a count: Resize creates views at the end or destroys them from the front, so the most
// recently created ones remain. Its views have no creation values.
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiCollectionBase.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/ViewList.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiResizableListCollectionBase.h"

namespace SimpleUi::Abstracts {

template <class TView>
class UiResizableListCollection : public UiCollectionBase<TView>,
                                  public virtual Interfaces::IUiResizableListCollectionBase<TView> {
public:
    int Count() const override { return _views.Count(); }
    void Clear() override { _views.DestroyAll(); }
    std::vector<TView*> GetEnumerator() const override { return _views.items; }
    TView* operator[](int index) const override { return _views.At(index); }
    void Remove(TView* view) override { _views.Remove(view); }
    void RemoveAt(int index) override { _views.RemoveAt(index); }
    // A negative size destroys every view and then raises the index error of the empty list.
    void Resize(int size) override {
        if (size == _views.Count()) return;
        if (_views.Count() < size) {
            while (_views.Count() < size) InternalCreate();
        } else {
            while (_views.Count() > size || size < 0) _views.RemoveAt(0);
        }
    }

protected:
    void OnCreated(TView* view) override {
        UiCollectionBase<TView>::OnCreated(view);
        _views.items.push_back(view);
    }

private:
    TView* InternalCreate() {
        TView* view = this->InstantiateView();
        this->OnCreated(view);
        return view;
    }

    detail::ViewList<TView> _views;
};

}  // namespace SimpleUi::Abstracts
