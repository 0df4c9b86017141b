/*
 * Every log call ends in Emit, which checks the global switch and hands the message to the
 * attached sinks in the order they were added. The sink list and the switch are one process-wide
 * state, which ScopedLogCapture swaps out and puts back around a scope.
 */
#include "engine/core/Debug.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
struct LogState {
    bool enabled = true;
    std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<StderrSink>()};
};
LogState& State() {
    static LogState s;
    return s;
}
void Emit(LogType type, std::string_view message) {
    auto& s = State();
    if (!s.enabled) return;
    // A sink may detach itself while writing; iterate over a copy.
    auto sinks = s.sinks;
    // The copied shared pointers also keep a sink alive until its Write returns, even if it has
    // just been removed.
    for (auto& sink : sinks) sink->Write(type, message);
}
const char* Prefix(LogType t) {
    switch (t) {
        case LogType::Log: return "";
        case LogType::Warning: return "warning: ";
        case LogType::Error: return "error: ";
        case LogType::Exception: return "exception: ";
    }
    return "";
}
}  // namespace

void StderrSink::Write(LogType type, std::string_view message) {
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
}

bool CaptureSink::Contains(std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.message.find(text) != std::string::npos; });
}

std::vector<std::string> CaptureSink::Messages(LogType type) const {
    std::vector<std::string> out;
    for (auto& e : entries)
        if (e.type == type) out.push_back(e.message);
    return out;
}

void Debug::Log(std::string_view m) { Emit(LogType::Log, m); }
void Debug::LogWarning(std::string_view m) { Emit(LogType::Warning, m); }
void Debug::LogError(std::string_view m) { Emit(LogType::Error, m); }
void Debug::LogException(const std::exception& e) { Emit(LogType::Exception, e.what()); }
// An exception_ptr can only be looked into by rethrowing it. A null one logs nothing, and a thrown
// value not derived from std::exception gets a fixed text.
void Debug::LogException(std::exception_ptr e) {
    try {
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        LogException(ex);
    } catch (...) {
        Emit(LogType::Exception, "unknown exception");
    }
}
void Debug::SetLogEnabled(bool enabled) { State().enabled = enabled; }
bool Debug::IsLogEnabled() { return State().enabled; }
void Debug::AddSink(std::shared_ptr<LogSink> sink) { State().sinks.push_back(std::move(sink)); }
void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& v = State().sinks;
    // Sinks are matched by pointer, and one added twice is removed completely.
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}
void Debug::ClearSinks() { State().sinks.clear(); }
void Debug::ResetToDefault() {
    State().enabled = true;
    State().sinks = {std::make_shared<StderrSink>()};
}

ScopedLogCapture::ScopedLogCapture(bool silenceOthers)
    : sink_(std::make_shared<CaptureSink>()), wasEnabled_(Debug::IsLogEnabled()) {
    if (silenceOthers) {
        // Nested captures work because the inner scope saves the outer one's sink here and
        // attaches it again at its end.
        saved_ = State().sinks;
        State().sinks.clear();
    }
    Debug::AddSink(sink_);
}

ScopedLogCapture::~ScopedLogCapture() {
    Debug::RemoveSink(sink_);
    // Saved sinks are appended, so a sink added during the scope and still attached now comes
    // before them.
    if (!saved_.empty()) {
        for (auto& s : saved_) Debug::AddSink(s);
    }
    // Undoes a switch made inside the scope, so it does not reach the code that follows.
    Debug::SetLogEnabled(wasEnabled_);
}

}  // namespace engine
