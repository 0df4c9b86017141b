#pragma once
// A keyed index over views placed in the scene by hand, filed by their keys when the component wakes (a
// second view with a key already filed stops the filing there, with the duplicate-key error). It never
// creates, re-parents, shows or hides a view; Remove and Clear destroy the views they drop.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/KeyErrors.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiUniqueStaticCollection.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiView.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUniqueView.h"
#include "engine/core/Component.h"

namespace SimpleUi::Abstracts {

template <class TKey, class TView>
class UiUniqueStaticCollection : public engine::Behaviour,
                                 public virtual Interfaces::IUiUniqueStaticCollection<TKey, TView> {
public:
    // Editor data, before the component wakes.
    std::vector<TView*> views;

    void Awake() override {
        for (TView* view : views) {
            TKey key = static_cast<Interfaces::IUniqueView<TKey>*>(view)->Key();
            if (_views.count(key)) detail::ThrowDuplicateKey();
            _views.emplace(std::move(key), view);
        }
    }

    TView* operator[](const TKey& key) const override {
        auto it = _views.find(key);
        if (it == _views.end()) detail::ThrowKeyNotFound();
        return it->second;
    }
    void Remove(const TKey& key) override {
        TView* view = (*this)[key];
        static_cast<Interfaces::IUiView*>(view)->Destroy();
        _views.erase(key);
        auto it = std::find(views.begin(), views.end(), view);
        if (it != views.end()) views.erase(it);
    }
    bool Contains(const TKey& key) const override { return _views.count(key) != 0; }
    int Count() const override { return static_cast<int>(_views.size()); }
    void Clear() override {
        for (auto& [key, view] : _views) static_cast<Interfaces::IUiView*>(view)->Destroy();
        _views.clear();
        views.clear();
    }
    std::vector<TView*> GetEnumerator() const override {
        std::vector<TView*> out;
        for (auto& [key, view] : _views) out.push_back(view);
        return out;
    }

private:
    std::unordered_map<TKey, TView*> _views;
};

}  // namespace SimpleUi::Abstracts
