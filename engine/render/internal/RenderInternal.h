#pragma once
// Inside the renderer only: compiled programs, the per-draw uniforms (camera matrix, lights), material
// application, and the per-world state behind them (shader library, built-in textures and materials).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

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

// Numbers that only grow, for the whole process: serials and versions compared across worlds never repeat.
uint64_t NextSerial();

// The uniforms every draw shares until they change; serials change with them.
struct FrameUniforms {
    Matrix4x4 viewProjection;
    uint64_t vpSerial = NextSerial();
    LightUniforms lights;
    uint64_t lightSerial = NextSerial();
    bool lit = false;  // some light is on: lit shaders use their lighting variant
};

// The shaders of a world by name and the global property values. Made with the built-in shaders; its end
// frees the GL programs of every shader it holds (they are made again if a shader is used later).
class ShaderLibrary final : public WorldService {
public:
    explicit ShaderLibrary(World& world);
    ~ShaderLibrary() override;
    static ShaderLibrary& Current() { return World::Current().Service<ShaderLibrary>(); }

    std::shared_ptr<Shader> Add(ShaderSource source);
    std::shared_ptr<Shader> Find(std::string_view name) const;
    Material::Value* FindGlobal(int id);
    void SetGlobal(int id, ShaderPropertyType type, Vector4 v, std::shared_ptr<Texture> t);
    void ClearGlobals();
    uint64_t globalsVersion() const { return globalsVersion_; }

private:
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders_;
    std::vector<Material::Value> globals_;
    uint64_t globalsVersion_ = NextSerial();
};

// What the renderer keeps for a world besides its pipeline: the frame's uniforms, the active render target,
// the built-in textures and default materials (made on first use), and the read-back buffer.
class RenderWorldState final : public WorldService {
public:
    explicit RenderWorldState(World& world);
    ~RenderWorldState() override;
    static RenderWorldState& Current() { return World::Current().Service<RenderWorldState>(); }
    // The current world's, if it was made; null otherwise.
    static RenderWorldState* Find();

    FrameUniforms frame;
    RenderTexture* activeTarget = nullptr;

    // Read-backs up to this size keep their buffer for the next one (a 1024x512 page is 2 MiB); a bigger one
    // gives its memory back as soon as it is done.
    static constexpr size_t kKeptReadBackBytes = size_t{2} << 20;
    std::vector<uint8_t>& ReadBackBuffer(size_t bytes);
    void DoneReadingBack();
    size_t readBackCapacity() const { return readBack_.capacity(); }

    Texture* Builtin(const std::string& name);
    const std::shared_ptr<Texture2D>& DefaultParticleTexture();
    const std::shared_ptr<Material>& DefaultSpriteMaterial();
    const std::shared_ptr<Material>& DefaultUIMaterial();
    const std::shared_ptr<Material>& MaskMaterial();
    const std::shared_ptr<Material>& BlitMaterial();

private:
    std::shared_ptr<Texture2D> white_, black_, clear_, gray_, particle_;
    std::shared_ptr<Material> sprite_, ui_, mask_, blit_;
    std::vector<uint8_t> readBack_;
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
