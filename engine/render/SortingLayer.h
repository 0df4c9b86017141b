#pragma once
// The project's sorting layers: a named list, back to front, set once at start (per world: the current
// world's list, which ends with it). Renderers keep a layer's id
// (stable for the run); the layer's value is its position in the list, which is what drawing sorts by.
// "Default" (id 0) always exists; an unknown name reads as Default.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SortingLayer {
    int id = 0;
    std::string name;
    int value = 0;

    // Back to front. "Default" is put first when the list does not name it.
    static void SetLayers(const std::vector<std::string>& namesBackToFront);
    static std::vector<SortingLayer> layers();
    static int NameToID(std::string_view name);
    static std::string IDToName(int id);
    static bool IsValid(int id);
    static int GetLayerValueFromID(int id);
    static int GetLayerValueFromName(std::string_view name) { return GetLayerValueFromID(NameToID(name)); }
};

}  // namespace engine
