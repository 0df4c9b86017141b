#pragma once
// Routes the pointer to the objects under it. Raycasters (the interface's, then 2D colliders through the
// main camera) list what lies under the pointer; the frontmost hit gets the events, each delivered to the
// nearest object up the hierarchy that handles it: pointer down, up, click, begin drag, drag, end drag and
// drop. A drag begins once the pointer has moved more than the drag threshold from where it was pressed; a
// click is a press and a release on the same handler without a drag. On release the drop reaches the
// object under the pointer before the end of the drag reaches the dragged object.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

class GameObject;

struct RaycastResult {
    GameObject* gameObject = nullptr;  // valid for the frame it was cast in
    class BaseRaycaster* module = nullptr;
    float distance = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    int depth = 0;  // within one raycaster: higher is in front
    Vector3 worldPosition;
    Vector2 screenPosition;
    bool isValid() const { return gameObject != nullptr; }
};

// What the pointer did; objects it names read empty once destroyed.
class PointerEventData {
public:
    int pointerId = -1;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;      // the object that took the press
    Ref<GameObject> rawPointerPress;   // what was under the pointer at the press
    Ref<GameObject> pointerDrag;       // the object being dragged
    Ref<GameObject> lastPress;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;
    bool used = false;
    void Use() { used = true; }
};

// Handler interfaces; a component implements the ones it wants next to Behaviour.
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};

// Lists what lies under a pointer. The event system asks every enabled raycaster, orders all hits and takes
// the first. Subclasses may override Raycast to filter the list.
class BaseRaycaster : public Behaviour {
public:
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;
    // Raycasters with a higher priority come first (the interface before the world).
    virtual int sortOrderPriority() const { return 0; }
    virtual int renderOrderPriority() const { return 0; }
    void OnEnable() override;
    void OnDisable() override;
};

class EventSystem : public WorldService {
public:
    // The system of the current world (made on first use; it runs in the input phase).
    static EventSystem& current();
    explicit EventSystem(World& world);

    int pixelDragThreshold = 10;
    // All hits under a position, frontmost first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    bool IsPointerOverGameObject() const;
    GameObject* currentSelectedGameObject() const { return nullptr; }
    // The object that would handle the event type from go upwards, or null.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* go);

    void Register(BaseRaycaster* r);
    void Unregister(BaseRaycaster* r);
    const PointerEventData& pointer() const { return data_; }

    void Process();

private:
    void ProcessPress(bool pressed, bool released);
    void ProcessMove();
    void ProcessDrag();
    void ProcessRelease();
    World& world_;
    PointerEventData data_;
    bool pressedLastFrame_ = false;
    std::vector<BaseRaycaster*> raycasters_;
    std::vector<BaseRaycaster*> castList_;
    std::vector<RaycastResult> scratch_;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class Handler>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g;) {
        for (auto& c : g->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get()))
                return g;
        Transform* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
    return nullptr;
}
}  // namespace engine
