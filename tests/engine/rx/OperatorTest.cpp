/*
 * Pushes values by hand through a Subject and compares the exact sequence of values and endings
 * that comes out of an operator chain. Recorder turns each notification into one string, so a
 * single vector comparison checks the values, their order and the ending together. Delivery is
 * synchronous: the log can be compared as soon as OnNext returns. Each Disposable stays in a local
 * while values are sent, because giving up the handle ends the subscription.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/rx/Subject.h"

using namespace engine;
using namespace engine::rx;

namespace {
// Records what a stream sends: values, then "done" or "error: <what>".
template <class T>
struct Recorder {
    std::vector<std::string> log;
    // The handlers hold a pointer to this recorder, so it must neither move nor die while
    // subscribed. The tests declare it before its Disposable, which is therefore destroyed first.
    Disposable Attach(const Observable<T>& o) {
        return o.Subscribe([this](const T& v) { log.push_back(ToString(v)); },
                           [this](std::exception_ptr e) {
                               try {
                                   std::rethrow_exception(e);
                               } catch (const std::exception& ex) {
                                   log.push_back(std::string("error: ") + ex.what());
                               }
                           },
                           [this] { log.push_back("done"); });
    }
    static std::string ToString(const std::string& s) { return s; }
    static std::string ToString(int v) { return std::to_string(v); }
};
}  // namespace

TEST(OperatorTest, WhereSelectSkipTakeCompose) {
    Subject<int> s;
    Recorder<std::string> r;
    // Skip sits after Where and so counts even values only: it drops 2, not 1. Take ends the
    // stream together with "#6", and 8 and 10 leave no trace.
    Disposable d = r.Attach(s.AsObservable()
                                .Where([](int v) { return v % 2 == 0; })
                                .Skip(1)
                                .Select([](int v) { return "#" + std::to_string(v); })
                                .Take(2));
    for (int v = 1; v <= 10; ++v) s.OnNext(v);
    // Even values 2, 4, 6, 8, 10; skip one; take two.
    EXPECT_EQ(r.log, (std::vector<std::string>{"#4", "#6", "done"}));
    EXPECT_FALSE(s.HasObservers());  // Take let go of the subject when it completed
}

TEST(OperatorTest, TakeCountsAndCompletions) {
    struct Case {
        int take;
        int sent;
        bool completeSource;
        std::vector<std::string> expected;
    };
    // Take completes with its last value, not on the one after: three of three already gives
    // "done". Two of five stays open unless the source itself completes.
    const std::vector<Case> cases = {
        {0, 3, false, {"done"}},
        {1, 3, false, {"1", "done"}},
        {3, 3, false, {"1", "2", "3", "done"}},
        {5, 2, false, {"1", "2"}},
        {5, 2, true, {"1", "2", "done"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "take " << c.take << " of " << c.sent);
        Subject<int> s;
        Recorder<int> r;
        Disposable d = r.Attach(s.AsObservable().Take(c.take));
        for (int v = 1; v <= c.sent; ++v) s.OnNext(v);
        if (c.completeSource) s.OnCompleted();
        EXPECT_EQ(r.log, c.expected);
    }
}

TEST(OperatorTest, FirstTakesOneValueOrFailsOnAnEmptySource) {
    Subject<int> s;
    Recorder<int> r;
    Disposable d = r.Attach(s.AsObservable().First());
    s.OnNext(7);
    s.OnNext(8);
    EXPECT_EQ(r.log, (std::vector<std::string>{"7", "done"}));

    Subject<int> empty;
    Recorder<int> r2;
    Disposable d2 = r2.Attach(empty.AsObservable().First());
    empty.OnCompleted();
    ASSERT_EQ(r2.log.size(), 1u);
    EXPECT_NE(r2.log[0].find("error: "), std::string::npos);

    // A source that sends at once while being subscribed to.
    Recorder<int> r3;
    // Return delivers 5 and completes before Subscribe has handed back a Disposable, so First must
    // be able to finish without that handle.
    Disposable d3 = r3.Attach(Observable<int>::Return(5).First());
    EXPECT_EQ(r3.log, (std::vector<std::string>{"5", "done"}));
}

TEST(OperatorTest, DisposingInsideAHandlerStopsTheChain) {
    Subject<int> s;
    std::vector<int> seen;
    // Declared ahead of the subscription so that the handler can refer to it; it is assigned by
    // the time the first value is sent.
    Disposable d;
    d = s.AsObservable().Take(3).Subscribe([&](int v) {
        seen.push_back(v);
        // Only one of Take's three values has passed, so it is this call, made from within the
        // send, that ends the chain.
        d.Dispose();
    });
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_FALSE(s.HasObservers());
}

TEST(OperatorTest, ErrorsPassThroughOperators) {
    Subject<int> s;
    Recorder<int> r;
    Disposable d = r.Attach(s.AsObservable().Where([](int) { return true; }).Select([](int v) { return v * 2; }).Skip(0));
    s.OnNext(2);
    s.OnError(std::make_exception_ptr(std::runtime_error("no signal")));
    EXPECT_EQ(r.log, (std::vector<std::string>{"4", "error: no signal"}));
}

TEST(OperatorTest, EachSubscriptionHasItsOwnCounters) {
    Subject<int> s;
    // This only describes the chain; counting starts afresh at each Subscribe. Observer a skips 1
    // and takes 2, while b joins after 1, skips 2 and takes 3.
    auto skipped = s.AsObservable().Skip(1).Take(1);
    Recorder<int> a, b;
    Disposable da = a.Attach(skipped);
    s.OnNext(1);
    Disposable db = b.Attach(skipped);
    s.OnNext(2);
    s.OnNext(3);
    EXPECT_EQ(a.log, (std::vector<std::string>{"2", "done"}));
    EXPECT_EQ(b.log, (std::vector<std::string>{"3", "done"}));
}
