/*
 * Combines the interactable flag, the canvas groups and the pointer into one selection state and
 * shows that state on the target graphic. Pointer events and UpdateState go through ComputeState,
 * and a transition starts there only when the result differs from the stored state. Setters that
 * change the look reapply the current state at once, since the state itself has not moved.
 * Enabling registers with UIService, disabling or destruction undoes it, and registered_ keeps the
 * two paired.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIService.h"

namespace engine {

Selectable::~Selectable() {
    // Covers destruction while still registered. Find may return null, and then there is no list
    // to leave.
    if (registered_)
        if (auto* s = UIService::Find()) s->RemoveSelectable(this);
}

// While the component is inactive only the flag is stored; OnEnable computes the state from it
// later.
void Selectable::SetInteractable(bool i) {
    if (interactable_ == i) return;
    interactable_ = i;
    if (isActiveAndEnabled()) UpdateState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::Evaluate(transform()).interactable;
}

void Selectable::SetTransition(Transition t) {
    transition_ = t;
    if (isActiveAndEnabled()) DoStateTransition(state_, true);
}

void Selectable::SetColors(const ColorBlock& c) {
    colors_ = c;
    if (isActiveAndEnabled()) DoStateTransition(state_, true);
}

void Selectable::SetSpriteState(SpriteState s) {
    spriteState_ = std::move(s);
    if (isActiveAndEnabled()) DoStateTransition(state_, true);
}

void Selectable::SetTargetGraphic(Graphic* g) {
    target_ = g;
    targetSet_ = true;
    if (isActiveAndEnabled()) DoStateTransition(state_, true);
}

Image* Selectable::image() const { return dynamic_cast<Image*>(target_.get()); }

// The pointer may rest on a child, such as a label, so the hovered object is tested for its place
// in this object's hierarchy. No world, no event system or no valid raycast counts as outside.
bool Selectable::isPointerInside() const {
    World* w = World::CurrentOrNull();
    EventSystem* es = w ? w->FindService<EventSystem>() : nullptr;
    if (!es) return false;
    GameObject* over = es->pointer().pointerEnter.get();
    if (!over || !es->pointer().pointerCurrentRaycast.isValid()) return false;
    return over->transform()->IsChildOf(transform());
}

// The order of the tests sets the priority: Disabled beats Pressed, which beats Highlighted.
// pointerDown_ outlives a spell of not being interactable, so turning the flag back on before the
// pointer is released gives Pressed again.
Selectable::SelectionState Selectable::ComputeState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (isPointerInside()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateState() {
    SelectionState s = ComputeState();
    if (s == state_) return;
    state_ = s;
    DoStateTransition(s, false);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    UpdateState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    UpdateState();
}

void Selectable::Awake() {
    if (!target_ && !targetSet_) target_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    if (!target_ && !targetSet_) target_ = GetComponent<Graphic>();
    if (!registered_) {
        UIService::Get().AddSelectable(this);
        registered_ = true;
    }
    pointerDown_ = false;
    // The state is written directly and shown without a fade, because UpdateState would skip the
    // transition when the computed state equals the stored one.
    state_ = ComputeState();
    DoStateTransition(state_, true);
}

void Selectable::OnDisable() {
    if (registered_)
        if (auto* s = UIService::Find()) s->RemoveSelectable(this);
    registered_ = false;
    pointerDown_ = false;
    state_ = SelectionState::Normal;
    DoStateTransition(state_, true);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    Color tint;
    std::shared_ptr<Sprite> sprite;
    switch (state) {
        // Normal leaves sprite null, so SpriteSwap hands the image a null override.
        case SelectionState::Normal: tint = colors_.normalColor; break;
        case SelectionState::Highlighted:
            tint = colors_.highlightedColor;
            sprite = spriteState_.highlightedSprite;
            break;
        case SelectionState::Pressed:
            tint = colors_.pressedColor;
            sprite = spriteState_.pressedSprite;
            break;
        case SelectionState::Selected:
            tint = colors_.selectedColor;
            sprite = spriteState_.selectedSprite;
            break;
        case SelectionState::Disabled:
            tint = colors_.disabledColor;
            sprite = spriteState_.disabledSprite;
            break;
    }
    if (!target_ && !targetSet_) target_ = GetComponent<Graphic>();  // a graphic added after the selectable
    Graphic* g = target_.get();
    if (!g) return;
    if (transition_ == Transition::ColorTint) {
        g->CrossFadeColor(tint * colors_.colorMultiplier, instant ? 0.0f : colors_.fadeDuration, true, true);
    } else if (transition_ == Transition::SpriteSwap) {
        if (auto* img = dynamic_cast<Image*>(g)) img->SetOverrideSprite(std::move(sprite));
    }
}

}  // namespace engine
