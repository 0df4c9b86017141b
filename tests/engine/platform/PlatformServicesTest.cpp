// Platform facts, the store review flow's desktop and scripted managers, and the localisation settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/Application.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/platform/ReviewFlow.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

TEST(PlatformInfoTest, NamesAndApiLevelFollowThePlatform) {
    testing_support::TestWorld tw;
    // Platform facts are read through the world they belong to, so SetPlatform and SetOsApiLevel
    // below act on tw's world alone.
    auto& info = PlatformInfo::Of(*tw.world);
    EXPECT_EQ(info.applicationIdentifier(), Application::identifier());
    EXPECT_FALSE(info.applicationIdentifier().empty());
    EXPECT_EQ(info.platformName(), "linux");
    EXPECT_EQ(info.osApiLevel(), 0);
    struct Case {
        RuntimePlatform platform;
        const char* name;
        const char* offer;
    } cases[] = {
        {RuntimePlatform::LinuxPlayer, "linux", "ios"},
        {RuntimePlatform::Android, "android", "android"},
        {RuntimePlatform::IPhonePlayer, "ios", "ios"},
    };
    // Both names are read again after each SetPlatform, so they have to follow the current
    // platform. They differ for LinuxPlayer only: it calls itself "linux" but takes the "ios"
    // offers.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        info.SetPlatform(c.platform);
        EXPECT_EQ(info.platformName(), c.name);
        EXPECT_EQ(info.offerPlatformName(), c.offer);
    }
    info.SetOsApiLevel(21);
    // Current() is read while tw is the only world, so it has to lead to the object that info
    // refers to.
    EXPECT_EQ(PlatformInfo::Current().osApiLevel(), 21);
    // tw is still alive here with Android-style level 21 and the iPhone platform set, so 0 and
    // "linux" show that nothing is shared between worlds.
    testing_support::TestWorld other;  // another world starts from the real platform again
    EXPECT_EQ(PlatformInfo::Of(*other.world).osApiLevel(), 0);
    EXPECT_EQ(PlatformInfo::Of(*other.world).platformName(), "linux");
}

TEST(ReviewFlowTest, TheDesktopHasNoReviewFlow) {
    auto manager = CreateReviewManager();
    ReviewOperation request = manager->RequestReviewFlow();
    // The answer is there as soon as the call returns: no world exists in this test and no frame
    // is stepped.
    ASSERT_TRUE(request.isDone());
    EXPECT_FALSE(request.succeeded());
    EXPECT_EQ(request.error(), ReviewErrorCode::NotAvailable);
    EXPECT_EQ(request.errorMessage(), "not available");
    // The token came from no request, yet the answer is NotAvailable and not InvalidRequest.
    ReviewOperation launch = manager->LaunchReviewFlow("anything");
    ASSERT_TRUE(launch.isDone());
    EXPECT_EQ(launch.error(), ReviewErrorCode::NotAvailable);
}

TEST(ReviewFlowTest, ScriptedAnswersComeInOrderAndCanBeHeld) {
    ScriptedReviewManager fake;
    fake.ScriptRequest({ReviewErrorCode::NoError, "token-1"});
    fake.ScriptRequest({ReviewErrorCode::NetworkError, ""});
    // Requests and launches draw on separate scripts: this answer stays queued through the three
    // requests below and goes to the first launch.
    fake.ScriptLaunch({ReviewErrorCode::InvalidRequest, ""});

    ReviewOperation first = fake.RequestReviewFlow();
    ASSERT_TRUE(first.succeeded());
    EXPECT_EQ(first.token(), "token-1");
    ReviewOperation second = fake.RequestReviewFlow();
    EXPECT_TRUE(second.isDone());
    EXPECT_EQ(second.error(), ReviewErrorCode::NetworkError);
    ReviewOperation third = fake.RequestReviewFlow();  // the script has run out
    EXPECT_EQ(third.error(), ReviewErrorCode::NotAvailable);
    EXPECT_EQ(fake.requestCount(), 3);

    // Holding has to be switched on before the launch, since without it an operation is done on
    // return, as the requests above were.
    fake.HoldAnswers(true);
    ReviewOperation launch = fake.LaunchReviewFlow(first.token());
    EXPECT_FALSE(launch.isDone()) << "a held answer waits until it is released";
    fake.ReleaseAll();
    // ReleaseAll is called on the manager, yet the operation held here becomes done, so both look
    // at the same outcome.
    ASSERT_TRUE(launch.isDone());
    EXPECT_EQ(launch.error(), ReviewErrorCode::InvalidRequest);
    // The token is recorded even though the launch itself ended in an error.
    EXPECT_EQ(fake.launchTokens(), std::vector<std::string>{"token-1"});

    // A finished operation keeps its outcome.
    launch.Complete("late");
    // The late success neither clears the error nor stores its token.
    EXPECT_EQ(launch.error(), ReviewErrorCode::InvalidRequest);
    EXPECT_TRUE(launch.token().empty());
}

