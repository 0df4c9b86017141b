#pragma once
// Streams of values: an Observer receives OnNext values, then at most one OnError or OnCompleted. An
// Observable<T> is anything that can be subscribed to (a Subject, a timer, a signal, a button's clicks):
// a small copyable value that shares its subscribe function. Subscribing returns a Disposable; the
// subscription ends when it is disposed (or dropped).
//
//     Disposable d = clicks.Where([](const Click& c) { return c.count == 2; })
//                          .Select([](const Click& c) { return c.position; })
//                          .Take(1)
//                          .Subscribe([this](Vector2 p) { Zoom(p); });
//
// Handlers may take the value (const T&) or nothing at all. An error that reaches an observer without an
// error handler is logged.
//
// Frame streams, driven by the frame loop's Update phase (after the behaviours' Update and the tickables):
//     Observable<Unit>::Timer(seconds)          once, after that much scaled game time (stands still at
//                                               time scale 0), then completes
//     Observable<Unit>::TimerUnscaled(seconds)  the same in unscaled time
//     Observable<Unit>::NextFrame()             once, in the next frame's update, then completes
//     Observable<Unit>::EveryUpdate()           every frame's update, from the next frame on
// Disposing a subscription cancels it.
#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Unit.h"

namespace engine::rx {

template <class T>
struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void(std::exception_ptr)> onError;
    std::function<void()> onCompleted;

    void OnNext(const T& value) const {
        if (onNext) onNext(value);
    }
    void OnError(std::exception_ptr error) const {
        if (onError)
            onError(error);
        else
            Debug::LogException(error);
    }
    void OnCompleted() const {
        if (onCompleted) onCompleted();
    }
};

template <class T>
class Observable;

namespace detail {

template <class T, class F>
std::function<void(const T&)> MakeOnNext(F&& f) {
    if constexpr (std::is_invocable_v<F&, const T&>) {
        return std::function<void(const T&)>(std::forward<F>(f));
    } else {
        static_assert(std::is_invocable_v<F&>, "An OnNext handler takes the value (const T&) or nothing");
        return [g = std::forward<F>(f)](const T&) mutable { g(); };
    }
}

enum class FrameStreamKind { ScaledTimer, UnscaledTimer, NextFrame, EveryUpdate };
// Schedules on the current world's frame scheduler (see FrameScheduler.cpp).
Disposable ScheduleFrameStream(FrameStreamKind kind, double seconds, Observer<Unit> observer);

}  // namespace detail

// Subscribe overloads and operators, shared by Observable and Subject.
template <class Derived, class T>
class ObservableOps {
public:
    Disposable Subscribe(Observer<T> observer) const { return self().SubscribeObserver(std::move(observer)); }

    template <class OnNext>
        requires(!std::same_as<std::remove_cvref_t<OnNext>, Observer<T>>)
    Disposable Subscribe(OnNext&& onNext) const {
        return self().SubscribeObserver(Observer<T>{detail::MakeOnNext<T>(std::forward<OnNext>(onNext)), {}, {}});
    }

    // The second handler is either onError(std::exception_ptr) or onCompleted().
    template <class OnNext, class Second>
    Disposable Subscribe(OnNext&& onNext, Second&& second) const {
        Observer<T> o{detail::MakeOnNext<T>(std::forward<OnNext>(onNext)), {}, {}};
        if constexpr (std::is_invocable_v<Second&, std::exception_ptr>) {
            o.onError = std::forward<Second>(second);
        } else {
            static_assert(std::is_invocable_v<Second&>, "The second handler is onError(exception_ptr) or onCompleted()");
            o.onCompleted = std::forward<Second>(second);
        }
        return self().SubscribeObserver(std::move(o));
    }

    template <class OnNext, class OnError, class OnCompleted>
    Disposable Subscribe(OnNext&& onNext, OnError&& onError, OnCompleted&& onCompleted) const {
        return self().SubscribeObserver(Observer<T>{detail::MakeOnNext<T>(std::forward<OnNext>(onNext)),
                                                    std::forward<OnError>(onError),
                                                    std::forward<OnCompleted>(onCompleted)});
    }

    // Only the values for which pred holds.
    template <class Pred>
    Observable<T> Where(Pred pred) const;
    // Each value mapped through fn.
    template <class Fn>
    auto Select(Fn fn) const -> Observable<std::remove_cvref_t<std::invoke_result_t<Fn&, const T&>>>;
    // The first count values, then completes (and lets go of the source).
    Observable<T> Take(int count) const;
    // The first value, then completes; an error if the source completes with no value.
    Observable<T> First() const;
    // Every value after the first count.
    Observable<T> Skip(int count) const;

private:
    const Derived& self() const { return static_cast<const Derived&>(*this); }
};

template <class T>
class Observable : public ObservableOps<Observable<T>, T> {
public:
    using SubscribeFn = std::function<Disposable(Observer<T>)>;

    // A stream that never sends anything.
    Observable() = default;
    explicit Observable(SubscribeFn subscribe) : subscribe_(std::make_shared<const SubscribeFn>(std::move(subscribe))) {}

    Disposable SubscribeObserver(Observer<T> observer) const {
        if (!subscribe_) return Disposable();
        return (*subscribe_)(std::move(observer));
    }
    const Observable& AsObservable() const { return *this; }

