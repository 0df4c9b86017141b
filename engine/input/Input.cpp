/*
 * Turns raw pointer events into touches and button flags that stay fixed for a frame. Feed just
 * appends to a queue; a hook in the world's Input phase runs Apply, which drains the queue in
 * order and rewrites the state that the getters read. The getters, Feed and that hook share one
 * State per world.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

namespace {
struct State : WorldService {
    explicit State(World& world) {
        // Runs after the script player's hook (order -2000) in the same phase, so events it feeds
        // count in the same frame.
        world.AddHook(Phase::Input, [this] { Apply(); }, -1000);
    }
    void Apply();
    std::vector<RawPointerEvent> queue;
    std::vector<Touch> touches;
    Vector2 pointer;
    bool held = false, down = false, up = false;
    int primaryFinger = -2;  // the finger (or -1, the mouse) that counts while multi-touch is off; -2 none
    bool multiTouch = true;
};
State& S() { return World::Current().Service<State>(); }
State* SOrNull() {
    World* w = World::CurrentOrNull();
    return w ? &w->Service<State>() : nullptr;
}

// The pointer goes into the vector and is stale after the next push_back or erase, so Apply looks
// it up again for every event.
Touch* FindTouch(State& s, int finger) {
    for (auto& t : s.touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

void State::Apply() {
    State& s = *this;
    // A press and a lift in one batch leave both flags set, held false and the touch Ended.
    s.down = s.up = false;
    // Touches that ended last frame go; the rest stand still until they move.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    auto events = std::move(s.queue);
    s.queue.clear();
    for (const RawPointerEvent& e : events) {
        if (!s.multiTouch) {
            if (e.action == PointerAction::Down) {
                if (s.primaryFinger != -2) continue;  // a second finger is ignored
                s.primaryFinger = e.fingerId;
            } else if (e.fingerId != s.primaryFinger) {
                continue;
            }
        }
        Touch* t = FindTouch(s, e.fingerId);
        switch (e.action) {
            case PointerAction::Down:
                if (!t) {
                    s.touches.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
                } else {
                    // The finger is still listed, say lifted and pressed again within one batch;
                    // reusing its entry keeps ids unique.
                    t->position = e.position;
                    t->phase = TouchPhase::Began;
                }
                if (s.multiTouch ? s.touches.size() == 1 : true) {
                    s.down = true;
                    s.held = true;
                }
                s.pointer = e.position;
                break;
            case PointerAction::Move:
                if (t) {
                    // Moves add up: from x 0 to 3 and then to 5 in one frame gives a delta of 5.
                    t->deltaPosition = t->deltaPosition + (e.position - t->position);
                    t->position = e.position;
                    // A touch that began this frame keeps Began even if it also moved.
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                }
                s.pointer = e.position;
                break;
            case PointerAction::Up:
            case PointerAction::Cancel:
                if (t) {
                    t->position = e.position;
                    t->phase = e.action == PointerAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                }
                s.pointer = e.position;
                // Ended touches stay listed until the next Apply, so the test is for a live one,
                // not for an empty list.
                if (!s.multiTouch || std::none_of(s.touches.begin(), s.touches.end(), [](const Touch& x) {
                        return x.phase != TouchPhase::Ended && x.phase != TouchPhase::Canceled;
                    })) {
                    // A lift without a press before it raises no up flag.
                    if (s.held) s.up = true;
                    s.held = false;
                }
                if (e.fingerId == s.primaryFinger) s.primaryFinger = -2;
                break;
        }
    }
}
}  // namespace

bool Input::multiTouchEnabled() {
    State* s = SOrNull();
    return s ? s->multiTouch : true;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    if (State* s = SOrNull()) s->multiTouch = enabled;
}
Vector2 Input::mousePosition() { return S().pointer; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// An index out of range, a negative one included, throws std::out_of_range.
Touch Input::GetTouch(int index) { return S().touches.at(static_cast<size_t>(index)); }
const std::vector<Touch>& Input::touches() { return S().touches; }
void Input::Feed(const RawPointerEvent& e) { S().queue.push_back(e); }

// Asking for the service is enough: State's constructor adds the hook.
void Input::Attach(World& world) { world.Service<State>(); }

}  // namespace engine
