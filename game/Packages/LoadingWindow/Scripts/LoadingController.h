#pragma once
// The loading window's controller. The framework shows and hides its view through the window's states;
// Open and Close are direct switches kept for the window's own use (Close hides after 1 s of game time).
#include "Packages/LoadingWindow/Scripts/LoadingView.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiController.h"
#include "engine/di/Deps.h"
#include "engine/di/Hooks.h"
#include "engine/rx/Disposable.h"

class LoadingController : public SimpleUi::Abstracts::UiController<LoadingView>,
                          public engine::di::IInitializable,
                          public engine::di::IDisposable {
public:
    using Deps = engine::Deps<LoadingView*>;
    using Interfaces = engine::Interfaces<SimpleUi::Interfaces::IUiController>;

    static constexpr double kCloseDelaySeconds = 1.0;

    explicit LoadingController(LoadingView* view) : _view(view) {}

    void Initialize() override {}
    void Dispose() override;

private:
    friend class LoadingControllerProbe;  // tests reach the direct switches
    void Open();
    void Close();

    LoadingView* _view;
    std::vector<engine::rx::Disposable> _disposables;
};
