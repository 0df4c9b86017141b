/*
 * Drives tasks and component routines from the world's update phases. A task awaiting a Wait goes
 * through await_ready and await_suspend into a list per timing; each Tick evaluates that list,
 * resumes what is finished, and await_resume returns or throws by the outcome. Routines live in
 * one list of states, run at once on Start until their first wait, and are tied to an owner whose
 * deactivation or destruction stops them. Finished states are only marked done, and freed when the
 * outermost tick ends. The free functions at the end choose the world and decline work during its
 * teardown.
 */
#include "engine/async/AsyncLoop.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine::detail {

namespace {

constexpr size_t Index(PlayerLoopTiming t) { return static_cast<size_t>(t); }

// An exception_ptr reveals its type only by being rethrown, hence the throw and catch.
bool IsCancellation(const std::exception_ptr& e) {
    if (!e) return false;
    try {
        std::rethrow_exception(e);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The tolerance keeps rounding in summed frame times from costing an extra tick: for a duration of
// 1 it is 0.000002, so 0.999999 already counts as elapsed.
bool Elapsed(double elapsed, double duration) { return elapsed + 1e-6 * (1.0 + duration) >= duration; }

// Made once and shared. The source is gone when the lambda returns, so the token has to carry the
// cancelled state by itself.
CancellationToken CanceledToken() {
    static const CancellationToken token = [] {
        CancellationTokenSource s;
        s.Cancel();
        return s.Token();
    }();
    return token;
}

// Shared by the loops of all worlds, so a routine's handle cannot match a different routine in
// another world. Ids start at 1.
uint64_t g_nextRoutineId = 0;

}  // namespace

// ---------------------------------------------------------------------------------------------- the service

AsyncLoop::AsyncLoop(World& world) : world_(world) {
    // The hooks capture this, which is why the destructor has to remove them.
    auto add = [&](Phase phase, PlayerLoopTiming t) {
        hooks_[Index(t)] = world_.AddHook(phase, [this, t] { Tick(t); }, kAsyncHookOrder);
    };
    add(Phase::FixedUpdate, PlayerLoopTiming::FixedUpdate);
    add(Phase::Update, PlayerLoopTiming::Update);
    add(Phase::LateUpdate, PlayerLoopTiming::LateUpdate);
    add(Phase::EndOfFrame, PlayerLoopTiming::EndOfFrame);
    // Deactivating an object stops its behaviours' routines at once (even if it is switched on again
    // before the next tick).
    deactivated_ = world_.gameObjectDeactivated.Add([this](GameObject* go) {
        // Walks by index because stopping a routine destroys its frame, and destructors running
        // there may add routines to the vector.
        for (size_t i = 0; i < routines_.size(); ++i) {
            RoutineState& r = *routines_[i];
            if (r.done) continue;
            Behaviour* owner = r.owner.get();
            if (owner && owner->gameObject() == go) StopRoutine(r);
        }
    });
}

AsyncLoop::~AsyncLoop() {
    world_.gameObjectDeactivated.Remove(deactivated_);
    // The world is tearing down (World::tearingDown): new waits are refused from here on.
    for (auto id : hooks_) world_.RemoveHook(id);
    alive_.reset();  // destroy listeners that fire from now on do nothing

    // Routines first: destroying their frames may drop the last handles of tasks.
    for (size_t i = 0; i < routines_.size(); ++i) StopRoutine(*routines_[i]);
    // Then every waiting task resumes with OperationCanceledException. Waits started meanwhile are refused at
    // once, so this ends; the bound only guards against a broken invariant.
    for (int pass = 0; pass < 1000; ++pass) {
        bool any = false;
        for (auto& list : waiting_) {
            // The list is swapped out first, so a resumed task cannot disturb the batch being
            // walked.
            std::vector<Wait*> batch;
            batch.swap(list);
            for (Wait* w : batch) {
                any = true;
                // Must be set before resuming, since await_resume reads it to decide whether to
                // throw.
                w->outcome_ = WaitOutcome::Canceled;
                w->handle_.resume();
            }
        }
        if (!any) break;
    }
    routines_.clear();
    destroyTokens_.clear();
}

AsyncLoop& AsyncLoop::Of(World& world) { return world.Service<AsyncLoop>(); }

AsyncLoop& AsyncLoop::Current() { return Of(World::Current()); }

bool AsyncLoop::ShuttingDown(const World* world) { return world && world->tearingDown(); }

size_t AsyncLoop::waitingTaskCount() const {
    size_t n = 0;
    for (auto& l : waiting_) n += l.size();
    return n;
}

// Done states can remain in the list until the next compaction, so they are filtered out here.
size_t AsyncLoop::runningRoutineCount() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->done; }));
}

