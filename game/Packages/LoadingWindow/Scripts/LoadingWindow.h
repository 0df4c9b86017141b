#pragma once
// The overlay shown while the scene navigator switches scenes (opened on the Project layer).
#include <string>

#include "Packages/LoadingWindow/Scripts/LoadingController.h"
#include "Scripts/Services/SimpleUI/SimpleUi/WindowBase.h"

class LoadingWindow : public SimpleUi::WindowBase {
public:
    static constexpr const char* kName = "Loading";
    std::string Name() const override { return kName; }

protected:
    void AddControllers() override { AddController<LoadingController>(); }
};
