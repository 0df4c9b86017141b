#pragma once
// The analytics SDK the game reports to: an event name with nested parameters (string -> string or map).
// Events stay on the device: they are kept in memory (for tests and the headless runner) and, when a log
// file is set (`doodledrive --analytics-log PATH`), appended to it as one JSON line each:
// {"event": "<name>", "params": {...}}.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class EventParams {
public:
    struct Value {
        std::string text;
        std::shared_ptr<EventParams> map;  // set when the value is a nested map
    };
    void Set(const std::string& key, std::string text);
    // Adds (or replaces) a nested map under key and returns it.
    EventParams& AddMap(const std::string& key);
    const std::vector<std::pair<std::string, Value>>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    std::string ToJson() const;
    bool operator==(const EventParams& o) const;

private:
    std::vector<std::pair<std::string, Value>> entries_;
};

class AppMetrica {
public:
    struct Event {
        std::string name;
        EventParams params;
    };
    static AppMetrica& Instance();

    void ReportEvent(const std::string& name, const EventParams& params);
    const std::vector<Event>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // Appends every later event to the file (created when missing). Throws std::runtime_error if it cannot
    // be opened. An empty path stops writing.
    void SetLogFile(const std::string& path);

    // The SDK's object in the game has started it (reports work either way: nothing leaves the device).
    void Activate() { activated_ = true; }
    bool activated() const { return activated_; }

private:
    bool activated_ = false;
    std::vector<Event> events_;
    std::string logPath_;
};

// The SDK's prepared object: keeps itself across scene loads and starts the SDK.
class AppMetricaObject : public Behaviour {
public:
    void Awake() override;
};

}  // namespace engine
