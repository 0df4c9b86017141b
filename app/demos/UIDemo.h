#pragma once
namespace app::demos {
// A scene that shows every widget of the interface toolkit on one canvas, with the game's pictures: buttons
// in a row (one of them not interactable), a toggle group of colour dots, text in several sizes and
// alignments (wrapped, bold, outlined), a nine-sliced panel, a filled loading bar, a picture clipped by a
// RectMask2D and a raw image. `doodledrive --headless --demo ui --screenshot out.png`.
void BuildUIDemoScene();
}  // namespace app::demos
