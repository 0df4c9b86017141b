#pragma once
// The per-world service behind tasks and component coroutines: the waiting lists of each loop timing, the
// routines and their owners, and the destroy tokens. Game code does not use it directly.
#include <array>
#include <coroutine>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/async/Coroutine.h"
#include "engine/async/Wait.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine::detail {

class AsyncLoop;

struct RoutineState {
    AsyncLoop* loop = nullptr;
    uint64_t id = 0;
    Ref<Behaviour> owner;
    int ownerId = 0;
    IEnumerator::Handle top;        // the routine StartCoroutine was given; owns any nested ones
    std::coroutine_handle<> resume;  // the innermost routine, parked on `wait`
    Wait* wait = nullptr;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
};

class AsyncLoop final : public WorldService {
public:
    explicit AsyncLoop(World& world);
    ~AsyncLoop() override;

    // The loop of the current World (created on first use).
    static AsyncLoop& Current();
    static AsyncLoop& Of(World& world);
    // True while the world's services are being torn down: new waits are refused (cancelled at once).
    static bool ShuttingDown(const World* world);

    void Park(Wait& wait);
    void ParkRoutine(RoutineState& state, Wait& wait, std::coroutine_handle<> h);

    Coroutine Start(Behaviour* owner, IEnumerator routine);
    void Stop(const Coroutine& c);
    void StopAll(int ownerId);

    CancellationToken DestroyToken(Component* c);
    CancellationToken DestroyToken(GameObject* go);

    // How many tasks wait on the loop and how many routines are alive (for tests and diagnostics).
    size_t waitingTaskCount() const;
    size_t runningRoutineCount() const;

private:
    struct Now {
        int64_t tick;
        int frame;
        double game, unscaled, real;
    };
    static constexpr size_t kTimings = kPlayerLoopTimingCount;

    void Tick(PlayerLoopTiming t);
    void Prepare(WaitCondition& c, bool routine) const;
    Now ReadNow(PlayerLoopTiming t) const;
    static bool Evaluate(Wait& w, const Now& now);
    void ResumeRoutine(RoutineState& r);
    void StopRoutine(RoutineState& r);
    void WatchOwner(Behaviour* owner);
    void CompactRoutines();
    CancellationToken DestroyToken(Object* obj, bool dying, bool isGameObject);

    World& world_;
    std::array<World::HookId, kTimings> hooks_{};
    Event<void(GameObject*)>::Handle deactivated_ = 0;
    std::array<std::vector<Wait*>, kTimings> waiting_;
    std::array<std::vector<Wait*>, kTimings> ready_;
    std::array<int64_t, kTimings> ticks_{};
    std::vector<std::unique_ptr<RoutineState>> routines_;
    bool routinesDirty_ = false;
    int ticking_ = 0;
    std::unordered_set<int> watchedOwners_;
    std::unordered_map<int, CancellationTokenSource> destroyTokens_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // destroy listeners hold it weakly
};

}  // namespace engine::detail
