#pragma once
#include "Plugins/Paint/Scripts/Tools/Filters/FilterBase.h"

namespace Tools::Filters::Render {

// Draws the due swatches into the page texture: committed ones on the brush layer (then marked drawn),
// temporary ones on the temporary layer, each for the page's render camera only.
class RenderSwatchWithPointMaterial : public FilterWithNextNode {
public:
    const char* MenuPath() const override { return "Renderer/RenderSwatchWithPointMaterial"; }

protected:
    bool FilterBody(BrushContext& context) override;
};

}  // namespace Tools::Filters::Render
