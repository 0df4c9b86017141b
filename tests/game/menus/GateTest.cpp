// The parental gate: questions, the lock, the timings of the right and wrong answers, the close button.
#include <gtest/gtest.h>

#include <set>

#include "Packages/GateWindow/Scripts/GateController.h"
#include "Packages/GateWindow/Scripts/GateInstaller.h"
#include "Packages/GateWindow/Scripts/GateSignal.h"
#include "Packages/GateWindow/Scripts/GateView.h"
#include "Packages/GateWindow/Scripts/GateWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/menus/MenusTestSupport.h"

namespace {

// The False buttons built into the prefab. The tests tap entries 0 and 1, so at least two must
// remain, and 400 openings with three labels each give 1200 wrong numbers to sample.
constexpr int kWrongButtons = 3;

// Builds a small gate from a code-made prefab, binds it through the real installer and drives it
// by firing signals, invoking clicks and stepping frames. GoogleTest makes a new fixture for each
// test, so the world, the container and the action count start fresh, while within one test they
// carry over from one opening to the next.
struct GateTest : ::testing::Test {
    testing_support::TestWorld tw;  // 1/60 s frames
    menus_test::MenusContext ctx;
    engine::ScopedLogCapture log{/*silenceOthers=*/true};
    int actions = 0;

    void SetUp() override {
        auto prefab = engine::MakePrefab("Gate", [](engine::GameObject& root) {
            auto* view = root.AddComponent<GateView>();
            view->background = root.AddChild("Background");
            view->background->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0));
            auto* solver = root.AddChild("Solver");
            // The solver starts at the closed height and the background at alpha 0, so the later
            // checks for y 0 and alpha 0.75 can pass only if the open animation moved them.
            solver->transform()->SetLocalPosition({0, GateController::kClosedY, 0});
            view->solver = solver->transform();
            view->mathText = solver->AddChild("Math")->AddComponent<engine::Text>();
            // Nests each button inside a frame that carries the Image. frameOf depends on this
            // nesting, because it looks for the flash colour on the button's parent and not on the
            // button itself.
            auto answer = [solver](const char* name) {
                auto* frame = solver->AddChild(std::string(name) + "Frame");
                frame->AddComponent<engine::Image>();
                auto* button = frame->AddChild(name);
                button->AddComponent<engine::Button>();
                return button;
            };
            view->trueButton = answer("True");
            view->trueButtonText = view->trueButton->AddChild("Label")->AddComponent<engine::Text>();
            for (int i = 0; i < kWrongButtons; ++i) {
                auto* b = answer("False");
                view->falseButtons.push_back(b);
                view->falseButtonTexts.push_back(b->AddChild("Label")->AddComponent<engine::Text>());
            }
            view->closeButton = solver->AddChild("Close");
            view->closeButton->AddComponent<engine::Button>();
        });
        // The bindings must be in the container before the context starts and before a test
        // resolves the view or controller.
        GateInstaller(prefab, nullptr).InstallBindings(ctx.container);
        ctx.Start();
    }
    GateView* view() { return ctx.container.Resolve<GateView>(); }
    GateController* controller() { return ctx.container.Resolve<GateController>(); }
    // Each call fires a fresh signal whose callback adds one to the count, so the count tells how
    // many times the gate let an action through. The callback holds this fixture, which outlives
    // the openings made in a test.
    void Open() { ctx.bus()->Fire(GateSignal([this] { ++actions; })); }
    // Raises the click event directly, with no pointer input or raycast, so a tap the gate ignores
    // was turned down by its own click handling.
    void Tap(engine::GameObject* o) { o->GetComponent<engine::Button>()->onClick().Invoke(); }
    bool shown() { return view()->gameObject()->activeSelf(); }
    engine::Image* frameOf(engine::GameObject* b) { return b->transform()->parent()->gameObject()->GetComponent<engine::Image>(); }
};

// Tweens made between frames take the next frame's delta: a 0.5 s tween ends in the 30th 1/60 s frame. The
// checks allow one frame either side because 1/60 s steps do not add up to 0.5 exactly in floats.
constexpr int kSlack = 1;

