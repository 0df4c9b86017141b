/*
 * Keeps a list of pending observers and, once per Update phase, calls those whose time or frame
 * has come. Schedule adds an entry and returns a handle whose disposal goes through Remove; Run
 * does the calling. Callbacks may schedule or dispose while Run walks the list, so during a pass
 * entries are only appended or marked with id 0, and the marked ones are erased at its end.
 */
#include "engine/rx/FrameScheduler.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine::rx {

namespace {
// Frame times are sums of float frame deltas: allow for their rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

FrameScheduler::FrameScheduler(World& world) : world_(world), core_(std::make_shared<Core>()) {
    hook_ = world_.AddHook(Phase::Update, [this] { Run(); }, kUpdateOrder);
}

FrameScheduler::~FrameScheduler() { world_.RemoveHook(hook_); }

size_t FrameScheduler::pendingCount() const {
    return static_cast<size_t>(
        std::count_if(core_->entries.begin(), core_->entries.end(), [](const Entry& e) { return e.id != 0; }));
}

// Timers turn a delay into an absolute time on their own clock: 2 seconds asked for at time 10
// gives due 12. Ids start at 1, which leaves 0 free as the removed mark.
Disposable FrameScheduler::Schedule(detail::FrameStreamKind kind, double seconds, Observer<Unit> observer) {
    const TimeState& t = world_.time();
    double due = 0;
    if (kind == detail::FrameStreamKind::ScaledTimer) due = t.time + seconds;
    if (kind == detail::FrameStreamKind::UnscaledTimer) due = t.unscaledTime + seconds;
    uint64_t id = ++core_->nextId;
    core_->entries.push_back(
        Entry{id, kind, due, t.frameCount, std::make_unique<Observer<Unit>>(std::move(observer))});
    // The weak pointer lets the handle outlive the scheduler: the lock then fails and disposal
    // does nothing.
    return Disposable([weak = std::weak_ptr<Core>(core_), id] {
        if (auto core = weak.lock()) Remove(*core, id);
    });
}

void FrameScheduler::Remove(Core& core, uint64_t id) {
    for (size_t i = 0; i < core.entries.size(); ++i) {
        if (core.entries[i].id != id) continue;
        if (core.running) {
            core.entries[i].id = 0;  // the pass in progress may be calling it: free it afterwards
            core.dirty = true;
        } else {
            core.entries.erase(core.entries.begin() + static_cast<long>(i));
        }
        return;
    }
}

void FrameScheduler::Run() {
    // This copy keeps the entries alive should a callback destroy the scheduler.
    auto core = core_;
    const TimeState& t = world_.time();
    const double now = t.time, unscaledNow = t.unscaledTime;
    const int frame = t.frameCount;
    core->running = true;
    // Entries added while this pass runs wait for the next frame.
    const size_t n = core->entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = core->entries[i];
        if (e.id == 0) continue;
        bool due = false;
        switch (e.kind) {
            // With due 12, a clock at 11.9999995 already fires.
            case detail::FrameStreamKind::ScaledTimer: due = now + kTimeEpsilon >= e.due; break;
            case detail::FrameStreamKind::UnscaledTimer: due = unscaledNow + kTimeEpsilon >= e.due; break;
            case detail::FrameStreamKind::NextFrame:
            // An entry made in frame 7 first fires in frame 8, even if it was added before that
            // frame's pass.
            case detail::FrameStreamKind::EveryUpdate: due = frame > e.frame; break;
        }
        if (!due) continue;
        try {
            if (e.kind == detail::FrameStreamKind::EveryUpdate) {
                // The observer stays where it is (on the heap) even if the list grows meanwhile.
                Observer<Unit>* o = e.observer.get();
                o->OnNext(Unit{});
            } else {
                // One-shot entries are taken out and marked before the call, since a callback that
                // schedules may reallocate the list and leave e dangling. If OnNext throws,
                // OnCompleted is skipped and the entry is still removed.
                auto o = std::move(e.observer);
                e.id = 0;
                core->dirty = true;
                o->OnNext(Unit{});
                o->OnCompleted();
            }
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    core->running = false;
    if (core->dirty) {
        std::erase_if(core->entries, [](const Entry& e) { return e.id == 0; });
        core->dirty = false;
    }
}

namespace detail {
Disposable ScheduleFrameStream(FrameStreamKind kind, double seconds, Observer<Unit> observer) {
    return World::Current().Service<FrameScheduler>().Schedule(kind, seconds, std::move(observer));
}
}  // namespace detail

}  // namespace engine::rx