// ---------------------------------------------------------------------------------------------- waits

AsyncLoop::Now AsyncLoop::ReadNow(PlayerLoopTiming t) const {
    // Game time is the fixed clock for FixedUpdate waits and the frame clock for the others, so
    // start and elapsed time must both be read with the wait's own timing.
    const TimeState& ts = world_.time();
    return Now{ticks_[Index(t)], ts.frameCount, t == PlayerLoopTiming::FixedUpdate ? ts.fixedTime : ts.time,
               ts.unscaledTime, world_.clock().Now()};
}

void AsyncLoop::Prepare(WaitCondition& c, bool routine) const {
    const Now now = ReadNow(c.timing);
    // A wait can't finish in the tick that started it: begun when the counter is 7, it is first
    // considered at tick 8.
    c.firstTick = now.tick + 1;
    c.firstFrame = 0;
    // Waiting 3 frames from frame 100 makes frame 103 the first possible one.
    if (c.kind == WaitKind::Frames) c.firstFrame = now.frame + c.frames;
    // A routine that starts waiting in frame 100 before that frame's Update tick would otherwise
    // resume in the same frame; this holds it until 101.
    if (routine && c.timing == PlayerLoopTiming::Update) c.firstFrame = std::max(c.firstFrame, now.frame + 1);
    switch (c.kind) {
        case WaitKind::GameTime: c.start = now.game; break;
        case WaitKind::UnscaledTime: c.start = now.unscaled; break;
        case WaitKind::Realtime: c.start = now.real; break;
        default: break;
    }
}

// Returns true when the wait is over for whatever reason, with outcome_ telling which.
// Cancellation is tested before the tick and frame limits, so a cancelled wait ends at the next
// tick of its timing, however long its duration.
bool AsyncLoop::Evaluate(Wait& w, const Now& now) {
    if (w.token_.IsCancellationRequested()) {
        w.outcome_ = WaitOutcome::Canceled;
        return true;
    }
    const WaitCondition& c = w.cond_;
    if (now.tick < c.firstTick || now.frame < c.firstFrame) return false;
    switch (c.kind) {
        case WaitKind::Tick:
        case WaitKind::Frames: break;
        case WaitKind::GameTime:
            if (!Elapsed(now.game - c.start, c.duration)) return false;
            break;
        case WaitKind::UnscaledTime:
            if (!Elapsed(now.unscaled - c.start, c.duration)) return false;
            break;
        case WaitKind::Realtime:
            if (!Elapsed(now.real - c.start, c.duration)) return false;
            break;
        case WaitKind::Until:
            try {
                if (!c.predicate(&w)) return false;
            } catch (...) {
                // Stored and rethrown by await_resume, so a throwing predicate fails the coroutine
                // that waits on it and not the loop.
                w.error_ = std::current_exception();
                w.outcome_ = WaitOutcome::Faulted;
                return true;
            }
            break;
    }
    w.outcome_ = WaitOutcome::Ready;
    return true;
}

// Only the address is kept, so the wait must neither move nor be destroyed until its handle is
// resumed.
void AsyncLoop::Park(Wait& wait) {
    Prepare(wait.cond_, false);
    waiting_[Index(wait.cond_.timing)].push_back(&wait);
}

