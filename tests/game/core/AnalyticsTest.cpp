/*
 * Follows an analytics path, a list of strings, from the service that logs it and passes it to its
 * sinks down to the JSON of the recorded event. AppMetricaService is one such sink: it takes the
 * first string as the event name and nests the rest as parameters. The events and the log file
 * belong to a single AppMetrica instance shared by the tests, so those that use it clear up after
 * themselves.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "Scripts/Infrastructure/ProjectConstants.h"
#include "Scripts/Services/AnalyticsService/AnalyticsService.h"
#include "Scripts/Services/AppMetricaService/AppMetricaService.h"
#include "engine/core/Debug.h"
#include "tests/support/TestWorld.h"

using engine::AppMetrica;

namespace {
// Keeps the address of each reported path, not a copy, so a test can tell whether sinks got the
// caller's own array. The pointers are good only while that array lives, so it must outlast the
// checks.
struct RecordingSink : IAnalyticsImpl {
    std::vector<const std::vector<std::string>*> seen;
    void SendReport(const std::vector<std::string>& m) override { seen.push_back(&m); }
};
}  // namespace

TEST(AppMetricaService, GetEventNestsPathsOfOneToFiveStrings) {
    struct Case {
        std::vector<std::string> parameters;  // the path without its event name
        const char* json;
    };
    // The last string becomes the value of the one before it, and earlier ones become nested keys:
    // a, b, c gives {"a":{"b":"c"}}. A lone string has no value to hold, so it gets an empty
    // object.
    const Case cases[] = {
        {{}, "{}"},
        {{"a"}, R"({"a":{}})"},
        {{"a", "b"}, R"({"a":"b"})"},
        {{"a", "b", "c"}, R"({"a":{"b":"c"}})"},
        {{"a", "b", "c", "d"}, R"({"a":{"b":{"c":"d"}}})"},
    };
    for (const Case& c : cases) EXPECT_EQ(AppMetricaService::GetEvent(c.parameters).ToJson(), c.json);
}

TEST(AppMetricaService, ReportsEventNameAndParametersToTheSdk) {
    // Events left by an earlier test would upset the count of two below.
    AppMetrica::Instance().ClearEvents();
    AppMetricaService sink;
    sink.SendReport({"funnel", "splashscreen"});
    sink.SendReport(Infrastructure::ProjectConstants::GameChooseSuccessClick(Services::Database::Maps::Desert));
    const auto& ev = AppMetrica::Instance().events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].name, "funnel");
    EXPECT_EQ(ev[0].params.ToJson(), R"({"splashscreen":{}})");
    // The desert map is reported as "egypt", so the name in reports differs from the enumerator.
    EXPECT_EQ(ev[1].params.ToJson(), R"({"level.selector":{"location.egypt.click":"success"}})");
    AppMetrica::Instance().ClearEvents();
}

TEST(AppMetrica, LogFileGetsOneJsonLinePerEvent) {
    testing_support::TempDir dir;
    std::string path = dir.str() + "/events.jsonl";
    AppMetrica::Instance().SetLogFile(path);
    AppMetricaService sink;
    sink.SendReport({"funnel", "main.menu", "play.click"});
    sink.SendReport({"funnel"});
    AppMetrica::Instance().SetLogFile("");
    AppMetrica::Instance().ClearEvents();
    std::ifstream in(path);
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    // Comparing parsed values keeps key order and spacing in the file from mattering.
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"event":"funnel","params":{"main.menu":"play.click"}})"));
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"event":"funnel","params":{}})"));
    // A path that cannot be opened has to be refused when it is set, not when the first event is
    // written.
    EXPECT_THROW(AppMetrica::Instance().SetLogFile(dir.str() + "/no/such/folder/x.jsonl"), std::runtime_error);
}

TEST(AnalyticsService, LogsAndForwardsTheSameArrayToEverySink) {
    RecordingSink a, b;
    // The null entry between the two sinks must be skipped without keeping b from its reports.
    AnalyticsService service({&a, nullptr, &b});
    engine::ScopedLogCapture cap;
    std::vector<std::string> path = {"funnel", "main.menu", "play.click"};
    service.SendReport(path);
    service.SendContentReport(path);
    ASSERT_EQ(a.seen.size(), 2u);
    ASSERT_EQ(b.seen.size(), 2u);
    EXPECT_EQ(a.seen[0], &path);  // the very same array, not a copy
    EXPECT_EQ(b.seen[1], &path);
    // One log line per report, however many sinks there are: two reports to two sinks give two
    // entries, not four.
    ASSERT_EQ(cap->entries.size(), 2u);
    EXPECT_EQ(cap->entries[0].message, "[AnalyticsService] Analytic report: funnel->main.menu->play.click");
}

TEST(AnalyticsService, EnumeratedPathsAndOutOfRangeValue) {
    RecordingSink sink;
    AnalyticsService service({&sink});
    engine::ScopedLogCapture cap;
    service.SendReport(AnalyticsEnum::TermsClick);
    ASSERT_EQ(sink.seen.size(), 1u);
    EXPECT_EQ(*sink.seen[0], (std::vector<std::string>{"funnel", "settings", "terms_of_use_clicked"}));
    try {
        // 9 names no enumerator, so it must throw before a path is chosen. The message has to hold
        // both the parameter's name and the value.
        service.SendReport(static_cast<AnalyticsEnum>(9));
        ADD_FAILURE() << "accepted 9";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("message"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("9"), std::string::npos);
    }
    AnalyticsService none({});
    none.SendReport({"funnel", "x"});  // no sink: only the log line
    EXPECT_TRUE(cap->Contains("funnel->x"));
}
