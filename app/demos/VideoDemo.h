#pragma once
namespace app::demos {
// A scene that plays the splash clip full screen in a raw image of the interface, with a line under it
// that names the frame shown and the time played. `doodledrive --headless --demo video
// --screenshot-every 15 DIR` shows the clip's frames in order.
void BuildVideoDemoScene();
}  // namespace app::demos
