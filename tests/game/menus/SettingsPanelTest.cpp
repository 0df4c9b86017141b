// The settings panel: the stored music choice applied at start, the music button, the page buttons and the
// show and close switches.
#include <gtest/gtest.h>

#include "Packages/SettingsWindow/Scripts/SettingsController.h"
#include "Packages/SettingsWindow/Scripts/SettingsInstaller.h"
#include "Packages/SettingsWindow/Scripts/SettingsSignal.h"
#include "Packages/SettingsWindow/Scripts/SettingsView.h"
#include "Packages/SettingsWindow/Scripts/SettingsWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Browser.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "tests/game/menus/MenusTestSupport.h"

namespace {

// Each call creates a separate sprite, so two pictures with equal pixels can still be told apart
// by address.
std::shared_ptr<engine::Sprite> Pixel() { return engine::Sprite::Create(std::make_shared<engine::Texture2D>(1, 1), 100.0f); }

struct SettingsPanelTest : ::testing::Test {
    testing_support::TestWorld tw;
    menus_test::MenusContext ctx;
    std::shared_ptr<engine::Sprite> on = Pixel(), off = Pixel();
    engine::ScopedLogCapture log{/*silenceOthers=*/true};

    // Called by each test instead of from SetUp(), because the stored music choice is read at
    // start: a test that needs a stored value must write it before this call.
    void Build() {
        // Local copies let the prefab's builder capture the sprites by value. The builder then
        // shares their ownership and does not depend on the fixture's members.
        auto on_ = on, off_ = off;
        auto prefab = engine::MakePrefab("Settings", [on_, off_](engine::GameObject& root) {
            auto* view = root.AddComponent<SettingsView>();
            auto button = [&root](const char* name) {
                auto* b = root.AddChild(name)->AddComponent<engine::Button>();
                // The image sits on the button's own object because musicPicture() looks for it
                // there.
                b->gameObject()->AddComponent<engine::Image>();
                return b;
            };
            view->closeButton = button("Close");
            view->privacyPolicyButton = button("Privacy");
            view->termsOfServiceButton = button("Terms");
            view->_musicButton = button("Music");
            // The button begins with the on picture, so a stored 0 has to replace it during start.
            view->_musicButton->GetComponent<engine::Image>()->SetSprite(on_);
            view->_musicOn = on_;
            view->_musicOff = off_;
        });
        // Bindings are installed before ctx.Start(); the tests resolve the view and the window
        // from the same container afterwards.
        SettingsInstaller(prefab, nullptr).InstallBindings(ctx.container);
        ctx.Start();
    }
    SettingsView* view() { return ctx.container.Resolve<SettingsView>(); }
    // Returns the bare address for comparison with on.get() or off.get(); it is the sprite's
    // identity that counts, not its pixels.
    engine::Sprite* musicPicture() { return view()->MusicButton()->GetComponent<engine::Image>()->sprite().get(); }
};

// With nothing stored the state counts as 1, and that state makes no sound call at start.
TEST_F(SettingsPanelTest, FirstLaunchLogsOneLeavesTheMusicAloneAndTheOnPicture) {
    Build();
    EXPECT_TRUE(menus_test::Logged(*log, "MUSIC STATE = 1"));
    EXPECT_TRUE(ctx.sound.calls.empty());
    EXPECT_EQ(musicPicture(), on.get());
    EXPECT_EQ(ctx.container.Resolve<SettingsWindow>()->Name(), "Settings");
}

TEST_F(SettingsPanelTest, StoredZeroMutesAtStartAndShowsTheOffPicture) {
    // Has to come before Build(): written later, the value would miss the read at start.
    engine::Prefs::SetInt("MusicState", 0);
    Build();
    EXPECT_TRUE(menus_test::Logged(*log, "MUSIC STATE = 0"));
    EXPECT_EQ(ctx.sound.calls, (std::vector<std::string>{"mutestate 0"}));
    EXPECT_EQ(musicPicture(), off.get());
}

TEST_F(SettingsPanelTest, TwoPressesStoreZeroThenOneAndRestartTheLastTrack) {
    Build();
    // Invoke() runs the button's listeners directly, without pointer input, and the results are
    // checked without stepping a frame.
    view()->MusicButton()->onClick().Invoke();
    // The fallback -1 is neither of the stored states, so a key that was not written cannot pass
    // for a 0 or a 1.
    EXPECT_EQ(engine::Prefs::GetInt("MusicState", -1), 0);
    EXPECT_EQ(musicPicture(), off.get());
    EXPECT_EQ(ctx.sound.calls, (std::vector<std::string>{"mutestate 0"}));
    view()->MusicButton()->onClick().Invoke();
    EXPECT_EQ(engine::Prefs::GetInt("MusicState", -1), 1);
    EXPECT_EQ(musicPicture(), on.get());
    // The list still holds the first press's call. The second press adds two more in a fixed
    // order: the mute state is lifted first, then the track is started.
    EXPECT_EQ(ctx.sound.calls,
              (std::vector<std::string>{"mutestate 0", "mutestate 1", "background MenuBackgroundMusic 0.500000"}));
    // The single 0 line belongs to the first press.
    EXPECT_EQ(menus_test::CountLogged(*log, "MUSIC STATE = 0"), 1);
    EXPECT_EQ(menus_test::CountLogged(*log, "MUSIC STATE = 1"), 2);  // the start and the second press
}

TEST_F(SettingsPanelTest, PageButtonsReportBeforeTheirPageOpensOnEveryPress) {
    Build();
    auto& browser = engine::Browser::Of(*tw.world);
    std::vector<size_t> pagesOpenAtReport;
    // Runs at the moment of each report and notes how many pages are open by then, which turns the
    // order of report and page into numbers.
    ctx.analytics.onSend = [&] { pagesOpenAtReport.push_back(browser.opened().size()); };
    view()->PrivacyPolicyButton()->onClick().Invoke();
    view()->TermsOfServiceButton()->onClick().Invoke();
    // Repeating the first button shows that its listener stays attached after a press.
    view()->PrivacyPolicyButton()->onClick().Invoke();
    EXPECT_EQ(ctx.analytics.sent, (std::vector<std::vector<std::string>>{{"funnel", "settings", "privacy.policy.click"},
                                                                         {"funnel", "settings", "terms.of.use.click"},
                                                                         {"funnel", "settings", "privacy.policy.click"}}));
    // Each report sees just the pages of earlier presses. Opening the page before reporting would
    // give 1, 2, 3 instead.
    EXPECT_EQ(pagesOpenAtReport, (std::vector<size_t>{0, 1, 2}));
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(browser.opened().size(), 3u);
    EXPECT_EQ(browser.opened()[0], "https://doodledrive.games/privacy_policy.html");
    EXPECT_EQ(browser.opened()[1], "https://doodledrive.games/terms_of_use.html");
}

TEST_F(SettingsPanelTest, SignalShowsThePanelAndCloseHidesIt) {
    Build();
    // The panel is hidden once start is over, even though its object already exists and can be
    // resolved.
    EXPECT_FALSE(view()->gameObject()->activeSelf());
    // The signal is handled before Fire() returns: the panel is checked without a frame in
    // between.
    ctx.bus()->Fire(SettingsSignal{});
    EXPECT_TRUE(view()->gameObject()->activeSelf());
    view()->CloseButton()->onClick().Invoke();
    EXPECT_FALSE(view()->gameObject()->activeSelf());
    ctx.bus()->Fire(SettingsSignal{});  // shown again on every signal
    EXPECT_TRUE(view()->gameObject()->activeSelf());
}

}  // namespace
