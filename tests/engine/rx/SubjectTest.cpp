/*
 * Checks Subject on its own: who receives a value, in which order, and what happens when observers
 * come, go or destroy the subject in the middle of a send. Handlers append to local logs or
 * counters, which are compared once the synchronous send has returned. The later tests cover the
 * two endings, completion and error, which a subject remembers and passes on to anyone who
 * subscribes afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/rx/Subject.h"

using namespace engine;
using namespace engine::rx;

TEST(SubjectTest, ValuesReachObserversInSubscriptionOrderUntilDisposed) {
    Subject<int> s;
    std::vector<std::string> log;
    EXPECT_FALSE(s.HasObservers());
    Disposable a = s.Subscribe([&](int v) { log.push_back("a" + std::to_string(v)); });
    // Subscribing through AsObservable joins the same queue as subscribing directly, so b comes
    // right after a.
    Disposable b = s.AsObservable().Subscribe([&](const int& v) { log.push_back("b" + std::to_string(v)); });
    EXPECT_TRUE(s.HasObservers());
    s.OnNext(1);
    a.Dispose();
    s.OnNext(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
    b = Disposable();  // replacing the handle ends the subscription
    EXPECT_FALSE(s.HasObservers());
    s.OnNext(3);
    EXPECT_EQ(log.size(), 3u);
}

TEST(SubjectTest, UnsubscribingInsideOnNextIsSafe) {
    // Each case: which observer disposes whom during the first value; expected deliveries of two values.
    struct Case {
        const char* name;
        int disposer;  // index of the observer that disposes
        int victim;    // index of the observer it disposes
        std::vector<std::string> expected;
    };
    // An observer removed before its turn misses even the value being sent: when 0 disposes 2,
    // there is no "2:1". One removed after its turn loses only the next value, which is why the
    // first and third cases expect the same log.
    const std::vector<Case> cases = {
        {"itself", 0, 0, {"0:1", "1:1", "2:1", "1:2", "2:2"}},
        {"a later one", 0, 2, {"0:1", "1:1", "0:2", "1:2"}},
        {"an earlier one", 2, 0, {"0:1", "1:1", "2:1", "1:2", "2:2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Subject<int> s;
        // All three handles must be stored before the first send, since a handler reaches its
        // victim by index.
        std::vector<Disposable> subs(3);
        std::vector<std::string> log;
        bool done = false;
        // Each handler needs its own copy of i; a reference would outlive the loop variable.
        for (int i = 0; i < 3; ++i)
            subs[i] = s.Subscribe([&, i](int v) {
                log.push_back(std::to_string(i) + ":" + std::to_string(v));
                if (i == c.disposer && !done) {
                    done = true;
                    subs[c.victim].Dispose();
                }
            });
        s.OnNext(1);
        s.OnNext(2);
        EXPECT_EQ(log, c.expected);
    }
}

TEST(SubjectTest, SubscribingInsideOnNextGetsOnlyLaterValues) {
    Subject<int> s;
    std::vector<int> late;
    Disposable inner;
    Disposable outer = s.Subscribe([&](int v) {
        // The send in progress goes to those present when it began, so the new observer misses 1.
        // The condition keeps the second value from replacing inner, which would end the
        // subscription under test.
        if (v == 1) inner = s.Subscribe([&](int w) { late.push_back(w); });
    });
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(late, std::vector<int>{2});
}

TEST(SubjectTest, ObserverMayDestroyTheSubjectWhileItSends) {
    auto s = std::make_unique<Subject<int>>();
    int calls = 0;
    Disposable a = s->Subscribe([&](int) {
        ++calls;
        // This destroys the subject while its OnNext is still running. The second observer must
        // get the value all the same, so the send cannot depend on the subject staying alive after
        // a handler returns.
        s.reset();
    });
    Disposable b = s->Subscribe([&](int) { ++calls; });
    s->OnNext(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(s, nullptr);
    a.Dispose();  // the subject is gone: disposing is harmless
}

TEST(SubjectTest, CompletionReachesCurrentAndLateSubscribersAndStopsValues) {
    Subject<int> s;
    std::vector<std::string> log;
    Disposable a = s.Subscribe([&](int v) { log.push_back(std::to_string(v)); }, [&] { log.push_back("done-a"); });
    s.OnNext(1);
    s.OnCompleted();
    // Once completed, the subject ignores both further values and a second completion, so the log
    // holds neither "2" nor another "done-a".
    s.OnNext(2);
    s.OnCompleted();
    EXPECT_TRUE(s.IsCompleted());
    EXPECT_FALSE(s.HasObservers());
    // A late subscriber is told of the completion during Subscribe itself, but past values are not
    // replayed: there is no "late1".
    Disposable late = s.Subscribe([&](int v) { log.push_back("late" + std::to_string(v)); },
                                  [&] { log.push_back("done-late"); });
    EXPECT_EQ(log, (std::vector<std::string>{"1", "done-a", "done-late"}));
}

TEST(SubjectTest, ErrorsReachHandlersOrTheLog) {
    ScopedLogCapture capture;
    Subject<int> s;
    std::string seen;
    auto onError = [&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            seen = ex.what();
        }
    };
    // The second handler is recognised by its signature: one taking an exception_ptr receives
    // errors, one without arguments receives the completion.
    Disposable a = s.Subscribe([](int) {}, onError);
    Disposable b = s.Subscribe([](int) {});  // no error handler: the error is logged
    s.OnError(std::make_exception_ptr(std::runtime_error("broken pipe")));
    EXPECT_EQ(seen, "broken pipe");
    // Exactly one message: the error that reached a's handler is not logged as well.
    EXPECT_EQ(capture->Messages(LogType::Exception), std::vector<std::string>{"broken pipe"});
    // Emptied so that the next check proves the stored error was delivered again, to the late
    // subscriber.
    seen.clear();
    Disposable late = s.Subscribe([](int) {}, onError, [] { FAIL() << "a failed subject does not complete"; });
    EXPECT_EQ(seen, "broken pipe");
}

TEST(SubjectTest, UnitStreamsTakeHandlersWithoutArguments) {
    Subject<Unit> s;
    int clicks = 0;
    Disposable d = s.Subscribe([&] { ++clicks; });
    s.OnNext(unit);
    s.OnNext(Unit{});
    EXPECT_EQ(clicks, 2);
}
