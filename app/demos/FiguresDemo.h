#pragma once
#include <string>
#include <vector>

namespace app::demos {
// Every animated figure of assets/anim in a grid in the world, each playing its animations in turn (the
// driver changing skin on every round), and the menu mascot once more inside the interface canvas.
// `doodledrive --headless --demo figures --screenshot-every 30 DIR`.
void BuildFiguresDemoScene();

// The figures the demo shows, in grid order.
const std::vector<std::string>& FiguresDemoFigures();
}  // namespace app::demos
