/*
 * Owns the tweens of one world and moves them once per frame in its Tween phase. Register puts a
 * core in a slot and on the running list; Tick advances the top-level ones through Goto, and
 * sequences move their own children. Killing only sets a flag and runs callbacks: Compact, at the
 * end of Tick, releases flagged cores, so the raw pointers in the list stay valid while callbacks
 * run. Slots are reused, ids are not.
 */
#include "engine/tween/TweenService.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

using tween_detail::Core;
using tween_detail::SequenceCore;

namespace {
uint64_t g_nextTweenId = 0;  // process-unique, so a stale handle never names a newer tween

// The list is moved out first because a listener may change the same vector during the loop. Each
// call has its own try, so one that throws does not silence the rest.
void FireFinish(std::vector<std::function<void(bool)>>& listeners, bool completed) {
    if (listeners.empty()) return;
    auto list = std::move(listeners);
    listeners.clear();
    for (auto& fn : list) {
        try {
            fn(completed);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}
}  // namespace

TweenService::TweenService(World& world)
    : world_(world), token_(std::make_shared<int>(0)), anchor_(std::make_shared<TweenService* const>(this)) {
    hook_ = world_.AddHook(Phase::Tween, [this] { Tick(); });
}

TweenService::~TweenService() {
    world_.RemoveHook(hook_);
    // Link's destroy listeners hold a raw pointer to this service and test token_ before using it,
    // so it expires before the cores go.
    token_.reset();
    anchor_.reset();
    // The world is going away: tweens die without callbacks.
    running_.clear();
    slots_.clear();
}

TweenService* TweenService::Find() {
    World* w = World::CurrentOrNull();
    return w ? w->FindService<TweenService>() : nullptr;
}

TweenService& TweenService::Get() { return World::Current().Service<TweenService>(); }

// A null target, a component without a game object and other kinds of object fall through to the
// current world.
TweenService& TweenService::For(const Object* target) {
    if (auto* go = dynamic_cast<const GameObject*>(target)) return go->world().Service<TweenService>();
    if (auto* c = dynamic_cast<const Component*>(target); c && c->gameObject())
        return c->world().Service<TweenService>();
    return Get();
}

void TweenService::Register(std::unique_ptr<Core> core) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Core* c = core.get();
    c->slot = slot;
    // Pre-increment keeps 0 for "no tween". If slot 1 held id 2 and is reused for id 4, an old
    // handle still carries 2 and differs.
    c->id = ++g_nextTweenId;
    slots_[slot].core = std::move(core);
    slots_[slot].id = c->id;
    running_.push_back(c);
}

void TweenService::Release(Core* c) {
    if (c->isSequence)
        for (auto& it : static_cast<SequenceCore*>(c)->items)
            if (it.tween) Release(it.tween);
    Slot& s = slots_[c->slot];
    s.id = 0;
    free_.push_back(c->slot);
    // Destroying a core destroys what its callbacks captured, and such a destructor may register a
    // tween; the slot is already empty by then.
    auto dying = std::move(s.core);  // destroyed here, after the slot is free
}

void TweenService::Reserve(size_t tweens) {
    slots_.reserve(tweens);
    free_.reserve(tweens);
    running_.reserve(tweens);
    releasing_.reserve(tweens);
}

// ---------------------------------------------------------------------------------------------- the frame

void TweenService::Tick() {
    const TimeState& ts = world_.time();
    const float scaled = ts.deltaTime;
    const float unscaled = ts.unscaledDeltaTime;
    // Tweens created while this runs (in callbacks) wait for the next frame: only the first n move now.
    const size_t n = running_.size();
    for (size_t i = 0; i < n; ++i) {
        Core* c = running_[i];
        if (c->killed || c->parent) continue;
        // Checked before Goto so that no setter runs for a destroyed target.
        if (!c->TargetAlive()) {
            MarkKilled(c, false);
            continue;
        }
        if (c->completed) {  // finished with auto-kill off, or moved to its end by Goto
            if (c->autoKill) MarkKilled(c, true);
            continue;
        }
        if (c->paused) continue;
        const float dt = c->independent ? unscaled : scaled;
        if (!(dt > 0.0f)) continue;  // its clock stands still
        try {
            // elapsed is -1 until the first move; clamping it makes a first frame of 0.02 s go to
            // 0.02, not -0.98.
            c->Goto(std::max(c->elapsed, 0.0) + dt, true);
        } catch (...) {
            Debug::LogException(std::current_exception());
            MarkKilled(c, false);
            continue;
        }
        if (c->killed) continue;
        if (c->dead || !c->TargetAlive())
            MarkKilled(c, false);
        else if (c->completed && c->autoKill)
            MarkKilled(c, true);
    }
    Compact();
}

void TweenService::Compact() {
    // Two passes: read every entry before freeing anything (a nested tween's entry may still be listed).
    releasing_.clear();
    size_t w = 0;
    for (Core* c : running_) {
        if (c->killed) {
            if (!c->parent) releasing_.push_back(c);
            continue;
        }
        // Live children leave the list here; their slots keep them until the sequence's Release
        // frees them. With A, killed B, child C and D, the list becomes A, D and only B is
        // released.
        if (c->parent) continue;
        running_[w++] = c;
    }
    // Shrinks before releasing, so a tween registered by a destructor is appended after the
    // survivors and not cut off.
    running_.resize(w);
    for (size_t i = 0; i < releasing_.size(); ++i) Release(releasing_[i]);
    releasing_.clear();
}

// ---------------------------------------------------------------------------------------------- killing

void TweenService::MarkKilled(Core* c, bool completed) {
    if (c->killed) return;
    // Set before any callback, so killing the same tween again from its OnKill returns above.
    c->killed = true;
    // Children end before the sequence's own callbacks, each with its own result: a sequence
    // killed halfway reports true for a finished child and false for the others.
    if (c->isSequence)
        for (auto& it : static_cast<SequenceCore*>(c)->items)
            if (it.tween) MarkKilled(it.tween, it.tween->completed);
    tween_detail::Fire(c->onKill);
    FireFinish(c->finishListeners, completed);
}

void TweenService::Kill(Core* c, bool completed) {
    if (c && !c->parent) MarkKilled(c, completed);
}

void TweenService::Complete(Core* c, bool kill) {
    if (!c || c->killed || c->parent) return;
    if (!c->completed) {
        if (!c->TargetAlive()) {
            MarkKilled(c, false);
            return;
        }
        // FullDuration is infinite for endless loops, so the tween gets a finite count first: with
        // 2 loops completed, loops becomes 3 and Goto aims at the end of the third.
        if (c->loops < 0) c->loops = std::max(1, c->completedLoops + 1);  // finish the current loop
        try {
            c->Goto(c->delay + c->FullDuration(), true);
        } catch (...) {
            Debug::LogException(std::current_exception());
            MarkKilled(c, false);
            return;
        }
    }
    if (c->killed) return;
    if (kill || c->autoKill) MarkKilled(c, c->completed);
}

int TweenService::KillTarget(const void* target, bool complete) {
    // Tweens without a target have a null key, so a null argument would match them all.
    if (!target) return 0;
    int count = 0;
    for (size_t i = 0; i < running_.size(); ++i) {
        Core* c = running_[i];
        if (c->killed || c->parent || c->targetKey != target) continue;
        ++count;
        if (complete)
            Complete(c, true);
        else
            MarkKilled(c, false);
    }
    return count;
}

int TweenService::CompleteTarget(const void* target) {
    if (!target) return 0;
    int count = 0;
    for (size_t i = 0; i < running_.size(); ++i) {
        Core* c = running_[i];
        if (c->killed || c->parent || c->completed || c->targetKey != target) continue;
        ++count;
        Complete(c, false);
    }
    return count;
}

int TweenService::KillAll(bool complete) {
    int count = 0;
    for (size_t i = 0; i < running_.size(); ++i) {
        Core* c = running_[i];
        if (c->killed || c->parent) continue;
        ++count;
        if (complete)
            Complete(c, true);
        else
            MarkKilled(c, false);
    }
    return count;
}

bool TweenService::IsTweening(const void* target) const {
    if (!target) return false;
    for (Core* c : running_)
        if (!c->killed && !c->parent && !c->completed && c->targetKey == target) return true;
    return false;
}

// Paused tweens and finished ones kept by auto-kill off count too; a sequence counts once,
// whatever it holds.
int TweenService::ActiveCount() const {
    int count = 0;
    for (Core* c : running_)
        if (!c->killed && !c->parent) ++count;
    return count;
}

int TweenService::PlayingCount() const {
    int count = 0;
    for (Core* c : running_)
        if (!c->killed && !c->parent && !c->paused && !c->completed) ++count;
    return count;
}

// ---------------------------------------------------------------------------------------------- links

void TweenService::Link(Core* c, GameObject* go) {
    c->link = go;
    c->linkLive = go->liveness();
    if (go->IsDestroying()) {
        if (c->parent)
            c->dead = true;
        else
            MarkKilled(c, false);
        return;
    }
    // One destroy listener per object, however many tweens it links.
    bool known = false;
    // One pass prunes and searches. The liveness token is compared as well as the address, because
    // a new object may reuse a freed one's address.
    std::erase_if(links_, [&](const LinkRecord& r) {
        if (!r.live->object) return true;  // freed without destroy listeners (a prefab's own objects)
        if (r.go == go && r.live == c->linkLive) known = true;
        return false;
    });
    if (known) return;
    links_.push_back({go, c->linkLive});
    std::weak_ptr<int> token = token_;
    TweenService* self = this;
    const GameObject* key = go;
    go->AddDestroyListener([token, self, key] {
        if (token.lock()) self->OnLinkDestroyed(key);
    });
}

void TweenService::OnLinkDestroyed(const GameObject* go) {
    std::erase_if(links_, [&](const LinkRecord& r) { return r.go == go; });
    // By index: OnKill callbacks may create tweens (and grow the slots).
    for (size_t i = 0; i < slots_.size(); ++i) {
        // Scans the slots, not running_, because Compact drops nested tweens from that list and
        // they must still be marked dead.
        Core* c = slots_[i].core.get();
        if (!c || c->killed || c->link != go) continue;
        if (c->parent)
            c->dead = true;
        else
            MarkKilled(c, false);
    }
}

}  // namespace engine
