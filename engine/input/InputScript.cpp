#include "engine/input/InputScript.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

std::vector<InputScript::Step> InputScript::Parse(const std::string& text, double frame) {
    std::vector<Step> steps;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        double t;
        std::string verb;
        if (!(ls >> t)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            throw std::invalid_argument("input script line " + std::to_string(lineNo) + ": expected a time");
        }
        if (!(ls >> verb)) throw std::invalid_argument("input script line " + std::to_string(lineNo) + ": expected an action");
        auto bad = [&](const char* what) {
            return std::invalid_argument("input script line " + std::to_string(lineNo) + ": " + what);
        };
        float x, y;
        if (verb == "down" || verb == "move" || verb == "up") {
            if (!(ls >> x >> y)) throw bad("expected x and y");
            int finger = -1;
            if (!(ls >> finger)) finger = -1;
            PointerAction a = verb == "down" ? PointerAction::Down : verb == "move" ? PointerAction::Move : PointerAction::Up;
            steps.push_back({t, a, finger, {x, y}});
        } else if (verb == "tap") {
            if (!(ls >> x >> y)) throw bad("expected x and y");
            steps.push_back({t, PointerAction::Down, -1, {x, y}});
            steps.push_back({t + frame, PointerAction::Up, -1, {x, y}});
        } else if (verb == "drag") {
            float x2, y2, duration;
            if (!(ls >> x >> y >> x2 >> y2 >> duration) || duration <= 0) throw bad("expected x1 y1 x2 y2 and a duration");
            steps.push_back({t, PointerAction::Down, -1, {x, y}});
            int n = std::max(1, static_cast<int>(duration / frame + 0.5));
            for (int i = 1; i <= n; ++i) {
                float f = static_cast<float>(i) / static_cast<float>(n);
                steps.push_back({t + i * frame, PointerAction::Move, -1, {x + (x2 - x) * f, y + (y2 - y) * f}});
            }
            steps.push_back({t + (n + 1) * frame, PointerAction::Up, -1, {x2, y2}});
        } else {
            throw bad("unknown action (down, move, up, tap, drag)");
        }
    }
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.time < b.time; });
    return steps;
}

std::vector<InputScript::Step> InputScript::Load(const std::string& path, double frame) {
    std::ifstream in(path);
    if (!in) throw std::invalid_argument("cannot read the input script " + path);
    std::stringstream s;
    s << in.rdbuf();
    return Parse(s.str(), frame);
}

void InputScript::Run(World& world, std::vector<Step> steps) {
    Input::Attach(world);
    auto shared = std::make_shared<std::vector<Step>>(std::move(steps));
    auto next = std::make_shared<size_t>(0);
    double start = world.clock().Now();
    World* w = &world;
    world.AddHook(
        Phase::Input,
        [shared, next, start, w] {
            double now = w->clock().Now() - start + 1e-9;
            while (*next < shared->size() && (*shared)[*next].time <= now) {
                const Step& s = (*shared)[(*next)++];
                Vector2 p{s.position.x, static_cast<float>(Screen::height()) - s.position.y};
                Input::Feed({s.action, s.fingerId, p});
            }
        },
        -2000);
}

}  // namespace engine
