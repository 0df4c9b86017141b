#pragma once
// The settings panel as a window of the framework (its controller shows and hides the view itself).
#include <string>

#include "Packages/SettingsWindow/Scripts/SettingsController.h"
#include "Scripts/Services/SimpleUI/SimpleUi/WindowBase.h"

class SettingsWindow : public SimpleUi::WindowBase {
public:
    static constexpr const char* kName = "Settings";
    std::string Name() const override { return kName; }

protected:
    void AddControllers() override { AddController<SettingsController>(); }
};
