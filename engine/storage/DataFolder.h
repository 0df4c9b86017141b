#pragma once
// The app's persistent data folder: SDL's per-user pref path for the game, unless --data-dir or the
// environment variable DOODLEDRIVE_DATA_DIR names another one.
#include <string>

namespace engine {

class DataFolder {
public:
    static constexpr const char* kEnvVar = "DOODLEDRIVE_DATA_DIR";
    // Picks the folder (override first, then the environment, then SDL), creates it and returns it.
    // Throws std::runtime_error when no folder can be had.
    static std::string Resolve(const std::string& overridePath = "");
};

}  // namespace engine
