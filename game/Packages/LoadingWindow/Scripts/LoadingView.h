#pragma once
// The loading overlay's view: the screen that covers everything while a scene switch runs.
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiView.h"
#include "engine/core/Object.h"

class LoadingView : public SimpleUi::Abstracts::UiView {
public:
    engine::GameObject* RootWindow() const { return rootWindow_.get(); }
    void SetRootWindow(engine::GameObject* root) { rootWindow_ = root; }

private:
    engine::Ref<engine::GameObject> rootWindow_;
};
