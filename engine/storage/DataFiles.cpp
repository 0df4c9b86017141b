/*
 * Reads and writes files below one root folder. Each operation that takes a name turns it into a
 * path with PathOf(), which throws for a name it refuses. WriteText, WriteBytes and AppendText
 * change the target in place through WriteFile, while WritePng encodes in memory and ends in
 * WriteAtomic. Bad names and arguments end in Refuse, system errors in Failed, and both throw
 * DataFileError. The write methods do not create parent folders, so CreateFolder has to come first
 * for a name in a new subfolder.
 */
#include "engine/storage/DataFiles.h"

#include <fcntl.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/storage/DataFolder.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The name as the message shows it: control characters (a NUL would end the message) as \xNN.
std::string Quote(std::string_view name) {
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    for (char c : name) {
        // Unsigned first: where char is signed, a UTF-8 byte such as 0xC3 would be negative, pass
        // the `< 0x20` test and index hex out of range. A newline (0x0a) comes out as \x0a.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

[[noreturn]] void Refuse(std::string_view name, const std::string& why) {
    throw DataFileError("[DataFiles] Refused " + Quote(name) + ": " + why);
}

[[noreturn]] void Failed(const char* what, const fs::path& path, int err) {
    throw DataFileError(std::string("[DataFiles] Could not ") + what + " " + path.string() + ": " + std::strerror(err));
}

// Writes all bytes to fd; false with errno set when the system refuses.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // The system may take fewer bytes than offered: if 4 of 10 are written, the next round
        // offers the remaining 6.
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The caller's flags choose between replacing (O_TRUNC) and adding (O_APPEND). The target itself
// is written, so a failure halfway leaves the bytes written so far.
void WriteFile(const fs::path& path, const uint8_t* data, size_t size, int flags) {
    int fd = ::open(path.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) Failed("write", path, errno);
    bool ok = WriteAll(fd, data, size);
    // Saved at once, because close() may overwrite errno.
    int err = errno;
    // close() can report a delayed write error; it counts only if no earlier error is already
    // held.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) Failed("write", path, err);
}

}  // namespace

DataFiles::DataFiles() : DataFiles(fs::path(DataFolder::Resolve())) {}

DataFiles::DataFiles(fs::path root) {
    std::error_code ec;
    fs::create_directories(root, ec);
    // PathOf() compares this root with fully resolved paths, so links in the root must be resolved
    // too, or good names would look as if they led outside. Creating the folder first lets the
    // whole path be resolved.
    root_ = fs::weakly_canonical(fs::absolute(root), ec);
    if (ec) root_ = fs::absolute(root);
}

fs::path DataFiles::PathOf(std::string_view name) const {
    if (name.empty()) Refuse(name, "the name is empty");
    if (name.find('\0') != std::string_view::npos) Refuse(name, "the name holds a NUL character");
    fs::path rel(name);
    if (rel.is_absolute() || name.front() == '/') Refuse(name, "an absolute path is not a name inside the data folder");
    // Compares whole parts: "a..b" is accepted, while "a/../b" is refused even though it would end
    // inside the folder.
    for (const auto& part : rel)
        if (part == "..") Refuse(name, "\"..\" would leave the data folder");
    fs::path full = root_ / rel;
    // A link inside the folder may still point outside it: follow what exists and check where it ends.
    std::error_code ec;
    fs::path real = fs::weakly_canonical(full, ec);
    if (!ec) {
        // Every part of the root must match the start of the resolved path. With root /data/app
        // and a link pic to /etc, "pic/x" resolves to /etc/x and the match stops at "data".
        // Comparing parts also tells /data/app2 from /data/app.
        auto [r, p] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
        if (r != root_.end()) Refuse(name, "it leads out of the data folder through a link");
    }
    // The unresolved path is returned, so Delete() removes a link itself and not what it points
    // to.
    return full;
}

void DataFiles::WriteText(std::string_view name, std::string_view text) {
    WriteBytes(name, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void DataFiles::WriteBytes(std::string_view name, std::span<const uint8_t> bytes) {
    WriteFile(PathOf(name), bytes.data(), bytes.size(), O_TRUNC);
}

void DataFiles::AppendText(std::string_view name, std::string_view text) {
    WriteFile(PathOf(name), reinterpret_cast<const uint8_t*>(text.data()), text.size(), O_APPEND);
}

void DataFiles::WriteAtomic(std::string_view name, std::span<const uint8_t> bytes) {
    fs::path target = PathOf(name);
    std::random_device rd;
    fs::path temp = target;
    // The temporary file stays in the target's folder because rename() cannot move a file across
    // file systems.
    temp += ".tmp-" + std::to_string(rd() % 1000000u);
    // O_EXCL makes a name that is already taken an error, so another writer's temporary file is
    // never overwritten.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) Failed("write", temp, errno);
    // Flushed before the rename, so that the target's name does not come to stand for data that
    // has not reached the disk.
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Failed("write", target, err);
    }
}

void DataFiles::WritePng(std::string_view name, int width, int height, int channels, std::span<const uint8_t> pixels) {
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4))
        Refuse(name, "a PNG needs a positive size and 3 or 4 channels");
    // Bytes per row: 2 x 2 pixels with 3 channels give a stride of 6 and need exactly 12 bytes.
    // The casts come first so the products are computed in size_t, not int.
    size_t stride = static_cast<size_t>(width) * static_cast<size_t>(channels);
    if (pixels.size() != stride * static_cast<size_t>(height))
        Refuse(name, "the pixels do not match " + std::to_string(width) + " x " + std::to_string(height));
    PathOf(name);  // refuse a bad name before the work of encoding
    std::vector<uint8_t> png;
    // The file is top row first.
    std::vector<uint8_t> flipped(pixels.size());
    // Copies the rows in reverse: with height 3, output row 0 comes from input row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + stride * static_cast<size_t>(y),
                    pixels.data() + stride * static_cast<size_t>(height - 1 - y), stride);
    int ok = stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* out = static_cast<std::vector<uint8_t>*>(ctx);
            auto* p = static_cast<const uint8_t*>(data);
            out->insert(out->end(), p, p + size);
        },
        &png, width, height, channels, flipped.data(), static_cast<int>(stride));
    if (!ok) throw DataFileError("[DataFiles] Could not encode " + Quote(name) + " as PNG");
    WriteAtomic(name, png);
}

