// The browser opener: only http(s) addresses get through, in their normal form, and an address with spaces,
// quotes or ';' reaches the opener as one argument. Tests never start a program: the opener is off here.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/platform/Browser.h"
#include "tests/support/TestWorld.h"

using engine::Browser;

namespace {

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Debug::AddSink(log); }
    void TearDown() override { engine::Debug::RemoveSink(log); }
    testing_support::TestWorld tw;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
};

TEST_F(BrowserTest, OnlyHttpAndHttpsReachTheOpener) {
    struct Case {
        const char* url;
        const char* opened;  // null: refused
    } cases[] = {
        {"https://example.com/privacy_policy.html", "https://example.com/privacy_policy.html"},
        {"HTTP://Example.COM/Page", "http://example.com/Page"},  // scheme and host in lower case, path kept
        {"  https://example.com/a  ", "https://example.com/a"},  // blanks around it go
        {"ftp://example.com/file", nullptr},
        {"javascript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
        {"mailto:someone@example.com", nullptr},
        {"market://details?id=x", nullptr},
        {"https:example.com", nullptr},  // no "//": no host
        {"https://", nullptr},
        {"https://example.com/\nx", nullptr},  // a control character inside
        {"", nullptr},
    };
    auto& browser = Browser::Of(*tw.world);
    ASSERT_FALSE(browser.usesSystemOpener());
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(browser.Open(c.url), c.opened != nullptr);
        if (c.opened) expected.push_back(c.opened);
    }
    EXPECT_EQ(browser.opened(), expected);
    EXPECT_EQ(log->Messages(engine::LogType::Warning).size(), std::size(cases) - expected.size());
    EXPECT_TRUE(log->Contains("[Browser] refused 'ftp://example.com/file': the scheme 'ftp' is not allowed"));
}

TEST_F(BrowserTest, EachOpenIsLoggedAndKept) {
    EXPECT_TRUE(Browser::OpenURL("https://example.com/terms_of_use.html"));
    auto lines = log->Messages(engine::LogType::Log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[Browser] open https://example.com/terms_of_use.html");
    EXPECT_EQ(Browser::Of(*tw.world).opened(), std::vector<std::string>{"https://example.com/terms_of_use.html"});
}

TEST_F(BrowserTest, AnAddressWithSpacesQuotesAndSemicolonsIsOneArgument) {
    struct Case {
        const char* url;
        const char* argument;
    } cases[] = {
        {"https://example.com/a b", "https://example.com/a%20b"},
        {"https://example.com/x;rm -rf ~", "https://example.com/x;rm%20-rf%20~"},
        {"https://example.com/\"q\"'s'", "https://example.com/\"q\"'s'"},
        {"https://example.com/?q=$(id)&r=`id`|x", "https://example.com/?q=$(id)&r=`id`|x"},
    };
    auto& browser = Browser::Of(*tw.world);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        ASSERT_TRUE(browser.Open(c.url));
        // What the opener would be started with: the program, then the address as the only argument.
        auto argv = Browser::OpenerArguments(browser.opened().back());
        ASSERT_EQ(argv.size(), 2u);
        EXPECT_EQ(argv[0], "xdg-open");
        EXPECT_EQ(argv[1], c.argument);
    }
}

}  // namespace
