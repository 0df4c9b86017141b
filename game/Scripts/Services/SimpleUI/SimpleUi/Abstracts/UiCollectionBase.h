#pragma once
// The base of the view collections: the view template, the parent of every view made from it and the
// container that instantiates it (so each new view receives its own injections). A view is made in three
// steps: the container instantiates the template, the view's Parametrize receives the creation values, and
// OnCreated parents the view under collectionRoot, shows it and files it. Failures are raised, never logged.
#include <stdexcept>
#include <type_traits>

#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IParametrizedView.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiCollectionBase.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiView.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Hooks.h"

namespace SimpleUi::Abstracts {

template <class TView>
class UiCollectionBase : public engine::Behaviour,
                         public engine::di::IInjectable,
                         public virtual Interfaces::IUiCollectionBase<TView> {
public:
    // Editor data: the template every view is instantiated from and the parent of the views.
    engine::PrefabPtr prefab;
    engine::Transform* collectionRoot = nullptr;
    // Injected with the component.
    engine::di::DiContainer* Container = nullptr;

    void Inject(engine::di::DiContainer& container) override { Container = &container; }

protected:
    // Parent under collectionRoot, then show.
    virtual void OnCreated(TView* view) {
        AsView(view)->SetParent(collectionRoot);
        AsView(view)->Show();
    }

    static Interfaces::IUiView* AsView(TView* view) {
        static_assert(std::is_base_of_v<Interfaces::IUiView, TView>, "A collection's view type implements IUiView");
        return view;
    }

    // A new copy of the template, injected, under collectionRoot.
    TView* InstantiateView() {
        if (!Container) throw std::logic_error("[UiCollectionBase] The collection was not injected: no container");
        if (!prefab) throw std::logic_error("[UiCollectionBase] The collection has no view template");
        return Container->InstantiatePrefabForComponent<TView>(*prefab, collectionRoot);
    }

    template <class... TParams>
    static void Parametrize(TView* view, TParams... params) {
        if constexpr (sizeof...(TParams) > 0) {
            static_assert(std::is_base_of_v<Interfaces::IParametrizedView<TParams...>, TView>,
                          "The view type implements IParametrizedView of the collection's value types");
            static_cast<Interfaces::IParametrizedView<TParams...>*>(view)->Parametrize(params...);
        }
    }
};

}  // namespace SimpleUi::Abstracts
