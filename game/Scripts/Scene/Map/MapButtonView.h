#pragma once
// A place button of the location map: the scene sets its interface button.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

class MapButtonView : public engine::Behaviour {
public:
    engine::Button* Button() const { return button_.get(); }
    void SetButton(engine::Button* button) { button_ = button; }

private:
    engine::Ref<engine::Button> button_;
};
