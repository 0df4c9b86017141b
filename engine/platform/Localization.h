#pragma once
// The localisation settings: the locales the game offers and the selected one. The selection starts from the
// system locale (the LANG variable: "de_DE.UTF-8" selects German) when the list is set, and falls back to
// English when the system's language is not offered. Selecting a locale that is not in the list is allowed
// (the list is only what the game offers); the change event runs after every change of the selection.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace engine {

struct Locale {
    std::string code;  // "en", "de", "pt-BR"
    std::string name;  // as shown to the player: "English (en)"
    bool operator==(const Locale&) const = default;
};

class LocalizationSettings final : public WorldService {
public:
    static constexpr const char* kFallbackCode = "en";

    explicit LocalizationSettings(World&) {}
    static LocalizationSettings& Of(World& world) { return world.Service<LocalizationSettings>(); }
    static LocalizationSettings& Current() { return Of(World::Current()); }

    const std::vector<Locale>& availableLocales() const { return locales_; }
    // Replaces the list and selects from the system locale (see SelectFromSystem).
    void SetAvailableLocales(std::vector<Locale> locales);

    // The selected locale; English (or an empty locale when nothing is offered) before any list is set.
    const Locale& selectedLocale() const { return selected_; }
    void SetSelectedLocale(const Locale& locale);
    // Selects the offered locale that matches the system locale value (LANG when null), else English, else
    // the first offered one.
    void SelectFromSystem(const char* lang = nullptr);

    // The position of an offered locale with that code (case-insensitive), searched from the front.
    std::optional<size_t> IndexOf(const std::string& code) const;
    // The offered locale a system locale value stands for: the full code ("pt_BR" -> "pt-BR"), else the
    // language alone ("de_AT.UTF-8" -> "de"). "C", "POSIX" and empty values stand for none.
    static std::optional<size_t> MatchSystemLocale(const std::vector<Locale>& locales, const std::string& lang);

    Event<void(const Locale&)> selectedLocaleChanged;

private:
    std::vector<Locale> locales_;
    Locale selected_{kFallbackCode, "English (en)"};
};

}  // namespace engine
