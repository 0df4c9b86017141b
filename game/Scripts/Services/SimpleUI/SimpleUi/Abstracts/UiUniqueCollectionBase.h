#pragma once
// Views filed under the key each reports (IUniqueView<TKey>::Key, read once when it is added), in a hashed
// map: no order is promised. A key already filed is refused; an absent key is an error for the indexer and
// for Remove. Remove and Clear destroy the views.
#include <unordered_map>

#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/KeyErrors.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiCollectionBase.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiUniqueCollectionBase.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUniqueView.h"

namespace SimpleUi::Abstracts {

template <class TKey, class TView>
class UiUniqueCollectionBase : public UiCollectionBase<TView>,
                               public virtual Interfaces::IUiUniqueCollectionBase<TKey, TView> {
public:
    int Count() const override { return static_cast<int>(_views.size()); }
    void Clear() override {
        for (auto& [key, view] : _views) this->AsView(view)->Destroy();
        _views.clear();
    }
    std::vector<TView*> GetEnumerator() const override {
        std::vector<TView*> out;
        for (auto& [key, view] : _views) out.push_back(view);
        return out;
    }
    TView* operator[](const TKey& key) const override {
        auto it = _views.find(key);
        if (it == _views.end()) detail::ThrowKeyNotFound();
        return it->second;
    }
    void Remove(const TKey& key) override {
        TView* view = (*this)[key];
        this->AsView(view)->Destroy();
        _views.erase(key);
    }
    bool Contains(const TKey& key) const override { return _views.count(key) != 0; }

protected:
    void OnCreated(TView* view) override {
        UiCollectionBase<TView>::OnCreated(view);
        TKey key = static_cast<Interfaces::IUniqueView<TKey>*>(view)->Key();
        if (_views.count(key)) detail::ThrowDuplicateKey();
        _views.emplace(std::move(key), view);
    }

private:
    std::unordered_map<TKey, TView*> _views;
};

}  // namespace SimpleUi::Abstracts
