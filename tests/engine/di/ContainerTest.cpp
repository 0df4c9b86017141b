/*
 * Exercises DiContainer with small fake services: scopes, interface lists, arguments, conditions,
 * lists, child containers, run-time types, error texts and destruction order. Fakes whose lifetime
 * matters append a line to g_log when they are built, injected or destroyed, and tests compare the
 * log with the expected order. The fixture clears that log before each test and supplies the
 * container `c` beside a test world. Tests that watch a container end create a local one in an
 * inner block. Error tests hand the failing call to ErrorOf and compare the whole message, so
 * rewording an error in the container breaks them.
 */
#include <gtest/gtest.h>

#include "tests/engine/di/DiTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/di/DiContainer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace engine::di;

namespace {

// Shared by the fakes below. The anonymous namespace lets other test files keep a g_log of their
// own without a link clash.
std::vector<std::string> g_log;

struct IDatabaseService {
    virtual ~IDatabaseService() = default;
    virtual std::string Name() const = 0;
};
struct ISceneNavigator {
    virtual ~ISceneNavigator() = default;
};
// Logs both ends of its life, so a test can count how many were made and see when each was
// deleted. Name() tells this implementation from MemoryDatabase.
struct DatabaseService : IDatabaseService {
    DatabaseService() { g_log.push_back("DatabaseService()"); }
    ~DatabaseService() override { g_log.push_back("~DatabaseService"); }
    std::string Name() const override { return "real"; }
};
struct MemoryDatabase : IDatabaseService {
    std::string Name() const override { return "memory"; }
};
struct SceneNavigator : ISceneNavigator {
    SceneNavigator() { g_log.push_back("SceneNavigator()"); }
    ~SceneNavigator() override { g_log.push_back("~SceneNavigator"); }
};

// Deps repeats the constructor's parameter types in order, and the container resolves each of them
// to make the call. Both pointers are borrowed; the controller deletes neither.
struct GarageController {
    using Deps = engine::Deps<IDatabaseService*, ISceneNavigator*>;
    GarageController(IDatabaseService* db, ISceneNavigator* nav) : db(db), nav(nav) {}
    IDatabaseService* db;
    ISceneNavigator* nav;
};

// Two interfaces, bound through its Interfaces list.
struct IWallet {
    virtual ~IWallet() = default;
    virtual int Coins() const = 0;
};
struct IShop {
    virtual ~IShop() = default;
};
// Its dependencies are plain values, which the container cannot look up, so a binding must supply
// them with WithArguments. IWallet and IShop are separate bases, so pointers to the two parts of
// one Wallet hold different addresses.
struct Wallet : IWallet, IShop {
    using Interfaces = engine::Interfaces<IWallet, IShop>;
    using Deps = engine::Deps<int, std::string>;
    Wallet(int coins, std::string owner) : coins(coins), owner(std::move(owner)) {}
    int Coins() const override { return coins; }
    int coins;
    std::string owner;
};

// Members are destroyed in reverse order: `c` goes before `tw`, so what the container owns is
// deleted while the world still exists.
class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    testing_support::TestWorld tw;
    DiContainer c;
};

using di_test::ErrorOf;

}  // namespace

TEST_F(ContainerTest, BindingKindsAndScopes) {
    // Lives on the stack and dies at the end of the body, before the fixture's container does.
    // That works because a container does not delete an instance it was handed.
    DatabaseService given;
    c.Bind<IDatabaseService>().FromInstance(&given);
    c.Bind<ISceneNavigator>().To<SceneNavigator>().AsSingle();
    c.Bind<GarageController>().AsTransient();
    // The arguments find their parameters by type: 5 becomes `coins`, and the literal "kid" has to
    // arrive as the std::string `owner`.
    c.BindInterfacesTo<Wallet>().AsSingle().WithArguments(5, "kid");

    EXPECT_EQ(c.Resolve<IDatabaseService>(), &given);
    ISceneNavigator* nav = c.Resolve<ISceneNavigator>();
    EXPECT_EQ(c.Resolve<ISceneNavigator>(), nav);  // single
    GarageController* g1 = c.Resolve<GarageController>();
    GarageController* g2 = c.Resolve<GarageController>();
    EXPECT_NE(g1, g2);  // transient
    EXPECT_EQ(g1->db, &given);
    EXPECT_EQ(g1->nav, nav);
    // BindInterfacesTo binds the interfaces (one object for both), not the class itself.
    IWallet* wallet = c.Resolve<IWallet>();
    EXPECT_EQ(wallet->Coins(), 5);
    // Both pointers are brought back to Wallet* first, since the two interface parts of one object
    // do not share an address.
    EXPECT_EQ(static_cast<Wallet*>(wallet), dynamic_cast<Wallet*>(c.Resolve<IShop>()));
    // The trying form answers null for a type that has no binding, where Resolve raises an error.
    EXPECT_EQ(c.TryResolve<Wallet>(), nullptr);
    EXPECT_FALSE(c.HasBinding<Wallet>());
    EXPECT_TRUE(c.HasBinding<IShop>());
}

