#pragma once
namespace engine {
// Teaches Resources to load .png files as Texture2D and as Sprite (the whole picture, centre pivot, 100
// pixels per unit; both named after the file without its extension). Call once at start.
void RegisterRenderResourceLoaders();
}  // namespace engine
