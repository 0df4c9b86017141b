#pragma once
// The base of every view: a scene component the framework switches on and off and orders among its
// siblings. The IUiView operations are reached through the interface only (the framework's business); a
// view reacts through OnShow and OnHide.
#include <vector>

#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiView.h"
#include "engine/core/Component.h"

namespace SimpleUi::Abstracts {

class UiView : public engine::Behaviour, public Interfaces::IUiView {
public:
    bool IsShow() const final { return isShow_; }

protected:
    UiView() = default;
    virtual void OnShow() {}
    virtual void OnHide() {}

private:
    // Switches the object on, then OnShow.
    void Show() final;
    // Switches the object off, then OnHide.
    void Hide() final;
    // Every IUiElement on the object and its active descendants, in hierarchy order.
    std::vector<Interfaces::IUiElement*> GetUiElements() final;
    // Sibling index = parent's child count - 1 - index; nothing without a parent.
    void SetOrder(int index) final;
    // Re-parents without keeping the world position (the local values stay).
    void SetParent(engine::Transform* parent) final;
    // The engine's deferred destruction of the object.
    void Destroy() final;

    bool isShow_ = false;
};

}  // namespace SimpleUi::Abstracts
