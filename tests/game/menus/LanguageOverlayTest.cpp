// The developer language overlay: stepping through the offered locales with wrap-round, a selection outside
// the list, the clear button and the frame-rate label.
#include <gtest/gtest.h>

#include "Plugins/LocalizationSwitcher/LocalizationSwitcher.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/storage/Prefs.h"
#include "tests/support/TestWorld.h"

namespace {

// The order matters: the tests use positions in this list as the expected locale index, and the
// second string of each entry is what the label shows.
const std::vector<engine::Locale> kThree{{"en", "English (en)"}, {"de", "Deutsch (de)"}, {"fr", "Français (fr)"}};

// Places the overlay in a test world whose localization settings the tests fill in first, then
// clicks its buttons and compares both the label and the selected locale. The settings belong to
// the world, so the overlay and the test see the same selection.
struct LanguageOverlayTest : ::testing::Test {
    testing_support::TestWorld tw;
    LocalizationSwitcher* overlay = nullptr;

    engine::LocalizationSettings& settings() { return engine::LocalizationSettings::Of(*tw.world); }
    // Call this after setting up locales and preferences, since the step at the end starts the
    // overlay. The fields are assigned after AddComponent but before that step, so they are all in
    // place when Start runs.
    void Place() {
        auto* root = engine::GameObject::Create("Overlay");
        overlay = root->AddComponent<LocalizationSwitcher>();
        overlay->_canvasGroup = root->AddComponent<engine::CanvasGroup>();
        // Begins invisible and not interactable, so the wrap-round test can tell that the overlay
        // turned both on by itself.
        overlay->_canvasGroup->SetAlpha(0);
        overlay->_canvasGroup->SetInteractable(false);
        overlay->_nextLanguageButton = root->AddChild("Next")->AddComponent<engine::Button>();
        overlay->_previousLanguageButton = root->AddChild("Prev")->AddComponent<engine::Button>();
        overlay->_clearButton = root->AddChild("Clear")->AddComponent<engine::Button>();
        overlay->_currentLanguageCode = root->AddChild("Code")->AddComponent<engine::Text>();
        overlay->_fpsTxt = root->AddChild("Fps")->AddComponent<engine::Text>();
        tw.Step();  // Start
    }
    std::string label() { return overlay->_currentLanguageCode->text(); }
};

TEST_F(LanguageOverlayTest, NextFromTheLastWrapsToTheFirstAndPreviousFromTheFirstToTheLast) {
    settings().SetAvailableLocales(kThree);
    settings().SetSelectedLocale(kThree[2]);
    Place();
    EXPECT_EQ(overlay->currentLocaleId(), 2);
    EXPECT_EQ(label(), "Français (fr)");
    EXPECT_EQ(overlay->_canvasGroup->alpha(), 1.0f);
    EXPECT_TRUE(overlay->_canvasGroup->interactable());
    EXPECT_TRUE(overlay->_canvasGroup->blocksRaycasts());
    // The index goes from 2 to 0 here, then back to 2 and on to 1 with the two previous clicks, so
    // both the wrap and an ordinary step are covered.
    overlay->_nextLanguageButton->onClick().Invoke();
    EXPECT_EQ(settings().selectedLocale(), kThree[0]);
    EXPECT_EQ(label(), "English (en)");
    overlay->_previousLanguageButton->onClick().Invoke();
    EXPECT_EQ(settings().selectedLocale(), kThree[2]);
    overlay->_previousLanguageButton->onClick().Invoke();
    EXPECT_EQ(settings().selectedLocale(), kThree[1]);
    EXPECT_EQ(label(), "Deutsch (de)");
}

TEST_F(LanguageOverlayTest, SelectionOutsideTheListStartsAtTheFirstWithoutChangingIt) {
    settings().SetAvailableLocales(kThree);
    const engine::Locale other{"ja", "日本語 (ja)"};
    settings().SetSelectedLocale(other);
    Place();
    EXPECT_EQ(overlay->currentLocaleId(), 0);
    EXPECT_EQ(label(), "English (en)");
    // Showing the first entry is only a display fallback: the selection stays on the unlisted
    // locale until a button is clicked.
    EXPECT_EQ(settings().selectedLocale(), other);
    overlay->_nextLanguageButton->onClick().Invoke();
    // Next counts from the fallback index 0, so the first click selects entry 1 and not entry 0.
    EXPECT_EQ(settings().selectedLocale(), kThree[1]);
}

TEST_F(LanguageOverlayTest, ClearDeletesEveryPreference) {
    settings().SetAvailableLocales(kThree);
    // The last key is an arbitrary name, so clearing a fixed list of known keys would not pass.
    for (const char* key : {"MusicState", "playCount", "StartMiniGames", "FinishMiniGames", "Anything"})
        engine::Prefs::SetInt(key, 7);
    Place();
    overlay->_clearButton->onClick().Invoke();
    // The default of -1 differs from the stored 7, so reading -1 means the key is gone and not
    // merely unchanged.
    for (const char* key : {"MusicState", "playCount", "StartMiniGames", "FinishMiniGames", "Anything"})
        EXPECT_EQ(engine::Prefs::GetInt(key, -1), -1) << key;
}

TEST_F(LanguageOverlayTest, FrameRateLabelTruncates) {
    // 1/60 as a float is a hair above 1/60 s, so the rate is 59.99...: truncated, not rounded, to 59.
    struct Case { float seconds; const char* text; };
    // The quotients are about 62.5, 59.99, exactly 4 and about 3.33, and the label keeps just the
    // whole part.
    for (Case c : {Case{0.016f, "FPS: 62"}, Case{1.0f / 60.0f, "FPS: 59"}, Case{0.25f, "FPS: 4"}, Case{0.3f, "FPS: 3"}})
        EXPECT_EQ(LocalizationSwitcher::FpsText(c.seconds), c.text) << c.seconds;
}

// Uses no fixture because it needs a world with 16 ms frames, giving 1 / 0.016 = 62.5 and so 62.
TEST(LanguageOverlayFrameTest, LabelFollowsTheLastFrame) {
    testing_support::TestWorld tw(0.016);
    auto* root = engine::GameObject::Create("Overlay");
    auto* overlay = root->AddComponent<LocalizationSwitcher>();
    // Only the frame-rate text is assigned, so the overlay must also start and update with its
    // buttons, canvas group and language label unset.
    overlay->_fpsTxt = root->AddChild("Fps")->AddComponent<engine::Text>();
    tw.Step(3);
    EXPECT_EQ(overlay->_fpsTxt->text(), "FPS: 62");
}

}  // namespace
