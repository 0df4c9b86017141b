#pragma once
// Pointer and touch input. The host (SDL mouse and touch events) or a script feeds raw events; they take
// effect at the start of the next frame's input phase, so "down" and "up" flags hold for one whole frame.
// Screen positions are pixels with the origin at the bottom left (y up), like world space.
// All input state, the multi-touch switch included, belongs to the current World (a world service), so a new
// world starts with nothing pressed and multi-touch on. While multi-touch is off (the game's setting) all of
// it is one pointer: the first finger down counts and every other finger is ignored until it lifts.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerAction { Down, Move, Up, Cancel };

struct RawPointerEvent {
    PointerAction action;
    int fingerId;  // -1 for the mouse
    Vector2 position;
};

class Input {
public:
    // The current world's switch (on in a new world); with no world it reads on and setting it does nothing.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // The pointer (mouse, or the counted finger) position.
    static Vector2 mousePosition();
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButtonUp(int button = 0);

    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Raw events from the host or a script (queued until the next input phase).
    static void Feed(const RawPointerEvent& e);
    static void FeedMouse(PointerAction a, Vector2 position) { Feed({a, -1, position}); }
    static void FeedTouch(PointerAction a, int fingerId, Vector2 position) { Feed({a, fingerId, position}); }

    // Makes sure this world's input runs from its first frame (it also starts on first use).
    static void Attach(World& world);
};

}  // namespace engine
