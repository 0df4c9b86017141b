/*
 * Looks up the transform once in Start and moves it in Update.
 */
#include "NonInteractable.h"

#include "engine/core/Transform.h"

void NonInteractable::Start() { _transform = transform(); }

void NonInteractable::Update() {
    if (_transform) _transform->Translate({speed, 0, 0});
}
