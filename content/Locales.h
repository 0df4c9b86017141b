#pragma once
// The languages the game offers, in the order the developer overlay steps through them.
#include <vector>

#include "engine/platform/Localization.h"

namespace engine {
class World;
}

namespace content {

std::vector<engine::Locale> ProjectLocales();
// Offers them on the world's localisation settings (which then select from the system locale).
void InstallLocales(engine::World& world);

}  // namespace content
