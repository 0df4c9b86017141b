#include "engine/host/Host.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

namespace {
// The game's sky, shown until something draws.
constexpr Color kSky{0.74f, 0.88f, 1.0f, 1.0f};

// The video subsystem and the GL driver stay loaded from the first host to the end of the process: the GL
// driver (Mesa) keeps global state that unloading it would throw away (and report as leaked), and loading
// it again for every host costs time. Only the first call's driver choice counts.
void InitVideoOnce(bool offscreen) {
    static bool done = false;
    if (done) return;
    // Headless means offscreen, whatever SDL_VIDEODRIVER says (its "dummy" driver has no GL at all).
    if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string(offscreen ? "Cannot start offscreen video: " : "No display: ") + SDL_GetError());
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        std::string err = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("Cannot load OpenGL ES: " + err);
    }
    done = true;
}
}  // namespace

// A window (hidden when offscreen) with a current GL ES 3.0 context attached to the renderer.
struct GlSurface {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    GlSurface(const std::string& title, int width, int height, bool offscreen) {
        InitVideoOnce(offscreen);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 flags = SDL_WINDOW_OPENGL | (offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!window) throw std::runtime_error(std::string("Cannot open the window: ") + SDL_GetError());
        context = SDL_GL_CreateContext(window);
        if (!context) {
            std::string err = SDL_GetError();
            SDL_DestroyWindow(window);
            throw std::runtime_error("Cannot create an OpenGL ES 3.0 context: " + err);
        }
        SDL_GL_MakeCurrent(window, context);
        int w = width, h = height;
        SDL_GL_GetDrawableSize(window, &w, &h);
        Screen::SetSize(w, h);
        GraphicsDevice::Attach();
    }
    ~GlSurface() {
        GraphicsDevice::Detach();
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
    }
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;
};

HeadlessHost::HeadlessHost(double frameSeconds, int width, int height, bool graphics)
    : clock_(std::make_shared<ManualClock>()), frameSeconds_(frameSeconds > 0 ? frameSeconds : 1.0 / 60.0) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("The headless surface needs a size above 0");
    Screen::SetSize(width, height);
    if (graphics) gl_ = std::make_unique<GlSurface>("Doodle Drive", width, height, true);
}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::BeginFrame() {
    clock_->Advance(frameSeconds_);
    if (gl_) GraphicsDevice::ClearScreen(kSky);
}

void HeadlessHost::EndFrame() {
    // Nothing is shown; finishing keeps a frame's drawing from piling up behind the next one.
    if (gl_) GraphicsDevice::Finish();
}

WindowHost::WindowHost(const std::string& title, int width, int height)
    : clock_(std::make_shared<SystemClock>()), gl_(std::make_unique<GlSurface>(title, width, height, false)) {
    SDL_GL_SetSwapInterval(1);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(gl_->window), &mode) == 0 && mode.refresh_rate > 0)
        Screen::SetRefreshRate(mode.refresh_rate);
}

WindowHost::~WindowHost() = default;

void WindowHost::FeedPointer(const SDL_Event& e) {
    // SDL reports window coordinates from the top left; input wants drawable pixels from the bottom left.
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(gl_->window, &ww, &wh);
    SDL_GL_GetDrawableSize(gl_->window, &dw, &dh);
    auto fromWindow = [&](float x, float y) {
        return Vector2{x * dw / std::max(ww, 1), static_cast<float>(dh) - y * dh / std::max(wh, 1)};
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            Input::FeedMouse(e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                             fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            Input::FeedMouse(PointerAction::Move, fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions are fractions of the window.
            Vector2 p{e.tfinger.x * dw, static_cast<float>(dh) - e.tfinger.y * dh};
            PointerAction a = e.type == SDL_FINGERDOWN ? PointerAction::Down
                              : e.type == SDL_FINGERUP ? PointerAction::Up
                                                       : PointerAction::Move;
            Input::FeedTouch(a, static_cast<int>(e.tfinger.fingerId), p);
            return;
        }
        default:
            return;
    }
}

bool WindowHost::PumpEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        FeedPointer(e);
        // A sound device came or went: the game restarts its music on the new output.
        if (e.type == SDL_AUDIODEVICEADDED || e.type == SDL_AUDIODEVICEREMOVED)
            if (!e.adevice.iscapture) AudioSettings::OnAudioConfigurationChanged().Invoke(true);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(gl_->window, &w, &h);
            Screen::SetSize(w, h);
        }
    }
    return open;
}

void WindowHost::BeginFrame() { GraphicsDevice::ClearScreen(kSky); }

void WindowHost::EndFrame() {
    SDL_GL_SwapWindow(gl_->window);
    int fps = Application::targetFrameRate();
    if (fps > 0) {
        double budget = 1.0 / fps;
        double now = clock_->Now();
        double wait = lastFrameEnd_ + budget - now;
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        lastFrameEnd_ = clock_->Now();
    }
}

namespace {
volatile std::sig_atomic_t g_stopSignal = 0;
void OnStopSignal(int signal) { g_stopSignal = signal; }
}  // namespace

void InstallStopSignalHandlers() {
    // SDL would turn these signals into a quit event, which nothing reads in a headless run.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignalReceived() { return g_stopSignal; }

int RunFrames(Host& host, World& world, int maxFrames) {
    int frames = 0;
    while (maxFrames < 0 || frames < maxFrames) {
        if (g_stopSignal) break;
        if (!host.PumpEvents()) break;
        host.BeginFrame();
        world.Frame();
        host.EndFrame();
        ++frames;
        if (Application::quitRequested() || g_stopSignal) break;
    }
    return frames;
}

}  // namespace engine
