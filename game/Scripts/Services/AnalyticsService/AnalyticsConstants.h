/*
 * Pairs each enumerator with a string list of the same name. The link between them is the switch
 * in AnalyticsService::GetMessagesFromEnum, so a new event needs an enumerator, a list and a case
 * there.
 */
#pragma once
// Fixed event paths named by an enumeration.
#include <string>
#include <vector>

enum class AnalyticsEnum : int32_t {
    ShowMainMenu = 0,
    PlayClick = 1,
    ShowSettings = 2,
    ClickSettings = 3,
    TermsClick = 4,
    PrivacyClick = 5,
    CloseSettings = 6,
};

class AnalyticsConstants {
public:
    AnalyticsConstants() = default;
    static const std::vector<std::string> ShowMainMenu;
    static const std::vector<std::string> PlayClick;
    static const std::vector<std::string> ShowSettings;
    static const std::vector<std::string> ClickSettings;
    static const std::vector<std::string> TermsClick;
    static const std::vector<std::string> PrivacyClick;
    static const std::vector<std::string> CloseSettings;
};
