#pragma once
// The swatch shaders of the paint engine, registered in the current world:
//   "Paint/Swatch"        swatch picture × vertex colour, alpha blended;
//   "Paint/RegionSwatch"  the same, drawn only where the page's region picture (_RegionTex) at the pixel's
//                         page UV (second UV channel) has the colour it has where the stroke began (fourth UV
//                         channel): a stroke that starts in one region of the car never paints another.
namespace Paint::Shaders {

inline constexpr const char* kSwatchShader = "Paint/Swatch";
inline constexpr const char* kRegionSwatchShader = "Paint/RegionSwatch";

// Registers both (again, when the world already has them).
void RegisterSwatchShaders();

}  // namespace Paint::Shaders
