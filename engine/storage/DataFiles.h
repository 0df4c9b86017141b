#pragma once
// Files in the app's persistent data folder: write, append, read, exists, delete, create folder. Names are
// relative to the folder ("CrossPromoTexture/Pic0.png"); a name that would leave it (a ".." part, an absolute
// path, a link that points outside) is refused with DataFileError before anything is touched.
// WriteAtomic and WritePng write a temporary file beside the target, flush it and rename it over the
// target, so a reader sees the old file or the new one, never half of one.
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataFiles {
public:
    // The data folder DataFolder::Resolve() picks.
    DataFiles();
    // Another folder (tests); created when missing.
    explicit DataFiles(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    void WriteText(std::string_view name, std::string_view text);
    void WriteBytes(std::string_view name, std::span<const uint8_t> bytes);
    // Adds to the end of the file, creating it when missing.
    void AppendText(std::string_view name, std::string_view text);
    // Replaces the file through a temporary file and a rename.
    void WriteAtomic(std::string_view name, std::span<const uint8_t> bytes);
    // Encodes pixels (channels 3 or 4 bytes each, rows bottom first as textures keep them) as PNG and writes
    // the file atomically.
    void WritePng(std::string_view name, int width, int height, int channels, std::span<const uint8_t> pixels);

    std::string ReadText(std::string_view name) const;
    std::vector<uint8_t> ReadBytes(std::string_view name) const;
    bool Exists(std::string_view name) const;
    // True when there was a file to delete. Folders are not deleted here.
    bool Delete(std::string_view name);
    // Creates the folder and its parents (nothing when it exists).
    void CreateFolder(std::string_view name);

    // The checked path of a name inside the folder; throws DataFileError for a name that leaves it.
    std::filesystem::path PathOf(std::string_view name) const;

private:
    std::filesystem::path root_;
};

}  // namespace engine
