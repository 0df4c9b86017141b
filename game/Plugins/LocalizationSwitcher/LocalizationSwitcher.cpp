/*
 * Steps through the world's locales by an index kept in _currentLocaleId. Start takes the index
 * from the selected locale, the two step methods move it, and SelectCurrent passes it to the
 * localization settings and refreshes the label. Buttons, labels and canvas group are optional,
 * and one that is not set is skipped.
 */
#include "Plugins/LocalizationSwitcher/LocalizationSwitcher.h"

#include "engine/core/Time.h"
#include "engine/platform/Localization.h"
#include "engine/storage/Prefs.h"

namespace {
engine::LocalizationSettings& Settings(engine::World& world) { return engine::LocalizationSettings::Of(world); }
}  // namespace

std::string LocalizationSwitcher::FpsText(float frameSeconds) {
    // A 0.016 s frame gives 62.5, shown as 62; a zero or negative length shows 0 instead of
    // dividing by it.
    const int fps = frameSeconds > 0 ? static_cast<int>(1.0f / frameSeconds) : 0;
    return "FPS: " + std::to_string(fps);
}

int LocalizationSwitcher::GetLangArrayID() const {
    const auto& settings = Settings(world());
    const auto& locales = settings.availableLocales();
    for (size_t i = 0; i < locales.size(); ++i)
        if (locales[i] == settings.selectedLocale()) return static_cast<int>(i);
    // A selected locale that is not in the list counts as the first one.
    return 0;
}

void LocalizationSwitcher::Start() {
    // Must come before UpdateLocalizationCode, which reads this index for the label.
    _currentLocaleId = GetLangArrayID();
    if (_nextLanguageButton) _nextLanguageButton->onClick().AddListener([this] { NextLanguage(); });
    if (_previousLanguageButton) _previousLanguageButton->onClick().AddListener([this] { PreviousLanguage(); });
    if (_clearButton) _clearButton->onClick().AddListener([] { engine::Prefs::DeleteAll(); });
    if (_canvasGroup) {
        _canvasGroup->SetAlpha(1);
        _canvasGroup->SetInteractable(true);
        _canvasGroup->SetBlocksRaycasts(true);
    }
    UpdateLocalizationCode();
}

void LocalizationSwitcher::Update() {
    if (_fpsTxt) _fpsTxt->SetText(FpsText(engine::Time::unscaledDeltaTime()));
}

void LocalizationSwitcher::NextLanguage() {
    const int count = static_cast<int>(Settings(world()).availableLocales().size());
    if (count == 0) return;
    // With three locales, index 2 becomes 3, exceeds 2 and wraps to 0.
    if (++_currentLocaleId > count - 1) _currentLocaleId = 0;
    SelectCurrent();
}

void LocalizationSwitcher::PreviousLanguage() {
    const int count = static_cast<int>(Settings(world()).availableLocales().size());
    // Without this check an empty list would leave the index at -1, and SelectCurrent would read
    // outside the list.
    if (count == 0) return;
    if (--_currentLocaleId < 0) _currentLocaleId = count - 1;
    SelectCurrent();
}

void LocalizationSwitcher::SelectCurrent() {
    auto& settings = Settings(world());
    settings.SetSelectedLocale(settings.availableLocales()[static_cast<size_t>(_currentLocaleId)]);
    UpdateLocalizationCode();
}

void LocalizationSwitcher::UpdateLocalizationCode() {
    const auto& locales = Settings(world()).availableLocales();
    // The range check also covers an empty list, where index 0 is out of range and the label keeps
    // its text.
    if (_currentLanguageCode && static_cast<size_t>(_currentLocaleId) < locales.size())
        _currentLanguageCode->SetText(locales[static_cast<size_t>(_currentLocaleId)].name);
}
