// The cross-promotion strip against a real HTTP server on 127.0.0.1: offers shown twice, the cache of
// records and pictures, the rebuild from it, swipes, clicks behind the gate, and offers that try to hurt.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Packages/CrossPromo/CrossPromoAdapter.h"
#include "Packages/CrossPromo/CrossPromoServer.h"
#include "Packages/GateWindow/Scripts/GateSignal.h"
#include "Scripts/Services/AnalyticsService/IAnalyticsService.h"
#include "content/CrossPromoStrip.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Di.h"
#include "engine/di/SignalBusInstaller.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/platform/Browser.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/net/TestHttpServer.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// Keeps text reports of both kinds in the order of the calls, so a test can match them with the
// clicks one by one. An enum report leaves no entry.
struct RecordingAnalytics : IAnalyticsService {
    std::vector<std::vector<std::string>> reports;
    void SendReport(const std::vector<std::string>& m) override { reports.push_back(m); }
    void SendReport(AnalyticsEnum) override {}
    void SendContentReport(const std::vector<std::string>& m) override { reports.push_back(m); }
};

// A small banner of one colour, as PNG bytes.
std::string BannerPng(int width, int height, engine::Color32 colour) {
    // RGB24 has no alpha channel, so the alpha of the given colour is not stored.
    engine::Texture2D t(width, height, engine::TextureFormat::RGB24);
    t.Fill(colour);
    auto bytes = t.EncodeToPNG();
    // Built from a range and not from a C string, because PNG data contains zero bytes.
    return std::string(bytes.begin(), bytes.end());
}

// The first 33 bytes of a PNG that claims width x height: enough for a header check, not a picture.
std::string PngHeaderClaiming(uint32_t width, uint32_t height) {
    // Starts from a real 4 x 4 picture, so the signature and the chunk layout are genuine and only
    // the stated size is changed.
    std::string png = BannerPng(4, 4, {1, 2, 3, 255});
    // A PNG has 8 signature bytes, then 4 for the chunk length and 4 for its type, so the width
    // starts at byte 16 and the height at 20, both with the high byte first. 20000 is 0x4E20 and
    // is written as 00 00 4E 20.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>((width >> (24 - 8 * i)) & 0xff);
        png[20 + i] = static_cast<char>((height >> (24 - 8 * i)) & 0xff);
    }
    return png;
}

