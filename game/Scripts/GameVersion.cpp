/*
 * Gives callers the compiled-in version string through a plain function.
 */
#include "Scripts/GameVersion.h"

namespace Game {
const char* Version() { return kVersion; }
}  // namespace Game
