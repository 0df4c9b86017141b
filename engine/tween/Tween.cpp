/*
 * Runs tweens and sequences and implements the handles that control them. Core::Goto moves a tween
 * to an absolute time, calling Begin once, then Render, then the callbacks and loop accounting. A
 * sequence's Render turns its own time into a playhead position, and Move passes that on to its
 * children through their Goto. User callbacks may kill the tween that runs them, so killed is
 * tested again after each step that can call out. Handles look their core up on every call and do
 * nothing once it is gone.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenService.h"

namespace engine {
namespace tween_detail {

// Runs a callback out of a local variable, so it may replace its own slot without destroying the
// function being executed. While it runs the slot is empty, so a nested Fire of the same slot does
// nothing. Exceptions are logged and go no further. The slot is touched again afterwards, so the
// core that holds it must stay allocated until this returns.
void Fire(std::function<void()>& slot) {
    if (!slot) return;
    std::function<void()> fn;
    fn.swap(slot);
    try {
        fn();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
    if (!slot) slot.swap(fn);  // unless the callback installed a new one
}

// ---------------------------------------------------------------------------------------------- Core

double Core::FullDuration() const {
    int l = EffectiveLoops();
    if (l < 0) return std::numeric_limits<double>::infinity();
    return duration * l;
}

// Takes time including the delay, and may go forwards or backwards. Rendering comes before
// onUpdate, onStepComplete and onComplete, so these see the new value.
void Core::Goto(double time, bool callbacks) {
    if (killed) return;
    elapsed = time;
    double t = time - delay;
    // Inside the delay a tween that has not started leaves its target alone, while a started one
    // that was moved back is held at its start value.
    if (t < 0) {
        if (!started) return;
        t = 0;
    }
    if (!started) {
        // Begin waits until the delay is over, so start values are read as late as possible. A
        // start made with callbacks off passes over onStart.
        started = true;
        Begin();
        if (callbacks && onStart) {
            Fire(onStart);
            if (killed) return;
        }
    }
    // Read after onStart, which may have changed the loop count through the handle.
    const int l = EffectiveLoops();
    const bool done = l >= 0 && t >= FullDuration() - kTimeEpsilon;
    int loop = 0;
    double local = 0;
    if (done) {
        // Uses the last loop at its full length, so the final value is rendered exactly even if
        // the frame ran past the end. A zero-length tween with finite loops lands here at once.
        loop = l > 0 ? l - 1 : 0;
        local = duration;
    } else if (duration > 0) {
        // With duration 0.5 and t = 1.2, q is 2 and local is 0.2. The cap keeps the cast to int in
        // range, and the max removes a tiny negative remainder from rounding.
        double q = std::min(std::floor(t / duration), 1e9);
        loop = static_cast<int>(q);
        local = std::max(0.0, t - q * duration);
        if (l >= 0 && loop >= l) {
            loop = l - 1;
            local = duration;
        }
    }
    Render(loop, local, callbacks);
    if (killed) return;
    if (callbacks && onUpdate) {
        Fire(onUpdate);
        if (killed) return;
    }
    // The loop index equals the number of loops finished so far; at the end all of them count.
    // Three loops of 0.1 s passed in one frame give 3 step callbacks and then one onComplete.
    const int nowLoops = done ? l : loop;
    if (nowLoops > completedLoops) {
        int crossed = std::min(nowLoops - completedLoops, 64);  // a long frame over a tiny loop runs it a few times
        completedLoops = nowLoops;
        if (callbacks && onStepComplete)
            for (int i = 0; i < crossed; ++i) {
                Fire(onStepComplete);
                if (killed) return;
            }
    } else {
        // Moving back lowers the count silently, so the same loops report again when they are
        // replayed.
        completedLoops = nowLoops;
    }
    if (done) {
        // The flag is set before the callback runs, so IsComplete is already true inside it, and
        // further calls at the end do not fire it again. Moving back before the end clears the
        // flag.
        if (!completed) {
            completed = true;
            if (callbacks) Fire(onComplete);
        }
    } else {
        completed = false;
    }
}

// Maps loop and local time to an eased value and hands it to Apply. A lost target marks the tween
// dead instead of touching it.
void Tweener::Render(int loop, double local, bool /*callbacks*/) {
    if (!TargetAlive()) {
        dead = true;
        return;
    }
    // A zero-length tween counts as fully played, which also avoids dividing by zero.
    double n = duration > 0 ? std::min(local / duration, 1.0) : 1.0;
    bool backward = loopType == LoopType::Yoyo && (loop & 1);
    // Odd yoyo loops flip the time before easing, so the way back retraces the same curve: a
    // quarter into loop 1 evaluates at 0.75.
    float t = static_cast<float>(backward ? 1.0 - n : n);
    int cycles = loopType == LoopType::Incremental ? loop : 0;
    Apply(EaseAt(t), cycles);
}