// Runs the real strip in a test world against a local server. A test sets the offers or writes a
// cache, calls OpenStrip, and when it is online calls FinishFetch before it looks at the data. The
// server's handlers read offersBody, failingBanner and slowBanners when a request arrives, on a
// thread other than the test's, so these are changed only while no request is running.
class CrossPromoTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        // The cache lives under this path, so each test starts with an empty one in its own
        // temporary folder.
        engine::Application::SetPersistentDataPath(data.str());
        // Must be in place before a scene is loaded, since the scene's container takes the bus and
        // the analytics from here. The installer captures this object, which is why TearDown
        // clears the list.
        engine::di::ProjectContext::SetInstallers({engine::di::InstallerFunction(
            [this](engine::di::DiContainer& c) {
                engine::di::SignalBusInstaller::Install(c);
                c.Bind<IAnalyticsService>().FromInstance(&analytics);
            })});
        server.server.Get("/api/offers", [this](const httplib::Request& req, httplib::Response& res) {
            // Joined with a bar, so one comparison checks both parameters, and the length of the
            // list gives the number of requests.
            queries.push_back(req.get_param_value("platform") + "|" + req.get_param_value("bundle_id"));
            // Read per request and not when the route is registered, so ServeOffers also works
            // after the server has started.
            res.set_content(offersBody, "application/json");
        });
        server.server.Get(R"(/banner/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            const int n = std::stoi(req.matches[1]);
            // The route matches digits only, so the default of -1 fails no banner.
            if (n == failingBanner) {
                res.status = 404;
                return;
            }
            if (slowBanners) server.SlowDown(std::chrono::milliseconds(1500));
            // The width tells which offer a picture belongs to: banner 1 is 41 pixels wide and
            // banner 6 is 46. The red value 10 * n fits a byte up to n = 25.
            res.set_content(BannerPng(40 + n, 20, {static_cast<uint8_t>(10 * n), 100, 200, 255}), "image/png");
        });
        server.server.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(PngHeaderClaiming(20000, 20000), "image/png");
        });
        // Reached by giving the server address with /big at its end, to which the client adds its
        // usual path.
        server.server.Get("/big/api/offers", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(50u << 20, '['), "application/json");  // 50 MB of an endless array
        });
        server.Start();
        // The last argument replaces a value already present in the environment of the test run.
        setenv(CrossPromo::kServerEnvVar, server.Url("").c_str(), 1);
    }
    // These three settings belong to the process and not to the world, so they would carry over
    // into the next test.
    void TearDown() override {
        unsetenv(CrossPromo::kServerEnvVar);
        engine::di::ProjectContext::SetInstallers({});
        engine::Application::SetPersistentDataPath("");
    }

    // Offer n points at banner n, and the text comes from the same ToJson that the expected cache
    // contents are built with, so the two can be compared byte for byte.
    std::string Offer(int n, const std::string& name) const {
        RawItem r{name, "https://store.example/app" + std::to_string(n), n,
                  server.Url("/banner/" + std::to_string(n) + ".png"), "promo_" + name};
        return r.ToJson();
    }
    // Puts a comma before every offer but the first; an empty list gives "[]".
    void ServeOffers(const std::vector<std::string>& offers) {
        offersBody = "[";
        for (size_t i = 0; i < offers.size(); ++i) offersBody += (i ? "," : "") + offers[i];
        offersBody += "]";
    }

    // Opens a scene with a canvas, a context that declares the gate's signal (counting the requests), and
    // the strip; the reachability is fixed for the run.
    void OpenStrip(bool online) {
        std::vector<engine::SceneEntry> scenes;
        // This builder runs again on every load of scene 0 and replaces `window` and `adapter`.
        // After scene 1 has been loaded, both point at objects that are gone until the next build.
        scenes.push_back({"Menu", [this] {
                              auto* ctx = engine::GameObject::Create("SceneContext")->AddComponent<engine::di::SceneContext>();
                              // The signal has to be declared before the subscription further
                              // down.
                              ctx->AddInstaller([](engine::di::DiContainer& c) { c.DeclareSignal<GateSignal>(); });
                              auto* canvas = engine::GameObject::Create("Canvas");
                              canvas->AddComponent<engine::RectTransform>();
                              canvas->AddComponent<engine::Canvas>();
                              canvas->AddComponent<engine::GraphicRaycaster>();
                              auto* root = canvas->AddChild("CrossPromoRoot");
                              auto* rect = root->AddComponent<engine::RectTransform>();
                              rect->SetSizeDelta({1200, 300});
                              window = content::BuildCrossPromoStrip(root->transform());
                              adapter = window->GetComponent<CrossPromoAdapter>();
                          }});
        // Loading this scene ends the strip, and with it a fetch that is still running.
        scenes.push_back({"Empty", [] { engine::GameObject::Create("SceneContext")->AddComponent<engine::di::SceneContext>(); }});
        tw.world->scenes().SetSceneList(std::move(scenes));
        // Set before the scene loads, because the strip chooses between the server and the cache
        // when it starts.
        engine::Reachability::Of(*tw.world).Override(online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                            : engine::NetworkReachability::NotReachable);
        tw.world->scenes().LoadSceneImmediate(0);
        gateBus = engine::FindObjectOfType<engine::di::SceneContext>()->Container().Resolve<engine::di::SignalBus>();
        // The callback is only stored, so a click gets past the gate only when a test calls the
        // stored function.
        gateToken = gateBus->Subscribe<GateSignal>([this](const GateSignal& s) { gateRequests.push_back(s.Callback); });
        tw.Step();
    }
    // Frames with real time passing until the fetch ends (at most five seconds).
    void FinishFetch() {
        // Real time is measured because the server answers in real time, while a step advances
        // only the game's clock.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Steps at least once before it looks at loading(), and sleeps a little so that the
        // server's thread gets to run.
        do {
            tw.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (adapter->loading() && std::chrono::steady_clock::now() < end);
        // A failed ASSERT leaves only this helper; the calling test goes on and reports its own
        // failures as well.
        ASSERT_FALSE(adapter->loading()) << "the fetch did not end";
    }
    // In strip order and with the repeats, so three offers give six addresses.
    std::vector<std::string> Urls() {
        std::vector<std::string> out;
        for (const auto& item : adapter->Data().List()) out.push_back(item.url);
        return out;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& item : adapter->Data().List()) out.push_back(item.name);
        return out;
    }
    // An empty name gives the folder with a trailing separator, which is what clearing the cache
    // and WriteCache rely on.
    fs::path Cache(const std::string& name) const { return data.path() / "CrossPromoTexture" / name; }
    // A missing file reads as an empty string and not as an error.
    std::string ReadCache(const std::string& name) const {
        std::ifstream in(Cache(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteCache(const std::string& name, const std::string& bytes) const {
        // The parent of the folder path with its trailing separator is the cache folder itself, so
        // this creates that folder and the ones above it.
        fs::create_directories(Cache("").parent_path());
        std::ofstream(Cache(name), std::ios::binary) << bytes;
    }
    // Covers the log since the test began or since the entries were last cleared.
    std::vector<std::string> Warnings() {
        std::vector<std::string> out;
        for (const auto& e : log->entries)
            if (e.type == engine::LogType::Warning) out.push_back(e.message);
        return out;
    }

    // Members are destroyed in reverse order: the world goes before the log, the server, the
    // analytics and the folder it may still use, and the folder goes last. Keep `tw` below them.
    testing_support::TempDir data;
    RecordingAnalytics analytics;
    net_test::TestHttpServer server{64};
    std::string offersBody = "[]";
    std::vector<std::string> queries;
    int failingBanner = -1;
    bool slowBanners = false;
    engine::ScopedLogCapture log{true};
    testing_support::TestWorld tw;
    engine::di::SignalBus* gateBus = nullptr;
    engine::di::SignalSubscription gateToken;
    std::vector<std::function<void()>> gateRequests;
    engine::GameObject* window = nullptr;
    CrossPromoAdapter* adapter = nullptr;
};

}  // namespace

TEST_F(CrossPromoTest, ThreeOffersShowSixEntriesAndFillTheCache) {
    ServeOffers({Offer(0, "A"), Offer(1, "B"), Offer(2, "C")});
    OpenStrip(true);
    FinishFetch();
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0], "ios|" + engine::Application::identifier()) << "the desktop asks for the ios offers";
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C", "A", "B", "C"}));
    // Entry 3 is offer 0 again, because the second round starts right after the three offers.
    EXPECT_EQ(adapter->Data()[3].url, "https://store.example/app0");
    // Pictures are stored once per offer, so six entries need only three files.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(fs::exists(Cache("Pic" + std::to_string(i) + ".png"))) << i;
    EXPECT_FALSE(fs::exists(Cache("Pic3.png")));
    // The cache is the bare records one after another, without brackets or commas. The tests that
    // write a cache by hand use the same form.
    EXPECT_EQ(ReadCache("JSON.json"), Offer(0, "A") + Offer(1, "B") + Offer(2, "C"));
    EXPECT_EQ(ReadCache("JSON.json").find_first_of(" \n"), std::string::npos);
    // The banner's sprite covers the whole downloaded picture, pivot at the top right corner.
    ASSERT_TRUE(adapter->Data()[1].image);
    // 40 + 1: this is the picture of offer B.
    EXPECT_EQ(adapter->Data()[1].image->rect().width, 41.0f);
    EXPECT_EQ(adapter->Data()[1].image->pivot().x, 41.0f);  // the pivot in pixels: the right edge
    EXPECT_EQ(adapter->Data()[1].image->pivot().y, 20.0f);  // and the top edge
    EXPECT_TRUE(Warnings().empty());
    EXPECT_FALSE(adapter->visibleHolders().empty()) << "the strip shows banners";
    const float before = adapter->scrollOffset();
    tw.StepSeconds(1.0);
    EXPECT_GT(std::abs(adapter->scrollOffset() - before), 10.0f) << "the strip scrolls by itself";
    // After scrolling (views recycled), a click on each shown banner leads to the offer it shows now.
    tw.StepSeconds(10.0);
    std::vector<std::string> expectedPages, expectedNames;
    // The page and the name are noted from the item index before the click, because a view that
    // was recycled must lead to its current item and not to the one it was first filled with.
    for (auto* shown : adapter->visibleHolders()) {
        auto* holder = static_cast<CrossPromoButtonsHolder*>(shown);
        expectedPages.push_back(adapter->Data()[holder->itemIndex].url);
        expectedNames.push_back(adapter->Data()[holder->itemIndex].name);
        EXPECT_EQ(holder->root()->name(), expectedNames.back());
        holder->button->onClick().Invoke();
    }
    // One request per click, and the callbacks are still unused at this point.
    ASSERT_EQ(gateRequests.size(), expectedPages.size());
    // Called in click order, so the opened pages and the reports can be compared with the expected
    // lists position by position.
    for (auto& passGate : gateRequests) passGate();
    EXPECT_EQ(engine::Browser::Of(*tw.world).opened(), expectedPages);
    ASSERT_EQ(analytics.reports.size(), expectedNames.size());
    // The offer's name is the last part of a click report.
    for (size_t i = 0; i < expectedNames.size(); ++i) EXPECT_EQ(analytics.reports[i].back(), expectedNames[i]);
}

