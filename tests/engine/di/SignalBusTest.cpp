/*
 * Tests a bus that delivers signals to handlers inside the Fire call, routed by signal type and
 * optional id. Handlers append to local vectors, which are then compared with the expected
 * deliveries. A signal has to be declared before it is subscribed to or fired, and the error tests
 * check the exact messages. With a parent bus, a lookup tries the child's own declarations first
 * and then the parent's, and subscriptions made through the child end with it. The last test
 * builds such a chain through containers and SignalBusInstaller.
 */
#include <gtest/gtest.h>

#include "tests/engine/di/DiTestSupport.h"

#include <string>
#include <vector>

#include "engine/di/DiContainer.h"
#include "engine/di/SignalBusInstaller.h"
#include "engine/rx/Observable.h"

using namespace engine;
using namespace engine::di;

namespace {

struct ScoreChanged {
    int score;
};
struct WindowOpened {
    std::string window;
};
struct Tapped {};
// The two enumerations have equal values, so an id made from one differs from the other by type
// alone.
enum class WindowLayer { Screen, Popup };
enum class OtherLayer { Screen, Popup };

using di_test::ErrorOf;

}  // namespace

TEST(SignalBusTest, HandlersRunInsideTheFireCallInSubscriptionOrder) {
    SignalBus bus;
    bus.DeclareSignal<ScoreChanged>();
    std::vector<std::string> log;
    auto a = bus.Subscribe<ScoreChanged>([&](const ScoreChanged& s) { log.push_back("a" + std::to_string(s.score)); });
    // A handler may leave out the signal parameter when it needs only the event.
    auto b = bus.Subscribe<ScoreChanged>([&] { log.push_back("b"); });
    log.push_back("before");
    bus.Fire(ScoreChanged{3});
    log.push_back("after");
    EXPECT_EQ(log, (std::vector<std::string>{"before", "a3", "b", "after"}));
    // The token returned by Subscribe picks the handler to remove; b stays, hence the count of 1
    // below.
    bus.Unsubscribe<ScoreChanged>(a);
    bus.Fire(ScoreChanged{4});
    EXPECT_EQ(log.back(), "b");
    EXPECT_EQ(bus.SubscriberCount<ScoreChanged>(), 1);
    EXPECT_THROW(bus.Unsubscribe<WindowOpened>(b), InjectionError);  // a subscription to another signal
}

TEST(SignalBusTest, SubscribingAndUnsubscribingInsideAHandlerApplyFromTheNextFire) {
    SignalBus bus;
    bus.DeclareSignal<Tapped>();
    std::vector<std::string> log;
    // Declared ahead of the first handler, which captures both by reference. The token in second
    // is assigned only after that handler is subscribed, but before anything is fired.
    SignalSubscription second, late;
    auto first = bus.Subscribe<Tapped>([&] {
        log.push_back("first");
        // Runs again on the second Fire, when the subscription is already gone, and then has no
        // effect.
        bus.Unsubscribe(second);
        // An empty subscription tests false, so the handler is added on the first Fire and not
        // once more on each later one.
        if (!late) late = bus.Subscribe<Tapped>([&] { log.push_back("late"); });
    });
    second = bus.Subscribe<Tapped>([&] { log.push_back("second"); });
    bus.Fire<Tapped>();
    // The removal counts at once: second was still waiting its turn in this Fire and does not run.
    // The addition waits, so "late" first appears with the next Fire.
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    bus.Fire(Tapped{});
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "late"}));
}

