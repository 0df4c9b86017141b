// The languages the game offers, and that the project's start offers them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "content/Locales.h"
#include "content/Project.h"
#include "engine/platform/Localization.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(ProjectLocalesTest, TheTenLanguagesAreOfferedOnceEachWithNames) {
    auto locales = content::ProjectLocales();
    std::set<std::string> codes;
    for (const auto& l : locales) {
        SCOPED_TRACE(l.code);
        EXPECT_TRUE(codes.insert(l.code).second) << "offered twice";
        EXPECT_NE(l.name.find("(" + l.code + ")"), std::string::npos) << l.name;
    }
    for (const char* want : {"en", "de", "fr", "es", "it", "pt", "ru", "tr", "ja", "zh"}) EXPECT_TRUE(codes.count(want)) << want;
    ASSERT_FALSE(locales.empty());
    EXPECT_EQ(locales.front().code, "en");
}

TEST(ProjectLocalesTest, TheProjectOffersThemAndSelectsTheSystemLanguage) {
    const char* old = std::getenv("LANG");
    // Copied before setenv, which may invalidate the pointer that getenv returned; after that,
    // `old` is only tested for null.
    std::string saved = old ? old : "";
    setenv("LANG", "tr_TR.UTF-8", 1);
    {
        testing_support::TestWorld tw;
        content::ConfigureProject(*tw.world);
        auto& l10n = engine::LocalizationSettings::Of(*tw.world);
        EXPECT_EQ(l10n.availableLocales(), content::ProjectLocales());
        // "tr_TR.UTF-8" has to match on its language part alone. The expected "tr" is not the
        // first locale offered ("en"), so a start that just took the first one would fail here.
        EXPECT_EQ(l10n.selectedLocale().code, "tr");
    }
    // A variable that was not set before is removed again rather than left as an empty string, so
    // later tests see the same environment.
    if (old)
        setenv("LANG", saved.c_str(), 1);
    else
        unsetenv("LANG");
}

}  // namespace
