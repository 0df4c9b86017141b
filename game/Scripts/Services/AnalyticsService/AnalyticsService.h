/*
 * Declares the service that spreads event paths over a list of sinks. The list arrives through the
 * constructor and does not change afterwards.
 */
#pragma once
#include <vector>

#include "Scripts/Services/AnalyticsService/IAnalyticsImpl.h"
#include "Scripts/Services/AnalyticsService/IAnalyticsService.h"
#include "engine/di/Deps.h"

class AnalyticsService : public IAnalyticsService {
public:
    using Deps = engine::Deps<std::vector<IAnalyticsImpl*>>;
    using Interfaces = engine::Interfaces<IAnalyticsService>;

    // Every sink bound in the project context, in binding order.
    explicit AnalyticsService(std::vector<IAnalyticsImpl*> analyticsImpls);

    void SendReport(const std::vector<std::string>& messages) override;
    void SendReport(AnalyticsEnum message) override;
    void SendContentReport(const std::vector<std::string>& message) override;

private:
    static const std::vector<std::string>& GetMessagesFromEnum(AnalyticsEnum message);
    // Held as plain pointers and never deleted here, so the sinks must outlive the service.
    std::vector<IAnalyticsImpl*> _analyticsImpls;
};
