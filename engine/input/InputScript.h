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
// Times count real time since the script started, in seconds. A finger number makes it a touch
// (otherwise the mouse).
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class World;

class InputScript {
public:
    struct Step {
        double time;
        PointerAction action;
        int fingerId;
        Vector2 position;  // top-left origin
    };
    // Throws std::invalid_argument naming the line for a malformed script.
    static std::vector<Step> Parse(const std::string& text, double frameSeconds = 1.0 / 60.0);
    static std::vector<Step> Load(const std::string& path, double frameSeconds = 1.0 / 60.0);
    // Feeds the steps into the world's input as their times come (in the input phase, before input applies).
    static void Run(World& world, std::vector<Step> steps);
};

}  // namespace engine
