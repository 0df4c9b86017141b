#pragma once
// The analytics sink that reports to the AppMetrica SDK: the path's first string is the event name, the
// rest nest into parameters (the last two strings are the innermost key and its value).
#include <string>
#include <vector>

#include "Scripts/Services/AnalyticsService/IAnalyticsImpl.h"
#include "engine/di/Deps.h"
#include "engine/platform/AppMetrica.h"

class AppMetricaService : public IAnalyticsImpl {
public:
    using Interfaces = engine::Interfaces<IAnalyticsImpl>;

    void SendReport(const std::vector<std::string>& messages) override;
    // Public for tests; the game calls it only through SendReport.
    static engine::EventParams GetEvent(const std::vector<std::string>& parameters);
};
