#pragma once
// Runs the frame streams (timers, next frame, every update) from the current world's Update phase. One per
// world (a World service); subscriptions that outlive their world are harmless to dispose.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/rx/Observable.h"

namespace engine::rx {

class FrameScheduler final : public WorldService {
public:
    // Where the frame streams run among the Update phase's hooks: after the tickables (order -1000).
    static constexpr int kUpdateOrder = 0;

    explicit FrameScheduler(World& world);
    ~FrameScheduler() override;

    Disposable Schedule(detail::FrameStreamKind kind, double seconds, Observer<Unit> observer);
    // Subscriptions waiting to fire (for tests and leak checks).
    size_t pendingCount() const;

private:
    struct Entry {
        uint64_t id;
        detail::FrameStreamKind kind;
        double due;  // in scaled or unscaled seconds, for timers
        int frame;   // the frame it was scheduled in, for frame streams
        std::unique_ptr<Observer<Unit>> observer;
    };
    struct Core {
        std::vector<Entry> entries;
        uint64_t nextId = 0;
        bool running = false;
        bool dirty = false;
    };
    void Run();
    static void Remove(Core& core, uint64_t id);

    World& world_;
    std::shared_ptr<Core> core_;
    World::HookId hook_ = 0;
};

}  // namespace engine::rx
