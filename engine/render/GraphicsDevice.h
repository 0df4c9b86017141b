#pragma once
// The GL ES 3.0 context the renderer draws with. The host makes a context current and calls Attach; before
// it destroys the context it calls Detach. Without an attached context nothing is drawn, but textures,
// meshes and materials still work on their CPU side and upload themselves once a context is there. GPU
// objects made in one context are never used in the next: they are made again on demand.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class GraphicsDevice {
public:
    static void Attach();
    static void Detach();
    static bool available();
    // Changes on every Attach and Detach; GPU objects remember the one they were made in.
    static uint32_t generation();
    // "llvmpipe (LLVM 15.0.6, 256 bits)" and the like; empty without a context.
    static const std::string& rendererName();

    // Clears the whole screen (the window's frame buffer) to a colour.
    static void ClearScreen(Color color);
    // Waits until every GL command issued so far has finished (benchmarks, timing).
    static void Finish();
    // Forgets what the renderer believes the GL state to be; call after GL calls of your own.
    static void InvalidateState();
};

// Counters of the last rendered frame (or since the last ResetFrame).
struct RenderStats {
    int drawCalls = 0;
    int vertices = 0;
    int cameras = 0;
    int renderersDrawn = 0;
    int renderersCulled = 0;
    int overlayDepthStencilClears = 0;  // 1 when an overlay needed depth or stencil (masks), else 0
    double sortSeconds = 0;   // CPU time spent culling and sorting renderers
    double drawSeconds = 0;   // CPU time spent building batches and issuing draws
    void ResetFrame() { *this = {}; }
};

}  // namespace engine
