#pragma once
// A real camera with a brain and virtual cameras made in one call, for the virtual-camera tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera2d/CameraBrain2D.h"
#include "engine/camera2d/CameraConfiner2D.h"
#include "engine/camera2d/VirtualCamera2D.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

namespace camera2d_test {

using namespace engine;

class Camera2DTest : public ::testing::Test {
protected:
    // The main camera at z = -10 with a fixed aspect of 2 (so view sizes do not depend on the screen).
    CameraBrain2D* MakeBrain(float blendSeconds = 1.0f) {
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 0, -10});
        camera = go->AddComponent<Camera>();
        camera->SetAspect(2.0f);
        auto* brain = go->AddComponent<CameraBrain2D>();
        brain->SetBlendDuration(blendSeconds);
        return brain;
    }
    VirtualCamera2D* MakeVcam(const std::string& name, int priority, Vector2 at = {}, float size = 5.0f) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition({at.x, at.y, 0});
        auto* v = go->AddComponent<VirtualCamera2D>();
        v->SetPriority(priority);
        v->SetOrthographicSize(size);
        return v;
    }
    Transform* MakeTarget(Vector2 at) {
        auto* t = GameObject::Create("Target")->transform();
        t->SetPosition({at.x, at.y, 0});
        return t;
    }
    // A fresh world for the next case of a table.
    void ResetWorld() {
        tw.world.reset();
        tw.world = std::make_unique<World>(tw.clock);
        camera = nullptr;
    }
    static Vector2 Pos(const Component* c) {
        Vector3 p = c->transform()->position();
        return {p.x, p.y};
    }

    testing_support::TestWorld tw;
    Camera* camera = nullptr;
};

}  // namespace camera2d_test
