#pragma once
// Key-value preferences: ints, floats and strings kept in memory and persisted as one JSON object
// (key -> value) in "prefs.json" in the data folder.
//
// The player's data is never lost or corrupted by the store itself:
// - Save writes atomically (a fresh temporary file, flushed, renamed over the old one, folder flushed).
// - A damaged file (not a JSON object, not UTF-8, a number JSON cannot hold) reads as empty; before it is
//   replaced its exact bytes are kept beside it as "prefs.json.damaged" (one copy, the latest).
// - A file that exists but cannot be read, and anything at that place that is not a regular file (a
//   directory, a FIFO, a device), is never replaced: the run goes on with the values in memory only.
//   Nothing that is not a regular file is ever opened, and nothing is opened in a blocking way.
// - A value the store has no type for (a float outside float range, an integer outside int range, true,
//   null, a list, an object) is kept as its JSON text and written back unchanged.
//
// Each World has its own store (`PrefsStore`, a World service): a world's end saves it and ends it. The
// static `Prefs` facade reaches the current world's store. Preferences opened while no world is current
// wait in the process's hand-over store, which the next world's store takes over; a store whose save at the
// world's end failed is handed back there, so the program can report the failure (`Prefs::lastError`) or
// try again (`Prefs::Save` with no world current).
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/World.h"

namespace engine {

// What Open found at the file's place.
enum class PrefsFile {
    None,        // no folder opened: the values live in memory only
    Missing,     // no file yet: it is written at the next save
    Loaded,      // read in full (or written by this store)
    Empty,       // an empty file, nothing in it to keep: replaced at the next save
    Damaged,     // unusable content: read as empty, kept as prefs.json.damaged when it is replaced
    Unreadable,  // exists but cannot be read: never replaced, the values live in memory only
    NotAFile,    // a directory, FIFO, device or socket: never opened, never replaced, memory only
};

class PrefsStore : public WorldService {
public:
    static constexpr const char* kFileName = "prefs.json";
    static constexpr const char* kDamagedSuffix = ".damaged";
    // A larger file is not preferences this game wrote; it is left alone rather than read into memory.
    static constexpr long long kMaxFileBytes = 16ll << 20;

    // A store of its own, attached to no world (tools, tests).
    PrefsStore() = default;
    // The store of a world: takes over what the hand-over store holds.
    explicit PrefsStore(World& world);
    // A world's store saves when the world ends, and hands itself back when that save fails.
    ~PrefsStore() override;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Points the store at a folder (created when missing) and loads its file, replacing what is in memory.
    // Problems are logged as warnings and kept in fileProblem().
    void Open(const std::string& folder);
    // Forgets everything in memory and detaches from the folder, without saving.
    void Close();
    const std::string& filePath() const { return d_.path; }
    PrefsFile fileState() const { return d_.state; }
    // Why the file was not read or will not be replaced; empty when the file is fine or missing.
    const std::string& fileProblem() const { return d_.problem; }

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    // The int stored under key; nothing when the key is missing or holds another type.
    std::optional<int> FindInt(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    // A value that is not finite cannot be saved: it is refused with a warning and the old value stays.
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the file if anything changed since the last save, or the file is missing, empty or damaged.
    // Returns false when a write failed: it logs "[Prefs] Could not write <path>: <reason>", keeps the old
    // file and the values in memory, and lastError() gives the reason with the system's error text. A file
    // that must not be replaced (Unreadable, NotAFile) is left as it is with a warning; that returns true.
    bool Save();
    // The reason of the last failed save; empty after a save that succeeded.
    const std::string& lastError() const { return d_.lastError; }

private:
    // A value the store has no type for, kept as the JSON text it was read from.
    struct Kept {
        std::string json;
    };
    using Value = std::variant<int, float, std::string, Kept>;
    struct Data {
        std::map<std::string, Value> values;
        std::string path;
        PrefsFile state = PrefsFile::None;
        std::string problem;
        std::string damagedBytes;  // the damaged file as read, kept at the next save
        std::string lastError;
        bool dirty = false;
    };
    void Load();
    bool Fail(std::string reason);
    friend class Prefs;

    Data d_;
    bool ofWorld_ = false;
};

// The current world's preferences (the hand-over store when no world is current).
class Prefs {
public:
    static constexpr const char* kFileName = PrefsStore::kFileName;

    static PrefsStore& Of(World& world) { return world.Service<PrefsStore>(); }

    static void Open(const std::string& folder);
    static void Close();
    static const std::string& filePath();
    static PrefsFile fileState();
    static const std::string& fileProblem();

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static std::optional<int> FindInt(const std::string& key);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static bool Save();
    static const std::string& lastError();

private:
    friend class PrefsStore;
    // The current world's store, else the hand-over store (made when create is set).
    static PrefsStore* Target(bool create);
};

}  // namespace engine
