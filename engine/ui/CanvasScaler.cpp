/*
 * Turns a screen size into one scale factor, either the fixed one or one derived from the
 * screen-to-reference ratios.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1.0f;
    float rw = screen.x / referenceResolution_.x;
    float rh = screen.y / referenceResolution_.y;
    switch (matchMode_) {
        case ScreenMatchMode::Expand: return std::min(rw, rh);
        case ScreenMatchMode::Shrink: return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Ratios 2 and 0.5 at match 0.5 have logs 1 and -1, which blend to 0, a factor of 1.
            float lw = std::log2(rw), lh = std::log2(rh);
            return std::exp2(lw + (lh - lw) * match_);
        }
    }
}

}  // namespace engine
