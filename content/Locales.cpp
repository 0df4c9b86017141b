#include "content/Locales.h"

#include "engine/core/World.h"

namespace content {

std::vector<engine::Locale> ProjectLocales() {
    // Names in English with the code: the interface font draws Latin and Cyrillic, not Japanese or Chinese.
    return {
        {"en", "English (en)"},   {"de", "German (de)"},   {"fr", "French (fr)"},     {"es", "Spanish (es)"},
        {"it", "Italian (it)"},   {"pt", "Portuguese (pt)"}, {"ru", "Russian (ru)"},  {"tr", "Turkish (tr)"},
        {"ja", "Japanese (ja)"},  {"zh", "Chinese (zh)"},
    };
}

void InstallLocales(engine::World& world) { engine::LocalizationSettings::Of(world).SetAvailableLocales(ProjectLocales()); }

}  // namespace content
