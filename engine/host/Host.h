#pragma once
// What drives the frame loop: a headless host (a manual clock advanced by a fixed frame time, no window)
// or a window host (SDL2 window, the system clock, frame pacing to the target frame rate).
#include <memory>
#include <string>

#include "engine/core/Clock.h"

namespace engine {

class World;

class Host {
public:
    virtual ~Host() = default;
    virtual std::shared_ptr<Clock> clock() = 0;
    // Handles the platform's events; returns false when the user closed the game.
    virtual bool PumpEvents() = 0;
    // Before a frame: the headless host advances its clock by one frame.
    virtual void BeginFrame() {}
    // After a frame: shows it and waits as long as the target frame rate asks.
    virtual void EndFrame() {}
    virtual bool headless() const = 0;
};

class HeadlessHost final : public Host {
public:
    explicit HeadlessHost(double frameSeconds = 1.0 / 60.0);
    std::shared_ptr<Clock> clock() override { return clock_; }
    bool PumpEvents() override { return true; }
    void BeginFrame() override { clock_->Advance(frameSeconds_); }
    bool headless() const override { return true; }

private:
    std::shared_ptr<ManualClock> clock_;
    double frameSeconds_;
};

class WindowHost final : public Host {
public:
    // Opens the window; throws std::runtime_error when there is no display to open it on.
    WindowHost(const std::string& title, int width, int height);
    ~WindowHost() override;
    std::shared_ptr<Clock> clock() override { return clock_; }
    bool PumpEvents() override;
    void BeginFrame() override;
    void EndFrame() override;
    bool headless() const override { return false; }

private:
    std::shared_ptr<SystemClock> clock_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Runs frames until the game quits (Application::Quit), the window closes, or maxFrames have run
// (maxFrames < 0: no limit). Returns the number of frames run.
int RunFrames(Host& host, World& world, int maxFrames);

}  // namespace engine