    // Frame streams (see the top of this file).
    static Observable<Unit> Timer(double seconds)
        requires std::same_as<T, Unit>
    {
        return FrameStream(detail::FrameStreamKind::ScaledTimer, seconds);
    }
    static Observable<Unit> TimerUnscaled(double seconds)
        requires std::same_as<T, Unit>
    {
        return FrameStream(detail::FrameStreamKind::UnscaledTimer, seconds);
    }
    static Observable<Unit> NextFrame()
        requires std::same_as<T, Unit>
    {
        return FrameStream(detail::FrameStreamKind::NextFrame, 0);
    }
    static Observable<Unit> EveryUpdate()
        requires std::same_as<T, Unit>
    {
        return FrameStream(detail::FrameStreamKind::EveryUpdate, 0);
    }
    // A stream that completes as soon as it is subscribed to.
    static Observable Empty() {
        return Observable([](Observer<T> o) {
            o.OnCompleted();
            return Disposable();
        });
    }
    // A stream that sends one value, then completes, as soon as it is subscribed to.
    static Observable Return(T value) {
        return Observable([value = std::move(value)](Observer<T> o) {
            o.OnNext(value);
            o.OnCompleted();
            return Disposable();
        });
    }

private:
    static Observable<Unit> FrameStream(detail::FrameStreamKind kind, double seconds) {
        return Observable<Unit>([kind, seconds](Observer<Unit> o) {
            return detail::ScheduleFrameStream(kind, seconds, std::move(o));
        });
    }
    std::shared_ptr<const SubscribeFn> subscribe_;
};

// ---------------------------------------------------------------------------------------------- operators

template <class Derived, class T>
template <class Pred>
Observable<T> ObservableOps<Derived, T>::Where(Pred pred) const {
    Observable<T> source = self().AsObservable();
    return Observable<T>([source, pred](Observer<T> down) {
        auto onNext = [pred, next = std::move(down.onNext)](const T& v) {
            if (pred(v) && next) next(v);
        };
        return source.SubscribeObserver(Observer<T>{onNext, std::move(down.onError), std::move(down.onCompleted)});
    });
}

template <class Derived, class T>
template <class Fn>
auto ObservableOps<Derived, T>::Select(Fn fn) const
    -> Observable<std::remove_cvref_t<std::invoke_result_t<Fn&, const T&>>> {
    using U = std::remove_cvref_t<std::invoke_result_t<Fn&, const T&>>;
    Observable<T> source = self().AsObservable();
    return Observable<U>([source, fn](Observer<U> down) {
        auto onNext = [fn, next = std::move(down.onNext)](const T& v) mutable {
            if (next) next(fn(v));
        };
        return source.SubscribeObserver(Observer<T>{onNext, std::move(down.onError), std::move(down.onCompleted)});
    });
}

namespace detail {
// A subscription that can stop itself from inside its own callbacks (Take, First).
template <class T>
struct LimitState {
    Observer<T> down;
    int left = 0;
    bool stopped = false;  // completed, failed or disposed: nothing more goes down
    Disposable upstream;
};
}  // namespace detail

template <class Derived, class T>
Observable<T> ObservableOps<Derived, T>::Take(int count) const {
    Observable<T> source = self().AsObservable();
    return Observable<T>([source, count](Observer<T> down) -> Disposable {
        if (count <= 0) {
            down.OnCompleted();
            return Disposable();
        }
        auto st = std::make_shared<detail::LimitState<T>>();
        st->down = std::move(down);
        st->left = count;
        Disposable up = source.SubscribeObserver(Observer<T>{
            [st](const T& v) {
                if (st->stopped) return;
                bool last = --st->left == 0;
                if (last) st->stopped = true;
                auto keep = st;  // the handlers below may dispose the subscription
                st->down.OnNext(v);
                if (last) {
                    st->down.OnCompleted();
                    st->upstream.Dispose();
                }
            },
            [st](std::exception_ptr e) {
                if (st->stopped) return;
                st->stopped = true;
                st->down.OnError(e);
            },
            [st] {
                if (st->stopped) return;
                st->stopped = true;
                st->down.OnCompleted();
            }});
        if (st->stopped)
            up.Dispose();
        else
            st->upstream = std::move(up);
        return Disposable([st] {
            st->stopped = true;
            st->upstream.Dispose();
        });
    });
}

template <class Derived, class T>
Observable<T> ObservableOps<Derived, T>::First() const {
    Observable<T> source = self().AsObservable();
    return Observable<T>([source](Observer<T> down) -> Disposable {
        auto st = std::make_shared<detail::LimitState<T>>();
        st->down = std::move(down);
        Disposable up = source.SubscribeObserver(Observer<T>{
            [st](const T& v) {
                if (st->stopped) return;
                st->stopped = true;
                auto keep = st;
                st->down.OnNext(v);
                st->down.OnCompleted();
                st->upstream.Dispose();
            },
            [st](std::exception_ptr e) {
                if (st->stopped) return;
                st->stopped = true;
                st->down.OnError(e);
            },
            [st] {
                if (st->stopped) return;
                st->stopped = true;
                st->down.OnError(std::make_exception_ptr(std::runtime_error("[Observable] First: the sequence completed with no value")));
            }});
        if (st->stopped)
            up.Dispose();
        else
            st->upstream = std::move(up);
        return Disposable([st] {
            st->stopped = true;
            st->upstream.Dispose();
        });
    });
}

template <class Derived, class T>
Observable<T> ObservableOps<Derived, T>::Skip(int count) const {
    Observable<T> source = self().AsObservable();
    return Observable<T>([source, count](Observer<T> down) {
        auto onNext = [left = count, next = std::move(down.onNext)](const T& v) mutable {
            if (left > 0) {
                --left;
                return;
            }
            if (next) next(v);
        };
        return source.SubscribeObserver(Observer<T>{onNext, std::move(down.onError), std::move(down.onCompleted)});
    });
}

}  // namespace engine::rx
