/*
 * Turns entries into the two triggers into calls to the listener lists. Start makes one
 * subscription per assigned trigger, and OnDestroy ends them; a trigger left null is simply not
 * watched.
 */
#include "EndBlockView.h"

#include "VehicleController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ObservablePhysics2D.h"

namespace {
bool IsCar(engine::Collider2D* c) { return c && c->gameObject()->GetComponent<VehicleController>() != nullptr; }
}  // namespace

void EndBlockView::Start() {
    if (finishTrigger)
        _disposables.push_back(engine::OnTriggerEnter2DAsObservable(finishTrigger).Subscribe([this](engine::Collider2D* c) {
            if (IsCar(c) && !OnPlayerCollideFinish.empty()) OnPlayerCollideFinish.Invoke();
        }));
    if (disableControlsTrigger)
        _disposables.push_back(
            engine::OnTriggerEnter2DAsObservable(disableControlsTrigger).Subscribe([this](engine::Collider2D* c) {
                if (IsCar(c) && !OnPlayerCollideDisableControls.empty()) OnPlayerCollideDisableControls.Invoke();
            }));
}

// The subscriptions capture this, so they must be disposed before the block is gone.
void EndBlockView::OnDestroy() {
    OnPlayerCollideFinish.Clear();
    OnPlayerCollideDisableControls.Clear();
    for (auto& d : _disposables) d.Dispose();
    _disposables.clear();
}
