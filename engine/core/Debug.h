#pragma once
// The game's log: Log, LogWarning, LogError and LogException go to every attached sink unless the global
// switch is off. The standard-error sink is attached by default; tests attach a capture sink.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error, Exception };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogType type, std::string_view message) = 0;
};

class StderrSink final : public LogSink {
public:
    void Write(LogType type, std::string_view message) override;
};

// Keeps every line it receives, for tests to check.
class CaptureSink final : public LogSink {
public:
    struct Entry {
        LogType type;
        std::string message;
    };
    void Write(LogType type, std::string_view message) override { entries.push_back({type, std::string(message)}); }
    bool Contains(std::string_view text) const;
    std::vector<std::string> Messages(LogType type) const;
    std::vector<Entry> entries;
};

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& e);
    static void LogException(std::exception_ptr e);

    // The global switch; when off, no sink receives anything.
    static void SetLogEnabled(bool enabled);
    static bool IsLogEnabled();

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // Removes every sink, including standard error (for quiet tests and benchmarks).
    static void ClearSinks();
    static void ResetToDefault();  // standard error only, enabled
};

// Runs fn; an exception escaping it is logged instead of propagating (callbacks of the frame loop use it, so
// one failing callback does not stop the frame).
template <class Fn>
void RunLogged(Fn&& fn) {
    try {
        fn();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

// Attaches a capture sink for the lifetime of the scope; other sinks are silenced unless asked otherwise.
// The global switch is left as it is (a test of a logger that switches logging off sees nothing after that).
class ScopedLogCapture {
public:
    explicit ScopedLogCapture(bool silenceOthers = true);
    ~ScopedLogCapture();
    CaptureSink& operator*() { return *sink_; }
    CaptureSink* operator->() { return sink_.get(); }

private:
    std::shared_ptr<CaptureSink> sink_;
    bool wasEnabled_;
    std::vector<std::shared_ptr<LogSink>> saved_;
};

}  // namespace engine