TEST_F(CrossPromoTest, SecondBannerFailingLeavesOneCachedOfferShownTwice) {
    ServeOffers({Offer(0, "A"), Offer(1, "B"), Offer(2, "C")});
    failingBanner = 1;
    OpenStrip(true);
    FinishFetch();
    // The fetch ends at the first banner that fails: A was saved before it, and C is not cached
    // although its banner would have been served.
    EXPECT_EQ(ReadCache("JSON.json"), Offer(0, "A"));
    EXPECT_EQ(Urls(), (std::vector<std::string>{"https://store.example/app0", "https://store.example/app0"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"", ""})) << "the fallback rebuilds from the cache, without names";
    ASSERT_EQ(Warnings().size(), 1u);
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the prefix.
    EXPECT_EQ(Warnings()[0].rfind(CrossPromoAdapter::kLogPrefix, 0), 0u) << Warnings()[0];
}

TEST_F(CrossPromoTest, TwoOffersAfterFiveKeepTheOlderPicturesAndRebuildTwoTwice) {
    ServeOffers({Offer(0, "A"), Offer(1, "B"), Offer(2, "C"), Offer(3, "D"), Offer(4, "E")});
    OpenStrip(true);
    FinishFetch();
    // The first fetch has ended, so the server is not reading the list while it changes.
    ServeOffers({Offer(5, "F"), Offer(6, "G")});
    // Going through the empty scene destroys the first strip; loading scene 0 again builds a new
    // one that fetches the new list.
    tw.world->scenes().LoadScene(1);
    tw.Step();
    tw.world->scenes().LoadScene(0);
    tw.Step();
    // The first adapter went away with its scene, so the new one is looked up before FinishFetch
    // uses it.
    adapter = engine::FindObjectOfType<CrossPromoAdapter>();
    FinishFetch();
    // Pictures 0 and 1 are overwritten by the new offers, while 2 to 4 stay on disk with no record
    // that refers to them.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(fs::exists(Cache("Pic" + std::to_string(i) + ".png"))) << i;
    EXPECT_EQ(ReadCache("JSON.json"), Offer(5, "F") + Offer(6, "G"));
    // Offline now: the rebuild reads two records and their pictures 0 and 1.
    tw.world->scenes().LoadScene(1);
    tw.Step();
    // Changed while the empty scene is open, so the next strip finds itself offline from its
    // start.
    engine::Reachability::Of(*tw.world).Override(engine::NetworkReachability::NotReachable);
    tw.world->scenes().LoadScene(0);
    tw.Step(2);
    adapter = engine::FindObjectOfType<CrossPromoAdapter>();
    EXPECT_EQ(Urls(), (std::vector<std::string>{"https://store.example/app5", "https://store.example/app6",
                                                "https://store.example/app5", "https://store.example/app6"}));
    ASSERT_TRUE(adapter->Data()[1].image);
    // 40 + 6. A width of 41 would mean that offer B's old picture had been kept.
    EXPECT_EQ(adapter->Data()[1].image->rect().width, 46.0f) << "picture 1 is offer G's, saved again";
}