// ---------------------------------------------------------------------------------------------- SequenceCore

bool SequenceCore::Add(Core* t, double at) {
    if (!t || t->killed || t->parent || t->started) return false;
    // Walks up from this sequence so that it cannot end up inside itself.
    for (Core* p = this; p; p = p->parent)
        if (p == t) return false;
    // An endless child would make the sequence infinitely long, so it plays once. Pausing is
    // cleared because a nested tween cannot be resumed through its handle.
    if (t->loops < 0) t->loops = 1;
    t->parent = this;
    t->paused = false;
    double span = t->delay + t->FullDuration();
    items.push_back({at, span, t, {}});
    lastStart = at;
    // Grows and never shrinks: a 2 s child with a 0.5 s delay placed at 0 makes the length at
    // least 2.5.
    duration = std::max(duration, at + span);
    return true;
}

void SequenceCore::AddCallback(std::function<void()> fn, double at) {
    // A null tween marks the item as a callback, which is how Move tells the two kinds apart.
    items.push_back({at, 0, nullptr, std::move(fn)});
    lastStart = at;
    duration = std::max(duration, at);
}

void SequenceCore::AddInterval(double seconds) {
    // The gap starts at the old end, and a following Join starts with it: after 1 s of content and
    // a 0.5 s interval, lastStart is 1 and the length 1.5.
    lastStart = duration;
    duration += std::max(0.0, seconds);
}

void SequenceCore::Move(double from, double to, bool callbacks) {
    // A callback at time T fires once each time the playhead arrives at it: moving forward when
    // from < T <= to, backward when to <= T < from (both with a microsecond of tolerance for frame sums).
    constexpr double eps = kTimeEpsilon;
    if (to >= from) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (killed) return;
            Item& it = items[i];
            if (!it.tween) {
                double t = it.start - eps;
                if (callbacks && from < t && t <= to) Fire(it.callback);
                continue;
            }
            Core* c = it.tween;
            // Children the playhead has not reached stay unstarted, so they read their start
            // values when their turn comes.
            if (c->dead || to < it.start - eps) continue;
            // A child that was jumped over is taken to its end. Once there, the equality test
            // below skips it, so it does not overwrite later children that drive the same value.
            double local = std::clamp(to - it.start, 0.0, it.span);
            if (c->elapsed == local) continue;
            // A child with a lost target drops out alone; the rest of the sequence plays on.
            if (!c->TargetAlive()) {
                c->dead = true;
                continue;
            }
            c->Goto(local, callbacks);
        }
    } else {
        // Backwards, later items first, so the earliest item covering a value wins.
        for (size_t i = items.size(); i-- > 0;) {
            if (killed) return;
            Item& it = items[i];
            if (!it.tween) {
                double t = it.start + eps;
                if (callbacks && to < t && t <= from) Fire(it.callback);
                continue;
            }
            Core* c = it.tween;
            // An unstarted child has changed nothing, so there is nothing to undo.
            if (c->dead || !c->started) continue;
            double local = std::clamp(to - it.start, 0.0, it.span);
            if (c->elapsed == local) continue;
            if (!c->TargetAlive()) {
                c->dead = true;
                continue;
            }
            c->Goto(local, callbacks);
        }
    }
}

