#pragma once
// An analytics sink: receives every event path the game sends.
#include <string>
#include <vector>

class IAnalyticsImpl {
public:
    virtual ~IAnalyticsImpl() = default;
    virtual void SendReport(const std::vector<std::string>& messages) = 0;
};