std::string DataFiles::ReadText(std::string_view name) const {
    auto bytes = ReadBytes(name);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> DataFiles::ReadBytes(std::string_view name) const {
    fs::path path = PathOf(name);
    // O_NONBLOCK keeps the open from hanging when the name belongs to a FIFO without a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) Failed("read", path, errno);
    std::vector<uint8_t> out;
    uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            Failed("read", path, err);
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return out;
}

bool DataFiles::Exists(std::string_view name) const {
    std::error_code ec;
    // A failed lookup gives false, but a name PathOf() refuses still throws.
    return fs::exists(PathOf(name), ec);
}

bool DataFiles::Delete(std::string_view name) {
    fs::path path = PathOf(name);
    std::error_code ec;
    // Looks at the entry itself without following links, so a dangling link can be deleted, and a
    // link to a folder is unlinked instead of refused.
    auto st = fs::symlink_status(path, ec);
    if (ec || !fs::exists(st)) return false;
    if (fs::is_directory(st)) Refuse(name, "it is a folder");
    if (::unlink(path.c_str()) != 0) Failed("delete", path, errno);
    return true;
}

void DataFiles::CreateFolder(std::string_view name) {
    fs::path path = PathOf(name);
    std::error_code ec;
    fs::create_directories(path, ec);
    // EEXIST is the reason given when creation reported no error but the path is not a folder.
    if (ec || !fs::is_directory(path)) Failed("create the folder", path, ec ? ec.value() : EEXIST);
}

}  // namespace engine
