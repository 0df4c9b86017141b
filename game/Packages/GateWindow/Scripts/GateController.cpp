/*
 * Takes the gate from a signal to an answer and back out of sight. The constructor wires the
 * buttons and subscribes; each signal then stores its action, picks a question and slides the
 * panel in. Right, wrong and close taps all end in CloseHandler, which slides the panel out, runs
 * an action if it was given one and deactivates the view. The steps share _callback and _isLock,
 * both set anew at each opening.
 */
#include "Packages/GateWindow/Scripts/GateController.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace {
// Null when there is no button or parent; DoColorChange then skips the flash.
engine::Image* FrameOf(engine::GameObject* button) {
    auto* parent = button ? button->transform()->parent() : nullptr;
    return parent ? parent->gameObject()->GetComponent<engine::Image>() : nullptr;
}
engine::Button* ButtonOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Button>() : nullptr; }
}  // namespace

const std::array<std::pair<std::string, std::string>, 5>& GateController::MathPopUpExercises() {
    static const std::array<std::pair<std::string, std::string>, 5> table{{
        {"2+3=", "5"},
        {"4+1=", "5"},
        {"3+3=", "6"},
        {"5+2=", "7"},
        {"6+7=", "13"},
    }};
    return table;
}

GateController::GateController(GateView* view, engine::di::SignalBus* signalBus) : _view(view) {
    ButtonInit();
    subscription_ = signalBus->GetStream<GateSignal>().Subscribe([this](const GateSignal& s) { OnOpenGateController(s); });
}

// Listeners are added once, at construction; adding them at each opening would make one tap run
// its handler several times.
void GateController::ButtonInit() {
    if (auto* button = ButtonOf(_view->TrueButton())) {
        engine::Image* frame = FrameOf(_view->TrueButton());
        button->onClick().AddListener([this, frame] { TrueButtonHandler(frame); });
    }
    for (const auto& falseButton : _view->FalseButtons()) {
        if (auto* button = ButtonOf(falseButton.get())) {
            engine::Image* frame = FrameOf(falseButton.get());
            button->onClick().AddListener([this, frame] { FalseButtonHandler(frame); });
        }
    }
    if (auto* button = ButtonOf(_view->CloseButton())) button->onClick().AddListener([this] { CloseHandler({}); });
}

void GateController::OnOpenGateController(const GateSignal& signal) {
    // Nothing else releases the lock, so after an answer further answer taps are ignored through
    // the flash, the shake and the slide out.
    _isLock = false;
    _callback = signal.Callback;
    SetMathExercises();
    _view->gameObject()->SetActive(true);
    OpenCloseAnimation(true, {});
}

void GateController::SetMathExercises() {
    const auto& table = MathPopUpExercises();
    // The upper bound is exclusive: with five rows this is Range(0, 4), which gives 0 to 3.
    _exerciseNumber = engine::Random::Range(0, static_cast<int>(table.size()) - 1);
    _view->MathText()->SetText(table[static_cast<size_t>(_exerciseNumber)].first);
    _view->TrueButtonText()->SetText(table[static_cast<size_t>(_exerciseNumber)].second);
    // Wrong answers are drawn from 10 to 19, above the largest answer asked (7), so none can equal
    // the right one; the last row's 13 would fall among them. Two wrong buttons may show the same
    // number.
    for (const auto& label : _view->FalseButtonTexts())
        if (label) label->SetText(std::to_string(engine::Random::Range(10, 20)));
}

// The fade and the slide run side by side, but onComplete hangs on the slide alone, so it runs
// even without a background image.
void GateController::OpenCloseAnimation(bool open, std::function<void()> onComplete) {
    if (auto* image = _view->Background() ? _view->Background()->GetComponent<engine::Image>() : nullptr)
        engine::DOFade(image, open ? kOpenBackgroundAlpha : 0.0f, kAnimationSeconds);
    engine::DOLocalMoveY(_view->Solver(), open ? 0.0f : kClosedY, kAnimationSeconds, false)
        .SetEase(engine::Ease::InOutCubic)
        .OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        });
}

void GateController::CloseHandler(std::function<void()> action) {
    // Held as a Ref and tested when the slide ends, since the view's object may be gone by then.
    engine::Ref<engine::GameObject> object = _view->gameObject();
    OpenCloseAnimation(false, [action = std::move(action), object] {
        if (action) action();
        if (object) object->SetActive(false);
    });
}

void GateController::TrueButtonHandler(engine::Image* frame) {
    // A missing callback is only logged: the flash and the closing still follow, and Callback
    // skips the empty function.
    if (!_callback) engine::Debug::LogError("[GateController] No callback function provided");
    if (_isLock) return;
    _isLock = true;
    DoColorChange(frame, engine::Color(0, 1, 0, 1));
    CloseHandler([this] { Callback(); });
}

void GateController::FalseButtonHandler(engine::Image* frame) {
    if (_isLock) return;
    _isLock = true;
    DoColorChange(frame, engine::Color(1, 0, 0, 1));
    // Closing starts when the shake ends, so a wrong answer takes 1 s + 0.5 s = 1.5 s until the
    // view is deactivated.
    engine::DOShakePosition(_view->Solver(), kShakeSeconds, engine::Vector3(50, 0, 0), 10, 90.0f, false, true)
        .OnComplete([this] { CloseHandler({}); });
}

void GateController::DoColorChange(engine::Image* image, engine::Color color) {
    if (!image) return;
    // The way back to white starts when the first fade ends, so a full flash lasts 0.4 s + 0.4 s =
    // 0.8 s.
    engine::DOColor(image, color, kFlashSeconds).OnComplete([image] {
        engine::DOColor(image, engine::Color::white(), kFlashSeconds);
    });
}

void GateController::Callback() {
    if (_callback) _callback();
}
