#pragma once
// 2D lights for the night and lamp effects. While no light is on, sprites show their own colours. Once any
// light is on, the colour of lit shaders (Sprites/Default) is multiplied by the light reaching the pixel:
// the sum of global lights (colour × intensity) plus point lights, which give full light inside their inner
// radius and fade to none at their outer radius. A light reaches the cameras whose culling mask has its
// object's layer; at most eight point lights count per camera (the first switched on).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class Light2DType { Global, Point };

class Light2D final : public Behaviour {
public:
    ~Light2D() override;
    Light2DType lightType() const { return type_; }
    void SetLightType(Light2DType t) { type_ = t; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float intensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = i; }
    float pointLightInnerRadius() const { return inner_; }
    void SetPointLightInnerRadius(float r) { inner_ = r; }
    float pointLightOuterRadius() const { return outer_; }
    void SetPointLightOuterRadius(float r) { outer_ = r; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Light2DType type_ = Light2DType::Point;
    Color color_ = Color::white();
    float intensity_ = 1.0f;
    float inner_ = 0.0f, outer_ = 1.0f;
    friend class RenderPipeline;
    class RenderPipeline* pipeline_ = nullptr;
};

}  // namespace engine
