/*
 * Settles on one folder, creates it if needed and returns its absolute path, or throws with the
 * reason.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <SDL.h>

namespace engine {

std::string DataFolder::Resolve(const std::string& overridePath) {
    std::string path = overridePath;
    // A variable that is set but empty counts as not set.
    if (path.empty())
        if (const char* env = std::getenv(kEnvVar); env && *env) path = env;
    if (path.empty()) {
        char* pref = SDL_GetPrefPath("DoodleDrive", "DoodleDrive");
        if (!pref) throw std::runtime_error(std::string("No data folder: ") + SDL_GetError());
        path = pref;
        SDL_free(pref);
    }
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    std::error_code isDirError;
    // The folder's presence decides, not the result of creating it; `ec` only supplies the reason
    // when the folder is not there.
    if (!std::filesystem::is_directory(path, isDirError)) {
        const std::error_code& why = ec ? ec : isDirError;
        throw std::runtime_error("The data folder " + path + " cannot be created" +
                                 (why ? ": " + why.message() : std::string(": something else is there")));
    }
    return std::filesystem::absolute(path).string();
}

}  // namespace engine
