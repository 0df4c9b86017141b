#include "engine/storage/Prefs.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"

namespace engine {

namespace {

using nlohmann::json;

std::string SystemError(int err) { return std::error_code(err, std::generic_category()).message(); }

// Holds the preferences while no world is current: those opened before the first world, and a world's store
// whose final save failed. A world's store takes them over when it is made.
std::unique_ptr<PrefsStore>& HandOver() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// A float that reads back as the same float: the shortest text, with a decimal point when it is whole so it
// reads back as a float, not an int.
std::string FloatText(float f) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    std::string s(buf, ec == std::errc() ? end : buf);
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}

std::string JsonString(const std::string& s) {
    // Strings the game sets are meant to be UTF-8; a stray invalid byte becomes U+FFFD instead of making
    // the whole file unwritable.
    return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Reads one JSON object into typed values. Values the store has no type for are kept as their text: floats
// by the exact token that was read, everything else as nlohmann dumps it (integers and nested values
// round-trip exactly that way).
template <class Value, class Kept>
class Reader final : public nlohmann::json_sax<json> {
public:
    std::map<std::string, Value> values;
    std::string error;

    bool null() override { return Put(nullptr); }
    bool boolean(bool b) override { return Put(b); }
    bool number_integer(number_integer_t n) override {
        if (depth_ == 1 && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
            values[key_] = static_cast<int>(n);
            return true;
        }
        return Put(n);
    }
    bool number_unsigned(number_unsigned_t n) override {
        if (depth_ == 1 && n <= static_cast<number_unsigned_t>(std::numeric_limits<int>::max())) {
            values[key_] = static_cast<int>(n);
            return true;
        }
        return Put(n);
    }
    bool number_float(number_float_t d, const string_t& text) override {
        if (depth_ != 1) return Put(d);
        // Representable: a value that rounds to a finite float (the largest float's own shortest text reads
        // back a hair above it), and not a non-zero value that would underflow to zero.
        constexpr double kFloatMax = std::numeric_limits<float>::max();
        const double roundsToInfinity = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
        if (std::fabs(d) < roundsToInfinity) {
            float f = std::fabs(d) > kFloatMax ? std::copysign(std::numeric_limits<float>::max(), static_cast<float>(d))
                                               : static_cast<float>(d);
            if (f != 0.0f || d == 0.0) {
                values[key_] = f;
                return true;
            }
        }
        values[key_] = Kept{text};
        return true;
    }
    bool string(string_t& s) override {
        if (depth_ == 1) {
            values[key_] = std::move(s);
            return true;
        }
        return Put(std::move(s));
    }
    bool binary(binary_t&) override {
        error = "binary data";
        return false;
    }
    bool start_object(std::size_t) override {
        if (depth_++ == 0) return true;
        nested_.push_back(json::object());
        nestedKeys_.emplace_back();
        return true;
    }
    bool key(string_t& k) override {
        if (depth_ == 1) key_ = k;
        else nestedKeys_.back() = k;
        return true;
    }
    bool end_object() override {
        if (--depth_ == 0) return true;
        return EndNested();
    }
    bool start_array(std::size_t) override {
        if (depth_ == 0) return NotAnObject();
        ++depth_;
        nested_.push_back(json::array());
        nestedKeys_.emplace_back();
        return true;
    }
    bool end_array() override {
        --depth_;
        return EndNested();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        if (error.empty()) error = ex.what();
        return false;
    }

private:
    bool NotAnObject() {
        error = "the file does not hold a JSON object";
        return false;
    }
    bool Put(json v) {
        if (depth_ == 0) return NotAnObject();
        if (depth_ == 1) {
            values[key_] = Kept{v.dump()};
        } else if (nested_.back().is_array()) {
            nested_.back().push_back(std::move(v));
        } else {
            nested_.back()[nestedKeys_.back()] = std::move(v);
        }
        return true;
    }
    bool EndNested() {
        json v = std::move(nested_.back());
        nested_.pop_back();
        nestedKeys_.pop_back();
        return Put(std::move(v));
    }

    int depth_ = 0;  // 1 inside the top-level object
    std::string key_;
    std::vector<json> nested_;
    std::vector<std::string> nestedKeys_;
};

// Writes text to path through a fresh temporary file: written, flushed, renamed over path, and the folder
// flushed so the rename itself survives a power cut. On failure, path is untouched and err says why.
bool WriteAtomically(const std::string& path, const std::string& text, std::string& err) {
    std::string tmp = path + ".tmp";
    // A temporary file left by an interrupted save is ours to remove; O_EXCL then guarantees a new regular
    // file (never a FIFO, device or link left at that name).
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
        err = "cannot remove the old " + tmp + ": " + SystemError(errno);
        return false;
    }
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        err = "cannot create " + tmp + ": " + SystemError(errno);
        return false;
    }
    auto fail = [&](const std::string& what) {
        int e = errno;
        err = what + " " + tmp + ": " + SystemError(e);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write");
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return fail("cannot flush");
    if (::close(fd) != 0) {
        err = "cannot close " + tmp + ": " + SystemError(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        err = "cannot rename " + tmp + " to " + path + ": " + SystemError(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);  // best effort: some file systems cannot flush a folder
        ::close(dfd);
    }
    return true;
}

}  // namespace

PrefsStore::PrefsStore(World&) : ofWorld_(true) {
    if (auto& waiting = HandOver()) {
        d_ = std::move(waiting->d_);
        waiting.reset();
    }
}

PrefsStore::~PrefsStore() {
    if (!ofWorld_ || d_.path.empty()) return;
    try {
        if (Save()) return;
        auto& slot = HandOver();
        if (slot) return;  // something else is waiting already; the failure has been logged
        slot = std::make_unique<PrefsStore>();
        slot->d_ = std::move(d_);
    } catch (...) {
        // Nothing may escape a world's end; the failed save has logged its reason.
    }
}

void PrefsStore::Open(const std::string& folder) {
    Close();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    d_.path = (std::filesystem::path(folder) / kFileName).string();
    Load();
}

void PrefsStore::Close() { d_ = Data{}; }

void PrefsStore::Load() {
    auto refuse = [&](PrefsFile state, std::string why, const char* consequence) {
        d_.state = state;
        d_.problem = std::move(why);
        Debug::LogWarning("[Prefs] " + d_.path + " " + d_.problem + "; " + consequence);
    };
    const char* leftAlone = "it is left as it is and the preferences live in memory for this run";

    struct stat st {};
    if (::stat(d_.path.c_str(), &st) != 0) {
        int err = errno;
        struct stat entry {};
        if (err == ENOENT && ::lstat(d_.path.c_str(), &entry) != 0) {
            d_.state = PrefsFile::Missing;  // no file yet: empty, written at the next save
            return;
        }
        // A link that leads nowhere, a loop of links, a folder we may not enter: something is there that
        // cannot be read, and it may be the player's data.
        if (err == ENOENT) refuse(PrefsFile::Unreadable, "is a link to nothing", leftAlone);
        else refuse(PrefsFile::Unreadable, "cannot be read (" + SystemError(err) + ")", leftAlone);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        refuse(PrefsFile::NotAFile, std::string("is ") + KindOf(st.st_mode) + ", not a file", leftAlone);
        return;
    }
    if (st.st_size > kMaxFileBytes) {
        refuse(PrefsFile::Unreadable, "is too large to be preferences (" + std::to_string(st.st_size) + " bytes)",
               leftAlone);
        return;
    }
    // Non-blocking: should the file be swapped for a FIFO after the check, opening it does not hang.
    int fd = ::open(d_.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        refuse(PrefsFile::Unreadable, "cannot be read (" + SystemError(errno) + ")", leftAlone);
        return;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        refuse(PrefsFile::NotAFile, "changed into something that is not a file while it was opened", leftAlone);
        return;
    }
    std::string text;
    char buf[1 << 14];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            refuse(PrefsFile::Unreadable, "cannot be read (" + SystemError(err) + ")", leftAlone);
            return;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (static_cast<long long>(text.size()) > kMaxFileBytes) {
            ::close(fd);
            refuse(PrefsFile::Unreadable, "is too large to be preferences", leftAlone);
            return;
        }
    }
    ::close(fd);