// Moves from the stored loop and position to the requested ones, playing out every loop boundary
// in between so that callbacks near the edges still run.
void SequenceCore::Render(int loop, double local, bool callbacks) {
    bool backward = loopType == LoopType::Yoyo && (loop & 1);
    double pos;
    // The linear case skips easing and so keeps double precision; EaseAt works in float.
    if (ease == Ease::Linear && !customEase) {
        pos = backward ? duration - local : local;
    } else {
        double n = duration > 0 ? std::clamp(local / duration, 0.0, 1.0) : 1.0;
        pos = static_cast<double>(EaseAt(static_cast<float>(backward ? 1.0 - n : n))) * duration;
    }
    // Many loops in one go (a tiny looping sequence after a long frame): jump to the end of the one before.
    if (loop - curLoop_ > 3) {
        // The jump is silent, so callbacks in the skipped loops do not fire. From loop 0 to loop
        // 10 this lands at the end of loop 9, leaving one ordinary crossing for the loop below.
        Move(curPos_, LoopEnd(loop - 1), false);
        if (killed) return;
        curLoop_ = loop - 1;
        curPos_ = LoopEnd(curLoop_);
    }
    while (curLoop_ < loop) {
        double end = LoopEnd(curLoop_);
        Move(curPos_, end, callbacks);
        if (killed) return;
        ++curLoop_;
        if (loopType == LoopType::Yoyo) {
            // A yoyo loop begins where the last one ended, so nothing has to be reset.
            curPos_ = end;
        } else {
            Move(end, 0.0, false);  // children back to their start values
            if (killed) return;
            // Set before 0 so that a callback placed at time 0 fires again in the new loop; Move
            // fires when the position it comes from is lower.
            curPos_ = -1;
        }
    }
    while (curLoop_ > loop) {  // played backwards across loops (a nested sequence in a yoyo parent)
        double begin = LoopBegin(curLoop_);
        Move(curPos_, begin, callbacks);
        if (killed) return;
        --curLoop_;
        if (loopType == LoopType::Yoyo) {
            curPos_ = begin;
        } else {
            // The earlier loop is entered from its end, so the children are first brought there
            // silently and then played back.
            Move(begin, duration, false);
            if (killed) return;
            curPos_ = duration;
        }
    }
    Move(curPos_, pos, callbacks);
    if (!killed) curPos_ = pos;
}

}  // namespace tween_detail

// ---------------------------------------------------------------------------------------------- handles

using tween_detail::Core;

