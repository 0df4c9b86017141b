/*
 * Finds assets by type, folder and name, and builds each one on first request. Every lookup first
 * lists the folder through Entries, which merges matching files with registered factories, and
 * Materialise then returns the cached object or runs the factory or loader. All state sits in the
 * current world's State service, with the type as part of each key, so one name can stand for
 * different assets under different types. Assets travel as shared_ptr<void>, and the templates in
 * the header cast them back.
 */
#include "engine/storage/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/storage/AssetRoot.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
struct Entry {
    std::string name;
    std::string file;  // empty for a registered asset
    // Points into State::factories and is null for a file. Map nodes do not move, so later
    // registrations leave it valid, but clearing the factories does not.
    const std::function<std::shared_ptr<void>()>* factory = nullptr;
};

// Everything Resources keeps for one world: the root, the loaders, the registered assets and the cache.
struct State final : WorldService {
    explicit State(World&);
    std::string root;
    // type -> (lower-case extensions, loader)
    std::map<std::type_index, std::pair<std::vector<std::string>, std::function<std::shared_ptr<void>(const std::string&, const std::string&)>>> loaders;
    // (type, folder) -> name -> factory
    std::map<std::pair<std::type_index, std::string>, std::map<std::string, std::function<std::shared_ptr<void>()>>> factories;
    // (type, folder) -> loaded assets by name
    std::map<std::pair<std::type_index, std::string>, std::map<std::string, std::shared_ptr<void>>> cache;
};

State::State(World&) {
    root = AssetRoot::Path("Resources");
}

State& S() { return World::Current().Service<State>(); }

// The unsigned char parameter matters: passing a negative char to tolower is undefined.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Every asset of the type in the folder, sorted by name; files first win over nothing, a registered asset
// with the same name as a file replaces the file.
std::vector<Entry> Entries(std::type_index t, const std::string& folder) {
    auto& s = S();
    std::map<std::string, Entry> byName;
    auto lit = s.loaders.find(t);
    if (lit != s.loaders.end()) {
        fs::path dir = fs::path(s.root) / folder;
        std::error_code ec;
        // With an error code, a missing folder gives false instead of throwing, so a folder can
        // exist through registrations alone.
        if (fs::is_directory(dir, ec)) {
            for (auto& de : fs::directory_iterator(dir, ec)) {
                if (!de.is_regular_file()) continue;
                std::string ext = Lower(de.path().extension().string());
                auto& exts = lit->second.first;
                if (std::find(exts.begin(), exts.end(), ext) == exts.end()) continue;
                // Only the last extension goes: "hero.idle.png" is named "hero.idle".
                std::string name = de.path().stem().string();
                // Two files with one name (a.ogg, a.wav): the first path in byte order wins, whatever
                // order the directory lists them in.
                auto existing = byName.find(name);
                if (existing != byName.end() && existing->second.file < de.path().string()) continue;
                byName[name] = Entry{name, de.path().string(), nullptr};
            }
        }
    }
    // Outside the loader check, so a type without a loader still gets its registered assets.
    auto fit = s.factories.find({t, folder});
    if (fit != s.factories.end())
        for (auto& [name, f] : fit->second) byName[name] = Entry{name, "", &f};
    std::vector<Entry> out;
    for (auto& [_, e] : byName) out.push_back(e);
    return out;
}

std::shared_ptr<void> Materialise(std::type_index t, const std::string& folder, const Entry& e) {
    auto& s = S();
    auto& cached = s.cache[{t, folder}];
    if (auto it = cached.find(e.name); it != cached.end()) return it->second;
    std::shared_ptr<void> asset;
    try {
        if (e.factory)
            asset = (*e.factory)();
        else
            asset = s.loaders.at(t).second(e.file, e.name);
    } catch (const std::exception& ex) {
        // One failing asset is logged and becomes null, so the rest of a folder still loads.
        Debug::LogError("[Resources] Could not load '" + folder + "/" + e.name + "': " + ex.what());
        return nullptr;
    }
    // A null result is not cached, so the next request tries again.
    if (asset) cached[e.name] = asset;
    return asset;
}
}  // namespace

void Resources::SetRoot(const std::string& root) {
    S().root = root;
    // Cache keys do not include the root, so old entries would otherwise answer for the new
    // folder.
    S().cache.clear();
}
const std::string& Resources::root() { return S().root; }

void Resources::AddLoader(std::type_index t, std::vector<std::string> exts, AnyLoader l) {
    for (auto& e : exts) e = Lower(e);
    S().loaders[t] = {std::move(exts), std::move(l)};
}

void Resources::AddFactory(std::type_index t, const std::string& folder, const std::string& name, AnyFactory f) {
    S().factories[{t, folder}][name] = std::move(f);
    // Without this, an object already loaded under the name would keep hiding the new factory.
    S().cache[{t, folder}].erase(name);
}

// Assets that fail to load are left out, so no element is null.
std::vector<std::shared_ptr<void>> Resources::LoadAllOf(std::type_index t, const std::string& folder) {
    std::vector<std::shared_ptr<void>> out;
    for (auto& e : Entries(t, folder))
        if (auto a = Materialise(t, folder, e)) out.push_back(std::move(a));
    return out;
}

std::shared_ptr<void> Resources::LoadOne(std::type_index t, const std::string& path) {
    // "ui/icons/coin" splits at the last slash into folder "ui/icons" and name "coin".
    auto slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (auto& e : Entries(t, folder))
        if (e.name == name) return Materialise(t, folder, e);
    return nullptr;
}

std::vector<std::string> Resources::NamesOf(std::type_index t, const std::string& folder) {
    std::vector<std::string> out;
    for (auto& e : Entries(t, folder)) out.push_back(e.name);
    return out;
}

// Only the cache's references go: an asset that a caller still holds stays alive, and the next
// load builds a second object.
void Resources::UnloadAll() { S().cache.clear(); }

// The root set by SetRoot stays in force.
void Resources::Reset() {
    S().cache.clear();
    S().factories.clear();
    S().loaders.clear();
}

}  // namespace engine
