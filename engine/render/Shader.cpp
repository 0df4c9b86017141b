/*
 * Holds the built-in GLSL sources, a library of shaders by name with the global property values,
 * and the code that turns sources into GL programs. Registering a shader only stores its text;
 * Bind compiles a program at first use and again once the old one is no longer live. A shader
 * whose fragment calls dd_Lighting can have two programs, with and without the light loop.
 * Property ids are shared by the whole process, while shaders and globals belong to the current
 * library.
 */
#include "engine/render/Shader.h"

#include <atomic>
#include <map>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/render/internal/RenderInternal.h"

namespace engine {

namespace {

const char* kVertexPrelude = R"(#version 300 es
precision highp float;
precision highp int;
uniform mat4 dd_MatrixVP;
uniform mat4 dd_MatrixM;
in vec3 dd_Vertex;
in vec4 dd_Color;
in vec4 dd_TexCoord0;
in vec4 dd_TexCoord1;
in vec4 dd_TexCoord2;
in vec4 dd_TexCoord3;
vec3 dd_ObjectToWorld(vec3 p) { return (dd_MatrixM * vec4(p, 1.0)).xyz; }
vec4 dd_ObjectToClip(vec3 p) { return dd_MatrixVP * (dd_MatrixM * vec4(p, 1.0)); }
#line 1
)";

const char* kFragmentPrelude = R"(#version 300 es
precision highp float;
precision highp int;
out vec4 dd_FragColor;
)";

// Lit shaders get one of these: the full sum of lights while any Light2D is on, a constant otherwise (the
// light loop costs llvmpipe as much as the rest of a sprite's pixel).
const char* kLightingOn = R"(uniform vec3 dd_LightAmbient;
uniform int dd_LightCount;
uniform vec4 dd_LightPosition[8];
uniform vec3 dd_LightColor[8];
vec3 dd_Lighting(vec2 p) {
    vec3 l = dd_LightAmbient;
    for (int i = 0; i < dd_LightCount; ++i) {
        vec4 q = dd_LightPosition[i];
        l += dd_LightColor[i] * (1.0 - smoothstep(q.z, q.w, distance(p, q.xy)));
    }
    return l;
}
#line 1
)";
// Same signature as the full version, so one fragment source compiles with either; 1.0 leaves
// colours as they are.
const char* kLightingOff = R"(vec3 dd_Lighting(vec2 p) { return vec3(1.0); }
#line 1
)";

const char* kSpriteVertex = R"(
uniform vec4 _Color;
out vec4 v_color;
out vec2 v_uv;
out vec2 v_world;
void main() {
    v_color = dd_Color * _Color;
    v_uv = dd_TexCoord0.xy;
    v_world = dd_ObjectToWorld(dd_Vertex).xy;
    gl_Position = dd_ObjectToClip(dd_Vertex);
}
)";

// The output is premultiplied to match the shader's blend state: red 0.8 at alpha 0.5 under light
// 1.0 leaves as 0.4.
const char* kSpriteFragment = R"(
uniform sampler2D _MainTex;
in vec4 v_color;
in vec2 v_uv;
in vec2 v_world;
void main() {
    vec4 c = texture(_MainTex, v_uv) * v_color;
    c.rgb *= dd_Lighting(v_world) * c.a;
    dd_FragColor = c;
}
)";

const char* kUnlitFragment = R"(
uniform sampler2D _MainTex;
in vec4 v_color;
in vec2 v_uv;
in vec2 v_world;
void main() { dd_FragColor = texture(_MainTex, v_uv) * v_color; }
)";

// Discarded pixels leave the stencil alone too, so the mask takes the picture's shape. With a
// cutoff of 0.2, alpha 0.5 tinted by 0.3 gives 0.15 and is dropped.
const char* kMaskFragment = R"(
uniform sampler2D _MainTex;
uniform float _Cutoff;
in vec4 v_color;
in vec2 v_uv;
in vec2 v_world;
void main() {
    if (texture(_MainTex, v_uv).a * v_color.a <= _Cutoff) discard;
    dd_FragColor = vec4(1.0);
}
)";

const char* kBlitFragment = R"(
uniform sampler2D _MainTex;
in vec4 v_color;
in vec2 v_uv;
in vec2 v_world;
void main() { dd_FragColor = texture(_MainTex, v_uv); }
)";

std::vector<ShaderProperty> TexColor() {
    return {{"_MainTex", ShaderPropertyType::Texture, {}, "white"}, {"_Color", ShaderPropertyType::Color, {1, 1, 1, 1}}};
}

