// Controllers, views and windows: which hooks run, in which order, for every change of window state; the
// state stacks and Back; the sibling order of the views.
#include <gtest/gtest.h>

#include "tests/game/ui-framework/UiFrameworkTestSupport.h"

using namespace ui_test;
using SimpleUi::Models::UiControllerState;
using SimpleUi::Models::UiWindowState;

namespace {

using TwoViews = RecWindow<std::tuple<>, 0, 1>;
using NoControllers = RecWindow<std::tuple<>>;

// Drives one window with two controllers, each with a recording view, through window states and
// compares the journal, the visibility, the controllers' state stacks and the sibling order. SetUp
// binds both views before the window, starts the container and empties the journal, so a test sees
// only the hooks it causes itself. Reading the journal with Take also clears it, so each
// comparison covers just the calls since the previous one. The tests either go through the window,
// which passes the state on to both controllers, or call a controller or view directly to check
// one step alone.
struct ControllerStateTest : Fixture {
    TwoViews* window = nullptr;
    void SetUp() override {
        Fixture::SetUp();
        BindView<0>(*container, "v0");
        BindView<1>(*container, "v1");
        BindWindow<TwoViews>(*container, "Two");
        StartContainer();
        window = container->Resolve<TwoViews>();
        journal.Take();
    }
    RecController<0>* c0() { return container->Resolve<RecController<0>>(); }
    RecController<1>* c1() { return container->Resolve<RecController<1>>(); }
    // Lists root's children in sibling order, rearmost first. A view is listed by its tag and
    // anything else by its object name, so plain objects such as "Before" show up next to "v0" and
    // "v1".
    std::vector<std::string> Children() {
        std::vector<std::string> names;
        for (auto* t : root->transform()->children()) {
            auto* v0 = t->gameObject()->GetComponent<RecView<0>>();
            auto* v1 = t->gameObject()->GetComponent<RecView<1>>();
            names.push_back(v0 ? v0->tag : v1 ? v1->tag : t->gameObject()->name());
        }
        return names;
    }
    // Reads the object's own flag, not the state inherited from its parents. Any index other than
    // 0 means controller 1.
    bool Shown(int i) {
        engine::GameObject* go = i == 0 ? c0()->view()->gameObject() : c1()->view()->gameObject();
        return go->activeSelf();
    }
};

TEST_F(ControllerStateTest, ViewsStartHiddenAndProcessedControllerByController) {
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(c0()->IsActive());
    window->SetState(UiWindowState::IsActiveAndFocus);
    // Controller 0 finishes all its hooks before controller 1 starts. Within a controller the view
    // is shown first, then the controller's show hook runs, then the focus hook.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"v0.view.show", "v0.show", "v0.focus(1)", "v1.view.show",
                                                         "v1.show", "v1.focus(1)"}));
    EXPECT_TRUE(Shown(0) && Shown(1));
    EXPECT_TRUE(c0()->IsActive() && c0()->InFocus() && c1()->IsActive() && c1()->InFocus());
    EXPECT_TRUE(static_cast<SimpleUi::Interfaces::IUiView*>(c0()->view())->IsShow());
    // Controller 0 is the frontmost: the last child, controller 1's view just before it.
    EXPECT_EQ(Children(), (std::vector<std::string>{"Before", "After", "v1", "v0"}));
    // The fields are active, focus and order. The order is the controller's place in the window,
    // so controller 1 gets the same flags with order 1.
    EXPECT_EQ(c0()->States(), (std::vector<UiControllerState>{{true, true, 0}}));
    EXPECT_EQ(c1()->States(), (std::vector<UiControllerState>{{true, true, 1}}));
}

