/*
 * Files each view with its key in a vector of pairs, where lookup, removal and the membership test
 * share one linear search. OnCreated is the only place that adds an entry, and it refuses a key
 * already filed, so the search can stop at its first match.
 */
#pragma once
// Keyed views in the order they were added (keys compared with the key type's ==). Unlike the hashed
// base, the indexer answers null for an absent key.
#include <utility>
#include <vector>

#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/KeyErrors.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiCollectionBase.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiUniqueCollectionBase.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUniqueView.h"

namespace SimpleUi::Abstracts {

template <class TKey, class TView>
class UiUniqueOrderedCollectionBase : public UiCollectionBase<TView>,
                                      public virtual Interfaces::IUiUniqueCollectionBase<TKey, TView> {
public:
    int Count() const override { return static_cast<int>(_views.size()); }
    void Clear() override {
        for (auto& entry : _views) this->AsView(entry.second)->Destroy();
        _views.clear();
    }
    std::vector<TView*> GetEnumerator() const override {
        std::vector<TView*> out;
        for (auto& entry : _views) out.push_back(entry.second);
        return out;
    }
    TView* operator[](const TKey& key) const override {
        auto it = Find(key);
        return it == _views.end() ? nullptr : it->second;
    }
    void Remove(const TKey& key) override {
        auto it = Find(key);
        if (it == _views.end()) detail::ThrowKeyNotFound();
        this->AsView(it->second)->Destroy();
        // Erasing comes last because it invalidates the iterator the view is read through; later
        // entries move down one place and keep their order.
        _views.erase(it);
    }
    bool Contains(const TKey& key) const override { return Find(key) != _views.end(); }

protected:
    void OnCreated(TView* view) override {
        UiCollectionBase<TView>::OnCreated(view);
        // The key is stored here once; if the view later reports another key, it is still found
        // under this one.
        TKey key = static_cast<Interfaces::IUniqueView<TKey>*>(view)->Key();
        if (Find(key) != _views.end()) detail::ThrowDuplicateKey();
        _views.emplace_back(std::move(key), view);
    }

private:
    using Entries = std::vector<std::pair<TKey, TView*>>;
    // The cost grows with the number of views; an absent key gives the end iterator, which callers
    // test before use.
    typename Entries::const_iterator Find(const TKey& key) const {
        for (auto it = _views.begin(); it != _views.end(); ++it)
            if (it->first == key) return it;
        return _views.end();
    }
    Entries _views;
};

}  // namespace SimpleUi::Abstracts