// Property names and their ids: one table for the process, so an id kept in a static (as Material keeps
// _MainTex's) means the same in every world. It only ever grows by names the code spells out.
struct PropertyIds {
    // An id is the index of its name in names, so the two must grow together.
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
PropertyIds& Ids() {
    static PropertyIds table;
    return table;
}

render_detail::ShaderLibrary& Lib() { return render_detail::ShaderLibrary::Current(); }

}  // namespace

// ---------------------------------------------------------------------------------------------- library

namespace render_detail {

ShaderLibrary::ShaderLibrary(World&) {
    Add({"Sprites/Default", kSpriteVertex, kSpriteFragment, TexColor(), BlendState::Premultiplied()});
    Add({"UI/Default", kSpriteVertex, kUnlitFragment, TexColor(), BlendState::Alpha()});
    Add({"Unlit/Transparent", kSpriteVertex, kUnlitFragment, TexColor(), BlendState::Alpha()});
    auto maskProps = TexColor();
    maskProps.push_back({"_Cutoff", ShaderPropertyType::Float, {0.2f, 0, 0, 0}});
    Add({"Sprites/Mask", kSpriteVertex, kMaskFragment, maskProps, BlendState::Opaque()});
    Add({"Hidden/Blit", kSpriteVertex, kBlitFragment, TexColor(), BlendState::Opaque()});
}

ShaderLibrary::~ShaderLibrary() {
    // Materials made in this world may keep its shaders; their programs go now, while the context is there.
    for (auto& [name, shader] : shaders_) shader->ReleasePrograms();
}

std::shared_ptr<Shader> ShaderLibrary::Add(ShaderSource source) {
    std::string name = source.name;
    auto s = std::shared_ptr<Shader>(new Shader(std::move(source)));
    // Whoever still holds a replaced shader keeps a valid object; only its GL programs go, and
    // Bind can build them again.
    if (auto it = shaders_.find(name); it != shaders_.end()) it->second->ReleasePrograms();
    shaders_[name] = s;
    return s;
}

std::shared_ptr<Shader> ShaderLibrary::Find(std::string_view name) const {
    auto it = shaders_.find(name);
    return it == shaders_.end() ? nullptr : it->second;
}

// Returns the stored entry, not a copy: do not keep the pointer across SetGlobal or ClearGlobals.
Material::Value* ShaderLibrary::FindGlobal(int id) {
    for (auto& v : globals_)
        if (v.id == id) return &v;
    return nullptr;
}

void ShaderLibrary::SetGlobal(int id, ShaderPropertyType type, Vector4 v, std::shared_ptr<Texture> t) {
    if (auto* g = FindGlobal(id)) {
        g->type = type;
        g->v = v;
        g->texture = std::move(t);
    } else {
        globals_.push_back({id, type, v, std::move(t)});
    }
    // Taken even when the value is the same as before. Serials are process-wide, so no two changes
    // get the same version, even in different worlds.
    globalsVersion_ = NextSerial();
}

void ShaderLibrary::ClearGlobals() {
    globals_.clear();
    globalsVersion_ = NextSerial();
}

}  // namespace render_detail

Shader::Shader(ShaderSource s) : source_(std::move(s)) {
    SetName(source_.name);
    // A plain text search: dd_Lighting in a GLSL comment counts too and brings in the second
    // program.
    usesLighting_ = source_.fragment.find("dd_Lighting") != std::string::npos;
    // Same order as source_.properties; FindPropertyIndex and the locations and units made in Bind
    // rely on the shared index.
    for (auto& p : source_.properties) propertyIds_.push_back(PropertyToID(p.name));
}

Shader::~Shader() {
    ReleasePrograms();
    for (Program* p : programs_) delete p;
}

// Empties the slots but keeps them allocated, so Bind can fill them again; the destructor frees
// them.
void Shader::ReleasePrograms() {
    for (Program* p : programs_) {
        if (!p) continue;
        if (p->live()) {
            // GL may reuse a deleted id, so the state tracker must not go on taking it for the
            // bound program.
            gl::ForgetProgram(p->id);
            glDeleteProgram(p->id);
        }
        *p = Program{};
    }
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto s = Lib().Find(name);
    if (!s) Debug::LogError("[Shader] No shader named '" + std::string(name) + "'");
    return s;
}

std::shared_ptr<Shader> Shader::Register(ShaderSource source) {
    return Lib().Add(std::move(source));
}

int Shader::PropertyToID(std::string_view name) {
    auto& r = Ids();
    std::string key(name);
    auto it = r.ids.find(key);
    if (it != r.ids.end()) return it->second;
    int id = static_cast<int>(r.names.size());
    r.names.push_back(key);
    r.ids.emplace(std::move(key), id);
    return id;
}

// An id out of range gives the empty string. The reference points into a growing vector: copy it
// before registering further names.
const std::string& Shader::PropertyName(int id) {
    static const std::string none;
    auto& r = Ids();
    return id >= 0 && id < static_cast<int>(r.names.size()) ? r.names[static_cast<size_t>(id)] : none;
}