TEST_F(CrossPromoTest, CacheOfOneHundredTwentyRecordsRebuildsTheFirstHundredTwice) {
    std::string records;
    const std::string png = BannerPng(8, 8, {50, 60, 70, 255});
    for (int i = 0; i < 120; ++i) {
        records += RawItem{"N" + std::to_string(i), "https://store.example/" + std::to_string(i), i,
                           "https://img.example/x.png", "a"}
                       .ToJson();
        // Every record gets a picture, so the cut at one hundred comes from the limit and not from
        // missing files.
        WriteCache("Pic" + std::to_string(i) + ".png", png);
    }
    WriteCache("JSON.json", records);
    OpenStrip(false);
    // 100 of the 120 records are used and held twice. Entry 99 is therefore the last one used and
    // entry 100 is record 0 again. The rebuild needs no FinishFetch: it is done after the single
    // step in OpenStrip.
    ASSERT_EQ(adapter->Data().Count(), 200);
    EXPECT_EQ(adapter->Data()[99].url, "https://store.example/99");
    EXPECT_EQ(adapter->Data()[100].url, "https://store.example/0");
    EXPECT_EQ(adapter->Data()[199].url, "https://store.example/99");
    EXPECT_EQ(queries.size(), 0u) << "offline: no request";
}

TEST_F(CrossPromoTest, OnlyTheWindowedGameAsksItsOwnServer) {
    // SetUp pointed the variable at the test server; without it the default server would be the
    // one to ask.
    unsetenv(CrossPromo::kServerEnvVar);
    WriteCache("JSON.json", RawItem{"Old", "https://store.example/old", 1, "https://img.example/o.png", "o"}.ToJson());
    WriteCache("Pic0.png", BannerPng(8, 8, {1, 2, 3, 255}));
    OpenStrip(true);  // reachable, but a run that cannot open the browser stays on this machine
    EXPECT_FALSE(adapter->loading());
    // The empty query list shows only that the test server was not asked; having no transfers also
    // covers a request to another host.
    EXPECT_EQ(engine::Http::Of(*tw.world).activeTransfers(), 0u);
    EXPECT_EQ(Urls(), (std::vector<std::string>{"https://store.example/old", "https://store.example/old"}));
    EXPECT_TRUE(queries.empty());
}

