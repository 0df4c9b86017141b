// The store-rating request: the API-level gate, the two steps of the review flow and their failures, and the
// object the installer makes.
#include <gtest/gtest.h>

#include "Scripts/Services/RatingService/DummyRatingService.h"
#include "Scripts/Services/RatingService/GoogleRatingService.h"
#include "Scripts/Services/RatingService/RatingInstaller.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/PlatformInfo.h"
#include "tests/support/TestWorld.h"

namespace {

// Hands the service's calls to one scripted store the test can inspect.
struct Forwarding final : engine::IReviewManager {
    // The pointer is borrowed: the store belongs to the test and has to outlive every Forwarding
    // built on it.
    explicit Forwarding(engine::ScriptedReviewManager* s) : store(s) {}
    engine::ReviewOperation RequestReviewFlow() override { return store->RequestReviewFlow(); }
    engine::ReviewOperation LaunchReviewFlow(const std::string& t) override { return store->LaunchReviewFlow(t); }
    engine::ScriptedReviewManager* store;
};

// Members are destroyed in reverse order, so the world, declared first, is torn down after the log
// capture and the store.
struct RatingServiceTest : ::testing::Test {
    testing_support::TestWorld tw;
    engine::ScriptedReviewManager store;
    engine::ScopedLogCapture log{/*silenceOthers=*/true};
    GoogleRatingService* service = nullptr;

    void SetUp() override {
        service = engine::GameObject::Create("Rating")->AddComponent<GoogleRatingService>();
        // The service receives a unique_ptr from the factory, so it gets a thin Forwarding to own
        // while `store` stays with the fixture, where a test can script it and count its calls.
        service->SetReviewManagerFactory([this] { return std::make_unique<Forwarding>(&store); });
        tw.Step();
    }
    // Counts every error captured since the test began, not those of the latest Rate() call. The
    // cast to int keeps comparisons with plain int literals free of signed/unsigned mismatches.
    int errors() { return static_cast<int>(log->Messages(engine::LogType::Error).size()); }
};

TEST_F(RatingServiceTest, LevelsBelowTwentyOneLogAtOnceAndAskNothing) {
    // 20 is the last level below the gate, and the next test starts at 21, the first level that
    // passes it.
    for (int level : {0, 19, 20}) {
        engine::PlatformInfo::Of(*tw.world).SetOsApiLevel(level);
        // Errors of earlier rounds stay in the capture, so each round compares with its own
        // starting count: the third begins at 2 and expects 3.
        const int before = errors();
        service->Rate();
        EXPECT_EQ(errors(), before + 1) << level;
        EXPECT_TRUE(log->Contains(GoogleRatingService::kNotSupported));
        // A request begun a few frames late would show up here, so zero is checked after the wait
        // and not right after Rate().
        tw.Step(3);
        EXPECT_EQ(store.requestCount(), 0) << level;
    }
}

TEST_F(RatingServiceTest, LevelTwentyOneRequestsThenLaunchesWithTheToken) {
    engine::PlatformInfo::Of(*tw.world).SetOsApiLevel(21);
    // Held answers leave an operation unfinished until ReleaseAll(), which opens a gap between the
    // request and the launch that the test can look into.
    store.HoldAnswers(true);
    store.ScriptRequest({engine::ReviewErrorCode::NoError, "info-7"});
    store.ScriptLaunch({engine::ReviewErrorCode::NoError, ""});
    service->Rate();
    // The request goes out inside Rate() itself; no frame has been stepped yet.
    EXPECT_EQ(store.requestCount(), 1);
    tw.Step(5);
    EXPECT_TRUE(store.launchTokens().empty()) << "the launch waits for the request";
    store.ReleaseAll();
    tw.Step(3);
    EXPECT_EQ(store.launchTokens(), (std::vector<std::string>{"info-7"}));
    // The launch is a second operation with its own held answer, so it needs a release of its own
    // before the flow can end.
    store.ReleaseAll();
    tw.Step(3);
    EXPECT_EQ(errors(), 0);
}

TEST_F(RatingServiceTest, RequestAndLaunchErrorsLogTheSameText) {
    engine::PlatformInfo::Of(*tw.world).SetOsApiLevel(30);
    store.ScriptRequest({engine::ReviewErrorCode::NetworkError, ""});
    service->Rate();
    tw.Step(3);
    EXPECT_TRUE(store.launchTokens().empty()) << "a failed request launches nothing";
    ASSERT_EQ(errors(), 1);

    // The same service is used again: a flow that failed does not block the next call to Rate().
    store.ScriptRequest({engine::ReviewErrorCode::NoError, "t"});
    store.ScriptLaunch({engine::ReviewErrorCode::InternalError, ""});
    service->Rate();
    tw.Step(3);
    EXPECT_EQ(store.launchTokens().size(), 1u);
    auto messages = log->Messages(engine::LogType::Error);
    ASSERT_EQ(messages.size(), 2u);
    // Index 0 comes from the failed request and index 1 from the failed launch; both carry the
    // text that the API-level gate logs too.
    EXPECT_EQ(messages[0], GoogleRatingService::kNotSupported);
    EXPECT_EQ(messages[1], messages[0]);
}

TEST_F(RatingServiceTest, AnErrorInOneRequestStopsTheOthersRunning) {
    engine::PlatformInfo::Of(*tw.world).SetOsApiLevel(21);
    // Holding the answers keeps both flows waiting at the same time. Released together, the first
    // fails with the network error and ends the second, although the second's own answer was a
    // success.
    store.HoldAnswers(true);
    store.ScriptRequest({engine::ReviewErrorCode::NetworkError, ""});
    store.ScriptRequest({engine::ReviewErrorCode::NoError, "second"});
    service->Rate();
    service->Rate();  // a second request while the first runs
    EXPECT_EQ(store.requestCount(), 2);
    store.ReleaseAll();
    tw.Step(5);
    EXPECT_TRUE(store.launchTokens().empty()) << "the second request was stopped before its launch";
    EXPECT_EQ(errors(), 1);
}

TEST_F(RatingServiceTest, EveryInstallMakesItsOwnSurvivingObject) {
    engine::di::DiContainer a, b;
    RatingInstaller().InstallBindings(a);
    RatingInstaller().InstallBindings(b);
    auto* first = a.Resolve<IRatingService>();
    auto* second = b.Resolve<IRatingService>();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    // The container hands out the interface, which is cast to the component to reach the game
    // object behind it.
    auto* object = dynamic_cast<GoogleRatingService*>(first)->gameObject();
    EXPECT_EQ(object->name(), RatingInstaller::kObjectName);
    // Objects in this scene outlive scene loads, so the service stays usable after the scene that
    // installed it is gone.
    EXPECT_EQ(object->scene(), tw.world->scenes().dontDestroyOnLoadScene());
    // The interface and the concrete type lead to one instance, not to two services.
    EXPECT_EQ(a.Resolve<GoogleRatingService>(), first);
}

TEST(DummyRatingServiceTest, OnlyLogs) {
    engine::ScopedLogCapture log(true);
    DummyRatingService().Rate();
    EXPECT_TRUE(log->Contains("[DummyRatingService] Rating dummy triggered!"));
}

}  // namespace
