#include "engine/storage/Prefs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <variant>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"

namespace engine {

namespace {
using Value = std::variant<int, float, std::string>;
struct Store {
    std::map<std::string, Value> values;
    std::string path;
    bool dirty = false;
};
Store& S() {
    static Store s;
    return s;
}

void Load(const std::string& path) {
    auto& s = S();
    s.values.clear();
    s.dirty = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;  // no file yet: empty
    std::stringstream buf;
    buf << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(buf.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogWarning("[Prefs] " + path + " is damaged; starting with no saved preferences");
        s.dirty = true;  // replace it at the next save
        return;
    }
    for (auto& [k, v] : j.items()) {
        if (v.is_number_integer()) {
            auto n = v.get<long long>();
            if (n >= INT32_MIN && n <= INT32_MAX) s.values[k] = static_cast<int>(n);
            else s.values[k] = static_cast<float>(n);
        } else if (v.is_number_float()) {
            s.values[k] = v.get<float>();
        } else if (v.is_string()) {
            s.values[k] = v.get<std::string>();
        } else {
            Debug::LogWarning("[Prefs] Ignoring the value of '" + k + "': neither a number nor a string");
            s.dirty = true;
        }
    }
}

bool WriteAtomically(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}
}  // namespace

void Prefs::Open(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    S().path = (std::filesystem::path(folder) / kFileName).string();
    Load(S().path);
}

void Prefs::Close() {
    S().values.clear();
    S().path.clear();
    S().dirty = false;
}

const std::string& Prefs::filePath() { return S().path; }

bool Prefs::HasKey(const std::string& key) { return S().values.count(key) != 0; }

int Prefs::GetInt(const std::string& key, int defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
    S().values[key] = value;
    S().dirty = true;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

void Prefs::SetFloat(const std::string& key, float value) {
    S().values[key] = value;
    S().dirty = true;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    if (auto* str = std::get_if<std::string>(&it->second)) return *str;
    return defaultValue;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    S().values[key] = value;
    S().dirty = true;
}

void Prefs::DeleteKey(const std::string& key) {
    if (S().values.erase(key)) S().dirty = true;
}

void Prefs::DeleteAll() {
    S().values.clear();
    S().dirty = true;
}

bool Prefs::Save() {
    auto& s = S();
    if (s.path.empty()) return true;
    if (!s.dirty && std::filesystem::exists(s.path)) return true;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : s.values) {
        std::visit([&](auto&& x) { j[k] = x; }, v);
    }
    if (!WriteAtomically(s.path, j.dump(2) + "\n")) {
        Debug::LogError("[Prefs] Could not write " + s.path);
        return false;
    }
    s.dirty = false;
    return true;
}

}  // namespace engine
