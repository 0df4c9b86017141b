#pragma once
// A brush: the chain of filters run after every input point of a stroke, and the swatch sizes.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Tools::Filters {
class FilterBase;
}

namespace Configs {

class Brush {
public:
    static constexpr const char* kMenuPath = "Paint/Brush";
    std::string name;
    // Every node of the brush's filter graph; the engine runs only the chain from startFilter.
    std::vector<std::shared_ptr<Tools::Filters::FilterBase>> filters;
    std::shared_ptr<Tools::Filters::FilterBase> startFilter;
    engine::Vector2 minSize{1, 1};
    engine::Vector2 baseSize{100, 100};
};

}  // namespace Configs
