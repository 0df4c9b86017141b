#pragma once
// The game's version, shown by --help and sent nowhere else.
namespace Game {
inline constexpr const char* kVersion = "0.1.0";
const char* Version();
}  // namespace Game