TEST_F(ContainerTest, BindInterfacesAndSelfShareOneObjectAndSinglesAreSharedPerClass) {
    c.BindInterfacesAndSelfTo<Wallet>().AsSingle().WithArguments(3, std::string("x"));
    Wallet* self = c.Resolve<Wallet>();
    EXPECT_EQ(static_cast<IWallet*>(self), c.Resolve<IWallet>());
    EXPECT_EQ(self->owner, "x");

    // Two AsSingle bindings of the same class share one object.
    c.Bind<IDatabaseService>().To<DatabaseService>().AsSingle();
    // The single is kept per concrete class, not per binding: whichever of the two is resolved
    // first makes the object and the other finds it. The constructor therefore appears once in the
    // log.
    c.Bind<DatabaseService>().AsSingle();
    EXPECT_EQ(static_cast<IDatabaseService*>(c.Resolve<DatabaseService>()), c.Resolve<IDatabaseService>());
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "DatabaseService()"), 1);
}

namespace {
// Adds one level above GarageController, so that a failure lower down has a chain to report. It
// ignores the pointer it gets.
struct Screen {
    using Deps = engine::Deps<GarageController*>;
    explicit Screen(GarageController*) {}
};
}  // namespace

TEST_F(ContainerTest, MissingBindingsNameTheTypeAskedForAndTheTypeThatAsked) {
    c.Bind<ISceneNavigator>().To<SceneNavigator>().AsSingle();
    // The database is left unbound, so building this class fails on the first entry of its Deps
    // although the navigator is available.
    c.Bind<GarageController>().AsSingle();
    EXPECT_EQ(ErrorOf([&] { c.Resolve<GarageController>(); }),
              "[DiContainer] Unable to resolve 'IDatabaseService' while building 'GarageController'");
    // Nothing is being built when this is asked for, so the message has no "while building" part.
    EXPECT_EQ(ErrorOf([&] { c.Resolve<IWallet>(); }), "[DiContainer] Unable to resolve 'IWallet'");
    // Deeper in the graph the chain is named too.
    c.Bind<Screen>().AsSingle();
    EXPECT_EQ(ErrorOf([&] { c.Resolve<Screen>(); }),
              "[DiContainer] Unable to resolve 'IDatabaseService' while building 'GarageController' (object graph: "
              "'Screen' -> 'GarageController')");
    // Nothing was left half-built: binding what was missing makes it work.
    c.Bind<IDatabaseService>().To<MemoryDatabase>().AsSingle();
    // The failed attempts must not leave either class marked as being built, or this call would
    // report a cycle instead of succeeding.
    EXPECT_NE(c.Resolve<Screen>(), nullptr);
    EXPECT_EQ(c.Resolve<GarageController>()->db->Name(), "memory");
}

namespace {
// CycleA needs only a pointer to CycleB, so a forward declaration is enough to let the two name
// each other.
struct CycleB;
struct CycleA {
    using Deps = engine::Deps<CycleB*>;
    explicit CycleA(CycleB*) {}
};
struct CycleB {
    using Deps = engine::Deps<CycleA*>;
    explicit CycleB(CycleA*) {}
};
// Its constructor asks for nothing; the loop comes from Inject, which makes another object of the
// same class. Without a check that also covers injection, this would recurse without end.
struct SelfInjecting {
    void Inject(DiContainer& c) { other = c.Instantiate<SelfInjecting>(); }
    std::unique_ptr<SelfInjecting> other;
};
}  // namespace

