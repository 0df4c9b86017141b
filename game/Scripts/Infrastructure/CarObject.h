#pragma once
// A car template: its identifier and names, the drivable car, its garage card and its colouring page.
#include <cstdint>
#include <memory>
#include <string>

#include "Plugins/Paint/Scripts/Configs/Page/ColoringPageConfig.h"
#include "engine/core/Prefab.h"

class CarObject {
public:
    int32_t carId = 0;
    std::string carName;
    engine::PrefabPtr carPrefab;    // root carries the vehicle controller
    engine::PrefabPtr carUiPrefab;  // root carries the garage card view
    std::shared_ptr<Configs::Page::ColoringPageConfig> carPageConfig;
    std::string carAnalyticName;
};
