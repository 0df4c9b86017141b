#pragma once
// A small car for driving tests: a 3 x 1 m box body on two 0.5 m wheels with the two audio sources and the
// wheel joints a car template needs, and the vehicle controller on its root.
#include <string>

#include "VehicleController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace driving_test {

using namespace engine;

struct TestCar {
    GameObject* root = nullptr;
    Rigidbody2D* body = nullptr;
    Rigidbody2D* frontBody = nullptr;
    Rigidbody2D* rearBody = nullptr;
    WheelJoint2D* front = nullptr;
    WheelJoint2D* rear = nullptr;
    VehicleController* vc = nullptr;

    // The whole car's momentum (body and wheels).
    Vector2 Momentum() const {
        Vector2 p{0, 0};
        for (Rigidbody2D* rb : {body, frontBody, rearBody}) {
            p.x += rb->mass() * rb->velocity().x;
            p.y += rb->mass() * rb->velocity().y;
        }
        return p;
    }
    void SetVelocity(Vector2 v) const {
        for (Rigidbody2D* rb : {body, frontBody, rearBody}) rb->SetVelocity(v);
    }
};

// Builds the car on root (a new object, or a prefab's root). floating: no gravity, so the car keeps
// whatever velocity a test gives it.
inline TestCar BuildTestCar(GameObject* root, bool floating, bool setEditorRefs = true) {
    TestCar car;
    car.root = root;
    Vector3 at3 = car.root->transform()->position();
    Vector2 at{at3.x, at3.y};
    car.root->AddComponent<BoxCollider2D>()->SetSize({3, 1});
    car.body = car.root->AddComponent<Rigidbody2D>();
    car.root->AddComponent<AudioSource>();
    car.root->AddComponent<AudioSource>();
    for (float x : {1.1f, -1.1f}) {
        auto* wheel = car.root->AddChild(x > 0 ? "frontWheel" : "rearWheel");
        wheel->transform()->SetPosition({at.x + x, at.y - 0.6f, 0});
        wheel->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        auto* rb = wheel->AddComponent<Rigidbody2D>();
        auto* joint = car.root->AddComponent<WheelJoint2D>();
        joint->SetConnectedBody(rb);
        joint->SetAnchor({x, -0.6f});
        joint->SetSuspension({0.7f, 4.0f, 90.0f});
        (x > 0 ? car.frontBody : car.rearBody) = rb;
        (x > 0 ? car.front : car.rear) = joint;
    }
    if (floating)
        for (Rigidbody2D* rb : {car.body, car.frontBody, car.rearBody}) {
            rb->SetGravityScale(0);
            rb->SetAngularDrag(0);
        }
    car.vc = car.root->AddComponent<VehicleController>();
    if (setEditorRefs) {
        car.vc->frontWheel = car.front;
        car.vc->backWheel = car.rear;
    }
    return car;
}

inline TestCar MakeTestCar(Vector2 at, bool floating, bool setEditorRefs = true) {
    auto* root = GameObject::Create("car");
    root->transform()->SetPosition({at.x, at.y, 0});
    return BuildTestCar(root, floating, setEditorRefs);
}

}  // namespace driving_test