    if (IsBlank(text)) {
        d_.state = PrefsFile::Empty;
        d_.problem = "is empty";
        Debug::LogWarning("[Prefs] " + d_.path + " is empty; starting with no saved preferences");
        return;
    }
    Reader<Value, Kept> reader;
    bool ok = json::sax_parse(text, &reader, json::input_format_t::json, true);
    if (!ok || !reader.error.empty()) {
        d_.state = PrefsFile::Damaged;
        d_.problem = "is damaged (" + (reader.error.empty() ? std::string("unreadable JSON") : reader.error) + ")";
        d_.damagedBytes = std::move(text);
        Debug::LogWarning("[Prefs] " + d_.path + " " + d_.problem +
                          "; starting with no saved preferences, and the damaged file is kept as " + d_.path +
                          kDamagedSuffix + " when it is replaced");
        return;
    }
    d_.values = std::move(reader.values);
    d_.state = PrefsFile::Loaded;
}

bool PrefsStore::HasKey(const std::string& key) const { return d_.values.count(key) != 0; }

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
    return FindInt(key).value_or(defaultValue);
}

std::optional<int> PrefsStore::FindInt(const std::string& key) const {
    auto it = d_.values.find(key);
    if (it == d_.values.end()) return std::nullopt;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return std::nullopt;
}

void PrefsStore::SetInt(const std::string& key, int value) {
    d_.values[key] = value;
    d_.dirty = true;
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = d_.values.find(key);
    if (it == d_.values.end()) return defaultValue;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

void PrefsStore::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Debug::LogWarning("[Prefs] Not storing '" + key + "': " + std::to_string(value) +
                          " cannot be saved; the old value stays");
        return;
    }
    d_.values[key] = value;
    d_.dirty = true;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = d_.values.find(key);
    if (it == d_.values.end()) return defaultValue;
    if (auto* str = std::get_if<std::string>(&it->second)) return *str;
    return defaultValue;
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
    d_.values[key] = value;
    d_.dirty = true;
}

