/*
 * Binds the project-wide services and brackets their start with two hooks that share one
 * StartWatch. InstallBindings sets the log switch, registers the two hooks at the extreme ends of
 * the execution order and then runs the service installers. Later, when the Initialize hooks run,
 * the first hook opens a log capture and the last one copies the errors and exceptions it heard
 * into the ProjectStartReport.
 */
#include "Scripts/Infrastructure/ProjectInstaller.h"

#include <climits>
#include <memory>

#include "Scripts/Services/AnalyticsService/AnalyticsServiceInstaller.h"
#include "Scripts/Services/Database/DatabaseInstaller.h"
#include "Scripts/Services/PlayCountService/PlayCountService/PlayCountInstaller.h"
#include "Scripts/Services/SoundService/SoundServiceInstaller.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Hooks.h"
#include "engine/di/SignalBusInstaller.h"
#include "engine/input/Input.h"

namespace Infrastructure {

namespace {
// Catches what the services log while they start: opened by the first Initialize hook of the project
// context, closed by the last.
struct StartWatch {
    bool keepLog = false;
    // Set only between Open and Close; a null pointer tells Close that there is nothing to
    // collect.
    std::unique_ptr<engine::ScopedLogCapture> capture;

    void Open() {
        capture = std::make_unique<engine::ScopedLogCapture>(/*silenceOthers=*/!keepLog);
        engine::Debug::SetLogEnabled(true);  // the capture must hear it; the capture puts the switch back
    }
    // Called from Initialize and again from Dispose. The reset at the end makes the second call
    // return at once, so no failure is reported twice.
    void Close() {
        if (!capture) return;
        auto& report = engine::World::Current().Service<ProjectStartReport>();
        // Only errors and exceptions count as failures; entries of other types are dropped along
        // with the capture.
        for (auto& e : (*capture)->entries)
            if (e.type == engine::LogType::Error || e.type == engine::LogType::Exception) report.failures.push_back(e.message);
        // Must follow the loop, which reads entries reached through the capture. Releasing it is
        // also what restores the log switch.
        capture.reset();
    }
};

class StartWatchOpen : public engine::di::IInitializable {
public:
    using Deps = engine::Deps<std::shared_ptr<StartWatch>>;
    using Interfaces = engine::Interfaces<>;
    explicit StartWatchOpen(std::shared_ptr<StartWatch> watch) : watch_(std::move(watch)) {}
    void Initialize() override { watch_->Open(); }

private:
    std::shared_ptr<StartWatch> watch_;
};

class StartWatchClose : public engine::di::IInitializable, public engine::di::IDisposable {
public:
    using Deps = engine::Deps<std::shared_ptr<StartWatch>>;
    using Interfaces = engine::Interfaces<>;
    explicit StartWatchClose(std::shared_ptr<StartWatch> watch) : watch_(std::move(watch)) {}
    void Initialize() override { watch_->Close(); }
    // A start cut short (the context shut down half-way) still gives the log back.
    void Dispose() override { watch_->Close(); }

private:
    std::shared_ptr<StartWatch> watch_;
};
}  // namespace

void ProjectInstaller::InstallBindings(engine::di::DiContainer& container) {
    // Only ever switches the log off: with keepLog_ set, the switch stays as it was found.
    if (!keepLog_) engine::Debug::SetLogEnabled(false);
    // Both hooks receive this same object, so the one that closes finds the capture that the other
    // opened. Shared ownership keeps it alive as long as either hook holds it.
    auto watch = std::make_shared<StartWatch>();
    watch->keepLog = keepLog_;
    container.BindInterfacesTo<StartWatchOpen>().AsSingle().WithArguments(watch);
    // The lowest possible order here and the highest below put every service with an order in
    // between inside the watched span.
    container.BindExecutionOrder<StartWatchOpen>(INT_MIN);
    container.BindInterfacesTo<StartWatchClose>().AsSingle().WithArguments(watch);
    container.BindExecutionOrder<StartWatchClose>(INT_MAX);

    engine::di::Installer::Install<Services::AnalyticsService::AnalyticsServiceInstaller>(container);
    engine::di::Installer::Install<Services::PlayCountService::PlayCountService::PlayCountInstaller>(container);
    engine::di::SignalBusInstaller::Install(container);
    engine::di::Installer::Install<Services::Database::DatabaseInstaller>(container);
    engine::di::Installer::Install<SoundServiceInstaller>(container);
    // The refresh rate is read once, during installation; a later change of display mode is not
    // followed from here.
    engine::Application::SetTargetFrameRate(engine::Screen::refreshRate());
    engine::Input::SetMultiTouchEnabled(false);
}

}  // namespace Infrastructure
