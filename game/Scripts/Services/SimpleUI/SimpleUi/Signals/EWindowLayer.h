#pragma once
#include <cstdint>

namespace SimpleUi::Signals {

// The layer a window opens on; its value is the identifier of every window signal.
enum class EWindowLayer : int32_t {
    Local = 0,    // the scene's windows
    Project = 1,  // the windows that outlive scene changes
};

}  // namespace SimpleUi::Signals
