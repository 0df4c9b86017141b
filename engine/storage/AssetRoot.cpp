/*
 * Finds the folder that assets are loaded from and remembers it for the whole process. Folder()
 * gathers the inputs through CurrentSources(), passes them to Resolve() and keeps the answer in a
 * cache guarded by a mutex. That answer holds until SetCommandLine() is called or the environment
 * variable's value differs from the one it was resolved with. Path() goes through Folder() on each
 * call, so it can throw NotFound as well.
 */
#include "engine/storage/AssetRoot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include <SDL.h>

namespace fs = std::filesystem;

namespace engine {

namespace {

bool IsFolder(const fs::path& p) {
    // With an error code passed in, a missing or unreachable path counts as "not a folder" instead
    // of throwing.
    std::error_code ec;
    return fs::is_directory(p, ec);
}

std::string Absolute(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    // Folds ".." by text alone, without reading the disk: /opt/game/bin/../share becomes
    // /opt/game/share.
    return (ec ? p : abs).lexically_normal().string();
}

// The source tree's assets named by the build tree's marker beside the executable, if there is one.
std::optional<fs::path> BuildTreeAssets(const std::string& exeDir) {
    if (exeDir.empty()) return std::nullopt;
    std::ifstream in(fs::path(exeDir) / AssetRoot::kBuildTreeMarker);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) return std::nullopt;
    return fs::path(line);
}

std::string Tried(const AssetRoot::Sources& s) {
    std::string out;
    for (const std::string& c : AssetRoot::Candidates(s)) out += (out.empty() ? "" : ", ") + c;
    return out.empty() ? std::string("nowhere (the executable's folder is unknown)") : out;
}

struct Cache {
    std::mutex mutex;
    std::string commandLine;
    bool resolved = false;
    std::string environment;  // the variable's value when `folder` was resolved
    std::string folder;
};
Cache& TheCache() {
    // The asset folder belongs to the installation and the command line, not to a world: one per process.
    static Cache cache;
    return cache;
}

std::string EnvironmentValue() {
    const char* env = std::getenv(AssetRoot::kEnvVar);
    return env ? env : "";
}

}  // namespace

std::vector<std::string> AssetRoot::Candidates(const Sources& s) {
    std::vector<std::string> out;
    if (!s.commandLine.empty()) out.push_back(Absolute(s.commandLine));
    if (!s.environment.empty()) out.push_back(Absolute(s.environment));
    if (!s.executableDir.empty()) {
        fs::path exe(s.executableDir);
        out.push_back(Absolute(exe / "assets"));
        out.push_back(Absolute(exe / ".." / "share" / "doodledrive" / "assets"));
        if (auto source = BuildTreeAssets(s.executableDir)) out.push_back(Absolute(*source));
    }
    return out;
}

std::string AssetRoot::Resolve(const Sources& s) {
    // An explicit choice is taken or refused, never skipped.
    if (!s.commandLine.empty()) {
        if (!IsFolder(s.commandLine)) throw NotFound("--asset-dir " + s.commandLine + " is not a folder");
        return Absolute(s.commandLine);
    }
    if (!s.environment.empty()) {
        if (!IsFolder(s.environment))
            throw NotFound(std::string(kEnvVar) + "=" + s.environment + " is not a folder");
        return Absolute(s.environment);
    }
    // Both explicit choices are empty by now, so the candidates are just the places derived from
    // the executable's folder.
    for (const std::string& c : Candidates(s))
        if (IsFolder(c)) return c;
    throw NotFound("no asset folder found; looked in " + Tried(s) + " (use --asset-dir DIR or " + kEnvVar + ")");
}

AssetRoot::Sources AssetRoot::CurrentSources() {
    Sources s;
    {
        Cache& c = TheCache();
        std::lock_guard lock(c.mutex);
        s.commandLine = c.commandLine;
    }
    s.environment = EnvironmentValue();
    // When SDL knows no base path, executableDir stays empty and Candidates() adds nothing for it.
    if (char* base = SDL_GetBasePath()) {
        s.executableDir = base;
        SDL_free(base);
    }
    return s;
}

void AssetRoot::SetCommandLine(std::string dir) {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    c.commandLine = std::move(dir);
    c.resolved = false;
}

std::string AssetRoot::Folder() {
    Cache& c = TheCache();
    std::string env = EnvironmentValue();
    {
        std::lock_guard lock(c.mutex);
        if (c.resolved && c.environment == env) return c.folder;
    }
    // Runs unlocked because CurrentSources() takes the same non-recursive mutex; holding it here
    // would deadlock.
    Sources s = CurrentSources();
    std::string folder = Resolve(s);
    std::lock_guard lock(c.mutex);
    // SetCommandLine() may have run while the lock was free. The result is then returned to this
    // caller but not cached, so the next call resolves with the new choice.
    if (c.commandLine == s.commandLine) {
        c.resolved = true;
        // The value the folder was resolved from, which may be newer than `env` read above.
        c.environment = s.environment;
        c.folder = folder;
    }
    return folder;
}

std::string AssetRoot::Path(std::string_view relative) { return (fs::path(Folder()) / fs::path(relative)).string(); }

}  // namespace engine