void AsyncLoop::Tick(PlayerLoopTiming t) {
    const size_t ti = Index(t);
    // Counted even when there is nothing to do, because Prepare and Evaluate compare against this
    // counter.
    ++ticks_[ti];
    if (waiting_[ti].empty() && routines_.empty()) return;
    ++ticking_;
    // Read once, so that all waits in this tick are judged at the same instant.
    const Now now = ReadNow(t);

    // Tasks, in the order they started waiting. A predicate may start new waits: they are kept for later.
    auto& list = waiting_[ti];
    if (!list.empty()) {
        auto& ready = ready_[ti];
        ready.clear();
        // Only the first n entries are evaluated; unfinished ones slide down over the finished.
        // With A, B, C parked, B ready and D added by C's predicate, the list ends as A, C, D.
        const size_t n = list.size();
        size_t keep = 0;
        for (size_t i = 0; i < n; ++i) {
            Wait* w = list[i];
            if (Evaluate(*w, now))
                ready.push_back(w);
            else
                list[keep++] = w;
        }
        for (size_t i = n; i < list.size(); ++i) list[keep++] = list[i];
        // The list is whole again before anything is resumed, because a resumed task may park in
        // it once more.
        list.resize(keep);
        // A parked task is resumed only by its loop, so every frame in `ready` is still alive here.
        for (size_t i = 0; i < ready.size(); ++i) ready[i]->handle_.resume();
        ready.clear();
    }

    // Routines, in the order they started. New ones may be added meanwhile (walk by index).
    for (size_t i = 0; i < routines_.size(); ++i) {
        // States sit behind unique_ptr, so this reference survives growth of the vector while the
        // routine runs.
        RoutineState& r = *routines_[i];
        if (r.done) continue;
        Behaviour* owner = r.owner.get();
        // Checked at each timing, not just the one the routine waits for.
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            StopRoutine(r);
            continue;
        }
        // A running routine has no wait, so a nested tick does not resume it a second time.
        if (!r.wait || r.wait->cond_.timing != t) continue;
        if (Evaluate(*r.wait, now)) ResumeRoutine(r);
    }

    --ticking_;
    // Only the outermost tick may free states, since outer loops still hold references and indices
    // into the list.
    if (ticking_ == 0 && routinesDirty_) CompactRoutines();
}

// ---------------------------------------------------------------------------------------------- routines

Coroutine AsyncLoop::Start(Behaviour* owner, IEnumerator routine) {
    // The frame is owned here from now on: each path below either destroys it or hands it to a
    // RoutineState.
    IEnumerator::Handle h = routine.Release();
    if (!h) return {};
    auto refuse = [&](const std::string& why) {
        h.destroy();
        Debug::LogError("Coroutine couldn't be started because " + why);
        return Coroutine();
    };
    if (ShuttingDown(&world_)) {
        h.destroy();
        return {};
    }
    // An object being destroyed is marked before its behaviours' OnDestroy, its components only afterwards.
    if (!owner || owner->IsDestroying() || !owner->gameObject() || owner->gameObject()->IsDestroying())
        return refuse("its behaviour is destroyed");
    GameObject* go = owner->gameObject();
    if (go->IsPrefabAsset()) return refuse("the game object '" + go->name() + "' is a prefab asset");
    if (!go->activeInHierarchy()) return refuse("the game object '" + go->name() + "' is inactive");

    WatchOwner(owner);
    auto state = std::make_unique<RoutineState>();
    RoutineState& r = *state;
    r.loop = this;
    r.id = ++g_nextRoutineId;
    r.owner = owner;
    r.ownerId = owner->GetInstanceID();
    // top stays the outermost frame and is the one destroyed; resume moves to whichever frame is
    // waiting.
    r.top = h;
    r.resume = h;
    // Lets code inside the coroutine reach its state, and through it this loop.
    h.promise().state = &r;
    routines_.push_back(std::move(state));
    const Coroutine handle(r.id);
    ResumeRoutine(r);  // states are freed only between ticks, never during this call
    return handle;
}

// h may be the frame of a nested routine; keeping it lets the loop resume that frame directly
// while r.top stays unchanged.
void AsyncLoop::ParkRoutine(RoutineState& r, Wait& wait, std::coroutine_handle<> h) {
    Prepare(wait.cond_, true);
    r.wait = &wait;
    r.resume = h;
}

void AsyncLoop::ResumeRoutine(RoutineState& r) {
    // Cleared first, because the Wait may cease to exist once its coroutine continues.
    r.wait = nullptr;
    r.running = true;
    r.resume.resume();
    r.running = false;
    if (r.top.done()) {
        // Copied out before the frame is destroyed, as the promise holding it lives in that frame.
        std::exception_ptr error = r.top.promise().error;
        // Marked before the destroy, so that a stop requested by a destructor in the frame returns
        // at once.
        r.done = true;
        routinesDirty_ = true;
        std::exchange(r.top, {}).destroy();
        // Cancellation is a normal way to end and is not logged.
        if (error && !IsCancellation(error)) Debug::LogException(error);
        return;
    }
    // Carries out a stop requested while the routine was running, now that it is suspended.
    if (r.stopRequested) StopRoutine(r);
}

