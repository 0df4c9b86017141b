/*
 * Records analytics events in memory and, once a log path is set, appends each one to that file as
 * a line of JSON. Parameters are an ordered list of text values and nested maps, turned into JSON
 * recursively. Reports go to one process-wide instance, which takes them whether or not it has
 * been activated.
 */
#include "engine/platform/AppMetrica.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
nlohmann::ordered_json ToJsonValue(const EventParams& p) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (auto& [k, v] : p.entries()) j[k] = v.map ? ToJsonValue(*v.map) : nlohmann::ordered_json(v.text);
    return j;
}
}  // namespace

void EventParams::Set(const std::string& key, std::string text) {
    for (auto& [k, v] : entries_)
        if (k == key) {
            // Replaced in place, so the key keeps its position in the JSON.
            v = Value{std::move(text), nullptr};
            return;
        }
    entries_.emplace_back(key, Value{std::move(text), nullptr});
}

EventParams& EventParams::AddMap(const std::string& key) {
    // The entry holds the map by shared pointer, so the returned reference survives growth of the
    // list, until this key is replaced. Copies of the parameters share the nested map.
    auto child = std::make_shared<EventParams>();
    for (auto& [k, v] : entries_)
        if (k == key) {
            v = Value{"", child};
            return *child;
        }
    entries_.emplace_back(key, Value{"", child});
    return *child;
}

std::string EventParams::ToJson() const { return ToJsonValue(*this).dump(); }

// Order counts: the same keys set in another order compare unequal.
bool EventParams::operator==(const EventParams& o) const {
    if (entries_.size() != o.entries_.size()) return false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto& [ka, va] = entries_[i];
        auto& [kb, vb] = o.entries_[i];
        if (ka != kb || bool(va.map) != bool(vb.map)) return false;
        if (va.map ? !(*va.map == *vb.map) : va.text != vb.text) return false;
    }
    return true;
}

AppMetrica& AppMetrica::Instance() {
    static AppMetrica instance;
    return instance;
}

void AppMetrica::ReportEvent(const std::string& name, const EventParams& params) {
    events_.push_back({name, params});
    if (logPath_.empty()) return;
    std::ofstream out(logPath_, std::ios::app);
    nlohmann::ordered_json line;
    line["event"] = name;
    line["params"] = ToJsonValue(params);
    out << line.dump() << "\n";
    if (!out) Debug::LogError("[AppMetrica] Could not append to " + logPath_);
}

void AppMetrica::SetLogFile(const std::string& path) {
    if (!path.empty()) {
        // Append mode creates a missing file and keeps earlier lines. The throw comes before the
        // assignment, so a failure leaves the former path in use.
        std::ofstream probe(path, std::ios::app);
        if (!probe) throw std::runtime_error("cannot write the analytics log " + path);
    }
    logPath_ = path;
}

void AppMetricaObject::Awake() {
    DontDestroyOnLoad(gameObject());
    AppMetrica::Instance().Activate();
}

}  // namespace engine
