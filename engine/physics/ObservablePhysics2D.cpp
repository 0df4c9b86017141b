/*
 * Republishes an object's contact callbacks as streams, through one receiver component that all
 * four helpers find or add by way of GetOrAdd.
 */
#include "engine/physics/ObservablePhysics2D.h"

#include "engine/core/GameObject.h"

namespace engine {

// Completing the subjects here tells subscribers that no more contacts will come from this object.
void ObservablePhysics2DTrigger::OnDestroy() {
    triggerEnter.OnCompleted();
    triggerExit.OnCompleted();
    collisionEnter.OnCompleted();
    collisionExit.OnCompleted();
}

// Looking for an existing receiver first lets repeated calls share the same subjects; c must be
// non-null and attached to an object.
ObservablePhysics2DTrigger* ObservablePhysics2DTrigger::GetOrAdd(Component* c) {
    GameObject* go = c->gameObject();
    if (auto* t = go->GetComponent<ObservablePhysics2DTrigger>()) return t;
    return go->AddComponent<ObservablePhysics2DTrigger>();
}

rx::Observable<Collider2D*> OnTriggerEnter2DAsObservable(Component* c) {
    return ObservablePhysics2DTrigger::GetOrAdd(c)->triggerEnter.AsObservable();
}
rx::Observable<Collider2D*> OnTriggerExit2DAsObservable(Component* c) {
    return ObservablePhysics2DTrigger::GetOrAdd(c)->triggerExit.AsObservable();
}
rx::Observable<Collision2D> OnCollisionEnter2DAsObservable(Component* c) {
    return ObservablePhysics2DTrigger::GetOrAdd(c)->collisionEnter.AsObservable();
}
rx::Observable<Collision2D> OnCollisionExit2DAsObservable(Component* c) {
    return ObservablePhysics2DTrigger::GetOrAdd(c)->collisionExit.AsObservable();
}

}  // namespace engine
