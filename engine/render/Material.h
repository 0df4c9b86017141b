#pragma once
// A shader plus the values of its properties (textures, floats, colours, vectors by property id). Values
// that a material does not set come from the shader's globals, then from the shader's defaults. A copy is
// a new material with the same shader and values. Materials are read when a batch is drawn: do not change
// one in the middle of drawing a frame.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/RenderState.h"
#include "engine/render/Shader.h"

namespace engine {

class Texture;

class Material final : public Object {
public:
    explicit Material(std::shared_ptr<Shader> shader);
    // A material of the shader found by name (Sprites/Default when it does not exist).
    explicit Material(std::string_view shaderName);
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> s);

    // _MainTex and _Color.
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(MainTexId()); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(MainTexId(), std::move(t)); }
    Color color() const { return GetColor(ColorId()); }
    void SetColor(Color c) { SetColor(ColorId(), c); }

    void SetFloat(int id, float v);
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetInt(int id, int v) { SetFloat(id, static_cast<float>(v)); }
    void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
    void SetColor(int id, Color c);
    void SetColor(std::string_view name, Color c) { SetColor(Shader::PropertyToID(name), c); }
    void SetVector(int id, Vector4 v);
    void SetVector(std::string_view name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
    void SetTexture(int id, std::shared_ptr<Texture> t);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) { SetTexture(Shader::PropertyToID(name), std::move(t)); }

    // What a draw would use: the material's value, else the global, else the shader's default.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    // Null when neither the material nor the globals set it.
    std::shared_ptr<Texture> GetTexture(int id) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    // The shader declares the property.
    bool HasProperty(int id) const { return shader_ && shader_->HasProperty(id); }
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

    // The shader's queue unless set (lower queues draw first).
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : (shader_ ? shader_->renderQueue() : 3000); }
    void SetRenderQueue(int q) { renderQueue_ = q; }
    // Blending: the shader's unless overridden here.
    const BlendState& blend() const { return blend_ ? *blend_ : shader_->blend(); }
    void SetBlendOverride(std::optional<BlendState> b);

    // Changes whenever a value changes; unique across all materials.
    uint64_t version() const { return version_; }

    struct Value {
        int id;
        ShaderPropertyType type;
        Vector4 v;
        std::shared_ptr<Texture> texture;
    };
    const std::vector<Value>& values() const { return values_; }

    static int MainTexId();
    static int ColorId();

private:
    Value* Find(int id);
    const Value* Find(int id) const;
    void Touch();
    std::shared_ptr<Shader> shader_;
    std::vector<Value> values_;
    std::optional<BlendState> blend_;
    int renderQueue_ = -1;
    uint64_t version_ = 0;
};

}  // namespace engine