TEST(SignalBusTest, IdentifiersRouteToTheirOwnDeclaration) {
    SignalBus bus;
    bus.DeclareSignal<WindowOpened>().WithId(WindowLayer::Screen);
    bus.DeclareSignal<WindowOpened>().WithId(WindowLayer::Popup).OptionalSubscriber();
    // A plain string works as an id too. The optional flag is needed because "debug" is fired
    // below with nobody listening.
    bus.DeclareSignal<WindowOpened>("debug").OptionalSubscriber();
    std::vector<std::string> screens, popups;
    // The returned token is dropped and the handler still gets its signal, so a subscription does
    // not end with its token.
    bus.Subscribe<WindowOpened>([&](const WindowOpened& w) { screens.push_back(w.window); }, WindowLayer::Screen);
    bus.Subscribe<WindowOpened>([&](const WindowOpened& w) { popups.push_back(w.window); }, WindowLayer::Popup);
    // Fire takes the id after the signal and FireId takes it before; both pick the declaration by
    // type and id together.
    bus.Fire(WindowOpened{"Garage"}, WindowLayer::Screen);
    bus.FireId(WindowLayer::Popup, WindowOpened{"Settings"});
    bus.Fire(WindowOpened{"Log"}, "debug");
    EXPECT_EQ(screens, std::vector<std::string>{"Garage"});
    EXPECT_EQ(popups, std::vector<std::string>{"Settings"});
    // Same number, other enumeration: another id. No id at all: another declaration (not made).
    EXPECT_FALSE(bus.IsDeclared<WindowOpened>(OtherLayer::Screen));
    EXPECT_FALSE(bus.IsDeclared<WindowOpened>());
    // The message shows an enum id as its type and number: Popup is the second enumerator, hence
    // OtherLayer(1).
    EXPECT_EQ(ErrorOf([&] { bus.Fire(WindowOpened{"x"}, OtherLayer::Popup); }),
              "[SignalBus] Fired the undeclared signal 'WindowOpened' with id OtherLayer(1): declare it first "
              "(DeclareSignal<WindowOpened>().WithId(...))");
}

TEST(SignalBusTest, UndeclaredAndUnheardSignalsAreErrorsUnlessOptional) {
    SignalBus bus;
    EXPECT_EQ(ErrorOf([&] { bus.Fire(ScoreChanged{1}); }),
              "[SignalBus] Fired the undeclared signal 'ScoreChanged': declare it first (DeclareSignal<ScoreChanged>())");
    EXPECT_EQ(ErrorOf([&] { bus.Subscribe<ScoreChanged>([] {}); }),
              "[SignalBus] Subscribed to the undeclared signal 'ScoreChanged': declare it first "
              "(DeclareSignal<ScoreChanged>())");
    // The missing declaration is reported when the stream is asked for, before anyone subscribes
    // to it.
    EXPECT_THROW(bus.GetStream<ScoreChanged>(), InjectionError);
    // TryFire returns false for an undeclared signal instead of throwing. Once declared it returns
    // true even with no subscribers, a case in which Fire throws.
    EXPECT_FALSE(bus.TryFire(ScoreChanged{1}));

    bus.DeclareSignal<ScoreChanged>();
    EXPECT_EQ(ErrorOf([&] { bus.Fire(ScoreChanged{1}); }),
              "[SignalBus] Fired the signal 'ScoreChanged' with no subscribers: declare it with OptionalSubscriber() "
              "if nobody has to listen");
    EXPECT_TRUE(bus.TryFire(ScoreChanged{1}));
    bus.DeclareSignal<Tapped>().OptionalSubscriber();
    EXPECT_NO_THROW(bus.Fire(Tapped{}));
    // Declaring again is harmless, and the last declaration's flags hold.
    bus.DeclareSignal<Tapped>();
    EXPECT_THROW(bus.Fire(Tapped{}), InjectionError);
}

TEST(SignalBusTest, ChildBusesFallBackToTheParentsDeclarations) {
    SignalBus project;
    project.DeclareSignal<ScoreChanged>();
    project.DeclareSignal<WindowOpened>().WithId(WindowLayer::Popup);
    std::vector<std::string> log;
    project.Subscribe<ScoreChanged>([&](const ScoreChanged& s) { log.push_back("project " + std::to_string(s.score)); });
    project.Subscribe<WindowOpened>([&](const WindowOpened& w) { log.push_back("project " + w.window); },
                                    WindowLayer::Popup);
    {
        // The child keeps a link to its parent, so the parent has to outlive it; the inner block
        // sees to that.
        SignalBus scene(&project);
        // Declared only in the project: reaches the project's subscribers, with its id.
        scene.Fire(ScoreChanged{7});
        scene.Fire(WindowOpened{"Shop"}, WindowLayer::Popup);
        EXPECT_EQ(log, (std::vector<std::string>{"project 7", "project Shop"}));
        // The scene's own declaration holds over the project's.
        scene.DeclareSignal<ScoreChanged>();
        scene.Subscribe<ScoreChanged>([&](const ScoreChanged& s) { log.push_back("scene " + std::to_string(s.score)); });
        scene.Fire(ScoreChanged{8});
        EXPECT_EQ(log.back(), "scene 8");
        // A signal goes to one declaration and does not travel further up, so the project's
        // subscriber does not see the 8.
        EXPECT_EQ(std::count(log.begin(), log.end(), "project 8"), 0);
        // Subscribing through the scene bus to a project declaration: heard from the project too...
        scene.Subscribe<WindowOpened>([&](const WindowOpened& w) { log.push_back("scene " + w.window); },
                                      WindowLayer::Popup);
        project.Fire(WindowOpened{"Map"}, WindowLayer::Popup);
        EXPECT_EQ(log.back(), "scene Map");
        // The subscription is held with the project's declaration and counted there: the project's
        // own plus the one made through the scene.
        EXPECT_EQ(project.SubscriberCount<WindowOpened>(WindowLayer::Popup), 2);
    }
    // ...until the scene bus goes.
    EXPECT_EQ(project.SubscriberCount<WindowOpened>(WindowLayer::Popup), 1);
    log.clear();
    project.Fire(WindowOpened{"Map"}, WindowLayer::Popup);
    EXPECT_EQ(log, std::vector<std::string>{"project Map"});
}

