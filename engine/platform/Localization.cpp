/*
 * Holds the offered locales and the selected one, and tells listeners when the selection changes.
 * Setting the list selects at once from the system's language, with fallbacks down to a built-in
 * English locale when the list is empty. Every selection ends in SetSelectedLocale, the one place
 * that stores it and raises the event.
 */
#include "engine/platform/Localization.h"

#include <cctype>
#include <cstdlib>

namespace engine {

namespace {
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

std::optional<size_t> LocalizationSettings::IndexOf(const std::string& code) const {
    std::string want = Lower(code);
    for (size_t i = 0; i < locales_.size(); ++i)
        if (Lower(locales_[i].code) == want) return i;
    return std::nullopt;
}

std::optional<size_t> LocalizationSettings::MatchSystemLocale(const std::vector<Locale>& locales, const std::string& lang) {
    // language[_territory][.codeset][@modifier]
    std::string v = lang.substr(0, lang.find_first_of(".@"));
    if (v.empty() || v == "C" || v == "POSIX") return std::nullopt;
    for (auto& c : v)
        if (c == '_') c = '-';
    std::string full = Lower(v);
    std::string language = full.substr(0, full.find('-'));
    // The full code is tried on the whole list first, so "pt_BR" picks "pt-BR" even when "pt"
    // stands before it. A bare "pt" does not match "pt-BR".
    for (size_t i = 0; i < locales.size(); ++i)
        if (Lower(locales[i].code) == full) return i;
    for (size_t i = 0; i < locales.size(); ++i)
        if (Lower(locales[i].code) == language) return i;
    return std::nullopt;
}

void LocalizationSettings::SetAvailableLocales(std::vector<Locale> locales) {
    locales_ = std::move(locales);
    SelectFromSystem();
}

void LocalizationSettings::SelectFromSystem(const char* lang) {
    if (!lang) lang = std::getenv("LANG");
    std::optional<size_t> i = MatchSystemLocale(locales_, lang ? lang : "");
    if (!i) i = IndexOf(kFallbackCode);
    if (!i && !locales_.empty()) i = 0;
    if (i)
        SetSelectedLocale(locales_[*i]);
    else
        SetSelectedLocale(Locale{kFallbackCode, "English (en)"});
}

void LocalizationSettings::SetSelectedLocale(const Locale& locale) {
    // Code and name are both compared, so the same code with a new name still counts as a change.
    if (locale == selected_) return;
    // Stored before the event, so listeners that read selectedLocale() see the new value.
    selected_ = locale;
    selectedLocaleChanged.Invoke(selected_);
}

}  // namespace engine
