#pragma once
// A world on a manual clock for benchmarks: Step() runs one 1/60 s frame.
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/World.h"

namespace bench_support {
struct ManualWorld {
    ManualWorld() : clock(std::make_shared<engine::ManualClock>()), world(clock) {}
    void Step() {
        clock->Advance(1.0 / 60.0);
        world.Frame();
    }
    std::shared_ptr<engine::ManualClock> clock;
    engine::World world;
};
}  // namespace bench_support
