/*
 * Splits a path into an event name and nested parameters, then reports both to the SDK.
 */
#include "Scripts/Services/AppMetricaService/AppMetricaService.h"

void AppMetricaService::SendReport(const std::vector<std::string>& messages) {
    if (messages.empty()) return;  // a path always has its event name; an empty one has nothing to report
    std::vector<std::string> parameters(messages.begin() + 1, messages.end());
    engine::AppMetrica::Instance().ReportEvent(messages[0], GetEvent(parameters));
}

engine::EventParams AppMetricaService::GetEvent(const std::vector<std::string>& parameters) {
    engine::EventParams root;
    engine::EventParams* current = &root;
    const size_t m = parameters.size();
    for (size_t i = 0; i < m; ++i) {
        // For {a, b, c}, a opens a nested map and b gets the value c inside it. A lone parameter
        // never meets this test and only opens a map under its name.
        if (i + 2 == m) {
            current->Set(parameters[i], parameters[i + 1]);
            break;
        }
        current = &current->AddMap(parameters[i]);
    }
    return root;
}
