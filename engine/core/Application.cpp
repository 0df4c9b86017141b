/*
 * Keeps the process-wide settings in one shared state that the static methods read and write.
 * Nothing here acts on a value: the frame loop and the host must poll or set them.
 */
#include "engine/core/Application.h"

namespace engine {

namespace {
struct AppState {
    int targetFrameRate = -1;
    bool quit = false;
    int exitCode = 0;
    std::string identifier = "com.doodledrive.game";
    std::string dataPath;
    int width = 1280, height = 720, refresh = 60;
    float dpi = 96.0f;
};
// Built on the first call, so static initialisers in other source files may use it too.
AppState& S() {
    static AppState s;
    return s;
}
}  // namespace

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
// Records the request and returns, so the caller runs on. The last call wins: Quit(1) followed by
// Quit(0) leaves exit code 0.
void Application::Quit(int exitCode) {
    S().quit = true;
    S().exitCode = exitCode;
}
bool Application::quitRequested() { return S().quit; }
int Application::exitCode() { return S().exitCode; }
void Application::ResetQuit() {
    S().quit = false;
    S().exitCode = 0;
}
// A fixed answer that must agree with isMobilePlatform below.
RuntimePlatform Application::platform() { return RuntimePlatform::LinuxPlayer; }
bool Application::isMobilePlatform() { return false; }
std::string Application::identifier() { return S().identifier; }
void Application::SetIdentifier(std::string id) { S().identifier = std::move(id); }
std::string Application::persistentDataPath() { return S().dataPath; }
void Application::SetPersistentDataPath(std::string path) { S().dataPath = std::move(path); }

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
int Screen::refreshRate() { return S().refresh; }
float Screen::dpi() { return S().dpi; }
void Screen::SetSize(int w, int h) {
    S().width = w;
    S().height = h;
}
void Screen::SetRefreshRate(int hz) { S().refresh = hz; }
void Screen::SetDpi(float dpi) { S().dpi = dpi; }

}  // namespace engine