TEST_F(GateTest, RightAnswerRunsTheActionOnceAfterTheCloseAnimation) {
    EXPECT_EQ(ctx.container.Resolve<GateWindow>()->Name(), "Gate");
    Open();
    EXPECT_TRUE(shown());
    // 40 frames are about 0.67 s.
    tw.Step(40);  // open animation done
    EXPECT_NEAR(view()->Solver()->localPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(view()->Background()->GetComponent<engine::Image>()->color().a, 0.75f, 1e-4f);
    Tap(view()->TrueButton());
    tw.Step(1);
    EXPECT_LT(frameOf(view()->TrueButton())->color().r, 1.0f) << "the green flash has started";
    // Green can be compared exactly because a fade from white to green leaves that channel at 1,
    // while red and blue drop.
    EXPECT_EQ(frameOf(view()->TrueButton())->color().g, 1.0f);
    EXPECT_LT(frameOf(view()->TrueButton())->color().b, 1.0f);
    Tap(view()->TrueButton());            // locked: nothing more
    Tap(view()->FalseButtons()[0].get());  // nor a wrong one
    // With the frame already stepped this adds 27, so 28 frames have passed since the tap and the
    // gate must still be open with the action not run. The next step of 3 reaches frame 31, which
    // brackets the expected end at frame 30 with one frame of slack on both sides.
    tw.Step(30 - 1 - kSlack - 1);
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(shown());
    tw.Step(2 * kSlack + 1);
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(shown());
    EXPECT_NEAR(view()->Solver()->localPosition().y, GateController::kClosedY, 1e-3f);
    // A further second shows that the two locked taps did not queue a late second action, and
    // gives the flash time to fade back.
    tw.Step(60);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(frameOf(view()->TrueButton())->color(), engine::Color::white()) << "the flash returns to white";
}

TEST_F(GateTest, WrongAnswerClosesAfterShakeAndCloseWithoutTheAction) {
    Open();
    tw.Step(40);
    Tap(view()->FalseButtons()[1].get());
    tw.Step(1);
    EXPECT_LT(frameOf(view()->FalseButtons()[1].get())->color().g, 1.0f) << "the red flash has started";
    EXPECT_EQ(frameOf(view()->FalseButtons()[1].get())->color().r, 1.0f);
    EXPECT_EQ(frameOf(view()->FalseButtons()[0].get())->color(), engine::Color::white()) << "only the tapped frame";
    Tap(view()->TrueButton());  // locked
    // The same bracket around 90 frames, or 1.5 s: still shown after 1 + 87 = 88 frames, hidden
    // after 91.
    tw.Step(90 - 1 - kSlack - 1);
    EXPECT_TRUE(shown());
    tw.Step(2 * kSlack + 1);
    EXPECT_FALSE(shown());
    EXPECT_EQ(actions, 0);
    Open();  // a new signal unlocks it
    tw.Step(40);
    Tap(view()->TrueButton());
    // 40 frames are well past the 30 a right answer needs, so only the outcome matters here and
    // not the exact frame.
    tw.Step(40);
    EXPECT_EQ(actions, 1);
}

TEST_F(GateTest, CloseDuringOpenClosesAndARightAnswerDuringThatCloseStillRuns) {
    Open();
    tw.Step(10);
    Tap(view()->CloseButton());
    tw.Step(10);
    Tap(view()->TrueButton());  // the close button did not lock
    // Long enough for the 30-frame close begun by the answer, with 15 frames to spare.
    tw.Step(45);
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(shown());

    Open();
    tw.Step(10);
    Tap(view()->CloseButton());
    tw.Step(45);
    EXPECT_FALSE(shown());
    // The count stays at 1 because closing alone runs no action, neither the new signal's nor the
    // one left from the first opening.
    EXPECT_EQ(actions, 1);
}

TEST_F(GateTest, OnlyTheFirstFourQuestionsAreAskedAndWrongNumbersAreTenToNineteen) {
    const auto& table = GateController::MathPopUpExercises();
    for (const auto& [question, answer] : table) {
        // ASSERT leaves the test on a wrong length, so the fixed character positions below are
        // never read out of range.
        ASSERT_EQ(question.size(), 4u);
        const int a = question[0] - '0', b = question[2] - '0';
        EXPECT_EQ(question[1], '+');
        EXPECT_EQ(question[3], '=');
        EXPECT_EQ(answer, std::to_string(a + b));
    }
    // A two-digit sum of two single digits lies between 10 and 18, inside the range of the wrong
    // numbers, so asking this fifth question could put the right answer on a False button too.
    EXPECT_EQ(table[4].second.size(), 2u);
    std::set<int> asked, wrong;
    // No frame is stepped between openings, so the question and labels must be set while the
    // signal is being fired. With evenly spread draws, missing one of four questions 400 times
    // running is practically impossible.
    for (int i = 0; i < 400; ++i) {
        Open();
        const int n = controller()->exerciseNumber();
        asked.insert(n);
        EXPECT_EQ(view()->MathText()->text(), table[static_cast<size_t>(n)].first);
        EXPECT_EQ(view()->TrueButtonText()->text(), table[static_cast<size_t>(n)].second);
        for (const auto& label : view()->FalseButtonTexts()) wrong.insert(std::stoi(label->text()));
    }
    EXPECT_EQ(asked, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(*wrong.begin(), 10);
    EXPECT_EQ(*wrong.rbegin(), 19);
    // Ten distinct integers with 10 as the lowest and 19 as the highest mean that every value
    // between them turned up.
    EXPECT_EQ(wrong.size(), 10u);
}

TEST_F(GateTest, RightAnswerWithoutAnActionLogsAndCloses) {
    ctx.bus()->Fire(GateSignal());
    tw.Step(40);
    Tap(view()->TrueButton());
    // Checked before any frame passes, so the message must be logged by the tap itself and not
    // when the close animation ends.
    EXPECT_TRUE(menus_test::Logged(*log, "[GateController] No callback function provided"));
    tw.Step(40);
    EXPECT_FALSE(shown());
}

}  // namespace
