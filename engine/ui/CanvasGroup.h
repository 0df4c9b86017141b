#pragma once
// Settings for a whole subtree: alpha multiplies the alpha of every graphic below (groups multiply along the
// way up); interactable = false makes every selectable below non-interactable; blocksRaycasts = false lets
// the pointer pass through every graphic below to what lies behind. A group with ignoreParentGroups ignores
// the groups above it. A disabled group has no effect.
#include "engine/core/Component.h"

namespace engine {

class Transform;

class CanvasGroup final : public Behaviour {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = Mathf01(a); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool i) { interactable_ = i; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool b) { blocksRaycasts_ = b; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool i) { ignoreParentGroups_ = i; }

    // What the groups on t's object and above it allow.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Evaluate(const Transform* t);
    // Folds this group into the state collected from the groups above it (a group that ignores its parents
    // starts the state afresh).
    void Apply(State& s) const;

private:
    static float Mathf01(float a) { return a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a); }
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
