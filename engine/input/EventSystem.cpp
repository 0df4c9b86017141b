/*
 * Once per input phase, Process reads the mouse, casts through the registered raycasters and runs
 * the press, drag and release steps in that order, so a press and a release within one frame both
 * take effect. The steps share data_, which handlers receive by reference, so later steps see what
 * a handler changes in it. The press picks the objects of the gesture; the drag and pointer-up
 * calls go to them wherever the pointer has moved since.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
// Calls fn on every active, enabled component of go that handles H. Returns whether any did.
template <class H, class Fn>
bool Execute(GameObject* go, Fn&& fn) {
    if (!go) return false;
    // Collected before the first call, because a handler may add or destroy components. One
    // destroyed meanwhile reads empty and is skipped; one merely disabled meanwhile is still
    // called.
    std::vector<Ref<Component>> handlers;
    for (auto& c : go->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled() && dynamic_cast<H*>(c.get()))
            handlers.emplace_back(c.get());
    for (auto& r : handlers)
        if (Component* c = r.get()) fn(*dynamic_cast<H*>(c));
    return !handlers.empty();
}

// Runs the handler on the nearest object from go upwards that has one; returns that object.
template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn) {
    // The search uses the same test as Execute, and delivery stops at the object found: its
    // ancestors don't hear the event.
    GameObject* target = EventSystem::GetEventHandler<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
}

// Module priorities decide before any sorting value: a hit of priority 1 and order 0 precedes one
// of priority 0 and order 50. Higher values come first, except for distance, where the nearer hit
// wins.
bool Before(const RaycastResult& a, const RaycastResult& b) {
    if (a.module != b.module && a.module && b.module) {
        if (a.module->sortOrderPriority() != b.module->sortOrderPriority())
            return a.module->sortOrderPriority() > b.module->sortOrderPriority();
        if (a.module->renderOrderPriority() != b.module->renderOrderPriority())
            return a.module->renderOrderPriority() > b.module->renderOrderPriority();
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.distance < b.distance;
}
}  // namespace

// The event system keeps plain pointers, so a subclass that overrides OnEnable or OnDisable must
// call these too.
void BaseRaycaster::OnEnable() { EventSystem::current().Register(this); }
void BaseRaycaster::OnDisable() { EventSystem::current().Unregister(this); }

EventSystem& EventSystem::current() { return World::Current().Service<EventSystem>(); }

EventSystem::EventSystem(World& world) : world_(world) {
    Input::Attach(world);  // input applies its events first (order -1000)
    world.AddHook(Phase::Input, [this] { Process(); }, 0);
}

void EventSystem::Register(BaseRaycaster* r) {
    if (std::find(raycasters_.begin(), raycasters_.end(), r) == raycasters_.end()) raycasters_.push_back(r);
}
void EventSystem::Unregister(BaseRaycaster* r) { std::erase(raycasters_, r); }

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    // A snapshot (a raycaster may switch itself off while casting), in a buffer kept between calls.
    castList_.assign(raycasters_.begin(), raycasters_.end());
    for (BaseRaycaster* r : castList_)
        if (r && r->isActiveAndEnabled()) r->Raycast(eventData, results);
    // Stable, so hits that tie on everything keep the order in which the raycasters registered and
    // listed them.
    std::stable_sort(results.begin(), results.end(), Before);
}

// Answers from the last cast Process made; an idle frame leaves that result as it was.
bool EventSystem::IsPointerOverGameObject() const { return data_.pointerCurrentRaycast.isValid(); }

void EventSystem::Process() {
    Vector2 pos = Input::mousePosition();
    data_.delta = pos - data_.position;
    data_.position = pos;
    bool pressed = Input::GetMouseButtonDown(0);
    bool released = Input::GetMouseButtonUp(0);
    if (!pressed && !released && !Input::GetMouseButton(0) && data_.delta == Vector2{} && !data_.pointerPress &&
        !data_.pointerDrag && !data_.dragging)
        return;  // nothing happens: skip the raycast
    RaycastAll(data_, scratch_);
    data_.pointerCurrentRaycast = scratch_.empty() ? RaycastResult{} : scratch_.front();
    data_.pointerEnter = data_.pointerCurrentRaycast.gameObject;
    if (pressed) ProcessPress(true, false);
    ProcessDrag();
    if (released) ProcessRelease();
}

void EventSystem::ProcessPress(bool, bool) {
    PointerEventData& d = data_;
    d.eligibleForClick = true;
    // With no delta, the frame of the press sends no OnDrag, even if a handler turns the threshold
    // off and the drag begins at once.
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.used = false;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    GameObject* hit = d.pointerCurrentRaycast.gameObject;
    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // Without a pointer-down handler, the nearest click handler becomes the pressed object, so
    // that the release can still click it.
    if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
    float now = Time::unscaledTime();
    // Counted at the press, from the previous press on the same object: presses at 1.0, 1.2 and
    // 1.45 s count 1, 2, 3, and one at 1.8 s starts again at 1.
    if (press && d.lastPress == press && now - d.clickTime < 0.3f)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = press;
    d.rawPointerPress = hit;
    // Searched separately from the press, so a child can take the press while its parent takes the
    // drag.
    d.pointerDrag = GetEventHandler<IDragHandler>(hit);
    if (d.pointerDrag)
        Execute<IInitializePotentialDragHandler>(d.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) {
            h.OnInitializePotentialDrag(d);
        });
}

void EventSystem::ProcessDrag() {
    PointerEventData& d = data_;
    if (!d.pointerDrag || !Input::GetMouseButton(0)) return;
    if (!d.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold);
        // Squared lengths avoid a root: with a threshold of 10, a move of (6, 8) gives 100 and
        // begins the drag, while (6, 7) gives 85 and waits.
        if (d.useDragThreshold && (d.position - d.pressPosition).sqrMagnitude() < threshold * threshold) return;
        Execute<IBeginDragHandler>(d.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        d.eligibleForClick = false;  // a drag is never a click
    }
    // Checked again because OnBeginDrag may have destroyed the object. The first OnDrag follows in
    // the same frame and carries only that frame's delta.
    if (d.pointerDrag && d.delta.sqrMagnitude() > 0)
        Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::ProcessRelease() {
    PointerEventData& d = data_;
    GameObject* under = d.pointerCurrentRaycast.gameObject;
    Execute<IPointerUpHandler>(d.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Looked up after OnPointerUp, which may have disabled the handler. If a child took the press
    // but only its parent handles clicks, the two differ and no click is sent.
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(under);
    if (d.pointerPress && d.pointerPress.get() == clickHandler && d.eligibleForClick)
        Execute<IPointerClickHandler>(d.pointerPress.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging) {
        // The drop goes first, to what lies under the pointer; then the dragged object hears the end.
        ExecuteHierarchy<IDropHandler>(under, [&](IDropHandler& h) { h.OnDrop(d); });
        if (d.pointerDrag) Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    // Kept for the click count of the next press, so it must be copied before pointerPress is
    // reset. The resets also let Process skip idle frames again.
    d.lastPress = d.pointerPress;
    d.eligibleForClick = false;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    d.pointerDrag.reset();
    d.dragging = false;
}

}  // namespace engine