TEST_F(ContainerTest, CircularDependenciesAreClearErrors) {
    struct Case {
        const char* name;
        bool single;
    };
    // Each case gets a fresh container, because binding the two classes a second time in the same
    // one would make them ambiguous.
    for (const Case& k : {Case{"single", true}, Case{"transient", false}}) {
        SCOPED_TRACE(k.name);
        DiContainer local;
        if (k.single) {
            local.Bind<CycleA>().AsSingle();
            local.Bind<CycleB>().AsSingle();
        } else {
            // With no scope given, the binding counts as transient. There is no stored object to
            // find half-made, so the cycle has to be noticed from the chain of classes being
            // built.
            local.Bind<CycleA>();
            local.Bind<CycleB>();
        }
        EXPECT_EQ(ErrorOf([&] { local.Resolve<CycleA>(); }),
                  "[DiContainer] Circular dependency: 'CycleA' -> 'CycleB' -> 'CycleA'");
    }
    // SelfInjecting has no binding at all: classes made through Instantiate are part of the chain
    // too.
    EXPECT_EQ(ErrorOf([&] { c.Instantiate<SelfInjecting>(); }),
              "[DiContainer] Circular dependency: 'SelfInjecting' -> 'SelfInjecting'");
}

TEST_F(ContainerTest, AmbiguousAndProviderlessBindingsAreErrors) {
    c.Bind<IDatabaseService>().To<DatabaseService>().AsSingle();
    // A second binding of the same interface does not replace the first. Both are kept, and the
    // conflict is raised only when a single object is asked for.
    c.Bind<IDatabaseService>().To<MemoryDatabase>().AsSingle();
    EXPECT_EQ(ErrorOf([&] { c.Resolve<IDatabaseService>(); }),
              "[DiContainer] Found 2 bindings of 'IDatabaseService' where one was expected (use ResolveAll, or a "
              "condition)");
    EXPECT_EQ(c.ResolveAll<IDatabaseService>().size(), 2u);
    c.Bind<IWallet>();  // an abstract class, and nothing says what to make
    EXPECT_EQ(ErrorOf([&] { c.Resolve<IWallet>(); }),
              "[DiContainer] The binding of 'IWallet' says nothing about how to make it (To<T>(), FromInstance, "
              "FromComponentInNewPrefab, FromComponentInHierarchy or FromMethod)");
}

namespace {
// Two int parameters stand apart with other types between them, which shows that arguments are
// matched by type and, within one type, by order.
struct Label {
    using Deps = engine::Deps<int, std::string, IDatabaseService*, int>;
    Label(int a, std::string s, IDatabaseService* db, int b) : a(a), s(std::move(s)), db(db), b(b) {}
    int a;
    std::string s;
    IDatabaseService* db;
    int b;
};
}  // namespace

// The last check passes 7 and "seven": they fill `a` and `s`, the database is resolved, and `b`
// has no int left, so the error names 'int'.
TEST_F(ContainerTest, ArgumentsGoByTypeInOrderAndWinOverResolution) {
    c.Bind<IDatabaseService>().To<DatabaseService>().AsSingle();
    MemoryDatabase memory;
    // Has the parameter's own type, IDatabaseService*. Passing &memory directly would offer a
    // MemoryDatabase*, which is a different type.
    IDatabaseService* asInterface = &memory;
    // 1 goes to `a`, "one" to `s` and 2 to `b`. No argument fits `db`, so it comes from the
    // binding.
    c.Bind<Label>().WithArguments(1, "one", 2);
    Label* bound = c.Resolve<Label>();
    EXPECT_EQ(bound->a, 1);
    EXPECT_EQ(bound->b, 2);
    EXPECT_EQ(bound->s, "one");
    EXPECT_EQ(bound->db->Name(), "real");  // resolved
    // An argument of the parameter's exact type beats the binding.
    auto made = c.Instantiate<Label>(7, std::string("seven"), asInterface, 8);
    EXPECT_EQ(made->db, &memory);
    // 7 + 8. Using the first int for both parameters would give 14.
    EXPECT_EQ(made->a + made->b, 15);
    // A value parameter with no argument cannot be resolved.
    EXPECT_EQ(ErrorOf([&] { c.Instantiate<Label>(7, "seven"); }),
              "[DiContainer] No argument of type 'int' was given for 'Label' (pass it with WithArguments or "
              "Instantiate) while building 'Label'");
}

