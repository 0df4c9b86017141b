#pragma once
// A Subject is both ends of a stream: the owner calls OnNext / OnError / OnCompleted, everyone else subscribes
// (directly or through AsObservable()).
//
// - Values go to the observers in the order they subscribed, inside the OnNext call.
// - Subscribing or unsubscribing while a value is being sent is safe: an observer removed during the call
//   gets nothing more, one added during the call gets the next value.
// - After OnCompleted (or OnError) nothing more is sent; a later subscriber gets the completion (or the
//   error) at once.
// - Subscriptions and observables taken from a subject may outlive it; they simply receive nothing more.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/rx/Observable.h"

namespace engine::rx {

template <class T>
class Subject : public ObservableOps<Subject<T>, T> {
public:
    Subject() : state_(std::make_shared<State>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value) {
        auto st = state_;  // an observer may destroy this subject
        if (st->stopped) return;
        Depth guard(*st);
        size_t n = st->nodes.size();
        for (size_t i = 0; i < n; ++i) {
            Node* node = st->nodes[i].get();
            if (node->alive) node->observer.OnNext(value);
        }
    }
    void OnError(std::exception_ptr error) {
        auto st = state_;
        if (st->stopped) return;
        st->stopped = true;
        st->error = error;
        for (auto& node : TakeNodes(*st))
            if (node->alive) node->observer.OnError(error);
    }
    void OnCompleted() {
        auto st = state_;
        if (st->stopped) return;
        st->stopped = true;
        for (auto& node : TakeNodes(*st))
            if (node->alive) node->observer.OnCompleted();
    }

    bool HasObservers() const {
        for (auto& node : state_->nodes)
            if (node->alive) return true;
        return false;
    }
    bool IsCompleted() const { return state_->stopped; }

    Disposable SubscribeObserver(Observer<T> observer) const { return SubscribeTo(state_, std::move(observer)); }

    Observable<T> AsObservable() const {
        return Observable<T>([st = state_](Observer<T> o) { return SubscribeTo(st, std::move(o)); });
    }
    operator Observable<T>() const { return AsObservable(); }  // NOLINT: a subject is an observable

private:
    struct Node {
        uint64_t id;
        Observer<T> observer;
        bool alive = true;
    };
    struct State {
        std::vector<std::shared_ptr<Node>> nodes;
        uint64_t nextId = 0;
        int depth = 0;  // OnNext calls in progress
        bool dirty = false;
        bool stopped = false;
        std::exception_ptr error;
    };
    struct Depth {
        explicit Depth(State& s) : st(s) { ++st.depth; }
        ~Depth() {
            if (--st.depth == 0 && st.dirty) {
                std::erase_if(st.nodes, [](const std::shared_ptr<Node>& n) { return !n->alive; });
                st.dirty = false;
            }
        }
        State& st;
    };

    static std::vector<std::shared_ptr<Node>> TakeNodes(State& st) {
        auto nodes = std::move(st.nodes);
        st.nodes.clear();
        return nodes;
    }

    static Disposable SubscribeTo(const std::shared_ptr<State>& st, Observer<T> observer) {
        if (st->stopped) {
            if (st->error)
                observer.OnError(st->error);
            else
                observer.OnCompleted();
            return Disposable();
        }
        uint64_t id = ++st->nextId;
        st->nodes.push_back(std::make_shared<Node>(Node{id, std::move(observer)}));
        return Disposable([weak = std::weak_ptr<State>(st), id] {
            auto s = weak.lock();
            if (!s) return;
            for (size_t i = 0; i < s->nodes.size(); ++i) {
                if (s->nodes[i]->id != id) continue;
                s->nodes[i]->alive = false;
                if (s->depth > 0)
                    s->dirty = true;
                else
                    s->nodes.erase(s->nodes.begin() + static_cast<long>(i));
                return;
            }
        });
    }

    std::shared_ptr<State> state_;
};

}  // namespace engine::rx
