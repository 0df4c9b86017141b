#pragma once
// The parental gate as a window of the framework (its controller shows and hides the view itself).
#include <string>

#include "Packages/GateWindow/Scripts/GateController.h"
#include "Scripts/Services/SimpleUI/SimpleUi/WindowBase.h"

class GateWindow : public SimpleUi::WindowBase {
public:
    static constexpr const char* kName = "Gate";
    std::string Name() const override { return kName; }

protected:
    void AddControllers() override { AddController<GateController>(); }
};
