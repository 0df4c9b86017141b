/*
 * Combines the settings of nested groups in two directions: Evaluate climbs from an object towards
 * the root, while Apply folds one group into a state handed down from above.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::Apply(State& s) const {
    if (ignoreParentGroups_) s = State{};
    s.alpha *= alpha_;
    s.interactable = s.interactable && interactable_;
    s.blocksRaycasts = s.blocksRaycasts && blocksRaycasts_;
}

CanvasGroup::State CanvasGroup::Evaluate(const Transform* t) {
    State s;
    for (; t; t = t->parent()) {
        // Stopping waits for the whole component list, so other groups on the same object still
        // count.
        bool stop = false;
        for (auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled() || g->IsDestroying()) continue;
            s.alpha *= g->alpha_;
            s.interactable = s.interactable && g->interactable_;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts_;
            stop = stop || g->ignoreParentGroups_;
        }
        if (stop) break;
    }
    return s;
}

}  // namespace engine
