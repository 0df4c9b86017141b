/*
 * Reads input scripts and plays them back as raw pointer events. Load reads a file and hands its
 * text to Parse, which makes one Step per line; Player sorts the steps and turns them into timed
 * events as Due is called with a growing time. Run ties a Player to a world: a hook in the Input
 * phase asks for the events now due, flips their y axis and feeds them to Input.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// The fields of one line, split at spaces and tabs.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        // A carriage return counts as a separator, so lines ending in CR LF read the same as plain
        // ones.
        size_t start = line.find_first_not_of(" \t\r", i);
        if (start == std::string::npos) break;
        size_t end = line.find_first_of(" \t\r", start);
        if (end == std::string::npos) end = line.size();
        out.push_back(line.substr(start, end - start));
        i = end;
    }
    return out;
}

// Checks the fields of one line and builds errors that name it. It holds a reference to the
// fields, so it must not outlive them.
struct LineReader {
    int lineNo;
    const std::vector<std::string>& fields;

    std::invalid_argument Error(const std::string& what) const {
        return std::invalid_argument("input script line " + std::to_string(lineNo) + ": " + what);
    }
    // The index counts from 0 and the message from 1: index 2 is reported as field 3.
    std::invalid_argument FieldError(size_t index, const char* name, const std::string& what) const {
        return Error("field " + std::to_string(index + 1) + " (" + name + ") " + what);
    }
    // A decimal number (no hex, inf or nan) taking the whole field.
    double Number(size_t index, const char* name) const {
        if (index >= fields.size()) throw FieldError(index, name, "is missing");
        const std::string& f = fields[index];
        double v = 0;
        auto [p, ec] = std::from_chars(f.data(), f.data() + f.size(), v, std::chars_format::general);
        // from_chars stops at the first character it can't use, so the end check refuses '12px';
        // it does accept inf and nan, which isfinite turns away.
        if (ec != std::errc() || p != f.data() + f.size() || !std::isfinite(v))
            throw FieldError(index, name, "must be a decimal number, not '" + f + "'");
        return v;
    }
    // Reads the field without a bounds check, so the caller must know that it is there.
    int Finger(size_t index) const {
        const std::string& f = fields[index];
        int v = 0;
        auto [p, ec] = std::from_chars(f.data(), f.data() + f.size(), v, 10);
        if (ec != std::errc() || p != f.data() + f.size() || v < 0)
            throw FieldError(index, "finger", "must be a whole number from 0, not '" + f + "'");
        return v;
    }
    // Refuses fields past the last one the action takes.
    void NoMoreThan(size_t count, const char* form) const {
        if (fields.size() > count)
            throw Error("field " + std::to_string(count + 1) + " '" + fields[count] + "' is one too many (" + form + ")");
    }
};

// The number of moves in a drag: 0.5 s at 60 frames a second gives 30, and 0.001 s rounds to 0 and
// is raised to 1.
int64_t DragMoves(double duration, double frame) {
    // Whole frames, at least one; capped far beyond any run so the count stays an integer.
    double n = std::min(std::round(duration / frame), 1e15);
    return std::max<int64_t>(1, static_cast<int64_t>(n));
}

// A drag adds its down and its up to the moves, so 30 moves make 32 events.
int64_t EventCount(const InputScript::Step& s, double frame) {
    switch (s.kind) {
        case InputScript::Kind::Tap: return 2;
        case InputScript::Kind::Drag: return DragMoves(s.duration, frame) + 2;
        default: return 1;
    }
}
}  // namespace

std::vector<InputScript::Step> InputScript::Parse(const std::string& text) {
    std::vector<Step> steps;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number in an error matches the text.
        ++lineNo;
        // A comment may also follow a step on the same line.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::vector<std::string> fields = Fields(line);
        if (fields.empty()) continue;
        LineReader r{lineNo, fields};
        Step s;
        s.time = r.Number(0, "time");
        if (s.time < 0) throw r.FieldError(0, "time", "must be 0 or more, not '" + fields[0] + "'");
        if (fields.size() < 2) throw r.FieldError(1, "action", "is missing");
        const std::string& verb = fields[1];
        if (verb == "down" || verb == "move" || verb == "up") {
            s.kind = verb == "down" ? Kind::Down : verb == "move" ? Kind::Move : Kind::Up;
            s.position = {static_cast<float>(r.Number(2, "x")), static_cast<float>(r.Number(3, "y"))};
            // Runs before the finger is read, so after this there are four or five fields.
            r.NoMoreThan(5, "time, action, x, y and an optional finger");
            if (fields.size() == 5) s.fingerId = r.Finger(4);
        } else if (verb == "tap") {
            s.kind = Kind::Tap;
            s.position = {static_cast<float>(r.Number(2, "x")), static_cast<float>(r.Number(3, "y"))};
            r.NoMoreThan(4, "time, tap, x and y");
        } else if (verb == "drag") {
            s.kind = Kind::Drag;
            s.position = {static_cast<float>(r.Number(2, "x1")), static_cast<float>(r.Number(3, "y1"))};
            s.to = {static_cast<float>(r.Number(4, "x2")), static_cast<float>(r.Number(5, "y2"))};
            s.duration = r.Number(6, "duration");
            if (s.duration <= 0) throw r.FieldError(6, "duration", "must be above 0, not '" + fields[6] + "'");
            r.NoMoreThan(7, "time, drag, x1, y1, x2, y2 and a duration");
        } else {
            throw r.FieldError(1, "action", "is unknown: '" + verb + "' (down, move, up, tap, drag)");
        }
        steps.push_back(s);
    }
    return steps;
}

std::vector<InputScript::Step> InputScript::Load(const std::string& path) {
    std::error_code ec;
    // Checked first because opening a folder as a stream can succeed on some systems and fail only
    // when it is read.
    if (std::filesystem::is_directory(path, ec))
        throw std::invalid_argument("the input script " + path + " is a folder, not a file");
    // Cleared so that an older error is not reported as the reason for this one.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::string why = errno ? std::strerror(errno) : "cannot open it";
        throw std::invalid_argument("cannot read the input script " + path + ": " + why);
    }
    std::stringstream s;
    s << in.rdbuf();
    if (in.bad()) throw std::invalid_argument("cannot read the input script " + path);
    return Parse(s.str());
}

// A frame length of zero or less falls back to 1/60 s, which keeps the divisions by frame_ valid.
InputScript::Player::Player(std::vector<Step> steps, double frameSeconds)
    : steps_(std::move(steps)), frame_(frameSeconds > 0 ? frameSeconds : 1.0 / 60.0) {
    // Due relies on this order to stop at the first step still ahead; the stable sort keeps line
    // order for equal times.
    std::stable_sort(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) { return a.time < b.time; });
}

// Computed from the step's start, so rounding errors don't pile up over a long drag.
double InputScript::Player::EventTime(const Step& s, int64_t k) const { return s.time + static_cast<double>(k) * frame_; }

// Makes event k of a step, with k from 0 to count - 1.
InputScript::Event InputScript::Player::MakeEvent(const Step& s, int64_t k, int64_t count) const {
    double t = EventTime(s, k);
    switch (s.kind) {
        case Kind::Down: return {t, PointerAction::Down, s.fingerId, s.position};
        case Kind::Move: return {t, PointerAction::Move, s.fingerId, s.position};
        case Kind::Up: return {t, PointerAction::Up, s.fingerId, s.position};
        case Kind::Tap: return {t, k == 0 ? PointerAction::Down : PointerAction::Up, -1, s.position};
        case Kind::Drag: {
            if (k == 0) return {t, PointerAction::Down, -1, s.position};
            if (k == count - 1) return {t, PointerAction::Up, -1, s.to};
            // The moves are k = 1 to count - 2. With count 32, k = 15 gives 0.5 (halfway) and k =
            // 30 gives 1, exactly the end point.
            double f = static_cast<double>(k) / static_cast<double>(count - 2);
            Vector2 p{s.position.x + static_cast<float>((s.to.x - s.position.x) * f),
                      s.position.y + static_cast<float>((s.to.y - s.position.y) * f)};
            return {t, PointerAction::Move, -1, p};
        }
    }
    return {t, PointerAction::Cancel, s.fingerId, s.position};
}

// Works in two passes: steps whose time has come join running_, then each running step gives the
// events that are due. A step stays in running_ across calls until its last event is given.
void InputScript::Player::Due(double now, std::vector<Event>& out) {
    while (next_ < steps_.size() && steps_[next_].time <= now) {
        running_.push_back({next_, 0, EventCount(steps_[next_], frame_)});
        ++next_;
    }
    // Events already in `out` keep their places; just the ones added here are sorted.
    size_t first = out.size();
    for (Running& r : running_) {
        const Step& s = steps_[r.step];
        while (r.given < r.count && EventTime(s, r.given) <= now) {
            int64_t k = r.given;
            if (s.kind == Kind::Drag && k >= 1 && k <= r.count - 2) {
                // Only the latest of the moves due now: a slow frame does not queue a burst of them.
                double elapsed = std::floor((now - s.time) / frame_ + 1e-9);
                // Compared as doubles before the cast, so a huge elapsed count can't overflow the
                // integer. If 6 frames have passed since the down was given, k jumps from 1 to 6
                // and the next event is 7.
                int64_t latest = elapsed >= static_cast<double>(r.count - 2) ? r.count - 2 : static_cast<int64_t>(elapsed);
                // Rounding may put `latest` just below k; a move already given must not come
                // again.
                k = std::max(k, latest);
            }
            out.push_back(MakeEvent(s, k, r.count));
            r.given = k + 1;
        }
    }
    std::erase_if(running_, [](const Running& r) { return r.given >= r.count; });
    // Steps that overlap were appended one after the other, so their events are merged by time
    // here. Ties keep step order.
    std::stable_sort(out.begin() + static_cast<long>(first), out.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
}

void InputScript::Run(World& world, std::vector<Step> steps, double frameSeconds) {
    Input::Attach(world);
    auto player = std::make_shared<Player>(std::move(steps), frameSeconds);
    auto due = std::make_shared<std::vector<Event>>();
    // Script times count from this moment, not from the start of the world.
    double start = world.clock().Now();
    World* w = &world;
    // Order -2000 comes before the hook that applies input (-1000), so events act in the frame
    // they are fed in.
    world.AddHook(
        Phase::Input,
        [player, due, start, w] {
            // The hook stays registered after the last event and does nothing from then on.
            if (player->finished()) return;
            due->clear();
            // The small slack lets a step that falls exactly on a frame play in that frame despite
            // rounding.
            player->Due(w->clock().Now() - start + 1e-9, *due);
            for (const Event& e : *due) {
                // Scripts measure y from the top and Input from the bottom: on a screen 720 high,
                // y 100 becomes 620.
                Vector2 p{e.position.x, static_cast<float>(Screen::height()) - e.position.y};
                Input::Feed({e.action, e.fingerId, p});
            }
        },
        -2000);
}

}  // namespace engine
