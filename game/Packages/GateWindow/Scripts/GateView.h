#pragma once
// The parental gate: a darkening background and a panel (the solver) with an addition question, one right
// and several wrong answer buttons, and a close button. Each answer button's parent carries the frame image
// that flashes green or red. The panel waits off screen (local y 1500) with the background transparent.
#include <vector>

#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class GateView : public SimpleUi::Abstracts::UiView {
public:
    engine::Transform* Solver() const { return solver.get(); }
    engine::GameObject* CloseButton() const { return closeButton.get(); }
    engine::GameObject* TrueButton() const { return trueButton.get(); }
    const std::vector<engine::Ref<engine::GameObject>>& FalseButtons() const { return falseButtons; }
    engine::Text* TrueButtonText() const { return trueButtonText.get(); }
    const std::vector<engine::Ref<engine::Text>>& FalseButtonTexts() const { return falseButtonTexts; }
    engine::Text* MathText() const { return mathText.get(); }
    engine::GameObject* Background() const { return background.get(); }

    // Set by the scene that builds the gate.
    engine::Ref<engine::Transform> solver;
    engine::Ref<engine::GameObject> closeButton, trueButton;
    std::vector<engine::Ref<engine::GameObject>> falseButtons;
    engine::Ref<engine::Text> trueButtonText;
    std::vector<engine::Ref<engine::Text>> falseButtonTexts;
    engine::Ref<engine::Text> mathText;
    engine::Ref<engine::GameObject> background;
};