TEST_F(CrossPromoTest, NoConnectionAndNoCacheMakesTheWindowTransparent) {
    OpenStrip(false);
    // The window still exists and is hidden by its alpha, so a test can go on using it.
    EXPECT_EQ(window->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
    EXPECT_EQ(adapter->Data().Count(), 0);
    EXPECT_TRUE(adapter->visibleHolders().empty());
}

TEST_F(CrossPromoTest, ClickOnARebuiltOfferAsksTheGateThenReportsWithoutNameAndOpens) {
    // The record has a name on purpose: the report expected below has an empty one, because a
    // rebuilt offer does not carry it over.
    WriteCache("JSON.json", RawItem{"Zoo", "https://store.example/zoo", 3, "https://img.example/z.png", "z"}.ToJson());
    WriteCache("Pic0.png", BannerPng(8, 8, {1, 2, 3, 255}));
    OpenStrip(false);
    ASSERT_FALSE(adapter->visibleHolders().empty());
    auto* holder = static_cast<CrossPromoButtonsHolder*>(adapter->visibleHolders().front());
    ASSERT_NE(holder->button, nullptr);
    holder->button->onClick().Invoke();
    ASSERT_EQ(gateRequests.size(), 1u) << "the click goes to the gate first";
    // Checked before the callback runs, so a report or a page opened by the click alone would be
    // noticed.
    EXPECT_TRUE(analytics.reports.empty());
    EXPECT_TRUE(engine::Browser::Of(*tw.world).opened().empty());
    gateRequests[0]();  // the right answer
    ASSERT_EQ(analytics.reports.size(), 1u);
    EXPECT_EQ(analytics.reports[0], (std::vector<std::string>{"funnel", "main.menu", "crosspromo.click", ""}));
    EXPECT_EQ(engine::Browser::Of(*tw.world).opened(), (std::vector<std::string>{"https://store.example/zoo"}));
}

TEST_F(CrossPromoTest, SwipesAnywhereSetTheDirectionAndVerticalOnesOnlyEndTheFollowing) {
    // No cache is written, so the strip is empty; swipes have to work without any banner under the
    // finger.
    OpenStrip(false);
    engine::Input::SetMultiTouchEnabled(true);
    struct Step {
        engine::PointerAction action;
        int finger;
        engine::Vector2 at;
        float velocity;  // expected x velocity after the step
        int swipeId;     // expected followed finger after the step
    };
    // The rows are one sequence and the velocity carries over. The first swipe moves by (200, 10)
    // and gives 50; the second by (5, 200) is mainly vertical and keeps 50; the last by (-300, 20)
    // gives -50.
    const Step steps[] = {
        {engine::PointerAction::Down, 0, {100, 600}, -50, -1},  // -50 until a swipe; the touch is followed next step
        {engine::PointerAction::Move, 0, {300, 610}, 50, -1},   // mainly right: right
        {engine::PointerAction::Up, 0, {300, 610}, 50, -1},
        {engine::PointerAction::Down, 1, {900, 100}, 50, 1},
        {engine::PointerAction::Move, 1, {905, 300}, 50, -1},   // mainly vertical: nothing but the end of following
        {engine::PointerAction::Up, 1, {905, 300}, 50, -1},
        {engine::PointerAction::Down, 2, {900, 100}, 50, 2},
        {engine::PointerAction::Move, 2, {600, 120}, -50, -1},  // mainly left: left
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        engine::Input::FeedTouch(steps[i].action, steps[i].finger, steps[i].at);
        tw.Step(2);  // at least one fixed step sees the touch (fixed steps fall 0 or 1 per 1/60 s frame)
        EXPECT_EQ(adapter->commandedVelocity().x, steps[i].velocity);
        EXPECT_EQ(adapter->commandedVelocity().y, 0.0f);
        if (i != 0) {
            EXPECT_EQ(adapter->swipeID(), steps[i].swipeId);
        }
    }
    engine::Input::SetMultiTouchEnabled(true);
}

TEST_F(CrossPromoTest, TouchEndedWithoutMovingStaysFollowedAndItsStartCounts) {
    OpenStrip(false);
    engine::Input::SetMultiTouchEnabled(true);
    // Feeds finger 0 each time, since the case depends on the same finger coming back.
    auto feed = [&](engine::PointerAction a, engine::Vector2 at) {
        engine::Input::FeedTouch(a, 0, at);
        tw.Step(2);  // at least one fixed step sees the touch
    };
    feed(engine::PointerAction::Down, {600, 300});
    feed(engine::PointerAction::Up, {600, 300});
    EXPECT_EQ(adapter->swipeID(), 0) << "an ended touch without a move is still followed";
    feed(engine::PointerAction::Down, {900, 300});  // the same finger again: no new start
    feed(engine::PointerAction::Move, {800, 300});  // left of this touch's start, right of the first one's
    // The start kept from the first touch is x = 600, so a move to 800 counts as 200 to the right.
    // Measured from the second touch at 900 it would be 100 to the left.
    EXPECT_TRUE(adapter->rightMove());
    EXPECT_FALSE(adapter->leftMove());
    EXPECT_EQ(adapter->commandedVelocity().x, CrossPromoAdapter::kScrollSpeed);
}

TEST_F(CrossPromoTest, HostileOffersAreSkippedOrRefusedBeforeDecoding) {
    struct Case {
        const char* what;
        std::vector<std::string> offers;
        std::string offersPath;  // empty: /api/offers
        std::vector<std::string> expectedUrls;
        size_t expectedWarnings;
    };
    // A good offer placed after two refused ones shows that the fetch goes on past them.
    const std::string good = Offer(0, "A");
    const std::vector<Case> cases = {
        {"non-http button_url and banner_image are skipped",
         {RawItem{"X", "javascript:alert(1)", 1, server.Url("/banner/1.png"), "x"}.ToJson(),
          RawItem{"Y", "https://store.example/y", 2, "file:///etc/passwd", "y"}.ToJson(), good},
         "",
         {"https://store.example/app0", "https://store.example/app0"},
         2},
        {"a banner claiming 20000 x 20000 ends the fetch before it is decoded",
         {RawItem{"H", "https://store.example/h", 1, server.Url("/huge.png"), "h"}.ToJson()},
         "",
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves a cached offer behind, which the second would show as its fallback
        // although it expects an empty strip.
        fs::remove_all(Cache(""));
        // The warnings are counted per case, so those of the case before must be gone.
        log->entries.clear();
        ServeOffers(c.offers);
        OpenStrip(true);
        FinishFetch();
        EXPECT_EQ(Urls(), c.expectedUrls);
        // A refused address costs one warning per offer, two in the first case; the huge banner
        // ends its fetch with a single one.
        EXPECT_EQ(Warnings().size(), c.expectedWarnings);
        for (const auto& w : Warnings()) EXPECT_EQ(w.rfind(CrossPromoAdapter::kLogPrefix, 0), 0u) << w;
        // Ends this case's strip before the next one clears the cache.
        tw.world->scenes().LoadScene(1);
        tw.Step();
    }
}

TEST_F(CrossPromoTest, FiftyMegabyteOfferListIsCutOffAndTheCacheTakesOver) {
    // Replaces the address from SetUp and must come before OpenStrip, which starts the fetch;
    // TearDown removes it.
    setenv(CrossPromo::kServerEnvVar, server.Url("/big").c_str(), 1);  // the list is at /big/api/offers
    WriteCache("JSON.json", RawItem{"Old", "https://store.example/old", 1, "https://img.example/o.png", "o"}.ToJson());
    WriteCache("Pic0.png", BannerPng(8, 8, {1, 2, 3, 255}));
    OpenStrip(true);
    FinishFetch();
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find(CrossPromoAdapter::kLogPrefix), std::string::npos);
    // A list that is cut off counts as a failed fetch, so the single cached record is shown, twice
    // as usual.
    EXPECT_EQ(Urls(), (std::vector<std::string>{"https://store.example/old", "https://store.example/old"}));
}

TEST_F(CrossPromoTest, DamagedCacheNeverReadsPastItsText) {
    struct Case {
        const char* what;
        std::string json;
        // The number in the picture's file name, and the bytes of the file. A number left out
        // means that the file is missing.
        std::vector<std::pair<int, std::string>> pictures;
        std::vector<std::string> expectedUrls;  // once each (the strip holds them twice)
    };
    const std::string png = BannerPng(8, 8, {9, 9, 9, 255});
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& ch : noise) ch = static_cast<char>(random());
    // A picture belongs to a record by its position in the text. When the second of three records
    // is dropped, the third still uses picture 2 and does not move up to 1.
    const std::vector<Case> cases = {
        {"random bytes", noise, {{0, png}}, {}},
        {"a record cut short after its key", R"({"app_name":"A","button_url)", {{0, png}}, {}},
        {"a value without its closing quote", R"({"app_name":"A","button_url":"https://a.example/x)", {{0, png}}, {}},
        {"the second record lacks its picture",
         RawItem{"A", "https://a.example/1", 1, "https://i.example/1", "a"}.ToJson() +
             RawItem{"B", "https://a.example/2", 2, "https://i.example/2", "b"}.ToJson() +
             RawItem{"C", "https://a.example/3", 3, "https://i.example/3", "c"}.ToJson(),
         {{0, png}, {2, png}},
         {"https://a.example/1", "https://a.example/3"}},
        {"a cached picture that claims 20000 x 20000, and random bytes as a picture",
         RawItem{"A", "https://a.example/1", 1, "", ""}.ToJson() + RawItem{"B", "https://a.example/2", 2, "", ""}.ToJson() +
             RawItem{"C", "https://a.example/3", 3, "", ""}.ToJson(),
         {{0, PngHeaderClaiming(20000, 20000)}, {1, noise}, {2, png}},
         {"https://a.example/3"}},
        {"a cached address that is not http(s)", RawItem{"A", "javascript:x()", 1, "", ""}.ToJson(), {{0, png}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a picture from an earlier case could stand in for one that a later case
        // leaves out.
        fs::remove_all(Cache(""));
        WriteCache("JSON.json", c.json);
        for (const auto& [n, bytes] : c.pictures) WriteCache("Pic" + std::to_string(n) + ".png", bytes);
        OpenStrip(false);
        // The second half is taken from c.expectedUrls and not from `twice`, because a vector must
        // not insert a range of its own elements.
        std::vector<std::string> twice = c.expectedUrls;
        twice.insert(twice.end(), c.expectedUrls.begin(), c.expectedUrls.end());
        EXPECT_EQ(Urls(), twice);
        tw.world->scenes().LoadScene(1);
        tw.Step();
    }
}

TEST_F(CrossPromoTest, SceneEndDuringTheFetchCancelsItAndWritesNothingMore) {
    ServeOffers({Offer(0, "A"), Offer(1, "B")});
    // Keeps the first banner on its way for 1.5 s, long enough to leave the scene in the middle of
    // the download.
    slowBanners = true;
    OpenStrip(true);
    // Wait for the offer list: the old cache file goes at once, then the first (slow) banner is asked for.
    WriteCache("JSON.json", "stale");
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // The vanished file is the sign that the list has arrived and the fetch has moved on to the
    // banners. The loop also ends after three seconds.
    while (fs::exists(Cache("JSON.json")) && std::chrono::steady_clock::now() < end) {
        tw.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Tells a timeout from success; without it the later checks could pass on a fetch that had not
    // got this far.
    ASSERT_FALSE(fs::exists(Cache("JSON.json")));
    tw.world->scenes().LoadScene(1);
    tw.Step(2);
    EXPECT_EQ(engine::Http::Of(*tw.world).activeTransfers(), 0u) << "the banner download was aborted";
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));  // past the banner's 1.5 s delay
    // Gives a late answer several frames in which it could still be handled, so the missing files
    // below mean something.
    tw.Step(5);
    EXPECT_FALSE(fs::exists(Cache("Pic0.png")));
    EXPECT_FALSE(fs::exists(Cache("JSON.json")));
    // Leaving the scene is not a failed fetch, so it is not reported as one.
    EXPECT_TRUE(Warnings().empty());
}

// Needs no world and no server: it checks functions that work on text and on one environment
// variable.
TEST(CrossPromoServer, OnlyHttpsOrLocalHttpServesOffers) {
    struct Case {
        const char* address;
        bool acceptable;
    };
    // https passes with an ordinary host, while plain http passes only for the local machine, on
    // either port used here. A local host does not help another scheme, and an empty address is
    // refused.
    const Case cases[] = {
        {"https://promo.doodledrive.app", true}, {"http://127.0.0.1:8080", true}, {"http://localhost:1", true},
        {"http://promo.example", false},        {"ftp://127.0.0.1", false},      {"file:///tmp/offers", false},
        {"javascript:alert(1)", false},          {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(CrossPromo::IsAcceptableServer(c.address), c.acceptable) << c.address;
    // The space in the bundle id must become %20, since a raw space is not valid in a URL.
    EXPECT_EQ(CrossPromo::OffersUrl("https://p.example", "ios", "app.doodle drive"),
              "https://p.example/api/offers?platform=ios&bundle_id=app.doodle%20drive");
    // The shell that runs the tests may have set the variable, so it is removed before the default
    // is checked.
    unsetenv(CrossPromo::kServerEnvVar);
    EXPECT_EQ(CrossPromo::ServerAddress(), CrossPromo::kDefaultServer);
    setenv(CrossPromo::kServerEnvVar, "http://evil.example", 1);
    EXPECT_EQ(CrossPromo::ServerAddress(), CrossPromo::kDefaultServer) << "plain http elsewhere is refused";
    setenv(CrossPromo::kServerEnvVar, "http://127.0.0.1:9/", 1);
    // The trailing slash is dropped; otherwise the path added by OffersUrl would begin with two.
    EXPECT_EQ(CrossPromo::ServerAddress(), "http://127.0.0.1:9");
    // This test has no TearDown to do it, and the value would reach the tests that run after it.
    unsetenv(CrossPromo::kServerEnvVar);
}
