#pragma once
// The splash: prepares the logo clip, plays it under the opaque white overlay, clears the overlay three
// video frames after preparation (over 1 s), and when the clip's length has passed from the start of
// playback fades white in again (0.3 s) and loads "MainMenu" directly. A clip that cannot be prepared logs
// the error and loads "MainMenu" at once. Fades and timer follow scaled game time.
#include <functional>
#include <optional>
#include <string>

#include "Packages/LogotypeWindow/Scripts/ILogotype.h"
#include "Packages/LogotypeWindow/Scripts/LogotypeView.h"
#include "Scripts/Services/AnalyticsService/IAnalyticsService.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiController.h"
#include "engine/core/Event.h"
#include "engine/di/Deps.h"
#include "engine/di/Hooks.h"
#include "engine/rx/Disposable.h"

class LogotypeController : public SimpleUi::Abstracts::UiController<LogotypeView>,
                           public engine::di::IInitializable,
                           public engine::di::IDisposable,
                           public ILogotype {
public:
    using Deps = engine::Deps<LogotypeView*, IAnalyticsService*>;
    using Interfaces = engine::Interfaces<SimpleUi::Interfaces::IUiController, ILogotype>;

    static constexpr float kFirstFadeSeconds = 1.0f;
    static constexpr float kLastFadeSeconds = 0.3f;
    static constexpr int kHiddenFrames = 3;
    static constexpr const char* kErrorPrefix = "An error occurred while playing the video: ";

    LogotypeController(LogotypeView* view, IAnalyticsService* analyticService)
        : _view(view), _analyticService(analyticService) {}

    void Initialize() override;
    void Dispose() override;

    const std::function<void()>& OnAnimationComplete() const override { return onAnimationComplete_; }
    void SetOnAnimationComplete(std::function<void()> action) override { onAnimationComplete_ = std::move(action); }

private:
    void PrepareVideo();
    void OnVideoPrepare(engine::VideoPlayer* player);
    void OnVideoError(engine::VideoPlayer* player, const std::string& message);
    void Unsubscribe(engine::VideoPlayer* player);
    void OnClipEnd();
    void LoadMainMenu();

    LogotypeView* _view;
    IAnalyticsService* _analyticService;
    engine::rx::Disposable _timerDispose;
    std::function<void()> onAnimationComplete_;
    std::optional<engine::Event<void(engine::VideoPlayer*)>::Handle> prepared_;
    std::optional<engine::Event<void(engine::VideoPlayer*, const std::string&)>::Handle> error_;
};
