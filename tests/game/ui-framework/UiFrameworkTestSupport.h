#pragma once
// Small windows for the framework's tests: every view and controller writes what happens to it into a
// journal ("A0.view.show", "A0.show", "A0.focus(1)", ...), so a test can check the exact order of calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiController.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiView.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/INoneHidden.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IPopUp.h"
#include "Scripts/Services/SimpleUI/SimpleUi/SimpleUiInstaller.h"
#include "Scripts/Services/SimpleUI/SimpleUi/UiBindExtensions.h"
#include "Scripts/Services/SimpleUI/SimpleUi/WindowBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Hooks.h"
#include "engine/di/SignalBusInstaller.h"
#include "tests/support/TestWorld.h"

namespace ui_test {

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// A view that reports to the journal of its context (injected like every component of a prefab copy).
template <int Id>
class RecView : public SimpleUi::Abstracts::UiView, public engine::di::IInjectable {
public:
    std::string tag;
    void Inject(engine::di::DiContainer& c) override { journal_ = c.Resolve<Journal>(); }

protected:
    void OnShow() override { journal_->Add(tag + ".view.show"); }
    void OnHide() override { journal_->Add(tag + ".view.hide"); }

private:
    Journal* journal_ = nullptr;
};

template <int Id>
class RecController : public SimpleUi::Abstracts::UiController<RecView<Id>> {
public:
    using Deps = engine::Deps<Journal*>;
    explicit RecController(Journal* journal) : journal_(journal) {}
    RecView<Id>* view() const { return this->View(); }
    std::string tag() const { return view()->tag; }
    void OnShow() override { journal_->Add(tag() + ".show"); }
    void OnHide() override { journal_->Add(tag() + ".hide"); }
    void OnHasFocus(bool f) override { journal_->Add(tag() + ".focus(" + (f ? "1" : "0") + ")"); }

private:
    Journal* journal_;
};

// A window named `name` whose controllers are RecController<Ids>..., frontmost first, with marker bases.
template <class Marks, int... Ids>
class RecWindow;
template <class... Marks, int... Ids>
class RecWindow<std::tuple<Marks...>, Ids...> : public SimpleUi::WindowBase, public Marks... {
public:
    std::string name;
    std::string Name() const override { return name; }

protected:
    void AddControllers() override { (AddController<RecController<Ids>>(), ...); }
};

// The ids of views double as the window's letters in journal lines: tag = window name + controller index.
struct Fixture : ::testing::Test {
    testing_support::TestWorld tw;
    Journal journal;
    std::unique_ptr<engine::di::DiContainer> container;
    engine::GameObject* root = nullptr;  // the parent of every view, with two children of its own

    void SetUp() override {
        root = engine::GameObject::Create("Root");
        root->AddChild("Before");
        root->AddChild("After");
        container = std::make_unique<engine::di::DiContainer>();
        engine::di::SignalBusInstaller::Install(*container);
        container->Bind<Journal>().FromInstance(&journal);
    }
    void TearDown() override { container.reset(); }

    // Binds RecController<Id> with a view made from a template under root; the view's tag is `tag`.
    template <int Id>
    void BindView(engine::di::DiContainer& c, const std::string& tag) {
        auto prefab = engine::MakePrefab(tag, [tag](engine::GameObject& g) { g.AddComponent<RecView<Id>>()->tag = tag; });
        SimpleUi::UiBindExtensions::BindUiView<RecController<Id>, RecView<Id>>(c, prefab, root->transform());
    }
    // Binds a window of class W named `name` in c.
    template <class W>
    W* BindWindow(engine::di::DiContainer& c, const std::string& name) {
        auto holder = std::make_shared<std::string>(name);
        c.BindInterfacesAndSelfTo<W>().AsSingle().OnInstantiated(
            [holder](engine::di::DiContainer&, W* w) { w->name = *holder; });
        return nullptr;
    }
    void StartContainer() {
        container->ResolveRoots();
        container->Start();
    }
};

}  // namespace ui_test
