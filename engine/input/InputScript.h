#pragma once
// Scripted pointer input for the headless runner and tests. A script is text, one step per line:
//
//   # comment
//   <seconds> down <x> <y> [finger]     press at screen pixel (x, y), origin top left as in screenshots
//   <seconds> move <x> <y> [finger]
//   <seconds> up   <x> <y> [finger]
//   <seconds> tap  <x> <y>              down, and up one frame later
//   <seconds> drag <x1> <y1> <x2> <y2> <duration>   down, moves every frame for duration, up
//
// Times count real time since the script started, in seconds. Numbers are decimal (1, 0.5, 2e3; no hex, no
// inf or nan); a finger is a whole number from 0 (without one it is the mouse). A line with a missing, extra
// or malformed field is an error that names the line and the field.
//
// A script is kept as its lines: a drag is played frame by frame while it runs, so a long one costs no more
// memory than a short one.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class World;

class InputScript {
public:
    enum class Kind { Down, Move, Up, Tap, Drag };
    // One line of a script.
    struct Step {
        double time = 0;
        Kind kind = Kind::Down;
        int fingerId = -1;       // -1: the mouse
        Vector2 position;        // top-left origin; a drag's start
        Vector2 to;              // a drag's end
        double duration = 0;     // a drag's length in seconds
    };
    // A pointer event of a script, due at `time` (seconds since the script started; top-left origin).
    struct Event {
        double time;
        PointerAction action;
        int fingerId;
        Vector2 position;
    };

    // Throws std::invalid_argument naming the line (and the field) for a malformed script.
    static std::vector<Step> Parse(const std::string& text);
    // Also throws std::invalid_argument when the path cannot be read as a file (a folder, a missing file).
    static std::vector<Step> Load(const std::string& path);

    // Turns steps into events as time passes. A tap is a down and an up one frame later; a drag is a down,
    // then a move every frame (from the start towards the end, reaching it after `duration`), then an up one
    // frame after the last move. When several of a drag's moves fall due at once only the latest is given.
    class Player {
    public:
        explicit Player(std::vector<Step> steps, double frameSeconds = 1.0 / 60.0);
        // Appends the events due at or before `now` that were not given yet, in time order (ties: line order).
        void Due(double now, std::vector<Event>& out);
        bool finished() const { return next_ >= steps_.size() && running_.empty(); }

    private:
        struct Running {
            size_t step;
            int64_t given;  // events of the step given so far
            int64_t count;  // events the step makes
        };
        double EventTime(const Step& s, int64_t k) const;
        Event MakeEvent(const Step& s, int64_t k, int64_t count) const;
        std::vector<Step> steps_;  // sorted by time
        double frame_;
        size_t next_ = 0;
        std::vector<Running> running_;
    };

    // Feeds the steps into the world's input as their times come (in the input phase, before input applies).
    static void Run(World& world, std::vector<Step> steps, double frameSeconds = 1.0 / 60.0);
};

}  // namespace engine
