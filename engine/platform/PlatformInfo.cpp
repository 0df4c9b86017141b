#include "engine/platform/PlatformInfo.h"

namespace engine {

std::string PlatformInfo::applicationIdentifier() const { return Application::identifier(); }

std::string PlatformInfo::platformName() const {
    switch (platform()) {
    case RuntimePlatform::Android: return "android";
    case RuntimePlatform::IPhonePlayer: return "ios";
    case RuntimePlatform::LinuxPlayer: break;
    }
    return "linux";
}

std::string PlatformInfo::offerPlatformName() const {
    return platform() == RuntimePlatform::Android ? "android" : "ios";
}

int PlatformInfo::osApiLevel() const {
    if (apiLevel_) return *apiLevel_;
    // Only Android has an API level; the desktop build has no bridge to read one from.
    return 0;
}

}  // namespace engine
