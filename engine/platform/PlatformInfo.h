#pragma once
// Facts about the platform the game runs on: the application identifier, the platform's name, the name the
// cross-promotion offers are asked for, and the operating system's API level. A World service, so a test can
// play another platform without touching anything process-wide.
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/World.h"

namespace engine {

class PlatformInfo final : public WorldService {
public:
    explicit PlatformInfo(World&) {}
    static PlatformInfo& Of(World& world) { return world.Service<PlatformInfo>(); }
    static PlatformInfo& Current() { return Of(World::Current()); }

    // The game's identifier (Application::identifier()).
    std::string applicationIdentifier() const;
    RuntimePlatform platform() const { return platform_.value_or(Application::platform()); }
    // "linux", "android" or "ios".
    std::string platformName() const;
    // The platform the offer request asks for: "android" on Android, "ios" on every other platform.
    std::string offerPlatformName() const;
    // The Android API level; 0 on the desktop (the system has none).
    int osApiLevel() const;

    // For tests: play another platform or API level.
    void SetPlatform(RuntimePlatform p) { platform_ = p; }
    void SetOsApiLevel(int level) { apiLevel_ = level; }

private:
    std::optional<RuntimePlatform> platform_;
    std::optional<int> apiLevel_;
};

}  // namespace engine
