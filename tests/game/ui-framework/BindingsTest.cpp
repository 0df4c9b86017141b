// The framework's bindings: view copies start hidden, the windows controller starts first and is made with
// its context, the layer's WindowState is shared read-only, notices need no listener.
#include <gtest/gtest.h>

#include <typeindex>

#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalBackWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalCloseWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalShowWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/WindowsController.h"
#include "tests/game/ui-framework/UiFrameworkTestSupport.h"

using namespace ui_test;
using SimpleUi::Signals::EWindowLayer;

namespace {

class EarlyService : public engine::di::IInitializable {
public:
    void Initialize() override {}
};
class InitializingController : public RecController<1>, public engine::di::IInitializable {
public:
    using Deps = engine::Deps<Journal*>;
    using RecController<1>::RecController;
    void Initialize() override {}
};

// A component that is a view but not a behaviour: its object cannot be switched off through it.
class PlainComponentView : public engine::Component, public SimpleUi::Interfaces::IUiView {
public:
    bool IsShow() const override { return false; }
    void Show() override {}
    void Hide() override {}
    std::vector<SimpleUi::Interfaces::IUiElement*> GetUiElements() override { return {}; }
    void SetOrder(int) override {}
    void SetParent(engine::Transform*) override {}
    void Destroy() override {}
};
class PlainController : public SimpleUi::Abstracts::UiController<PlainComponentView> {};

using Win = RecWindow<std::tuple<>, 0>;
using BindingsTest = Fixture;

TEST_F(BindingsTest, ContextStartMakesTheControllerWindowsAndHiddenViewCopies) {
    SimpleUi::SimpleUiInstaller(EWindowLayer::Local).InstallBindings(*container);
    // The template object is switched on; its copy must not be.
    BindView<0>(*container, "V");
    BindWindow<Win>(*container, "W");
    container->ResolveRoots();
    ASSERT_EQ(root->transform()->childCount(), 3);  // Before, After and the view's copy
    engine::GameObject* copy = root->transform()->GetChild(2)->gameObject();
    auto* view = copy->GetComponent<RecView<0>>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(container->Resolve<RecView<0>>(), view);
    EXPECT_EQ(container->Resolve<RecController<0>>()->view(), view);
    auto* wc = static_cast<SimpleUi::WindowsController*>(container->Resolve<SimpleUi::Interfaces::IWindowsController>());
    ASSERT_EQ(wc->KnownWindows().size(), 1u);
    EXPECT_EQ(wc->KnownWindows()[0], container->Resolve<Win>());
    // Bound to its interfaces only, not to its own class.
    EXPECT_EQ(container->TryResolve<SimpleUi::WindowsController>(), nullptr);
}

TEST_F(BindingsTest, WindowsControllerInitializesBeforeTheContextsOtherObjects) {
    container->BindInterfacesTo<EarlyService>().AsSingle();  // bound first, default order
    BindView<1>(*container, "V");
    container->BindInterfacesAndSelfTo<InitializingController>().AsSingle();
    SimpleUi::SimpleUiInstaller(EWindowLayer::Local).InstallBindings(*container);
    StartContainer();
    const auto& order = container->initialized();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], std::type_index(typeid(SimpleUi::WindowsController)));
    EXPECT_EQ(order[1], std::type_index(typeid(EarlyService)));
    EXPECT_EQ(order[2], std::type_index(typeid(InitializingController)));
}

TEST_F(BindingsTest, WindowStateIsSharedReadOnlyAndWrittenByTheControllerAlone) {
    SimpleUi::SimpleUiInstaller(EWindowLayer::Project).InstallBindings(*container);
    StartContainer();
    auto* state = container->Resolve<SimpleUi::Interfaces::IWindowState>();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->CurrentWindowName(), "");
    EXPECT_EQ(container->TryResolve<SimpleUi::WindowState>(), nullptr);
    // A second context of its own gets its own state.
    engine::di::DiContainer other;
    engine::di::SignalBusInstaller::Install(other);
    SimpleUi::SimpleUiInstaller(EWindowLayer::Project).InstallBindings(other);
    EXPECT_NE(other.Resolve<SimpleUi::Interfaces::IWindowState>(), state);
}

TEST_F(BindingsTest, NoticesNeedNoListenerButRequestsDo) {
    SimpleUi::SimpleUiInstaller(EWindowLayer::Local).InstallBindings(*container);
    auto* bus = container->Resolve<engine::di::SignalBus>();
    // Before the controller subscribed (no Initialize yet) a request has nobody to handle it.
    EXPECT_THROW(bus->Fire(SimpleUi::Signals::SignalBackWindow{}, EWindowLayer::Local), std::exception);
    EXPECT_NO_THROW(bus->Fire(SimpleUi::Signals::SignalShowWindow(nullptr), EWindowLayer::Local));
    EXPECT_NO_THROW(bus->Fire(SimpleUi::Signals::SignalCloseWindow(nullptr), EWindowLayer::Local));
    StartContainer();
    EXPECT_NO_THROW(bus->Fire(SimpleUi::Signals::SignalBackWindow{}, EWindowLayer::Local));
    // The identifier is the layer: the same signal without it was never declared.
    EXPECT_THROW(bus->Fire(SimpleUi::Signals::SignalBackWindow{}), std::exception);
}

TEST_F(BindingsTest, AViewTemplateWhoseViewIsNoBehaviourIsABindingError) {
    auto prefab = engine::MakePrefab("Plain", [](engine::GameObject& g) { g.AddComponent<PlainComponentView>(); });
    SimpleUi::UiBindExtensions::BindUiView<PlainController, PlainComponentView>(*container, prefab, root->transform());
    EXPECT_THROW(container->Resolve<PlainController>(), std::bad_cast);
}

}  // namespace
