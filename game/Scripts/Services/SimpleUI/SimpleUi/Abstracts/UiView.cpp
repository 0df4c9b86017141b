/*
 * Carries out a view's visibility, ordering, parenting and destruction on its game object and
 * transform.
 */
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace SimpleUi::Abstracts {

void UiView::Show() {
    gameObject()->SetActive(true);
    // Set before the hook, so IsShow already answers true inside OnShow.
    isShow_ = true;
    OnShow();
}

void UiView::Hide() {
    gameObject()->SetActive(false);
    isShow_ = false;
    OnHide();
}

std::vector<Interfaces::IUiElement*> UiView::GetUiElements() {
    return gameObject()->GetComponentsInChildren<Interfaces::IUiElement>(false);
}

void UiView::SetOrder(int index) {
    engine::Transform* parent = transform()->parent();
    if (!parent) return;
    // With 5 children, index 0 gives sibling 4, the last, and index 4 gives sibling 0.
    transform()->SetSiblingIndex(parent->childCount() - 1 - index);
}

void UiView::SetParent(engine::Transform* parent) { transform()->SetParent(parent, false); }

void UiView::Destroy() { engine::Destroy(gameObject()); }

}  // namespace SimpleUi::Abstracts
