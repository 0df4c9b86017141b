// The project context as the game builds it: the root installer's switches and the services' start order.
#include <gtest/gtest.h>

#include <algorithm>
#include <typeindex>
#include <vector>

#include "Scripts/Infrastructure/ProjectInstaller.h"
#include "Scripts/Services/AnalyticsService/IAnalyticsService.h"
#include "Scripts/Services/AppMetricaService/AppMetricaInstaller.h"
#include "Scripts/Services/Database/DatabaseService.h"
#include "Scripts/Services/Database/IDatabaseService.h"
#include "Scripts/Services/PlayCountService/PlayCountService/IPlayCount.h"
#include "Scripts/Services/PlayCountService/PlayCountService/PlayCountService.h"
#include "Scripts/Services/SoundService/ISoundService.h"
#include "Scripts/Services/SoundService/SoundService.h"
#include "Source/SceneNavigatorInstaller.h"
#include "content/Project.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/di/Di.h"
#include "engine/input/Input.h"
#include "engine/platform/AppMetrica.h"
#include "engine/storage/Prefs.h"
#include "tests/support/TestWorld.h"

TEST(ProjectStart, RootInstallerStartsTheServicesAndSetsTheSwitches) {
    testing_support::TempDir data;
    engine::Prefs::Open(data.str());
    engine::Prefs::SetInt("playCount", 41);
    engine::Screen::SetRefreshRate(120);
    engine::Input::SetMultiTouchEnabled(true);
    testing_support::TestWorld tw;
    content::ConfigureProject(*tw.world);
    tw.world->scenes().LoadSceneImmediate(0);
    tw.Step();

    EXPECT_FALSE(engine::Debug::IsLogEnabled());
    EXPECT_EQ(engine::Application::targetFrameRate(), 120);
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    auto& c = engine::di::ProjectContext::Instance().Container();
    // The services with a start step start in this order: the launch counter, then the content database, then
    // the sound service. (The start-failure watch of the root installer brackets them with hooks of its own.)
    const std::vector<std::type_index> services{typeid(PlayCountService), typeid(Services::Database::DatabaseService),
                                                typeid(SoundService)};
    std::vector<std::type_index> started;
    for (const std::type_index& t : c.initialized())
        if (std::find(services.begin(), services.end(), t) != services.end()) started.push_back(t);
    EXPECT_EQ(started, services);
    ASSERT_FALSE(c.initialized().empty());
    EXPECT_EQ(std::find(services.begin(), services.end(), c.initialized().front()), services.end())
        << "the start watch opens before the first service starts";
    EXPECT_EQ(std::find(services.begin(), services.end(), c.initialized().back()), services.end())
        << "the start watch closes after the last service started";
    EXPECT_EQ(c.Resolve<IPlayCount>()->GetPlayCount(), 42);
    EXPECT_EQ(engine::Prefs::GetInt("playCount"), 42);
    auto* db = c.Resolve<Services::Database::IDatabaseService>();
    ASSERT_GE(db->CarList().size(), 4u);
    EXPECT_EQ(db->SelectedCar()->carId, 0);
    EXPECT_EQ(db->WheelList().size(), 8u);
    EXPECT_NE(c.Resolve<Source::ISceneNavigator>(), nullptr);
    EXPECT_NE(c.Resolve<ISoundService>(), nullptr);
    // The analytics service hands events to the sink on the project context.
    engine::AppMetrica::Instance().ClearEvents();
    c.Resolve<IAnalyticsService>()->SendReport({"funnel", "splashscreen"});
    ASSERT_EQ(engine::AppMetrica::Instance().events().size(), 1u);
    EXPECT_TRUE(engine::AppMetrica::Instance().activated());
    engine::AppMetrica::Instance().ClearEvents();
    // Survives a scene load: one project context for the run.
    tw.world->scenes().LoadScene("MainMenu");
    tw.Step(2);
    EXPECT_EQ(&engine::di::ProjectContext::Instance().Container(), &c);
    EXPECT_EQ(c.Resolve<IPlayCount>()->GetPlayCount(), 42);

    engine::Debug::ResetToDefault();
    engine::Input::SetMultiTouchEnabled(true);
    engine::di::ProjectContext::SetInstallers({});
    engine::Prefs::Close();
}
