#pragma once
// Contacts as streams: each helper returns the stream of one kind of contact event of a component's object
// (the same events IPhysics2DCallbacks receives there). The first call adds a hidden receiver to the object;
// its streams complete when the object is destroyed.
//
//     Disposable d = OnTriggerEnter2DAsObservable(this)
//                        .Where([](Collider2D* c) { return c->gameObject()->tag() == "Finish"; })
//                        .Subscribe([this] { Finish(); });
#include "engine/core/Component.h"
#include "engine/physics/Collision2D.h"
#include "engine/rx/Subject.h"

namespace engine {

class ObservablePhysics2DTrigger final : public Behaviour, public IPhysics2DCallbacks {
public:
    rx::Subject<Collider2D*> triggerEnter, triggerExit;
    rx::Subject<Collision2D> collisionEnter, collisionExit;

    void OnTriggerEnter2D(Collider2D* other) override { triggerEnter.OnNext(other); }
    void OnTriggerExit2D(Collider2D* other) override { triggerExit.OnNext(other); }
    void OnCollisionEnter2D(const Collision2D& c) override { collisionEnter.OnNext(c); }
    void OnCollisionExit2D(const Collision2D& c) override { collisionExit.OnNext(c); }
    void OnDestroy() override;

    // The receiver on the component's object, added on first use.
    static ObservablePhysics2DTrigger* GetOrAdd(Component* c);
};

rx::Observable<Collider2D*> OnTriggerEnter2DAsObservable(Component* c);
rx::Observable<Collider2D*> OnTriggerExit2DAsObservable(Component* c);
rx::Observable<Collision2D> OnCollisionEnter2DAsObservable(Component* c);
rx::Observable<Collision2D> OnCollisionExit2DAsObservable(Component* c);

}  // namespace engine
