#pragma once
#include <string>
#include <vector>

#include "Scripts/Services/AnalyticsService/AnalyticsConstants.h"

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    // Logs the path and hands it to every sink.
    virtual void SendReport(const std::vector<std::string>& messages) = 0;
    virtual void SendReport(AnalyticsEnum message) = 0;
    // The same as SendReport; the paint step sends its colour and tool choices through it.
    virtual void SendContentReport(const std::vector<std::string>& message) = 0;
};
