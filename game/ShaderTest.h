#pragma once
// A sprite whose material follows the height of its parent: every frame its own material's "_Height" is the
// parent's world y / 50 plus `offset`. ChangeDayTime fades between day and night: the car's lights and the
// sprite's own light.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Light2D;
class SpriteRenderer;
}  // namespace engine

class ShaderTest : public engine::Behaviour {
public:
    // Seconds of the lights' fade, and of the sprite light's colour change.
    static constexpr float kLightsSeconds = 0.5f;
    static constexpr float kColourSeconds = 1.0f;
    // The night colour of the sprite's own light.
    static constexpr engine::Color kNight{0.1277f, 0.1413f, 0.3113f, 1.0f};
    // World units per unit of "_Height".
    static constexpr float kHeightScale = 50.0f;

    std::vector<engine::Light2D*> carLights;
    bool day = true;
    float offset = 0;

    void Start() override;
    void Update() override;
    // "Change Time": offered to the editor and to events bound there; nothing in the game calls it.
    void ChangeDayTime();

private:
    engine::SpriteRenderer* _spriteRenderer = nullptr;
    engine::Light2D* _light2D = nullptr;
};
