#pragma once
// The game's scenes; a scene is loaded by the name of its value.
#include <cstdint>
#include <string>

namespace Infrastructure {
enum class EScene : int32_t { MainMenu = 0, Map = 1, Garage = 2, Modification = 3, Play = 4 };

inline std::string ToString(EScene s) {
    switch (s) {
        case EScene::MainMenu: return "MainMenu";
        case EScene::Map: return "Map";
        case EScene::Garage: return "Garage";
        case EScene::Modification: return "Modification";
        case EScene::Play: return "Play";
    }
    return std::to_string(static_cast<int32_t>(s));
}
}  // namespace Infrastructure
