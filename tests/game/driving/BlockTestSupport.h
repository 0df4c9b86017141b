#pragma once
// A small driving scene for the level-block tests: no gravity unless a test wants it, and a stand-in car
// built the way the car templates are: a slot object (where the play scene puts the car) holding the car's
// root (body, box collider, the car's controller, the wheel joint) and a wheel with a body of its own.
#include <memory>
#include <string>
#include <vector>

#include "LevelBlockChecks.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace block_test {

using namespace engine;

struct StandInCar {
    GameObject* slot = nullptr;
    GameObject* root = nullptr;
    GameObject* wheel = nullptr;
    Rigidbody2D* body = nullptr;
    Rigidbody2D* wheelBody = nullptr;
    BoxCollider2D* bodyCollider = nullptr;
    CircleCollider2D* wheelCollider = nullptr;

    void SetVelocity(Vector2 v) const {
        body->SetVelocity(v);
        wheelBody->SetVelocity(v);
    }
};

// Momentum along x of body and wheel together.
inline float Momentum(const StandInCar& car) {
    return car.body->mass() * car.body->velocity().x + car.wheelBody->mass() * car.wheelBody->velocity().x;
}

// A 2 x 0.8 body of 4 kg with its centre at `at`, and a 0.3 m wheel of 0.5 kg under its rear.
inline StandInCar MakeCar(Vector2 at, bool withController = true) {
    StandInCar car;
    car.slot = GameObject::Create("CarSlot");
    car.root = car.slot->AddChild("Car");
    car.root->transform()->SetPosition({at.x, at.y, 0});
    car.body = car.root->AddComponent<Rigidbody2D>();
    car.body->SetMass(4.0f);
    car.bodyCollider = car.root->AddComponent<BoxCollider2D>();
    car.bodyCollider->SetSize({2.0f, 0.8f});
    if (withController) car.root->AddComponent<level_block::CarController>();
    car.wheel = car.slot->AddChild("Wheel");
    car.wheel->transform()->SetPosition({at.x - 0.7f, at.y - 0.6f, 0});
    car.wheelBody = car.wheel->AddComponent<Rigidbody2D>();
    car.wheelBody->SetMass(0.5f);
    car.wheelCollider = car.wheel->AddComponent<CircleCollider2D>();
    car.wheelCollider->SetRadius(0.3f);
    auto* joint = car.root->AddComponent<WheelJoint2D>();
    joint->SetConnectedBody(car.wheelBody);
    joint->SetAnchor({-0.7f, -0.6f});
    return car;
}

// A loose body with one circle collider and neither the car's controller nor a wheel joint (a wheel, a
// rolling obstacle).
inline Rigidbody2D* MakeBall(const std::string& name, Vector2 at, float radius = 0.3f) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition({at.x, at.y, 0});
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetMass(1.0f);
    go->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return rb;
}

// A trigger box with no body at `centre`.
inline GameObject* MakeTrigger(const std::string& name, Vector2 centre, Vector2 size) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition({centre.x, centre.y, 0});
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return go;
}

// A steady tone, for sources whose playing the tests watch.
inline std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * 44100), 1000);
    return std::make_shared<AudioClip>(name, 1, 44100, std::move(s));
}

}  // namespace block_test
