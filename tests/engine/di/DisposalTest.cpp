// What a container allows while it ends: Dispose hooks see every object alive and may resolve; the
// destructors of the objects it deletes may not resolve at all (the object asked for may already be gone).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/di/DiContainer.h"
#include "tests/engine/di/DiTestSupport.h"

using namespace engine;
using namespace engine::di;

namespace {

std::vector<std::string> g_log;

struct IPrinter {
    virtual ~IPrinter() = default;
    virtual void Print(const std::string& line) = 0;
};
// Made after the journal, so deleted before it.
struct Printer : IPrinter {
    using Interfaces = engine::Interfaces<IPrinter>;
    ~Printer() override { g_log.push_back("~Printer"); }
    void Print(const std::string& line) override {
        lines.push_back(line);
        g_log.push_back("Print(" + line + ")");
    }
    std::vector<std::string> lines;
};
// Never resolved before the container ends: a destructor asking for it would build it during tear-down.
struct Archive {
    Archive() { g_log.push_back("Archive()"); }
};

// The journal asks the container for the printer from its destructor, each way there is, and keeps what
// each attempt said. Before the container refused, the first attempt handed out the deleted printer.
struct Journal {
    using Deps = engine::Deps<DiContainer*>;
    explicit Journal(DiContainer* c) : c(c) {}
    ~Journal() {
        g_log.push_back("~Journal");
        messages.clear();
        messages.push_back(di_test::ErrorOf([&] { c->Resolve<IPrinter>()->Print("bye"); }));
        messages.push_back(di_test::ErrorOf([&] {
            if (IPrinter* p = c->TryResolve<IPrinter>()) p->Print("bye");
        }));
        messages.push_back(di_test::ErrorOf([&] {
            for (IPrinter* p : c->ResolveAll<IPrinter>()) p->Print("bye");
        }));
        messages.push_back(di_test::ErrorOf([&] {
            if (Resolved r = c->TryResolve(typeid(IPrinter))) r.As<IPrinter>()->Print("bye");
        }));
        messages.push_back(di_test::ErrorOf([&] { c->Resolve<Archive>(); }));
        *out = messages;
    }
    DiContainer* c;
    std::vector<std::string> messages;
    std::vector<std::string>* out = nullptr;
};

// A destructor that lets the error escape (declared noexcept(false)): the container logs it and goes on.
struct LoudJournal {
    using Deps = engine::Deps<DiContainer*>;
    explicit LoudJournal(DiContainer* c) : c(c) {}
    ~LoudJournal() noexcept(false) {
        g_log.push_back("~LoudJournal");
        c->Resolve<IPrinter>()->Print("bye");
    }
    DiContainer* c;
};
struct Lamp {
    ~Lamp() { g_log.push_back("~Lamp"); }
};

// Dispose runs before anything is deleted: resolving there reaches the live object.
struct FarewellWriter : IDisposable {
    using Deps = engine::Deps<DiContainer*>;
    explicit FarewellWriter(DiContainer* c) : c(c) {}
    void Dispose() override { c->Resolve<IPrinter>()->Print("farewell"); }
    DiContainer* c;
};

const std::string kDeleting =
    "[DiContainer] Unable to resolve 'IPrinter' while the container deletes its objects (a destructor may not "
    "resolve: keep what it needs from the constructor, or let Dispose use it)";

}  // namespace

class DisposalTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
};

TEST_F(DisposalTest, ADestructorThatResolvesIsRefusedEveryWayAndNothingNewIsBuilt) {
    std::vector<std::string> messages;
    {
        DiContainer c;
        c.Bind<Journal>().AsSingle();
        c.BindInterfacesTo<Printer>().AsSingle();
        c.Bind<Archive>().AsSingle();
        c.Resolve<Journal>()->out = &messages;
        c.Resolve<IPrinter>();  // newer than the journal: deleted first
    }
    const std::string archive =
        "[DiContainer] Unable to resolve 'Archive' while the container deletes its objects (a destructor may not "
        "resolve: keep what it needs from the constructor, or let Dispose use it)";
    EXPECT_EQ(messages, (std::vector<std::string>{kDeleting, kDeleting, kDeleting, kDeleting, archive}));
    EXPECT_EQ(g_log, (std::vector<std::string>{"~Printer", "~Journal"}));  // no Archive() during tear-down
}

TEST_F(DisposalTest, AnEscapingErrorIsLoggedAndTheRestIsStillDeleted) {
    ScopedLogCapture cap;
    {
        DiContainer c;
        c.Bind<Lamp>().AsSingle();
        c.Bind<LoudJournal>().AsSingle();
        c.BindInterfacesTo<Printer>().AsSingle();
        c.Resolve<Lamp>();
        c.Resolve<LoudJournal>();
        c.Resolve<IPrinter>();
    }
    EXPECT_EQ(g_log, (std::vector<std::string>{"~Printer", "~LoudJournal", "~Lamp"}));
    EXPECT_EQ(cap->Messages(LogType::Exception), (std::vector<std::string>{kDeleting}));
}

TEST_F(DisposalTest, DisposeHooksStillResolveLiveObjects) {
    DiContainer c;
    c.BindInterfacesTo<FarewellWriter>().AsSingle();
    c.BindInterfacesTo<Printer>().AsSingle();
    c.Start();  // makes the writer (a hook object); the printer is made by its Dispose
    c.Shutdown();
    EXPECT_EQ(g_log, (std::vector<std::string>{"Print(farewell)", "~Printer"}));
}

TEST_F(DisposalTest, AShutDownContainerSaysSoAlsoToItsChildren) {
    DiContainer c;
    c.BindInterfacesTo<Printer>().AsSingle();
    DiContainer child(&c);
    child.Bind<Archive>().AsSingle();
    c.Shutdown();
    const std::string shutDown = "[DiContainer] Unable to resolve 'IPrinter': the container has shut down";
    EXPECT_EQ(di_test::ErrorOf([&] { c.Resolve<IPrinter>(); }), shutDown);
    // The child's own bindings still work; what it would take from the parent is refused, not looked up.
    EXPECT_EQ(di_test::ErrorOf([&] { child.Resolve<Archive>(); }), "(no error)");
    EXPECT_EQ(di_test::ErrorOf([&] { child.TryResolve<IPrinter>(); }), shutDown);
}
