/*
 * Runs whole scenes through the project and scene contexts and checks the order of installing,
 * injecting, waking, initializing, ticking and disposing. SetUp sets the project's installers and
 * registers three scenes as functions that build their objects; a test loads one and steps the
 * world frame by frame. Project services sit in a container that outlives scene loads, and each
 * scene context has its own container that falls back to it. The fakes write to g_log, and two
 * counters record how many services and controllers were made. Project installers must be set
 * before the first scene loads, since that load builds the project context.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/di/Di.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace engine::di;
using testing_support::TestWorld;

namespace {

std::vector<std::string> g_log;
// The counters are raised in constructors and are not touched when a test clears g_log, so they
// cover the whole test.
int g_projectServices = 0;
int g_garageControllers = 0;

// Lives in the project context.
struct IProjectService {
    virtual ~IProjectService() = default;
};
// Interfaces lists only IProjectService, yet BindInterfacesTo also gets Initialize and Dispose
// called: hook interfaces need no entry there.
struct ProjectService : IProjectService, IInitializable, IDisposable {
    using Interfaces = engine::Interfaces<IProjectService>;
    ProjectService() {
        ++g_projectServices;
        g_log.push_back("project.ctor");
    }
    void Initialize() override { g_log.push_back("project.Initialize"); }
    void Dispose() override { g_log.push_back("project.Dispose"); }
};

// A scene component that receives its fields by injection.
struct GarageView : Behaviour, IInjectable {
    // The scene code must have set `tag` by now, since it begins each line this view logs.
    void Inject(DiContainer& c) override {
        project = c.Resolve<IProjectService>();
        g_log.push_back(tag + ".Inject");
    }
    // Writes whether injection came first, so a wrong order shows up as ".Awake(empty)".
    void Awake() override { g_log.push_back(tag + (project ? ".Awake(injected)" : ".Awake(empty)")); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
    std::string tag;
    IProjectService* project = nullptr;
};

struct GarageController : IInitializable, ITickable, IDisposable {
    using Deps = engine::Deps<GarageView*, IProjectService*>;
    GarageController(GarageView* view, IProjectService* project) : view(view), project(project) {
        ++g_garageControllers;
        g_log.push_back("garage.ctor");
    }
    void Initialize() override { g_log.push_back("garage.Initialize"); }
    // Counts instead of logging, so the number of frames stepped does not change the expected log.
    void Tick() override { ++ticks; }
    void Dispose() override {
        // The view is still there when the scene context goes first.
        g_log.push_back(std::string("garage.Dispose(view ") + (Ref<GarageView>(view) ? "alive)" : "gone)"));
    }
    GarageView* view;
    IProjectService* project;
    int ticks = 0;
};

// Binds the scene's own objects.
struct GarageSceneInstaller : MonoInstaller {
    // Filled in by the scene function before the context runs its installers. The scene owns the
    // view; the container only hands it out.
    GarageView* view = nullptr;
    void InstallBindings(DiContainer& c) override {
        g_log.push_back("installer.InstallBindings");
        c.Bind<GarageView>().FromInstance(view);
        // The interfaces get the hooks called, and binding the class itself lets tests resolve the
        // controller and read its ticks.
        c.BindInterfacesAndSelfTo<GarageController>().AsSingle();
    }
};

struct CarView : Behaviour, IInjectable {
    void Inject(DiContainer& c) override {
        project = c.Resolve<IProjectService>();
        g_log.push_back("car.Inject");
    }
    void Awake() override { g_log.push_back(project ? "car.Awake(injected)" : "car.Awake(empty)"); }
    IProjectService* project = nullptr;
};

struct MapController : IInitializable, IDisposable {
    using Deps = engine::Deps<IProjectService*>;
    explicit MapController(IProjectService* p) : project(p) {}
    void Initialize() override { g_log.push_back("map.Initialize"); }
    void Dispose() override { g_log.push_back("map.Dispose"); }
    IProjectService* project;
};

class ContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        g_projectServices = g_garageControllers = 0;
        // The list is static and outlasts a test, so it is set afresh here and emptied in
        // TearDown.
        ProjectContext::SetInstallers({InstallerFunction([](DiContainer& c) {
            SignalBusInstaller::Install(c);
            c.BindInterfacesTo<ProjectService>().AsSingle();
        })});
        carPrefab = MakePrefab("Car", [](GameObject& root) { root.AddComponent<CarView>(); });
        // Position in this list is the index given to LoadSceneImmediate: 0 is Boot, 1 Garage, 2
        // Map. The functions run again on each load, so a scene's objects are new each time.
        tw.world->scenes().SetSceneList({
            {"Boot", [] {}},
            {"Garage",
             [this] {
                 auto* context = GameObject::Create("SceneContext")->AddComponent<SceneContext>();
                 auto* root = GameObject::Create("GarageRoot");
                 auto* view = root->AddComponent<GarageView>();
                 view->tag = "view";
                 auto* hidden = root->AddChild("hidden");
                 // Switched off before the component is added, so hiddenView is injected but never
                 // wakes.
                 hidden->SetActive(false);
                 hidden->AddComponent<GarageView>()->tag = "hiddenView";
                 auto* installer = root->AddComponent<GarageSceneInstaller>();
                 installer->view = view;
                 context->AddMonoInstaller(installer);
                 // `root` is captured by value because this runs after the scene function has
                 // returned, when its local variables are gone.
                 context->AddInstaller([this, root](DiContainer& c) {
                     // NonLazy makes the copy while the context starts, without anyone resolving
                     // it; otherwise the car's lines would be missing from the start-up log.
                     c.Bind<CarView>()
                         .FromComponentInNewPrefab(carPrefab)
                         .UnderTransform(root->transform())
                         .AsSingle()
                         .NonLazy()
                         .OnInstantiated([](DiContainer&, CarView* car) {
                             // Tells whether the callback came after the copy's Awake.
                             g_log.push_back(car->awakeCalled() ? "car.OnInstantiated(awake)" : "car.OnInstantiated");
                         });
                 });
             }},
            {"Map",
             [] {
                 // Here the context's object is not created first: it moves to the front when it wakes.
                 GameObject::Create("MapRoot")->AddComponent<GarageView>()->tag = "mapView";
                 auto* context = GameObject::Create("SceneContext")->AddComponent<SceneContext>();
                 context->AddInstaller([](DiContainer& c) { c.BindInterfacesAndSelfTo<MapController>().AsSingle(); });
             }},
        });
    }
    void TearDown() override { ProjectContext::SetInstallers({}); }

    // Searches on each call, because a scene load replaces the context and a kept pointer would
    // refer to the old one.
    SceneContext* Context() { return FindObjectOfType<SceneContext>(); }
    // The requested load is carried out within the step, which also runs the new scene's first
    // frame. LoadSceneImmediate, by contrast, stops before Initialize and Start.
    void Load(const std::string& name) {
        tw.world->scenes().LoadScene(name);
        tw.Step();
    }
    // rfind with position 0 matches only at the start of a line, so "car." drops "car.Inject" but
    // keeps a line that merely contains it.
    static std::vector<std::string> Without(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& s : g_log)
            if (s.rfind(prefix, 0) != 0) out.push_back(s);
        return out;
    }

    // Declared before `tw`, so the world and the copies in it are destroyed before this reference
    // to the prefab is released.
    PrefabPtr carPrefab;
    TestWorld tw;
};

}  // namespace

TEST_F(ContextTest, ASceneStartsInOrderInstallInjectAwakeInitializeStart) {
    tw.world->scenes().LoadSceneImmediate(1);
    EXPECT_TRUE(ProjectContext::HasInstance());
    EXPECT_EQ(g_log, (std::vector<std::string>{
                         "project.ctor", "project.Initialize",  // the project context, built by the first scene
                         "installer.InstallBindings",          // the scene's installers
                         "view.Inject", "hiddenView.Inject",   // every scene component, inactive ones too
                         "car.Inject", "car.Awake(injected)", "car.OnInstantiated(awake)",  // non-lazy prefab copy
                         "garage.ctor",                        // hook objects
                         "view.Awake(injected)",               // the scene's own behaviours wake after all that
                     }));
    g_log.clear();
    tw.Step();
    // Initialize and Start wait for the first frame, and the container's hooks run ahead of the
    // behaviours.
    EXPECT_EQ(g_log, (std::vector<std::string>{"garage.Initialize", "view.Start"}));
    auto* controller = Context()->Container().Resolve<GarageController>();
    EXPECT_EQ(controller->ticks, 1);  // ticking from the first frame
    tw.Step(2);
    // One tick from the first step plus two more.
    EXPECT_EQ(controller->ticks, 3);
    // The prefab copy went under its parent.
    auto* car = Context()->Container().Resolve<CarView>();
    EXPECT_EQ(car->transform()->parent()->gameObject()->name(), "GarageRoot");
    EXPECT_EQ(car->project, controller->project);
}

TEST_F(ContextTest, TheProjectContextOutlivesScenesWhoseObjectsAreNewEachTime) {
    tw.world->scenes().LoadSceneImmediate(1);
    tw.Step();
    DiContainer& project = ProjectContext::Instance().Container();
    IProjectService* service = project.Resolve<IProjectService>();
    SignalBus* garageBus = Context()->Container().Resolve<SignalBus>();
    // No garage installer binds a bus. The scene context has one of its own, linked to the
    // project's.
    EXPECT_EQ(garageBus->parent(), project.Resolve<SignalBus>());

    g_log.clear();
    Load("Map");
    // The garage's Dispose ran while its view still existed, before the map's context started.
    EXPECT_EQ(Without("car."), (std::vector<std::string>{"garage.Dispose(view alive)", "view.OnDestroy",
                                                         "mapView.Inject", "mapView.Awake(injected)",
                                                         "map.Initialize", "mapView.Start"}));
    auto* map = Context()->Container().Resolve<MapController>();
    EXPECT_EQ(map->project, service);
    // The map creates this object second, so index 0 shows that it was moved to the front.
    EXPECT_EQ(Context()->gameObject()->transform()->GetSiblingIndex(), 0);
    EXPECT_NE(Context()->Container().Resolve<SignalBus>(), project.Resolve<SignalBus>());

    Load("Garage");
    EXPECT_EQ(g_projectServices, 1);   // one project service for the whole run
    // The garage was loaded twice with the map in between, while the project service was built
    // once.
    EXPECT_EQ(g_garageControllers, 2);  // a new controller for each load of the garage
    EXPECT_EQ(Context()->Container().Resolve<GarageController>()->project, service);
    // The log was cleared after the first load, so any repeated Initialize would be counted here.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "project.Initialize"), 0);

    g_log.clear();
    // Ends the whole world inside the test. TearDown touches only the static installer list, so it
    // does not need the world any more.
    tw.world.reset();  // the scenes go first, then the project context
    EXPECT_EQ(Without("car.").front(), "garage.Dispose(view alive)");
    EXPECT_EQ(g_log.back(), "project.Dispose");
}

TEST_F(ContextTest, ContainerInstantiatesPrefabsWithInjectionBeforeAwake) {
    tw.world->scenes().LoadSceneImmediate(1);
    g_log.clear();
    DiContainer& c = Context()->Container();
    auto* parent = GameObject::Create("Parking")->transform();
    CarView* car = c.InstantiatePrefabForComponent<CarView>(*carPrefab, parent);
    EXPECT_EQ(g_log, (std::vector<std::string>{"car.Inject", "car.Awake(injected)"}));
    EXPECT_EQ(car->transform()->parent(), parent);
    // Each call makes a new copy, apart from the single that the CarView binding holds.
    EXPECT_NE(car, c.Resolve<CarView>());
    // The prefab carries no GarageView, and that is an error rather than a null result.
    EXPECT_THROW(c.InstantiatePrefabForComponent<GarageView>(*carPrefab), InjectionError);
}

TEST_F(ContextTest, ProjectPrefabCopiesSurviveSceneLoads) {
    // Replaces the list from SetUp. This takes effect because no scene has been loaded and the
    // project context does not exist yet.
    ProjectContext::SetInstallers({InstallerFunction([this](DiContainer& c) {
        c.BindInterfacesTo<ProjectService>().AsSingle();
        c.Bind<CarView>().FromComponentInNewPrefab(carPrefab).AsSingle().NonLazy();
    })});
    tw.world->scenes().LoadSceneImmediate(2);
    CarView* car = ProjectContext::Instance().Container().Resolve<CarView>();
    // The Ref notices when the component is destroyed, which the bare pointer cannot do.
    Ref<CarView> alive(car);
    // Scene loads do not empty this scene, which is how the copy lasts.
    EXPECT_EQ(car->gameObject()->scene(), tw.world->scenes().dontDestroyOnLoadScene());
    Load("Garage");
    Load("Map");
    EXPECT_TRUE(alive);
    // One Awake for the project's copy and one for the garage's own; the map makes none.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "car.Awake(injected)"), 2);  // the project's and the garage's
}

TEST_F(ContextTest, ExistingSceneComponentsCanBeFoundInTheHierarchy) {
    tw.world->scenes().LoadSceneImmediate(2);
    DiContainer& c = Context()->Container();
    // Bound after the context has started. The search happens on resolving, and the map's only
    // GarageView is "mapView".
    c.Bind<GarageView>().FromComponentInHierarchy();
    EXPECT_EQ(c.Resolve<GarageView>()->tag, "mapView");
    c.Bind<CarView>().FromComponentInHierarchy();
    // The map holds no car, so the search fails with an error.
    EXPECT_THROW(c.Resolve<CarView>(), InjectionError);
}

namespace {
struct Greeting {
    std::string text;
};
}  // namespace

TEST_F(ContextTest, SceneSignalBusesRouteToTheProjectAndEndWithTheirScene) {
    ProjectContext::SetInstallers({InstallerFunction([](DiContainer& c) {
        SignalBusInstaller::Install(c);
        c.BindInterfacesTo<ProjectService>().AsSingle();
        // Declared in the project only; scene buses reach it through their parent.
        c.DeclareSignal<Greeting>();
    })});
    tw.world->scenes().LoadSceneImmediate(2);
    SignalBus* projectBus = ProjectContext::Instance().Container().Resolve<SignalBus>();
    auto token = projectBus->Subscribe<Greeting>([](const Greeting& g) { g_log.push_back("project heard " + g.text); });
    DiContainer& scene = Context()->Container();
    // Nothing subscribes to int, and OptionalSubscriber allows the Fire(3) below to go unheard.
    scene.DeclareSignal<int>().OptionalSubscriber();  // the scene's own signal
    SignalBus* sceneBus = scene.Resolve<SignalBus>();
    // A handler subscribed through the scene bus to the project's declaration, left subscribed.
    sceneBus->Subscribe<Greeting>([](const Greeting& g) { g_log.push_back("scene bus heard " + g.text); });
    g_log.clear();
    // The scene bus has no Greeting declaration, so the signal goes up to the project's, where
    // both handlers hear it in the order they subscribed.
    sceneBus->Fire(Greeting{"hi"});
    sceneBus->Fire(3);
    EXPECT_EQ(g_log, (std::vector<std::string>{"project heard hi", "scene bus heard hi"}));
    // Routing goes upwards only: a signal declared in a scene stays unknown to the project.
    EXPECT_FALSE(projectBus->IsDeclared<int>());

    // From here `scene` and `sceneBus` refer to destroyed objects, so only the project bus is
    // used.
    Load("Boot");  // no scene context: the map's bus and what was subscribed through it are gone
    g_log.clear();
    // The handler added through the scene bus was never unsubscribed by hand. It is silent now
    // because it ended with that bus.
    projectBus->Fire(Greeting{"again"});
    EXPECT_EQ(g_log, std::vector<std::string>{"project heard again"});
    projectBus->Unsubscribe(token);
}