// A second window state after IsActiveAndFocus: the hooks that run, and whether the orders are applied again.
TEST_F(ControllerStateTest, SecondStateRunsHooksOnlyForWhatChanged) {
    struct Case {
        const char* name;
        const UiWindowState* second;
        std::vector<std::string> hooks;
        bool shown;
        bool reordered;
    };
    const std::vector<Case> cases = {
        {"active without focus", &UiWindowState::IsActiveNotFocus, {"v0.focus(0)", "v1.focus(0)"}, true, true},
        {"not active",
         &UiWindowState::NotActiveNotFocus,
         {"v0.view.hide", "v0.hide", "v0.focus(0)", "v1.view.hide", "v1.hide", "v1.focus(0)"},
         false,
         false},
        {"the same again", &UiWindowState::IsActiveAndFocus, {}, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case needs a fresh container and window, or the stack size checked below would
        // include earlier cases. The framework's own SetUp before the body and TearDown after it
        // keep the calls paired.
        TearDown();
        SetUp();
        window->SetState(UiWindowState::IsActiveAndFocus);
        // Drops the first state's hooks so that only those of the second state are compared.
        journal.Take();
        root->transform()->GetChild(0)->SetAsLastSibling();  // "Before" moves to the front of the views
        window->SetState(*k.second);
        EXPECT_EQ(journal.Take(), k.hooks);
        EXPECT_EQ(Shown(0), k.shown);
        EXPECT_EQ(Shown(1), k.shown);
        // A state is pushed even when it equals the one on top: "the same again" runs no hook but
        // still leaves two entries.
        EXPECT_EQ(c0()->States().size(), 2u);
        // After the move the children are After, v1, v0, Before. Applying the orders again puts v0
        // at index 4 - 1 - 0 = 3 and then v1 at 4 - 1 - 1 = 2, which gives After, Before, v1, v0.
        // A state that is not active leaves the moved order alone.
        if (k.reordered)
            EXPECT_EQ(Children(), (std::vector<std::string>{"After", "Before", "v1", "v0"}));
        else
            EXPECT_EQ(Children(), (std::vector<std::string>{"After", "v1", "v0", "Before"}));
    }
}

TEST_F(ControllerStateTest, BackRestoresThePreviousStateAndKeepsItOnTheStack) {
    window->SetState(UiWindowState::IsActiveAndFocus);
    window->SetState(UiWindowState::NotActiveNotFocus);
    journal.Take();
    // Drops the hidden state from the top and applies the active one beneath it, which stays on
    // the stack. The hooks are therefore the same as for a first showing.
    window->Back();
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"v0.view.show", "v0.show", "v0.focus(1)", "v1.view.show",
                                                         "v1.show", "v1.focus(1)"}));
    EXPECT_EQ(c0()->States(), (std::vector<UiControllerState>{{true, true, 0}}));
    EXPECT_EQ(c1()->States(), (std::vector<UiControllerState>{{true, true, 1}}));
    // Back with one state left: the default state (hidden, no focus).
    window->Back();
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"v0.view.hide", "v0.hide", "v0.focus(0)", "v1.view.hide",
                                                         "v1.hide", "v1.focus(0)"}));
    EXPECT_TRUE(c0()->States().empty());
    EXPECT_FALSE(Shown(0) || Shown(1));
    // Back with an empty stack is allowed and changes nothing.
    window->Back();
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_FALSE(c0()->IsActive() || c0()->InFocus());
}

TEST_F(ControllerStateTest, BackOnAWindowThatNeverHadAStateChangesNothing) {
    window->Back();
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_FALSE(Shown(0) || Shown(1));
    // The views are still in the order in which they were bound. An applied active state would
    // have put v1 before v0.
    EXPECT_EQ(Children(), (std::vector<std::string>{"Before", "After", "v0", "v1"}));
}

TEST_F(ControllerStateTest, ControllerWithoutAWindowIsNeverProcessed) {
    // ProcessState before any SetState or Back does nothing, even though the view could be shown.
    c0()->ProcessStateOrder();
    c0()->ProcessState();
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_FALSE(Shown(0));
    // SetState alone changes nothing visible; the processing does.
    c0()->SetState({true, false, 0});
    EXPECT_FALSE(Shown(0));
    c0()->ProcessState();
    // No focus line appears: the flag was false before and stays false, so only the change to
    // active runs hooks.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"v0.view.show", "v0.show"}));
}

TEST_F(ControllerStateTest, SetOrderCountsFromTheFrontAndIgnoresAViewWithoutParent) {
    // Made by hand outside the container, so no controller drives this view and only the direct
    // calls below move it.
    auto* loose = engine::GameObject::Create("Loose")->AddComponent<RecView<0>>();
    auto* view = static_cast<SimpleUi::Interfaces::IUiView*>(loose);
    view->SetOrder(0);  // no parent: ignored
    EXPECT_EQ(loose->transform()->parent(), nullptr);
    view->SetParent(root->transform());  // Before, After, v0, v1, Loose: order 2 is index 5 - 1 - 2
    loose->transform()->SetLocalPosition({5, 6, 0});
    view->SetOrder(2);
    EXPECT_EQ(loose->transform()->GetSiblingIndex(), 2);
    // Order 4 among five children is index 5 - 1 - 4 = 0, the rearmost place.
    view->SetOrder(4);
    EXPECT_EQ(loose->transform()->GetSiblingIndex(), 0);
    // SetParent keeps the local values, not the world position.
    root->transform()->SetPosition({100, 0, 0});
    auto* other = engine::GameObject::Create("Other");
    view->SetParent(other->transform());
    // Keeping the world position would have carried root's shift of 100 into the local x.
    EXPECT_EQ(loose->transform()->localPosition(), (engine::Vector3{5, 6, 0}));
}

TEST_F(ControllerStateTest, WindowWithoutControllersAcceptsEverything) {
    engine::di::DiContainer c;
    c.BindInterfacesAndSelfTo<NoControllers>().AsSingle();
    auto* empty = c.Resolve<NoControllers>();
    empty->SetState(UiWindowState::IsActiveAndFocus);
    empty->Back();
    // The first Back removes the only state, so this one meets an empty stack.
    empty->Back();
    EXPECT_TRUE(empty->GetUiElements().empty());
    EXPECT_TRUE(empty->Controllers().empty());
}

TEST(UiWindowStateTest, ThreeInstancesWithTheirFlags) {
    EXPECT_TRUE(UiWindowState::IsActiveAndFocus.IsActive() && UiWindowState::IsActiveAndFocus.InFocus());
    EXPECT_TRUE(UiWindowState::IsActiveNotFocus.IsActive() && !UiWindowState::IsActiveNotFocus.InFocus());
    EXPECT_TRUE(!UiWindowState::NotActiveNotFocus.IsActive() && !UiWindowState::NotActiveNotFocus.InFocus());
}

}  // namespace
