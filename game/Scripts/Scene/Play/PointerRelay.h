#pragma once
// Pointer presses and releases on an interface object as streams: the play scene's hold buttons.
// GetOrAdd puts one relay on the object the first time.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace Scene::Play {

class PointerRelay final : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::rx::Subject<engine::rx::Unit> down, up;
    void OnPointerDown(engine::PointerEventData&) override { down.OnNext(engine::rx::Unit{}); }
    void OnPointerUp(engine::PointerEventData&) override { up.OnNext(engine::rx::Unit{}); }

    static PointerRelay* GetOrAdd(engine::GameObject* go) {
        if (auto* r = go->GetComponent<PointerRelay>()) return r;
        return go->AddComponent<PointerRelay>();
    }
};

}  // namespace Scene::Play
