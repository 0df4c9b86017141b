#pragma once
// Scales a root canvas to the screen. ScaleWithScreenSize lays the interface out for referenceResolution
// (2560x1440 by default) and scales it to the real screen: MatchWidthOrHeight blends the width ratio and the
// height ratio on a logarithmic scale (matchWidthOrHeight 0 follows the width, 1 the height, 0.5 the
// geometric mean); Expand takes the smaller ratio (the whole reference area stays visible), Shrink the
// larger one. ConstantPixelSize uses scaleFactor as it is.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler final : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode m) { mode_ = m; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode m) { matchMode_ = m; }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = Mathf::Clamp01(m); }
    // The factor of ConstantPixelSize mode.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s) { scaleFactor_ = s; }
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float ppu) { referencePixelsPerUnit_ = ppu; }

    // Screen pixels per canvas unit for a screen of this size.
    float ComputeScaleFactor(Vector2 screenSize) const;

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution_{2560.0f, 1440.0f};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
};

}  // namespace engine