TEST(SignalBusTest, StreamsSubscribeAndDisposeLikeHandlers) {
    SignalBus project;
    // Optional because the test goes on firing after the last subscriber has gone.
    project.DeclareSignal<ScoreChanged>().OptionalSubscriber();
    // Held by pointer so the bus can be destroyed while streams and subscriptions taken from it
    // are still around.
    auto scene = std::make_unique<SignalBus>(&project);
    std::vector<int> seen;
    // The whole chain counts as one subscriber, held by the project, where the signal is declared.
    // Where drops the -1, so only the 5 gets through to seen.
    rx::Disposable d = scene->GetStream<ScoreChanged>()
                           .Where([](const ScoreChanged& s) { return s.score > 0; })
                           .Select([](const ScoreChanged& s) { return s.score; })
                           .Subscribe([&](int v) { seen.push_back(v); });
    EXPECT_EQ(project.SubscriberCount<ScoreChanged>(), 1);
    project.Fire(ScoreChanged{-1});
    project.Fire(ScoreChanged{5});
    d.Dispose();
    project.Fire(ScoreChanged{6});
    EXPECT_EQ(seen, std::vector<int>{5});
    EXPECT_EQ(project.SubscriberCount<ScoreChanged>(), 0);

    // A stream subscription outliving its bus: the bus took it away, disposing later is harmless.
    rx::Disposable kept = scene->GetStream<ScoreChanged>().Subscribe([&](const ScoreChanged& s) { seen.push_back(s.score); });
    // Taken while the bus is alive but subscribed to only after it has gone.
    auto stream = scene->GetStream<ScoreChanged>();
    scene.reset();
    project.Fire(ScoreChanged{9});
    kept.Dispose();
    // Subscribing to a stream whose bus is gone does not throw; it gives a subscription that stays
    // silent, so firing 10 adds no -100.
    rx::Disposable afterwards = stream.Subscribe([&] { seen.push_back(-100); });
    project.Fire(ScoreChanged{10});
    EXPECT_EQ(seen, std::vector<int>{5});
}

TEST(SignalBusTest, ContainersDeclareOnTheirOwnBusAndChildBusesChainToTheParents) {
    DiContainer project;
    EXPECT_THROW(project.DeclareSignal<ScoreChanged>(), InjectionError);  // no bus installed yet
    SignalBusInstaller::Install(project);
    SignalBusInstaller::Install(project);  // once is enough
    project.DeclareSignal<ScoreChanged>();
    DiContainer scene(&project);
    // The scene gets a bus of its own instead of sharing the project's, and the link between the
    // containers becomes the link between the buses.
    SignalBusInstaller::Install(scene);
    scene.DeclareSignal<Tapped>().OptionalSubscriber();
    SignalBus* projectBus = project.Resolve<SignalBus>();
    SignalBus* sceneBus = scene.Resolve<SignalBus>();
    EXPECT_NE(projectBus, sceneBus);
    EXPECT_EQ(sceneBus->parent(), projectBus);
    // The lookup goes up the chain and not down: the scene sees the project's ScoreChanged, while
    // the project does not see the scene's Tapped.
    EXPECT_TRUE(sceneBus->IsDeclared<ScoreChanged>());
    EXPECT_FALSE(projectBus->IsDeclared<Tapped>());
    // The second Install on the project added no second binding.
    EXPECT_EQ(project.ResolveAll<SignalBus>().size(), 1u);
}
