#pragma once
namespace app::demos {
// The racer's colouring page with every paint tool: each pointer down picks the next tool and colour
// (brush, marker, spray, star, heart, paw trail and smile stamps, eraser, then fill, round again), the
// outline drawn over the page. With app/demos/PaintDemo.script:
// `doodledrive --headless --demo paint --script app/demos/PaintDemo.script --screenshot out.png`.
void BuildPaintDemoScene();
}  // namespace app::demos