namespace {
struct IPainter {
    virtual ~IPainter() = default;
    virtual std::string Kind() const = 0;
};
struct SafePainter : IPainter {
    std::string Kind() const override { return "safe"; }
};
struct FastPainter : IPainter {
    std::string Kind() const override { return "fast"; }
};
// Has the same shape as ParentsCanvas, so only the class being built can decide which painter each
// one gets.
struct KidsCanvas {
    using Deps = engine::Deps<IPainter*>;
    explicit KidsCanvas(IPainter* p) : painter(p) {}
    IPainter* painter;
};
struct ParentsCanvas {
    using Deps = engine::Deps<IPainter*>;
    explicit ParentsCanvas(IPainter* p) : painter(p) {}
    IPainter* painter;
};
// Takes its painter in Inject instead of the constructor, so the condition must still know the
// class while Inject runs.
struct FieldCanvas {
    void Inject(DiContainer& c) { painter = c.Resolve<IPainter>(); }
    IPainter* painter = nullptr;
};
}  // namespace

TEST_F(ContainerTest, WhenInjectedIntoPicksTheBindingByTheClassBeingBuilt) {
    c.Bind<IPainter>().To<FastPainter>().AsSingle();
    // For the listed classes both bindings apply, yet that is not ambiguous: a binding whose
    // condition holds wins over one without a condition.
    c.Bind<IPainter>().To<SafePainter>().AsSingle().WhenInjectedInto<KidsCanvas, FieldCanvas>();
    EXPECT_EQ(c.Instantiate<KidsCanvas>()->painter->Kind(), "safe");
    EXPECT_EQ(c.Instantiate<ParentsCanvas>()->painter->Kind(), "fast");
    EXPECT_EQ(c.Instantiate<FieldCanvas>()->painter->Kind(), "safe");  // field injection counts too
    FieldCanvas existing;  // an object made elsewhere, injected afterwards
    // The container did not make this object, so the condition follows the class of the object
    // handed to Inject.
    c.Inject(existing);
    EXPECT_EQ(existing.painter->Kind(), "safe");
    // No class is being built here, so the condition fails and the plain binding is the only
    // candidate.
    EXPECT_EQ(c.Resolve<IPainter>()->Kind(), "fast");
    // ResolveAll sees the conditional binding only where its condition holds.
    EXPECT_EQ(c.ResolveAll<IPainter>().size(), 1u);
    // From a child container: the condition still follows the class being built.
    DiContainer child(&c);
    EXPECT_EQ(child.Instantiate<KidsCanvas>()->painter->Kind(), "safe");
}

namespace {
struct IPage {
    virtual ~IPage() = default;
    virtual std::string Id() const = 0;
};
// Each N is a class of its own, so AsSingle gives one object per number; Page<2> reports "p2".
template <int N>
struct Page : IPage {
    std::string Id() const override { return "p" + std::to_string(N); }
};
// A vector in Deps is filled as ResolveAll would fill it, with the same order and the same reach
// into parents.
struct PageList {
    using Deps = engine::Deps<std::vector<IPage*>>;
    explicit PageList(std::vector<IPage*> pages) : pages(std::move(pages)) {}
    std::vector<IPage*> pages;
};
std::vector<std::string> Ids(const std::vector<IPage*>& pages) {
    std::vector<std::string> out;
    for (auto* p : pages) out.push_back(p->Id());
    return out;
}
}  // namespace

