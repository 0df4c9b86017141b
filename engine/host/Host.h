#pragma once
// What drives the frame loop: a headless host (a manual clock advanced by a fixed frame time, an offscreen
// GL context) or a window host (SDL2 window, the system clock, frame pacing to the target frame rate). Both
// give the renderer an OpenGL ES 3.0 context of the game's size; one host at a time.
#include <memory>
#include <string>

#include "engine/core/Clock.h"

union SDL_Event;

namespace engine {

class World;

class Host {
public:
    virtual ~Host() = default;
    virtual std::shared_ptr<Clock> clock() = 0;
    // Handles the platform's events; returns false when the user closed the game.
    virtual bool PumpEvents() = 0;
    // Before a frame: the headless host advances its clock by one frame; both clear the screen to the sky.
    virtual void BeginFrame() {}
    // After a frame: shows it and waits as long as the target frame rate asks.
    virtual void EndFrame() {}
    virtual bool headless() const = 0;
};

struct GlSurface;

class HeadlessHost final : public Host {
public:
    // Draws into an offscreen surface of width x height (SDL's offscreen video driver: no display needed);
    // throws std::runtime_error when the GL context cannot be made. Without graphics there is no context
    // and nothing is drawn.
    explicit HeadlessHost(double frameSeconds = 1.0 / 60.0, int width = 1280, int height = 720, bool graphics = true);
    ~HeadlessHost() override;
    std::shared_ptr<Clock> clock() override { return clock_; }
    bool PumpEvents() override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    bool headless() const override { return true; }
    bool hasGraphics() const { return gl_ != nullptr; }

private:
    std::shared_ptr<ManualClock> clock_;
    double frameSeconds_;
    std::unique_ptr<GlSurface> gl_;
};

class WindowHost final : public Host {
public:
    // Opens the window; throws std::runtime_error when there is no display to open it on.
    WindowHost(const std::string& title, int width, int height);
    ~WindowHost() override;
    std::shared_ptr<Clock> clock() override { return clock_; }
    bool PumpEvents() override;
    void BeginFrame() override;

private:
    void FeedPointer(const SDL_Event& e);

public:
    void EndFrame() override;
    bool headless() const override { return false; }

private:
    std::shared_ptr<SystemClock> clock_;
    std::unique_ptr<GlSurface> gl_;
    double lastFrameEnd_ = 0;
};

// Runs frames until the game quits (Application::Quit), the window closes, a stop signal came, or maxFrames
// have run (maxFrames < 0: no limit). Returns the number of frames run.
int RunFrames(Host& host, World& world, int maxFrames);

// SIGINT and SIGTERM ask the run to stop at the end of the current frame (RunFrames returns) instead of
// killing the process, so the program can save what it must. The handler only records the signal; SDL's
// own handlers are kept out. Call before the first host is made.
void InstallStopSignalHandlers();
// The stop signal received (SIGINT or SIGTERM), or 0.
int StopSignalReceived();

}  // namespace engine
