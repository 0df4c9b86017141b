#pragma once
// A list over views placed in the scene by hand. It never creates, re-parents, shows or hides a view;
// Remove and RemoveAt destroy one, Clear only forgets them all.
#include <vector>

#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/ViewList.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiStaticCollection.h"
#include "engine/core/Component.h"

namespace SimpleUi::Abstracts {

template <class TView>
class UiStaticCollection : public engine::Behaviour, public virtual Interfaces::IUiStaticCollection<TView> {
public:
    // Editor data.
    void SetViews(std::vector<TView*> views) { Views.items = std::move(views); }

    TView* operator[](int index) const override { return Views.At(index); }
    void Remove(TView* view) override { Views.Remove(view); }
    void RemoveAt(int index) override { Views.RemoveAt(index); }
    int Count() const override { return Views.Count(); }
    void Clear() override { Views.items.clear(); }
    std::vector<TView*> GetEnumerator() const override { return Views.items; }

protected:
    detail::ViewList<TView> Views;
};

}  // namespace SimpleUi::Abstracts