TEST_F(ContainerTest, ListsHoldEveryBindingLocalFirstThenTheParents) {
    c.Bind<IPage>().To<Page<1>>().AsSingle();
    c.Bind<IPage>().To<Page<2>>().AsSingle();
    DiContainer child(&c);
    child.Bind<IPage>().To<Page<3>>().AsSingle();
    // The child's p3 comes first although it was bound last; p1 and p2 follow in the order the
    // parent bound them.
    EXPECT_EQ(Ids(child.ResolveAll<IPage>()), (std::vector<std::string>{"p3", "p1", "p2"}));
    EXPECT_EQ(Ids(c.ResolveAll<IPage>()), (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(Ids(child.Instantiate<PageList>()->pages), (std::vector<std::string>{"p3", "p1", "p2"}));
    // Having no bindings is an empty list, not an error.
    EXPECT_TRUE(child.ResolveAll<IWallet>().empty());
    // The parent's singles are the same objects seen from the child.
    EXPECT_EQ(child.ResolveAll<IPage>()[1], c.ResolveAll<IPage>()[0]);
}

TEST_F(ContainerTest, ChildrenFallBackToTheirParentAndMayShadowIt) {
    c.Bind<IDatabaseService>().To<DatabaseService>().AsSingle();
    c.Bind<GarageController>().AsSingle();
    DiContainer child(&c);
    child.Bind<ISceneNavigator>().To<SceneNavigator>().AsSingle();
    // The parent's GarageController is built in the parent, which cannot see the child's navigator.
    EXPECT_EQ(ErrorOf([&] { child.Resolve<GarageController>(); }),
              "[DiContainer] Unable to resolve 'ISceneNavigator' while building 'GarageController'");
    // Now the child has its own binding, which hides the parent's and is built in the child. The
    // navigator is found locally and the database falls back to the parent.
    child.Bind<GarageController>().AsSingle();
    GarageController* g = child.Resolve<GarageController>();
    EXPECT_EQ(g->db, c.Resolve<IDatabaseService>());
    EXPECT_EQ(g->nav, child.Resolve<ISceneNavigator>());
    // Changes lookups through the child from here on. The parent's answer stays the same, and `g`
    // keeps the pointer it was built with.
    child.Bind<IDatabaseService>().To<MemoryDatabase>().AsSingle();
    EXPECT_EQ(child.Resolve<IDatabaseService>()->Name(), "memory");
    EXPECT_EQ(c.Resolve<IDatabaseService>()->Name(), "real");
    // A container resolves to itself without being bound, and a child gives itself, not its
    // parent.
    EXPECT_EQ(child.Resolve<DiContainer>(), &child);
}

namespace {
struct Window : Behaviour {
    virtual std::string Title() const { return "window"; }
};
struct IOpenable {
    virtual ~IOpenable() = default;
};
// Window and IOpenable are unrelated bases, so reading the object as IOpenable means moving the
// pointer to another part of it.
struct GarageWindow : Window, IOpenable {
    std::string Title() const override { return "garage"; }
};
struct Helper {
    int value = 42;
};
}  // namespace

TEST_F(ContainerTest, ResolveByATypeValueGivesAnObjectThatCanBeReadAsItsKnownTypes) {
    auto* go = GameObject::Create("Windows");
    auto* garage = go->AddComponent<GarageWindow>();
    c.Bind<GarageWindow>().FromInstance(garage);
    c.Bind<IDatabaseService>().To<DatabaseService>().AsSingle();
    c.Bind<Helper>().AsSingle();

    std::type_index wanted = typeid(GarageWindow);  // known only at run time
    // A run-time type leaves no static type to return, so the result is a Resolved, which tests
    // false when empty and is read through As<T>().
    Resolved r = c.Resolve(wanted);
    ASSERT_TRUE(r);
    EXPECT_EQ(static_cast<GarageWindow*>(r.get()), garage);
    EXPECT_EQ(r.As<Window>()->Title(), "garage");    // a base class, through the engine object
    // Compared with the compiler's own conversion, because the right answer is the adjusted
    // address and not the start of the object.
    EXPECT_EQ(r.As<IOpenable>(), static_cast<IOpenable*>(garage));
    EXPECT_EQ(r.As<Behaviour>(), static_cast<Behaviour*>(garage));
    // A type the object does not have gives null rather than a wrongly typed pointer.
    EXPECT_EQ(r.As<Helper>(), nullptr);

    Resolved db = c.Resolve(typeid(IDatabaseService));
    EXPECT_EQ(db.As<IDatabaseService>()->Name(), "real");
    // Only the interface was asked for, yet the result can also be read as the concrete class the
    // binding names.
    EXPECT_EQ(static_cast<IDatabaseService*>(db.As<DatabaseService>()), db.As<IDatabaseService>());  // concrete
    EXPECT_EQ(c.Resolve(typeid(Helper)).As<Helper>()->value, 42);

    EXPECT_FALSE(c.TryResolve(typeid(IWallet)));
    EXPECT_EQ(ErrorOf([&] { c.Resolve(typeid(IWallet)); }), "[DiContainer] Unable to resolve 'IWallet'");
}

namespace {
// Takes the database in the constructor and the navigator in Inject, so the log shows the two
// stages apart.
struct Tracked {
    using Deps = engine::Deps<IDatabaseService*>;
    explicit Tracked(IDatabaseService*) { g_log.push_back("Tracked()"); }
    void Inject(DiContainer& c) {
        g_log.push_back("Tracked.Inject");
        nav = c.Resolve<ISceneNavigator>();
    }
    ~Tracked() { g_log.push_back("~Tracked"); }
    ISceneNavigator* nav = nullptr;
};
}  // namespace

TEST_F(ContainerTest, ConstructionThenInjectionThenOnInstantiatedAndOwnedObjectsGoNewestFirst) {
    {
        DiContainer local;
        local.Bind<IDatabaseService>().To<DatabaseService>().AsSingle();
        local.Bind<ISceneNavigator>().To<SceneNavigator>().AsSingle();
        // The callback runs after Inject, which is why `nav` is already set when it looks.
        local.Bind<Tracked>().AsSingle().OnInstantiated([](DiContainer&, Tracked* t) {
            g_log.push_back(t->nav ? "OnInstantiated(injected)" : "OnInstantiated(empty)");
        });
        local.Resolve<Tracked>();
        // Both services exist by now, so only the constructor and Inject are logged.
        // OnInstantiated belongs to the binding, and Instantiate does not go through it.
        auto loose = local.Instantiate<Tracked>();  // not owned by the container
        loose.reset();
        EXPECT_EQ(g_log, (std::vector<std::string>{"DatabaseService()", "Tracked()", "Tracked.Inject",
                                                   "SceneNavigator()", "OnInstantiated(injected)", "Tracked()",
                                                   "Tracked.Inject", "~Tracked"}));
        // Leaves only what the end of the block writes, which is the container deleting its
        // objects.
        g_log.clear();
    }
    // Tracked goes before SceneNavigator although its constructor ran earlier. An object counts as
    // made once its injection is done, so whatever it took in Inject outlives it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"~Tracked", "~SceneNavigator", "~DatabaseService"}));
}

TEST_F(ContainerTest, MethodBindingsAreOwnedAndInstancesAreNot) {
    bool madeByMethod = false;
    {
        DiContainer local;
        // Declared after `local`, so at the closing brace it is destroyed before the container.
        DatabaseService outside;
        local.Bind<IDatabaseService>().FromMethod([&](DiContainer&) {
            madeByMethod = true;
            return std::make_unique<DatabaseService>();
        }).AsSingle();
        local.Bind<DatabaseService>().FromInstance(&outside);
        // One class behind two bindings, but the method makes its own object and does not share
        // the given instance.
        EXPECT_NE(local.Resolve<IDatabaseService>(), static_cast<IDatabaseService*>(&outside));
        EXPECT_TRUE(madeByMethod);
        g_log.clear();
        // Ending the container early separates its deletions from the destruction of `outside`.
        local.Shutdown();
        EXPECT_EQ(g_log, std::vector<std::string>{"~DatabaseService"});  // the made one only
        g_log.clear();
    }
    // A single line also shows that the container's destructor, running after Shutdown, deletes
    // nothing a second time.
    EXPECT_EQ(g_log, std::vector<std::string>{"~DatabaseService"});  // `outside`, by its own scope
}
