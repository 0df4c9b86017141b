#pragma once
namespace app::demos {
// A scene that shows what the renderer does, using the game's pictures where they exist (generated stand-ins
// where not): sprites sorted by layer and order, a sprite inside and one outside a mask, a render texture
// that a never-clearing camera paints into, particles, a mesh with vertex colours and an overlay on top.
// `doodledrive --headless --demo render --screenshot out.png`.
void BuildRenderDemoScene();
}  // namespace app::demos
