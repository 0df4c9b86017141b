/*
 * Logs an event path as one line, then hands it to the sinks in the order they were given. The
 * enum and content calls both end in the vector overload of SendReport, so logging and fan-out
 * happen in one place.
 */
#include "Scripts/Services/AnalyticsService/AnalyticsService.h"

#include <stdexcept>

#include "engine/core/Debug.h"

AnalyticsService::AnalyticsService(std::vector<IAnalyticsImpl*> analyticsImpls)
    : _analyticsImpls(std::move(analyticsImpls)) {}

void AnalyticsService::SendReport(const std::vector<std::string>& messages) {
    std::string joined;
    for (size_t i = 0; i < messages.size(); ++i) {
        // The separator goes before each string but the first: {"a", "b", "c"} logs as a->b->c,
        // and an empty path logs only the prefix.
        if (i) joined += "->";
        joined += messages[i];
    }
    engine::Debug::Log("[AnalyticsService] Analytic report: " + joined);
    // Null entries are skipped, so a missing sink does not stop the others.
    for (IAnalyticsImpl* impl : _analyticsImpls)
        if (impl) impl->SendReport(messages);
}

void AnalyticsService::SendReport(AnalyticsEnum message) { SendReport(GetMessagesFromEnum(message)); }

void AnalyticsService::SendContentReport(const std::vector<std::string>& message) { SendReport(message); }

const std::vector<std::string>& AnalyticsService::GetMessagesFromEnum(AnalyticsEnum message) {
    switch (message) {
        case AnalyticsEnum::ShowMainMenu: return AnalyticsConstants::ShowMainMenu;
        case AnalyticsEnum::PlayClick: return AnalyticsConstants::PlayClick;
        case AnalyticsEnum::ShowSettings: return AnalyticsConstants::ShowSettings;
        case AnalyticsEnum::ClickSettings: return AnalyticsConstants::ClickSettings;
        case AnalyticsEnum::TermsClick: return AnalyticsConstants::TermsClick;
        case AnalyticsEnum::PrivacyClick: return AnalyticsConstants::PrivacyClick;
        case AnalyticsEnum::CloseSettings: return AnalyticsConstants::CloseSettings;
    }
    // Reached only by a value outside the enumeration, such as a cast 7, since each enumerator
    // returns above.
    throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'message') "
                            "Actual value was " + std::to_string(static_cast<int32_t>(message)) + ".");
}
