#pragma once
// Process-wide facts and switches: the target frame rate, quitting, the platform, the screen.
#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);  // -1: as fast as possible (or the display's rate)
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();
    static void ResetQuit();
    static RuntimePlatform platform();
    static bool isMobilePlatform();
    static std::string identifier();
    static void SetIdentifier(std::string id);
    static std::string persistentDataPath();
    static void SetPersistentDataPath(std::string path);
};

class Screen {
public:
    static int width();
    static int height();
    static int refreshRate();  // of the current display mode, in Hz
    static float dpi();
    // Set by the host when the window or render target changes.
    static void SetSize(int width, int height);
    static void SetRefreshRate(int hz);
    static void SetDpi(float dpi);
};

}  // namespace engine
