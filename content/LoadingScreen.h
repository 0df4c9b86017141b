#pragma once
#include "engine/core/Prefab.h"

namespace content {

// The loading overlay: a canvas over everything with the road picture, the little car driving along it and
// the loading bar, carrying the LoadingView (and its installer's template). The pictures are read once and
// shared by every copy.
engine::PrefabPtr LoadingScreenPrefab();

// The sorting order of the loading canvas: above every scene's canvases and the start-up fade.
inline constexpr int kLoadingCanvasOrder = 5000;

}  // namespace content