namespace tween_detail {

// The service is held weakly, so a handle may outlive it and then simply finds no owner.
TweenService* Handle::Owner() const {
    auto s = service_.lock();
    return s ? *s : nullptr;
}

// An id of 0 marks an empty handle. The result may still be a killed core, which the methods below
// filter out through Alive.
Core* Handle::Get() const {
    if (id_ == 0) return nullptr;
    TweenService* s = Owner();
    return s ? s->Resolve(slot_, id_) : nullptr;
}

namespace {
Core* Alive(Core* c) { return (c && !c->killed) ? c : nullptr; }
void Warn(const char* what) { Debug::LogWarning(std::string("[Tween] ") + what); }
}  // namespace

bool Handle::IsActive() const { return Alive(Get()) != nullptr; }
// Counts the delay as playing, and says nothing about whether the tween has started.
bool Handle::IsPlaying() const {
    Core* c = Alive(Get());
    return c && !c->paused && !c->completed;
}
bool Handle::IsPaused() const {
    Core* c = Alive(Get());
    return c && c->paused;
}
bool Handle::IsComplete() const {
    Core* c = Alive(Get());
    return c && c->completed;
}
bool Handle::IsNested() const {
    Core* c = Alive(Get());
    return c && c->parent;
}
float Handle::Duration(bool includeLoops) const {
    Core* c = Alive(Get());
    if (!c) return 0;
    return static_cast<float>(includeLoops ? c->FullDuration() : c->duration);
}
float Handle::Elapsed(bool includeLoops) const {
    Core* c = Alive(Get());
    if (!c || !c->started) return 0;
    double t = std::clamp(c->elapsed - c->delay, 0.0, c->FullDuration());
    if (!includeLoops && c->duration > 0) {
        // At the end the remainder would wrap to 0: with duration 2 and 3 loops, 6 - 3 * 2 is 0,
        // although the last loop stands at 2.
        if (c->completed) return static_cast<float>(c->duration);
        t -= std::floor(t / c->duration) * c->duration;
    }
    return static_cast<float>(t);
}
float Handle::Delay() const {
    Core* c = Alive(Get());
    return c ? static_cast<float>(c->delay) : 0.0f;
}
int Handle::Loops() const {
    Core* c = Alive(Get());
    return c ? c->loops : 0;
}
int Handle::CompletedLoops() const {
    Core* c = Alive(Get());
    return c ? c->completedLoops : 0;
}
bool Handle::HasStarted() const {
    Core* c = Alive(Get());
    return c && c->started;
}

void Handle::Kill(bool complete) const {
    Core* c = Alive(Get());
    if (!c) return;
    // The sequence keeps plain pointers to its children, so their lifetime stays with it.
    if (c->parent) {
        Warn("A tween inside a sequence is killed with its sequence");
        return;
    }
    TweenService& s = *Owner();
    if (complete)
        s.Complete(c, true);
    else
        s.Kill(c, false);
}

void Handle::Complete() const {
    Core* c = Alive(Get());
    if (!c || c->parent) return;
    Owner()->Complete(c, false);
}

// Several listeners can be added, unlike the single callback slots. On a handle with no live tween
// the function runs right here with false, before this returns, so the caller must be ready for
// that.
void Handle::WhenFinished(std::function<void(bool)> fn) const {
    if (!fn) return;
    if (Core* c = Alive(Get())) {
        c->finishListeners.push_back(std::move(fn));
        return;
    }
    try {
        fn(false);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

void Handle::DoSetEase(Ease ease, float param, float period) const {
    if (Core* c = Alive(Get())) {
        c->ease = ease;
        c->easeParam = param;
        c->easePeriod = period;
        // Drops an earlier custom curve, which would otherwise also keep a sequence from taking
        // its linear path in Render.
        c->customEase = nullptr;
    }
}
void Handle::DoSetEaseCurve(std::function<float(float)> curve) const {
    if (Core* c = Alive(Get())) c->customEase = std::move(curve);
}
void Handle::DoSetDelay(float seconds) const {
    Core* c = Alive(Get());
    if (!c) return;
    // Goto subtracts the delay from the elapsed time, so a change halfway would make the tween
    // jump; in a sequence the span is already fixed.
    if (c->started || c->parent) {
        Warn("SetDelay is ignored once a tween has started or joined a sequence");
        return;
    }
    c->delay = std::max(0.0f, seconds);
}
void Handle::DoSetLoops(int loops, LoopType type) const {
    Core* c = Alive(Get());
    if (!c) return;
    if (c->parent) {
        Warn("SetLoops is ignored once a tween has joined a sequence");
        return;
    }
    // Zero becomes one loop, and any negative count becomes -1 for endless.
    c->loops = loops < 0 ? -1 : std::max(1, loops);
    c->loopType = type;
}
void Handle::DoSetLink(GameObject* go) const {
    Core* c = Alive(Get());
    if (!c) return;
    if (!go) {
        c->link = nullptr;
        c->linkLive.reset();
        return;
    }
    Owner()->Link(c, go);
}
void Handle::DoSetLink(Component* comp) const { DoSetLink(comp ? comp->gameObject() : nullptr); }
void Handle::DoSetTarget(const Object* target) const {
    if (Core* c = Alive(Get())) {
        c->targetKey = target;
        c->targetLive = target ? target->liveness() : nullptr;
    }
}
void Handle::DoSetUpdate(bool independent) const {
    if (Core* c = Alive(Get())) c->independent = independent;
}
void Handle::DoSetAutoKill(bool autoKill) const {
    if (Core* c = Alive(Get())) c->autoKill = autoKill;
}
void Handle::DoSetRelative(bool relative) const {
    Core* c = Alive(Get());
    // Ignored without a warning once Begin has run.
    if (c && !c->started) c->relative = relative;
}
void Handle::DoSetSnapping(bool snapping) const {
    if (Core* c = Alive(Get())) c->snapping = snapping;
}
void Handle::DoFrom(bool relative) const {
    Core* c = Alive(Get());
    // ApplyFrom acts at once rather than at the start, hence the check that the target is still
    // alive.
    if (!c || c->started || !c->TargetAlive()) return;
    try {
        c->ApplyFrom(relative);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}
void Handle::DoSetCallback(Callback which, std::function<void()> fn) const {
    Core* c = Alive(Get());
    if (!c) return;
    switch (which) {
        case Callback::Start: c->onStart = std::move(fn); break;
        case Callback::Update: c->onUpdate = std::move(fn); break;
        case Callback::StepComplete: c->onStepComplete = std::move(fn); break;
        case Callback::Complete: c->onComplete = std::move(fn); break;
        case Callback::Kill: c->onKill = std::move(fn); break;
    }
}
void Handle::DoPause() const {
    Core* c = Alive(Get());
    // A nested tween gets its time from the sequence, and Goto does not look at paused, so the
    // flag would have no effect there.
    if (c && !c->parent) c->paused = true;
}
void Handle::DoPlay() const {
    Core* c = Alive(Get());
    if (c && !c->parent) c->paused = false;
}
void Handle::DoTogglePause() const {
    Core* c = Alive(Get());
    if (c && !c->parent) c->paused = !c->paused;
}

namespace {
// Back to the start values; the delay will run again.
void RewindCore(Core* c) {
    if (c->started && c->TargetAlive()) {
        try {
            // Going to the end of the delay renders the first moment without callbacks. It has to
            // come before ResetCursor, since a sequence needs its old position to walk its
            // children back.
            c->Goto(c->delay, false);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    // Goto leaves elapsed at the delay, so it is set to 0 for the delay to run again. The
    // completed flag is cleared too, as a zero-length tween counts as done at that point.
    c->elapsed = 0;
    c->completed = false;
    c->completedLoops = 0;
    c->ResetCursor();
}
}  // namespace

// Same rewind as DoRewind, but the tween runs on afterwards instead of waiting for DoPlay.
void Handle::DoRestart() const {
    Core* c = Alive(Get());
    if (!c || c->parent) return;
    RewindCore(c);
    c->paused = false;
}
void Handle::DoRewind() const {
    Core* c = Alive(Get());
    if (!c || c->parent) return;
    RewindCore(c);
    c->paused = true;
}
void Handle::DoGoto(float time, bool andPlay) const {
    Core* c = Alive(Get());
    if (!c || c->parent) return;
    if (c->TargetAlive()) {
        try {
            // The given time excludes the delay: with a delay of 1, DoGoto(0.5) goes to 1.5.
            // Callbacks on the way stay silent.
            c->Goto(c->delay + std::max(0.0f, time), false);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    c->paused = !andPlay;
}

}  // namespace tween_detail

// ---------------------------------------------------------------------------------------------- Sequence

namespace {
// The sequence behind a handle, if it may still take items.
tween_detail::SequenceCore* Building(tween_detail::Core* c) {
    if (!c || c->killed || !c->isSequence) return nullptr;
    if (c->started || c->parent) {
        Debug::LogWarning("[Tween] A sequence takes no new items once it has started or joined another sequence");
        return nullptr;
    }
    return static_cast<tween_detail::SequenceCore*>(c);
}

}  // namespace


Sequence& Sequence::Append(const Tween& t) {
    if (auto* s = Building(Get())) {
        // An empty handle passes null to Add and ends in the same warning as a used tween.
        if (!s->Add(t.Get(), s->duration)) Debug::LogWarning("[Tween] Append: the tween is dead, started or already nested");
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& t) {
    if (auto* s = Building(Get())) {
        // lastStart is the start of the latest item, so several Joins in a row begin together.
        if (!s->Add(t.Get(), s->lastStart)) Debug::LogWarning("[Tween] Join: the tween is dead, started or already nested");
    }
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& t) {
    if (auto* s = Building(Get())) {
        // Insert also moves lastStart, so a Join after it starts at the inserted time. Negative
        // times count as 0.
        if (!s->Add(t.Get(), std::max(0.0f, atTime)))
            Debug::LogWarning("[Tween] Insert: the tween is dead, started or already nested");
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = Building(Get())) s->AddInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // Placed at the current end, it fires when everything added so far has played, and the length
    // stays the same.
    if (auto* s = Building(Get())) s->AddCallback(std::move(fn), s->duration);
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    // A time past the end lengthens the sequence so that the playhead can reach the callback.
    if (auto* s = Building(Get())) s->AddCallback(std::move(fn), std::max(0.0f, atTime));
    return *this;
}

}  // namespace engine
