#pragma once
// Shaders by name. Built in: "Sprites/Default" (texture × vertex colour × _Color, lit by Light2D, alpha
// premultiplied in the shader), "UI/Default" (the same without lighting, straight alpha), "Unlit/Transparent"
// (texture × _Color × vertex colour), "Sprites/Mask" (writes nothing but discards below _Cutoff; sprite masks
// use it to mark the stencil) and "Hidden/Blit" (copies _MainTex, no blending).
//
// Each world has its own set (made with the built-in ones when the world first asks); later modules register
// theirs with Shader::Register, in the current world. Sources are GLSL ES 3.00 without the #version
// line: the engine puts in front of them
//   vertex:   uniform mat4 dd_MatrixVP, dd_MatrixM; in vec3 dd_Vertex; in vec4 dd_Color;
//             in vec4 dd_TexCoord0..dd_TexCoord3; vec4 dd_ObjectToClip(vec3); vec3 dd_ObjectToWorld(vec3);
//   fragment: out vec4 dd_FragColor; vec3 dd_Lighting(vec2 worldPosition) (the light reaching a point; a
//             shader that calls it is compiled twice, and the cheap variant returning 1 runs while no
//             Light2D is on);
// both with highp precision. A property is a uniform of the same name (_MainTex, _Color, ...): sampler2D for
// textures, vec4 for colours and vectors, float for floats.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/RenderState.h"

namespace engine {

class Texture;
namespace render_detail {
class ShaderLibrary;
}

enum class ShaderPropertyType { Float, Color, Vector, Texture };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue{};              // floats use x; colours are (r, g, b, a)
    std::string defaultTexture = "white";  // "white", "black", "clear" or "gray"
};

struct ShaderSource {
    std::string name;
    std::string vertex, fragment;
    std::vector<ShaderProperty> properties;
    BlendState blend = BlendState::Alpha();
    bool depthTest = false, depthWrite = false;
    int renderQueue = 3000;  // transparent
};

class Shader final : public Object {
public:
    ~Shader() override;

    // The current world's shader of that name; null (and an error in the log) for an unknown name.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // Adds a shader (or replaces the one of the same name for later Finds). Compiles at first use.
    static std::shared_ptr<Shader> Register(ShaderSource source);
    // A small integer for a property name, the same for the whole run (in every world).
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);

    // Values used where a material does not set the property (before the shader's defaults); the current
    // world's, gone with it.
    static void SetGlobalFloat(int id, float v);
    static void SetGlobalColor(int id, Color c);
    static void SetGlobalVector(int id, Vector4 v);
    static void SetGlobalTexture(int id, std::shared_ptr<Texture> t);
    static void ClearGlobals();

    const std::string& name() const { return source_.name; }
    const ShaderSource& source() const { return source_; }
    int renderQueue() const { return source_.renderQueue; }
    const BlendState& blend() const { return source_.blend; }
    int propertyCount() const { return static_cast<int>(source_.properties.size()); }
    const ShaderProperty& property(int index) const { return source_.properties.at(static_cast<size_t>(index)); }
    // The property's index in this shader, or -1.
    int FindPropertyIndex(int id) const;
    int propertyId(int index) const { return propertyIds_.at(static_cast<size_t>(index)); }
    bool HasProperty(int id) const { return FindPropertyIndex(id) >= 0; }
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToID(name)); }

    // Compiles now when there is a context; false when the sources do not compile (see compileLog).
    bool isSupported();
    const std::string& compileLog() const { return log_; }

    struct Program;  // the renderer's compiled form
    // lit: the variant that sums Light2D lights (shaders that call dd_Lighting have two).
    Program* Bind(bool lit);
    bool usesLighting() const { return usesLighting_; }
    // Frees the compiled programs (the world that made the shader ends); the next Bind compiles again.
    void ReleasePrograms();

private:
    friend class render_detail::ShaderLibrary;
    explicit Shader(ShaderSource s);
    ShaderSource source_;
    std::vector<int> propertyIds_;
    std::string log_;
    Program* programs_[2] = {nullptr, nullptr};
    bool usesLighting_ = false;
    bool failed_ = false;
    uint32_t failedGeneration_ = 0;
};

}  // namespace engine
