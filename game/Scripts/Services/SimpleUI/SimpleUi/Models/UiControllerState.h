#pragma once
// The state a window gives one of its controllers: whether its view is to be shown, whether it is to have
// focus, and its position in the window (0 is the frontmost).
#include <cstdint>

namespace SimpleUi::Models {

class UiControllerState {
public:
    UiControllerState(bool isActive, bool inFocus, int32_t order) : IsActive(isActive), InFocus(inFocus), Order(order) {}

    bool IsActive;
    bool InFocus;
    int32_t Order;

    bool operator==(const UiControllerState&) const = default;
};

}  // namespace SimpleUi::Models
