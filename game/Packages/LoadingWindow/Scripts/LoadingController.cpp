/*
 * Switches the loading view on at once and off after a delay, keeping each timer's subscription so
 * that Dispose can end it.
 */
#include "Packages/LoadingWindow/Scripts/LoadingController.h"

#include "engine/core/GameObject.h"
#include "engine/rx/Observable.h"

void LoadingController::Open() { _view->gameObject()->SetActive(true); }

void LoadingController::Close() {
    // Tested when the timer fires, since the object may be gone by then.
    engine::Ref<engine::GameObject> object = _view->gameObject();
    _disposables.push_back(engine::rx::Observable<engine::rx::Unit>::Timer(kCloseDelaySeconds).Subscribe([object] {
        if (object) object->SetActive(false);
    }));
}

void LoadingController::Dispose() {
    for (auto& d : _disposables) d.Dispose();
}
