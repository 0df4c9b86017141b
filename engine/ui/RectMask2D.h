#pragma once
// Clips everything below it to its rectangle (a scroll view's viewport): graphics are cut at the edge of the
// rectangle on screen (a scissor, so nested masks intersect and the clip stays axis-aligned on screen), those
// entirely outside are not drawn at all, and the pointer hits nothing outside it.
#include "engine/core/Component.h"

namespace engine {

class RectMask2D final : public Behaviour {};

}  // namespace engine