void AsyncLoop::StopRoutine(RoutineState& r) {
    if (r.done) return;
    // A frame can't be destroyed while it executes, so a routine that stops itself runs on to its
    // next suspension, where ResumeRoutine finishes the job.
    if (r.running) {
        r.stopRequested = true;
        return;
    }
    r.done = true;
    r.wait = nullptr;
    routinesDirty_ = true;
    if (auto top = std::exchange(r.top, {})) top.destroy();  // nested routines go with it
}

// An id that matches no state is ignored. Returning right after the stop matters: destroying the
// frame may run code that grows the vector and invalidates the loop's iterators.
void AsyncLoop::Stop(const Coroutine& c) {
    if (!c) return;
    for (auto& r : routines_)
        if (r->id == c.id_) {
            StopRoutine(*r);
            return;
        }
}

// Compares the id saved at the start and not r.owner, which may already be null when this runs
// from a destroy listener.
void AsyncLoop::StopAll(int ownerId) {
    for (size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i]->ownerId == ownerId) StopRoutine(*routines_[i]);
}

// Registers one destroy listener per owner, however many routines it starts. The listener may
// outlive the loop, so it tests the weak alive_ before touching this.
void AsyncLoop::WatchOwner(Behaviour* owner) {
    const int id = owner->GetInstanceID();
    if (!watchedOwners_.insert(id).second) return;
    owner->AddDestroyListener([alive = std::weak_ptr<int>(alive_), this, id] {
        if (alive.expired()) return;
        watchedOwners_.erase(id);
        StopAll(id);
    });
}

void AsyncLoop::CompactRoutines() {
    std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& r) { return r->done; });
    routinesDirty_ = false;
}

// ---------------------------------------------------------------------------------------------- destroy tokens

CancellationToken AsyncLoop::DestroyToken(Object* obj, bool dying, bool isGameObject) {
    if (!obj || dying) return CanceledToken();
    const int id = obj->GetInstanceID();
    if (auto it = destroyTokens_.find(id); it != destroyTokens_.end()) return it->second.Token();
    CancellationToken token = destroyTokens_.emplace(id, CancellationTokenSource()).first->second.Token();
    auto listener = [alive = std::weak_ptr<int>(alive_), this, id] {
        if (alive.expired()) return;
        auto it = destroyTokens_.find(id);
        if (it == destroyTokens_.end()) return;
        // Moved out and erased before cancelling, so code run by the cancellation finds the map
        // without this entry and no iterator is left in use.
        CancellationTokenSource source = std::move(it->second);
        destroyTokens_.erase(it);
        source.Cancel();
    };
    // The flag selects the downcast, so it must match the real type of obj.
    if (isGameObject)
        static_cast<GameObject*>(obj)->AddDestroyListener(std::move(listener));
    else
        static_cast<Component*>(obj)->AddDestroyListener(std::move(listener));
    return token;
}

// A component also counts as dying when its game object is being destroyed, even if it is not yet
// marked itself.
CancellationToken AsyncLoop::DestroyToken(Component* c) {
    const bool dying = c && (c->IsDestroying() || !c->gameObject() || c->gameObject()->IsDestroying());
    return DestroyToken(c, dying, false);
}

CancellationToken AsyncLoop::DestroyToken(GameObject* go) { return DestroyToken(go, go && go->IsDestroying(), true); }

void ParkRoutine(RoutineState& state, Wait& wait, std::coroutine_handle<> h) {
    state.loop->ParkRoutine(state, wait, h);
}

// ---------------------------------------------------------------------------------------------- Wait

bool Wait::await_ready() {
    outcome_ = WaitOutcome::Pending;
    error_ = nullptr;
    if (token_.IsCancellationRequested() || AsyncLoop::ShuttingDown(World::CurrentOrNull())) {
        outcome_ = WaitOutcome::Canceled;
        return true;
    }
    if (cond_.kind == WaitKind::Frames && cond_.frames <= 0) {
        outcome_ = WaitOutcome::Ready;
        return true;
    }
    if (cond_.kind == WaitKind::Until && cond_.predicate(this)) {
        outcome_ = WaitOutcome::Ready;
        return true;
    }
    return false;
}

// Parks in the current world's loop, since a Wait carries no world of its own.
void Wait::await_suspend(std::coroutine_handle<> h) {
    handle_ = h;
    AsyncLoop::Current().Park(*this);
}

// Runs inside the awaiting coroutine, so cancellation and predicate errors surface at its
// co_await.
void Wait::await_resume() const {
    switch (outcome_) {
        case WaitOutcome::Canceled: throw OperationCanceledException();
        case WaitOutcome::Faulted: std::rethrow_exception(error_);
        default: return;
    }
}