void Shader::SetGlobalFloat(int id, float v) { Lib().SetGlobal(id, ShaderPropertyType::Float, {v, 0, 0, 0}, nullptr); }
void Shader::SetGlobalColor(int id, Color c) { Lib().SetGlobal(id, ShaderPropertyType::Color, {c.r, c.g, c.b, c.a}, nullptr); }
void Shader::SetGlobalVector(int id, Vector4 v) { Lib().SetGlobal(id, ShaderPropertyType::Vector, v, nullptr); }
void Shader::SetGlobalTexture(int id, std::shared_ptr<Texture> t) {
    Lib().SetGlobal(id, ShaderPropertyType::Texture, {}, std::move(t));
}
void Shader::ClearGlobals() { Lib().ClearGlobals(); }

int Shader::FindPropertyIndex(int id) const {
    for (size_t i = 0; i < propertyIds_.size(); ++i)
        if (propertyIds_[i] == id) return static_cast<int>(i);
    return -1;
}

// Without a context nothing can be compiled, so the answer is yes unless an earlier build failed.
// With one, this builds the programs the shader needs and leaves the last one in use.
bool Shader::isSupported() {
    if (!GraphicsDevice::available()) return !failed_;
    return Bind(false) != nullptr && (!usesLighting_ || Bind(true) != nullptr);
}

Shader::Program* Shader::Bind(bool lit) {
    if (!GraphicsDevice::available()) return nullptr;
    // Shaders without dd_Lighting use slot 0 whatever lit says, so they are not compiled twice.
    int variant = lit && usesLighting_ ? 1 : 0;
    Program*& slot = programs_[variant];
    if (slot && slot->live()) {
        gl::UseProgram(slot->id);
        return slot;
    }
    // A failed build is not retried, or logged again, until the context's generation changes. The
    // flag covers both variants: if the lit one fails first, an unlit one not yet built is not
    // tried either.
    if (failed_ && failedGeneration_ == GraphicsDevice::generation()) return nullptr;
    if (!slot) slot = new Program();
    *slot = Program{};
    log_.clear();
    std::string fragment = std::string(kFragmentPrelude) + (variant ? kLightingOn : kLightingOff) + source_.fragment;
    GLuint id = gl::BuildProgram(kVertexPrelude + source_.vertex, fragment, log_);
    if (!id) {
        failed_ = true;
        failedGeneration_ = GraphicsDevice::generation();
        Debug::LogError("[Shader] '" + source_.name + "' does not compile: " + log_);
        return nullptr;
    }
    failed_ = false;
    Program& p = *slot;
    p.id = id;
    p.generation = GraphicsDevice::generation();
    // Needed before the glUniform1i calls below, which act on the program in use.
    gl::UseProgram(id);
    p.matrixVP = glGetUniformLocation(id, "dd_MatrixVP");
    p.matrixM = glGetUniformLocation(id, "dd_MatrixM");
    p.lightAmbient = glGetUniformLocation(id, "dd_LightAmbient");
    p.lightCount = glGetUniformLocation(id, "dd_LightCount");
    p.lightPosition = glGetUniformLocation(id, "dd_LightPosition");
    p.lightColor = glGetUniformLocation(id, "dd_LightColor");
    int unit = 0;
    int mainTex = Material::MainTexId();
    for (size_t i = 0; i < source_.properties.size(); ++i) {
        const auto& prop = source_.properties[i];
        p.locations.push_back(glGetUniformLocation(id, prop.name.c_str()));
        // The last unit is never handed out: if the limit were 8, samplers would get 0 to 6. A
        // sampler the GLSL compiler dropped (location -1) still takes its unit. Other properties,
        // and textures beyond the limit, get -1, which keeps units parallel to locations.
        if (prop.type == ShaderPropertyType::Texture && unit < gl::kMaxTextureUnits - 1) {
            p.units.push_back(unit);
            if (p.locations.back() >= 0) glUniform1i(p.locations.back(), unit);
            ++unit;
            if (propertyIds_[i] == mainTex) p.mainTexIndex = static_cast<int>(i);
        } else {
            p.units.push_back(-1);
        }
    }
    return slot;
}

namespace render_detail {

uint64_t NextSerial() {
    static std::atomic<uint64_t> next{1};
    // The first serial is 1, which leaves 0 free to mean none yet. Relaxed order is enough, as
    // only uniqueness matters.
    return next.fetch_add(1, std::memory_order_relaxed);
}

uint64_t GlobalsVersion() { return Lib().globalsVersion(); }

const Material::Value* FindGlobal(int id) { return Lib().FindGlobal(id); }

}  // namespace render_detail

}  // namespace engine