// The order matters: the tests below expect "en" at index 0, "de" at 1 and "pt-BR" at 2.
std::vector<Locale> ThreeLocales() { return {{"en", "English (en)"}, {"de", "German (de)"}, {"pt-BR", "Portuguese (pt-BR)"}}; }

TEST(LocalizationTest, SystemLocaleValuesMatchTheOfferedLocales) {
    struct Case {
        const char* lang;
        int index;  // -1: none
    } cases[] = {
        {"de_DE.UTF-8", 1}, {"de", 1}, {"DE_at@euro", 1}, {"pt_BR.UTF-8", 2}, {"pt_PT.UTF-8", -1},
        {"en_GB.UTF-8", 0}, {"fr_FR.UTF-8", -1}, {"C", -1},  {"C.UTF-8", -1},      {"POSIX", -1}, {"", -1},
    };
    auto list = ThreeLocales();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        // The match ignores case and drops what follows the language, so "DE_at@euro" finds "de"
        // at 1. A region in the offered code must agree: "pt_BR.UTF-8" finds "pt-BR" at 2, while
        // "pt_PT.UTF-8" finds nothing. Index 0 is a real match, so the optional is tested, not the
        // number.
        auto m = LocalizationSettings::MatchSystemLocale(list, c.lang);
        EXPECT_EQ(m ? static_cast<int>(*m) : -1, c.index);
    }
}

// Sets LANG for one test and puts the old value back.
class ScopedLang {
public:
    explicit ScopedLang(const char* value) {
        // The old value is copied before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("LANG")) old_ = old;
        setenv("LANG", value, 1);
    }
    ~ScopedLang() {
        if (old_)
            setenv("LANG", old_->c_str(), 1);
        else
            unsetenv("LANG");
    }

private:
    // Empty means LANG was not set at all, which the destructor restores with unsetenv; a LANG set
    // to an empty string is kept as a value.
    std::optional<std::string> old_;
};

TEST(LocalizationTest, SettingTheListSelectsFromLang) {
    // Declared before the world, so LANG is in place when the world is built and is put back only
    // after the world is gone.
    ScopedLang lang("de_DE.UTF-8");
    testing_support::TestWorld tw;
    auto& l10n = LocalizationSettings::Of(*tw.world);
    l10n.SetAvailableLocales(ThreeLocales());
    EXPECT_EQ(l10n.selectedLocale(), (Locale{"de", "German (de)"}));
}

TEST(LocalizationTest, SelectionFallsBackToEnglishThenToTheFirstLocale) {
    ScopedLang lang("fr_FR.UTF-8");
    testing_support::TestWorld tw;
    auto& l10n = LocalizationSettings::Of(*tw.world);
    // English is selected even before any list has been set.
    EXPECT_EQ(l10n.selectedLocale().code, "en");
    std::vector<std::string> changes;
    auto h = l10n.selectedLocaleChanged.Add([&](const Locale& loc) { changes.push_back(loc.code); });

    l10n.SetAvailableLocales(ThreeLocales());  // French is not offered: English stays
    EXPECT_EQ(l10n.selectedLocale().code, "en");
    // "de_CH" finds plain "de", because that entry names no region.
    l10n.SelectFromSystem("de_CH.UTF-8");
    EXPECT_EQ(l10n.selectedLocale(), (Locale{"de", "German (de)"}));
    l10n.SelectFromSystem("fr_FR.UTF-8");
    EXPECT_EQ(l10n.selectedLocale().code, "en");
    // With no English offered, the first locale is the fallback.
    l10n.SetAvailableLocales({{"ja", "Japanese (ja)"}, {"zh", "Chinese (zh)"}});
    // The new list drops the selected "en", and LANG still asks for French, so the choice falls to
    // index 0.
    EXPECT_EQ(l10n.selectedLocale().code, "ja");
    l10n.SelectFromSystem("ru_RU.UTF-8");
    EXPECT_EQ(l10n.selectedLocale().code, "ja");
    // A locale outside the list may be selected; the list stays as it was.
    l10n.SetSelectedLocale({"xx", "Nowhere (xx)"});
    EXPECT_EQ(l10n.selectedLocale().code, "xx");
    EXPECT_FALSE(l10n.IndexOf("xx").has_value());
    // The lookup by code ignores case too.
    EXPECT_EQ(l10n.IndexOf("ZH"), std::optional<size_t>(1));
    // The handler writes to changes, which is destroyed before tw, so it is taken off while both
    // still exist.
    l10n.selectedLocaleChanged.Remove(h);
    // Every change was announced once; selecting the selected locale again announced nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"de", "en", "ja", "xx"}));
}

}  // namespace
