#pragma once
// Tweens of interface properties. Colours and alpha need nothing of their own: DOColor and DOFade (in
// engine/tween/Tweens.h) work on any Graphic (Image, RawImage, Text) through its color, and DOFade on a
// CanvasGroup tweens the group's alpha. Each tween below targets its RectTransform, so DOKill(rectTransform)
// stops it and it dies untouched with the object.
#include "engine/core/Math.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace engine {

inline Tween DOAnchorPos(RectTransform* rt, Vector2 end, float duration, bool snapping = false) {
    return Tweens::To(rt, [rt] { return rt->anchoredPosition(); }, [rt](Vector2 v) { rt->SetAnchoredPosition(v); },
                      end, duration)
        .SetSnapping(snapping);
}

inline Tween DOAnchorPosX(RectTransform* rt, float end, float duration, bool snapping = false) {
    return Tweens::To(rt, [rt] { return rt->anchoredPosition().x; },
                      [rt](float x) { rt->SetAnchoredPosition({x, rt->anchoredPosition().y}); }, end, duration)
        .SetSnapping(snapping);
}

inline Tween DOAnchorPosY(RectTransform* rt, float end, float duration, bool snapping = false) {
    return Tweens::To(rt, [rt] { return rt->anchoredPosition().y; },
                      [rt](float y) { rt->SetAnchoredPosition({rt->anchoredPosition().x, y}); }, end, duration)
        .SetSnapping(snapping);
}

inline Tween DOSizeDelta(RectTransform* rt, Vector2 end, float duration, bool snapping = false) {
    return Tweens::To(rt, [rt] { return rt->sizeDelta(); }, [rt](Vector2 v) { rt->SetSizeDelta(v); }, end, duration)
        .SetSnapping(snapping);
}

}  // namespace engine
