/*
 * Feeds the parent's height to the sprite's material every frame, and on request fades the lights
 * between day and night. Start finds the sprite renderer and light on the same object; either may
 * be absent, and its part is then skipped.
 */
#include "ShaderTest.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

using namespace engine;

void ShaderTest::Start() {
    _spriteRenderer = GetComponent<SpriteRenderer>();
    _light2D = GetComponent<Light2D>();
}

void ShaderTest::Update() {
    if (!_spriteRenderer) return;
    Transform* parent = transform()->parent();
    const float parentY = parent ? parent->position().y : 0.0f;
    static const int kHeightId = Shader::PropertyToID("_Height");
    // With the parent at y = 25 and an offset of 0.1 the material gets 0.6; without a parent, just
    // the offset.
    _spriteRenderer->material()->SetFloat(kHeightId, parentY / kHeightScale + offset);
}

void ShaderTest::ChangeDayTime() {
    // Going from day to night switches the car's lights on and darkens the sprite's light, and back.
    const float lightsTo = day ? 1.0f : 0.0f;
    for (Light2D* light : carLights) {
        if (!light) continue;
        Tweens::To(light, [light] { return light->intensity(); }, [light](float v) { light->SetIntensity(v); }, lightsTo,
                   kLightsSeconds);
    }
    if (_light2D) {
        Light2D* own = _light2D;
        Tweens::To(own, [own] { return own->color(); }, [own](Color c) { own->SetColor(c); }, day ? kNight : Color::white(),
                   kColourSeconds);
    }
    // Flipped only after both fades have read it, and without waiting for them to end.
    day = !day;
}
