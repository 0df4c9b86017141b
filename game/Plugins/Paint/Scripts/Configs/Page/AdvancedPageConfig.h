#pragma once
#include "Plugins/Paint/Scripts/Configs/Page/PageConfig.h"

namespace Configs::Page {

// A page with an outline picture and a picture of its colouring regions.
class AdvancedPageConfig : public PageConfig {
public:
    virtual const std::shared_ptr<engine::Texture2D>& OutlineTexture() const = 0;
    virtual const std::shared_ptr<engine::Texture2D>& RegionTexture() const = 0;
};

}  // namespace Configs::Page
