#include "Scripts/Infrastructure/ProjectInstaller.h"

#include "Scripts/Services/AnalyticsService/AnalyticsServiceInstaller.h"
#include "Scripts/Services/Database/DatabaseInstaller.h"
#include "Scripts/Services/PlayCountService/PlayCountService/PlayCountInstaller.h"
#include "Scripts/Services/SoundService/SoundServiceInstaller.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/di/SignalBusInstaller.h"
#include "engine/input/Input.h"

namespace Infrastructure {

void ProjectInstaller::InstallBindings(engine::di::DiContainer& container) {
    engine::Debug::SetLogEnabled(false);
    engine::di::Installer::Install<Services::AnalyticsService::AnalyticsServiceInstaller>(container);
    engine::di::Installer::Install<Services::PlayCountService::PlayCountService::PlayCountInstaller>(container);
    engine::di::SignalBusInstaller::Install(container);
    engine::di::Installer::Install<Services::Database::DatabaseInstaller>(container);
    engine::di::Installer::Install<SoundServiceInstaller>(container);
    engine::Application::SetTargetFrameRate(engine::Screen::refreshRate());
    engine::Input::SetMultiTouchEnabled(false);
}

}  // namespace Infrastructure