void PrefsStore::DeleteKey(const std::string& key) {
    if (d_.values.erase(key)) d_.dirty = true;
}

void PrefsStore::DeleteAll() {
    d_.values.clear();
    d_.dirty = true;
}

bool PrefsStore::Fail(std::string reason) {
    d_.lastError = std::move(reason);
    Debug::LogError("[Prefs] Could not write " + d_.path + ": " + d_.lastError);
    return false;
}

bool PrefsStore::Save() {
    d_.lastError.clear();
    if (d_.path.empty()) return true;
    if (d_.state == PrefsFile::Unreadable || d_.state == PrefsFile::NotAFile) {
        Debug::LogWarning("[Prefs] Not saving: " + d_.path + " " + d_.problem + ", so it is left as it is");
        return true;
    }
    struct stat st {};
    bool present = ::lstat(d_.path.c_str(), &st) == 0;
    bool replace = d_.state == PrefsFile::Empty || d_.state == PrefsFile::Damaged;
    if (!d_.dirty && !replace && present) return true;
    // Something may have taken the file's place since it was opened: it is not replaced either.
    if (present && ::stat(d_.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return Fail(std::string("it is now ") + KindOf(st.st_mode) + ", which is never replaced");

    if (d_.state == PrefsFile::Damaged) {
        std::string err;
        if (!WriteAtomically(d_.path + kDamagedSuffix, d_.damagedBytes, err))
            return Fail("the damaged file could not be kept (" + err + "), so it is not replaced");
        Debug::LogWarning("[Prefs] Kept the damaged " + d_.path + " as " + d_.path + kDamagedSuffix);
    }

    std::string text = "{";
    bool first = true;
    for (auto& [k, v] : d_.values) {
        text += first ? "\n  " : ",\n  ";
        first = false;
        text += JsonString(k) + ": ";
        if (auto* i = std::get_if<int>(&v)) text += std::to_string(*i);
        else if (auto* f = std::get_if<float>(&v)) text += FloatText(*f);
        else if (auto* s = std::get_if<std::string>(&v)) text += JsonString(*s);
        else text += std::get<Kept>(v).json;
    }
    text += first ? "}\n" : "\n}\n";

    std::string err;
    if (!WriteAtomically(d_.path, text, err)) return Fail(err);
    d_.dirty = false;
    d_.state = PrefsFile::Loaded;
    d_.problem.clear();
    d_.damagedBytes.clear();
    return true;
}

// The facade.

PrefsStore* Prefs::Target(bool create) {
    if (World* w = World::CurrentOrNull()) return &w->Service<PrefsStore>();
    auto& slot = HandOver();
    if (!slot && create) slot = std::make_unique<PrefsStore>();
    return slot.get();
}

namespace {
const std::string& NoText() {
    static const std::string empty;
    return empty;
}
}  // namespace

void Prefs::Open(const std::string& folder) { Target(true)->Open(folder); }
void Prefs::Close() {
    if (World* w = World::CurrentOrNull()) w->Service<PrefsStore>().Close();
    else HandOver().reset();
}
const std::string& Prefs::filePath() {
    PrefsStore* s = Target(false);
    return s ? s->filePath() : NoText();
}
PrefsFile Prefs::fileState() {
    PrefsStore* s = Target(false);
    return s ? s->fileState() : PrefsFile::None;
}
const std::string& Prefs::fileProblem() {
    PrefsStore* s = Target(false);
    return s ? s->fileProblem() : NoText();
}
bool Prefs::HasKey(const std::string& key) {
    PrefsStore* s = Target(false);
    return s && s->HasKey(key);
}
int Prefs::GetInt(const std::string& key, int defaultValue) {
    PrefsStore* s = Target(false);
    return s ? s->GetInt(key, defaultValue) : defaultValue;
}
std::optional<int> Prefs::FindInt(const std::string& key) {
    PrefsStore* s = Target(false);
    return s ? s->FindInt(key) : std::nullopt;
}
void Prefs::SetInt(const std::string& key, int value) { Target(true)->SetInt(key, value); }
float Prefs::GetFloat(const std::string& key, float defaultValue) {
    PrefsStore* s = Target(false);
    return s ? s->GetFloat(key, defaultValue) : defaultValue;
}
void Prefs::SetFloat(const std::string& key, float value) { Target(true)->SetFloat(key, value); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    PrefsStore* s = Target(false);
    return s ? s->GetString(key, defaultValue) : defaultValue;
}
void Prefs::SetString(const std::string& key, const std::string& value) { Target(true)->SetString(key, value); }
void Prefs::DeleteKey(const std::string& key) {
    if (PrefsStore* s = Target(false)) s->DeleteKey(key);
}
void Prefs::DeleteAll() {
    if (PrefsStore* s = Target(false)) s->DeleteAll();
}
bool Prefs::Save() {
    PrefsStore* s = Target(false);
    return !s || s->Save();
}
const std::string& Prefs::lastError() {
    PrefsStore* s = Target(false);
    return s ? s->lastError() : NoText();
}

}  // namespace engine
