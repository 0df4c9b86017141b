#pragma once
// The world's tweens: a pool of tween records and the list of running ones, advanced once per frame in the
// world's Tween phase (after Update, before LateUpdate). Created on first use.
//
// Storage: records live in slots reused through a free list; a handle is a slot plus a process-unique id, so
// a stale handle never reaches a newer tween. Killed tweens keep their slot until the end of the next Tween
// phase, so nothing is freed while one of its callbacks may be running. Steady-state frames do not allocate.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class TweenService final : public WorldService {
public:
    explicit TweenService(World& world);
    ~TweenService() override;

    // The current world's service, or null when there is none yet (or no world).
    static TweenService* Find();
    // The current world's service, created on first use.
    static TweenService& Get();
    // The service of the world a tween's target lives in (the current world's for other targets).
    static TweenService& For(const Object* target);

    // Adds a new tween record; it runs from the next Tween phase on.
    template <class C, class... Args>
    C* Make(Args&&... args) {
        auto owned = std::make_unique<C>(std::forward<Args>(args)...);
        C* raw = owned.get();
        Register(std::move(owned));
        return raw;
    }
    template <class H>
    H HandleOf(const tween_detail::Core* c) const {
        H h;
        h.service_ = anchor_;
        h.slot_ = c->slot;
        h.id_ = c->id;
        return h;
    }
    // The record a handle names, or null (killed records still resolve until they are released).
    tween_detail::Core* Resolve(uint32_t slot, uint64_t id) const {
        return (id != 0 && slot < slots_.size() && slots_[slot].id == id) ? slots_[slot].core.get() : nullptr;
    }

    // Advances every running tween by this frame's delta (the Tween-phase hook calls it).
    void Tick();

    // Kills a top-level tween (its nested tweens die with it); `completed` is what WhenFinished reports.
    void Kill(tween_detail::Core* c, bool completed);
    // Jumps a top-level tween to its end and runs OnComplete; then kills it when auto-kill is on or `kill`.
    void Complete(tween_detail::Core* c, bool kill);
    // Ties a tween to an object: when the object is destroyed the tween dies (a nested one is skipped).
    void Link(tween_detail::Core* c, GameObject* go);

    // Tweens (top-level) whose target is `target`; returns how many.
    int KillTarget(const void* target, bool complete);
    int CompleteTarget(const void* target);
    int KillAll(bool complete);
    bool IsTweening(const void* target) const;
    // Alive top-level tweens and sequences (playing, paused or waiting for their delay).
    int ActiveCount() const;
    // Those of them that are playing.
    int PlayingCount() const;
    // Room for this many tweens without growing.
    void Reserve(size_t tweens);

private:
    struct Slot {
        std::unique_ptr<tween_detail::Core> core;
        uint64_t id = 0;
    };
    struct LinkRecord {
        const GameObject* go;
        std::shared_ptr<detail::Liveness> live;
    };
    void Register(std::unique_ptr<tween_detail::Core> core);
    void Release(tween_detail::Core* c);
    void MarkKilled(tween_detail::Core* c, bool completed);
    void OnLinkDestroyed(const GameObject* go);
    void Compact();

    World& world_;
    World::HookId hook_ = 0;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<tween_detail::Core*> running_;  // top-level tweens in creation order (nested ones drop out)
    std::vector<tween_detail::Core*> releasing_;
    std::vector<LinkRecord> links_;
    std::shared_ptr<int> token_;  // destroy listeners hold it weakly: they outlive this service harmlessly
    // Handles hold it weakly: they reach this service (whichever world is current) until it is gone.
    std::shared_ptr<TweenService* const> anchor_;
    bool compactDue_ = false;
};

}  // namespace engine
