#pragma once
// The cross-promotion strip, built to fill a parent rectangle (the main menu's "CrossPromoRoot"): a panel
// with a canvas group, a masked viewport and the looping list of banners.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {
inline constexpr float kCrossPromoBannerWidth = 420;
inline constexpr float kCrossPromoBannerSpacing = 30;
engine::GameObject* BuildCrossPromoStrip(engine::Transform* parent);
}  // namespace content