Wait MakeDelay(double seconds, DelayType type, PlayerLoopTiming timing, CancellationToken token) {
    WaitCondition c;
    c.kind = type == DelayType::DeltaTime           ? WaitKind::GameTime
             : type == DelayType::UnscaledDeltaTime ? WaitKind::UnscaledTime
                                                    : WaitKind::Realtime;
    c.timing = timing;
    // Negative and NaN values both fail the comparison and become 0. A zero delay still waits for
    // the next tick of its timing.
    c.duration = seconds > 0 ? seconds : 0;
    return Wait(c, std::move(token));
}

}  // namespace engine::detail

namespace engine {

using detail::AsyncLoop;
using detail::Wait;
using detail::WaitCondition;
using detail::WaitKind;

Wait DelayFrame(int frames, PlayerLoopTiming timing, CancellationToken token) {
    WaitCondition c;
    c.kind = WaitKind::Frames;
    c.timing = timing;
    // Zero or fewer frames completes at once in await_ready.
    c.frames = frames > 0 ? frames : 0;
    return Wait(c, std::move(token));
}

Wait NextFrame(PlayerLoopTiming timing, CancellationToken token) { return DelayFrame(1, timing, std::move(token)); }

// Waits for the next tick of the timing, which may still fall in the current frame; NextFrame
// needs the frame count to grow.
Wait Yield(PlayerLoopTiming timing, CancellationToken token) {
    WaitCondition c;
    c.kind = WaitKind::Tick;
    c.timing = timing;
    return Wait(c, std::move(token));
}

// The world of the object a call acts for (the current one when there is none).
static World* WorldFor(const Component* c) {
    if (c && c->gameObject()) return &c->world();
    return World::CurrentOrNull();
}

// With no world, or one in teardown, the routine never starts and the handle is empty.
Coroutine StartCoroutine(Behaviour* owner, IEnumerator routine) {
    World* w = WorldFor(owner);
    if (!w || AsyncLoop::ShuttingDown(w)) return {};
    return AsyncLoop::Of(*w).Start(owner, std::move(routine));
}

void StopCoroutine(const Coroutine& routine) {
    // A handle holds an id but no owner, so the search is made in the current world.
    World* w = World::CurrentOrNull();
    if (!w || AsyncLoop::ShuttingDown(w)) return;
    if (auto* loop = w->FindService<AsyncLoop>()) loop->Stop(routine);
}

void StopAllCoroutines(Behaviour* owner) {
    World* w = WorldFor(owner);
    if (!owner || !w || AsyncLoop::ShuttingDown(w)) return;
    if (auto* loop = w->FindService<AsyncLoop>()) loop->StopAll(owner->GetInstanceID());
}

Behaviour* CoroutineHost::Owner() {
    // The mixin has no Behaviour base of its own, so this is a cross-cast that succeeds only if
    // the complete object is also a Behaviour.
    auto* b = dynamic_cast<Behaviour*>(this);
    if (!b) throw std::logic_error("[CoroutineHost] Mix CoroutineHost into a Behaviour");
    return b;
}

Coroutine CoroutineHost::StartCoroutine(IEnumerator routine) { return engine::StartCoroutine(Owner(), std::move(routine)); }
void CoroutineHost::StopCoroutine(const Coroutine& routine) { engine::StopCoroutine(routine); }
void CoroutineHost::StopAllCoroutines() { engine::StopAllCoroutines(Owner()); }

CancellationToken GetCancellationTokenOnDestroy(Component* component) {
    World* w = WorldFor(component);
    // An already cancelled token makes later waits end immediately, where a live one would have
    // nobody to cancel it.
    if (!w || AsyncLoop::ShuttingDown(w)) {
        CancellationTokenSource s;
        s.Cancel();
        return s.Token();
    }
    return AsyncLoop::Of(*w).DestroyToken(component);
}

CancellationToken GetCancellationTokenOnDestroy(GameObject* gameObject) {
    // A null object falls back to the current world, whose loop then answers with a cancelled
    // token.
    World* w = gameObject ? &gameObject->world() : World::CurrentOrNull();
    if (!w || AsyncLoop::ShuttingDown(w)) {
        CancellationTokenSource s;
        s.Cancel();
        return s.Token();
    }
    return AsyncLoop::Of(*w).DestroyToken(gameObject);
}

}  // namespace engine
