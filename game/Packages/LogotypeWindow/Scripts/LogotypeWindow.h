#pragma once
// The splash as a window of the framework; it starts by itself when its scene's context initialises.
#include <string>

#include "Packages/LogotypeWindow/Scripts/LogotypeController.h"
#include "Scripts/Services/SimpleUI/SimpleUi/WindowBase.h"

class LogotypeWindow : public SimpleUi::WindowBase {
public:
    static constexpr const char* kName = "Logotype";
    std::string Name() const override { return kName; }

protected:
    void AddControllers() override { AddController<LogotypeController>(); }
};
