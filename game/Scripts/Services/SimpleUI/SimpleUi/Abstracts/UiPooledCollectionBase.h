#pragma once
// Live views and a pool of despawned ones (hidden, still under collectionRoot) that Create hands out
// again, the one despawned longest ago first. Nothing is ever destroyed; Clear despawns every live view.
#include <algorithm>

#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiCollectionBase.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiPooledCollectionBase.h"

namespace SimpleUi::Abstracts {

template <class TView>
class UiPooledCollectionBase : public UiCollectionBase<TView>,
                               public virtual Interfaces::IUiPooledCollectionBase<TView> {
public:
    int Count() const override { return static_cast<int>(_views.size()); }
    void Clear() override {
        while (!_views.empty()) Despawn(_views.front());
    }
    std::vector<TView*> GetEnumerator() const override { return _views; }
    void Despawn(TView* view) override {
        auto it = std::find(_views.begin(), _views.end(), view);
        if (it != _views.end()) _views.erase(it);
        this->AsView(view)->Hide();
        OnDespawn(view);
        _pool.push_back(view);
    }
    // The pooled views, oldest first (for inspection).
    const std::vector<TView*>& Pool() const { return _pool; }

protected:
    void OnCreated(TView* view) override {
        UiCollectionBase<TView>::OnCreated(view);
        _views.push_back(view);
    }
    virtual void OnDespawn(TView* view) { (void)view; }
    TView* GetFromPool() {
        if (_pool.empty()) return nullptr;
        TView* view = _pool.front();
        _pool.erase(_pool.begin());
        return view;
    }

private:
    std::vector<TView*> _pool;
    std::vector<TView*> _views;
};

}  // namespace SimpleUi::Abstracts
