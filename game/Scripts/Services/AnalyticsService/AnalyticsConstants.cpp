/*
 * Defines the event paths for the main menu and settings, each a list of three strings from broad
 * to narrow: the shared funnel root, the screen, then what happened there, as in funnel, settings,
 * close_clicked.
 */
#include "Scripts/Services/AnalyticsService/AnalyticsConstants.h"

const std::vector<std::string> AnalyticsConstants::ShowMainMenu = {"funnel", "main_menu", "show"};
const std::vector<std::string> AnalyticsConstants::PlayClick = {"funnel", "main_menu", "play_clicked"};
const std::vector<std::string> AnalyticsConstants::ShowSettings = {"funnel", "settings", "show"};
const std::vector<std::string> AnalyticsConstants::ClickSettings = {"funnel", "settings", "clicked"};
const std::vector<std::string> AnalyticsConstants::TermsClick = {"funnel", "settings", "terms_of_use_clicked"};
const std::vector<std::string> AnalyticsConstants::PrivacyClick = {"funnel", "settings", "privacy_policy_clicked"};
const std::vector<std::string> AnalyticsConstants::CloseSettings = {"funnel", "settings", "close_clicked"};
