#pragma once
#include "Plugins/Paint/Scripts/Configs/Page/PageConfig.h"

namespace Configs::Page {

// A plain page of a given size.
class BlankPageConfig : public PageConfig {
public:
    static constexpr const char* kMenuPath = "Paint/BlankPageConfig";
    engine::Vector2 size;
    engine::Vector2 GetSize() const override { return size; }
};

}  // namespace Configs::Page
