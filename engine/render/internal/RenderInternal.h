#pragma once
// Inside the renderer only: compiled programs, the per-draw uniforms (camera matrix, lights), material
// application and the built-in textures.
#include <memory>
#include <vector>

#include "engine/render/internal/GlState.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

struct Shader::Program {
    GLuint id = 0;
    uint32_t generation = 0;
    GLint matrixVP = -1, matrixM = -1, lightAmbient = -1, lightCount = -1, lightPosition = -1, lightColor = -1;
    std::vector<GLint> locations;  // per shader property
    std::vector<int> units;        // texture unit per property, -1 for non-textures
    int mainTexIndex = -1;
    // What was last uploaded, to skip repeats.
    uint64_t vpSerial = 0, lightSerial = 0, materialVersion = 0, globalsVersion = 0;
    const Material* material = nullptr;
    bool modelIsIdentity = false;
    bool live() const { return id != 0 && generation == GraphicsDevice::generation() && GraphicsDevice::available(); }
};

namespace render_detail {

inline constexpr int kMaxLights = 8;

struct LightUniforms {
    Vector3 ambient{1, 1, 1};
    int count = 0;
    float position[kMaxLights * 4] = {};  // x, y, inner radius, outer radius
    float color[kMaxLights * 3] = {};
};

// The uniforms every draw shares until they change; bump the serials when they do.
struct FrameUniforms {
    Matrix4x4 viewProjection;
    uint64_t vpSerial = 1;
    LightUniforms lights;
    uint64_t lightSerial = 1;
    bool lit = false;  // some light is on: lit shaders use their lighting variant
};
FrameUniforms& Frame();
void SetViewProjection(const Matrix4x4& vp);
void SetLights(const LightUniforms& l);
void SetUnlit();

uint64_t GlobalsVersion();
const Material::Value* FindGlobal(int id);

// "white", "black", "clear", "gray".
Texture* BuiltinTexture(const std::string& name);
// A soft round dot for particles without a texture.
const std::shared_ptr<Texture2D>& DefaultParticleTexture();

// Binds the material's program, textures and uniforms. mainTexture (if set) stands in for _MainTex;
// model null means identity. Returns false when the shader cannot be used.
bool ApplyMaterial(const Material& m, Texture* mainTexture, const Matrix4x4* model);

// The default materials the renderer falls back to.
const std::shared_ptr<Material>& DefaultSpriteMaterial();
const std::shared_ptr<Material>& DefaultUIMaterial();
const std::shared_ptr<Material>& MaskMaterial();
const std::shared_ptr<Material>& BlitMaterial();

}  // namespace render_detail
}  // namespace engine
