#pragma once
// Key-value preferences: ints, floats and strings kept in memory and persisted as one JSON object
// (key -> number or string) in "prefs.json" in the data folder. Save writes atomically (a temporary file,
// flushed, then renamed over the old one). A missing or damaged file reads as empty, with a warning for a
// damaged one, and is replaced at the next save.
#include <string>

namespace engine {

class Prefs {
public:
    static constexpr const char* kFileName = "prefs.json";

    // Points the store at a folder and loads its file (replacing what is in memory).
    static void Open(const std::string& folder);
    // Forgets everything in memory and detaches from the folder (tests).
    static void Close();
    static const std::string& filePath();

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the file if anything changed since the last save, or the file is missing or was damaged. Returns false (and
    // logs an error) when the file cannot be written; what is in memory stays.
    static bool Save();
};

}  // namespace engine
