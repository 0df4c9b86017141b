#pragma once
// A world driven by a manual clock, for tests: Step() advances the clock by one frame and runs it.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace testing_support {

class TestWorld {
public:
    explicit TestWorld(double frameSeconds = 1.0 / 60.0)
        : clock(std::make_shared<engine::ManualClock>()), frame(frameSeconds) {
        engine::Random::InitState(12345);
        world = std::make_unique<engine::World>(clock);
    }
    ~TestWorld() { world.reset(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock->Advance(frame);
            world->Frame();
        }
    }
    // Runs frames until the condition holds (or maxFrames pass); returns whether it held.
    template <class Fn>
    bool StepUntil(Fn&& cond, int maxFrames = 10000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            Step();
        }
        return cond();
    }
    // Runs frames for the given number of seconds of real (clock) time.
    void StepSeconds(double seconds) {
        int n = static_cast<int>(seconds / frame + 0.5);
        Step(n);
    }

    std::shared_ptr<engine::ManualClock> clock;
    double frame;
    std::unique_ptr<engine::World> world;
};

// A fresh, empty folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
