#pragma once
// A button: onClick runs when the pointer is pressed and released on it without dragging, if the button is
// interactable (see Selectable).
//
//   auto handle = button->onClick().AddListener([] { ... });
//   button->onClick().RemoveListener(handle);
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    using ButtonClickedEvent = UIEvent<>;
    ButtonClickedEvent& onClick() { return onClick_; }

    void OnPointerClick(PointerEventData& e) override;
    // Clicks it from code (does nothing when not interactable).
    void Press();

private:
    ButtonClickedEvent onClick_;
};

}  // namespace engine
