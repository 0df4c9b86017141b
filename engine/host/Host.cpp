#include "engine/host/Host.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include <GLES3/gl3.h>
#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/World.h"

namespace engine {

HeadlessHost::HeadlessHost(double frameSeconds)
    : clock_(std::make_shared<ManualClock>()), frameSeconds_(frameSeconds > 0 ? frameSeconds : 1.0 / 60.0) {}

struct WindowHost::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    double lastFrameEnd = 0;
};

WindowHost::WindowHost(const std::string& title, int width, int height)
    : clock_(std::make_shared<SystemClock>()), impl_(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("No display: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) {
        std::string err = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("Cannot open the window: " + err);
    }
    impl_->gl = SDL_GL_CreateContext(impl_->window);
    if (!impl_->gl) {
        std::string err = SDL_GetError();
        SDL_DestroyWindow(impl_->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("Cannot create an OpenGL ES 3.0 context: " + err);
    }
    SDL_GL_SetSwapInterval(1);
    int w = width, h = height;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    Screen::SetSize(w, h);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(impl_->window), &mode) == 0 && mode.refresh_rate > 0)
        Screen::SetRefreshRate(mode.refresh_rate);
}

WindowHost::~WindowHost() {
    if (impl_->gl) SDL_GL_DeleteContext(impl_->gl);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WindowHost::PumpEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(impl_->window, &w, &h);
            Screen::SetSize(w, h);
        }
    }
    return open;
}

void WindowHost::BeginFrame() {
    // Until something draws, the window shows the game's sky colour rather than old memory.
    glViewport(0, 0, Screen::width(), Screen::height());
    glClearColor(0.74f, 0.88f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void WindowHost::EndFrame() {
    SDL_GL_SwapWindow(impl_->window);
    int fps = Application::targetFrameRate();
    if (fps > 0) {
        double budget = 1.0 / fps;
        double now = clock_->Now();
        double wait = impl_->lastFrameEnd + budget - now;
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        impl_->lastFrameEnd = clock_->Now();
    }
}

int RunFrames(Host& host, World& world, int maxFrames) {
    int frames = 0;
    while (maxFrames < 0 || frames < maxFrames) {
        if (!host.PumpEvents()) break;
        host.BeginFrame();
        world.Frame();
        host.EndFrame();
        ++frames;
        if (Application::quitRequested()) break;
    }
    return frames;
}

}  // namespace engine
