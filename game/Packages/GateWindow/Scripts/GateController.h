#pragma once
// The parental gate's controller: every GateSignal opens the gate with a new question for the signal's
// action. The first answer tap locks the gate until it opens again: a right one flashes green and runs the
// action as the panel finishes sliding out (0.5 s); a wrong one flashes red, shakes the panel (1 s) and
// closes without it. The close button closes without the action and without locking.
#include <array>
#include <functional>
#include <string>
#include <utility>

#include "Packages/GateWindow/Scripts/GateSignal.h"
#include "Packages/GateWindow/Scripts/GateView.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiController.h"
#include "engine/core/Math.h"
#include "engine/di/Deps.h"
#include "engine/di/SignalBus.h"
#include "engine/rx/Disposable.h"

namespace engine {
class Image;
}

class GateController : public SimpleUi::Abstracts::UiController<GateView> {
public:
    using Deps = engine::Deps<GateView*, engine::di::SignalBus*>;
    using Interfaces = engine::Interfaces<SimpleUi::Interfaces::IUiController>;

    // Question text -> answer text. Only the first four are ever asked.
    static const std::array<std::pair<std::string, std::string>, 5>& MathPopUpExercises();

    static constexpr float kAnimationSeconds = 0.5f;
    static constexpr float kClosedY = 1500.0f;
    static constexpr float kOpenBackgroundAlpha = 0.75f;
    static constexpr float kShakeSeconds = 1.0f;
    static constexpr float kFlashSeconds = 0.4f;

    GateController(GateView* view, engine::di::SignalBus* signalBus);

    // The question now shown (a position in MathPopUpExercises).
    int exerciseNumber() const { return _exerciseNumber; }

private:
    void ButtonInit();
    void OnOpenGateController(const GateSignal& signal);
    void SetMathExercises();
    void OpenCloseAnimation(bool open, std::function<void()> onComplete);
    void CloseHandler(std::function<void()> action);
    void TrueButtonHandler(engine::Image* frame);
    void FalseButtonHandler(engine::Image* frame);
    void DoColorChange(engine::Image* image, engine::Color color);
    void Callback();

    GateView* _view;
    std::function<void()> _callback;
    int _exerciseNumber = 0;
    bool _isLock = false;
    engine::rx::Disposable subscription_;  // lives as long as the controller
};
