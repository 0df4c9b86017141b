#pragma once
// A developer overlay: two buttons step through the offered locales (wrapping at both ends), a label names
// the selected one, a third button deletes every stored preference at once, and a second label shows the
// frame rate ("FPS: N", 1 / the last frame's length, truncated). Only a developer run places it.
#include <cstddef>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class LocalizationSwitcher : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

    void NextLanguage();
    void PreviousLanguage();

    int currentLocaleId() const { return _currentLocaleId; }
    // "FPS: N" for a frame of that many seconds.
    static std::string FpsText(float frameSeconds);

    // Set by the scene that places the overlay.
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Button> _nextLanguageButton, _previousLanguageButton, _clearButton;
    engine::Ref<engine::Text> _currentLanguageCode, _fpsTxt;

private:
    int GetLangArrayID() const;
    void SelectCurrent();
    void UpdateLocalizationCode();

    int _currentLocaleId = 0;
};
