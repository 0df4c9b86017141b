#pragma once
// Masks everything below it by the shape of its own graphic (the picture's alpha, through the stencil
// buffer): a rounded panel whose content is cut to its rounded corners. showMaskGraphic draws the graphic
// too; without it the graphic only shapes the mask. The pointer hits nothing outside the mask's rectangle.
// Needs a Graphic on the same object.
#include "engine/core/Component.h"

namespace engine {

class Mask final : public Behaviour {
public:
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool s) { showMaskGraphic_ = s; }

private:
    bool showMaskGraphic_ = true;
};

}  // namespace engine
