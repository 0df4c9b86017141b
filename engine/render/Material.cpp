/*
 * Stores material values by property id and turns them into GL state when something is drawn.
 * SetViewProjection, SetLights and SetUnlit write the frame's shared uniforms and stamp them with
 * a fresh serial. ApplyMaterial then binds the program and compares those serials and the
 * material's version with what the program last received, sending just what differs. Built-in
 * textures and default materials are made on first request and belong to the world's
 * RenderWorldState, so they go away with it.
 */
#include "engine/render/Material.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/render/internal/RenderInternal.h"

namespace engine {


// The name is looked up once and kept in a function static, so the frequent callers skip the
// string lookup.
int Material::MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}
int Material::ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

// A null shader falls back to Sprites/Default. If that is not found either, the shader stays null
// and ApplyMaterial refuses the material.
Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
    if (!shader_) shader_ = Shader::Find("Sprites/Default");
    SetName(shader_ ? shader_->name() : "Material");
    Touch();
}

Material::Material(std::string_view shaderName) : Material(Shader::Find(shaderName)) {}

// Textures are shared with the source, not duplicated. The copy takes its own version, so a
// program that holds the source's values does not mistake them for the copy's once either one
// changes.
Material::Material(const Material& other)
    : Object(), shader_(other.shader_), values_(other.values_), blend_(other.blend_), renderQueue_(other.renderQueue_) {
    SetName(other.name());
    Touch();
}

// Must follow each change that a draw can see, as ApplyMaterial skips the value upload while the
// version is the same. The serial also tells apart a new material that happens to sit at a
// destroyed one's address.
void Material::Touch() { version_ = render_detail::NextSerial(); }

// Null is ignored and the old shader stays. Values the new shader does not declare are kept but
// not uploaded, since ApplyMaterial walks the shader's properties.
void Material::SetShader(std::shared_ptr<Shader> s) {
    if (!s) return;
    shader_ = std::move(s);
    Touch();
}

// A linear search. The pointer is good only until values_ grows, so don't hold it across a setter.
Material::Value* Material::Find(int id) {
    for (auto& v : values_)
        if (v.id == id) return &v;
    return nullptr;
}
const Material::Value* Material::Find(int id) const {
    for (auto& v : values_)
        if (v.id == id) return &v;
    return nullptr;
}

void Material::SetFloat(int id, float f) {
    // An existing entry is rewritten, type included, so an id has at most one entry: SetFloat and
    // then SetColor on the same id leaves one Color entry.
    if (auto* v = Find(id)) {
        v->type = ShaderPropertyType::Float;
        v->v = {f, 0, 0, 0};
    } else {
        values_.push_back({id, ShaderPropertyType::Float, {f, 0, 0, 0}, nullptr});
    }
    Touch();
}
void Material::SetColor(int id, Color c) {
    Vector4 v4{c.r, c.g, c.b, c.a};
    if (auto* v = Find(id)) {
        v->type = ShaderPropertyType::Color;
        v->v = v4;
    } else {
        values_.push_back({id, ShaderPropertyType::Color, v4, nullptr});
    }
    Touch();
}
void Material::SetVector(int id, Vector4 v4) {
    if (auto* v = Find(id)) {
        v->type = ShaderPropertyType::Vector;
        v->v = v4;
    } else {
        values_.push_back({id, ShaderPropertyType::Vector, v4, nullptr});
    }
    Touch();
}
// Setting null keeps an entry with no texture. That entry still hides a global of the same id, and
// the draw then uses the shader's default texture.
void Material::SetTexture(int id, std::shared_ptr<Texture> t) {
    if (auto* v = Find(id)) {
        v->type = ShaderPropertyType::Texture;
        v->texture = std::move(t);
    } else {
        values_.push_back({id, ShaderPropertyType::Texture, {}, std::move(t)});
    }
    Touch();
}

void Material::SetBlendOverride(std::optional<BlendState> b) {
    blend_ = b;
    Touch();
}

namespace {
// Searches the material, then the globals, then the shader's declared default. An id found in none
// of them gives a default Vector4 instead of an error.
Vector4 Resolve(const Material& m, int id, const std::vector<Material::Value>& values) {
    for (auto& v : values)
        if (v.id == id) return v.v;
    if (auto* g = render_detail::FindGlobal(id)) return g->v;
    if (m.shader()) {
        int i = m.shader()->FindPropertyIndex(id);
        if (i >= 0) return m.shader()->property(i).defaultValue;
    }
    return {};
}
}  // namespace

// SetFloat stores its number in x, so that is the component to read back.
float Material::GetFloat(int id) const { return Resolve(*this, id, values_).x; }
Color Material::GetColor(int id) const {
    Vector4 v = Resolve(*this, id, values_);
    return {v.x, v.y, v.z, v.w};
}
Vector4 Material::GetVector(int id) const { return Resolve(*this, id, values_); }
std::shared_ptr<Texture> Material::GetTexture(int id) const {
    if (auto* v = Find(id)) return v->texture;
    if (auto* g = render_detail::FindGlobal(id)) return g->texture;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------- drawing

namespace render_detail {

// ---------------------------------------------------------------------------------------------- world state

RenderWorldState::RenderWorldState(World&) {}

RenderWorldState::~RenderWorldState() = default;  // textures free their GL names as they go

RenderWorldState* RenderWorldState::Find() {
    World* w = World::CurrentOrNull();
    return w ? w->FindService<RenderWorldState>() : nullptr;
}

// The buffer keeps its capacity between calls, so repeated reads of one size don't allocate. The
// next call reuses the same storage, so finish with the contents first.
std::vector<uint8_t>& RenderWorldState::ReadBackBuffer(size_t bytes) {
    readBack_.resize(bytes);
    return readBack_;
}

void RenderWorldState::DoneReadingBack() {
    // Swapping with an empty vector really frees the memory, where clear() would keep the
    // capacity. Smaller buffers are kept for the next read.
    if (readBack_.capacity() > kKeptReadBackBytes) std::vector<uint8_t>().swap(readBack_);
}

// The returned pointer is owned by this state. A name that matches none of the tests gets white,
// so a misspelt default texture still yields something to bind.
Texture* RenderWorldState::Builtin(const std::string& name) {
    auto make = [](std::shared_ptr<Texture2D>& slot, Color32 c, const char* n) {
        if (!slot) {
            slot = std::make_shared<Texture2D>(1, 1);
            slot->SetName(n);
            slot->Fill(c);
            slot->SetFilterMode(FilterMode::Point);
        }
        return slot.get();
    };
    if (name == "black") return make(black_, {0, 0, 0, 255}, "black");
    if (name == "clear") return make(clear_, {0, 0, 0, 0}, "clear");
    if (name == "gray" || name == "grey") return make(gray_, {128, 128, 128, 255}, "gray");
    return make(white_, {255, 255, 255, 255}, "white");
}

const std::shared_ptr<Texture2D>& RenderWorldState::DefaultParticleTexture() {
    if (particle_) return particle_;
    const int n = 32;
    particle_ = std::make_shared<Texture2D>(n, n);
    particle_->SetName("Default-Particle");
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Maps pixel centres to -1..1 around the middle: x = 0 gives 0.5 / 32 * 2 - 1 =
            // -0.96875 and x = 31 gives 0.96875, so the disc is symmetric.
            float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            // In the corners d is about 1.37, so the clamp keeps alpha at 0 there. Squaring
            // softens the edge: at d = 0.5 alpha is 0.25 * 255, rounded to 64.
            float a = Mathf::Clamp01(1.0f - d);
            particle_->SetPixel32(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(a * a * 255.0f))});
        }
    return particle_;
}

namespace {
// Fills the slot once and then hands out the same material, so changing a value on it affects
// everybody who uses that default.
const std::shared_ptr<Material>& MakeMaterial(std::shared_ptr<Material>& slot, const char* shader, const char* name) {
    if (!slot) {
        slot = std::make_shared<Material>(Shader::Find(shader));
        slot->SetName(name);
    }
    return slot;
}
}  // namespace

const std::shared_ptr<Material>& RenderWorldState::DefaultSpriteMaterial() {
    return MakeMaterial(sprite_, "Sprites/Default", "Sprites-Default");
}
const std::shared_ptr<Material>& RenderWorldState::DefaultUIMaterial() {
    return MakeMaterial(ui_, "UI/Default", "Default UI Material");
}
const std::shared_ptr<Material>& RenderWorldState::MaskMaterial() { return MakeMaterial(mask_, "Sprites/Mask", "Sprite Mask"); }
const std::shared_ptr<Material>& RenderWorldState::BlitMaterial() { return MakeMaterial(blit_, "Hidden/Blit", "Blit"); }

// ---------------------------------------------------------------------------------------------- drawing

FrameUniforms& Frame() { return RenderWorldState::Current().frame; }

// Uploads nothing itself. The new serial makes each program fetch the matrix when ApplyMaterial
// next binds it.
void SetViewProjection(const Matrix4x4& vp) {
    auto& f = Frame();
    f.viewProjection = vp;
    f.vpSerial = NextSerial();
}

void SetLights(const LightUniforms& l) {
    auto& f = Frame();
    f.lights = l;
    // White ambient without point lights would multiply colours by one, so it counts as unlit.
    // Ambient (0.2, 0.2, 0.4) with count 0 is lit. The flag picks the program in Shader::Bind.
    f.lit = l.count > 0 || !(l.ambient == Vector3(1, 1, 1));
    f.lightSerial = NextSerial();
}

void SetUnlit() {
    auto& f = Frame();
    // Already unlit: keeping the old serial spares the programs a needless light upload.
    if (f.lights.count == 0 && f.lights.ambient == Vector3(1, 1, 1)) return;
    f.lights = LightUniforms{};
    f.lit = false;
    f.lightSerial = NextSerial();
}

Texture* BuiltinTexture(const std::string& name) { return RenderWorldState::Current().Builtin(name); }

const std::shared_ptr<Texture2D>& DefaultParticleTexture() { return RenderWorldState::Current().DefaultParticleTexture(); }

// Prepares GL for one draw; false means there is no usable program and the caller must not draw. A
// given mainTexture replaces the material's own for this call, and a null model means identity.
bool ApplyMaterial(const Material& m, Texture* mainTexture, const Matrix4x4* model) {
    Shader* shader = m.shader().get();
    if (!shader) return false;
    const FrameUniforms& f = Frame();
    Shader::Program* p = shader->Bind(f.lit);
    if (!p) return false;
    // GL keeps uniform values per program, so the serial is remembered per program too. Two
    // materials in a row on one program upload the matrix once.
    if (p->vpSerial != f.vpSerial) {
        if (p->matrixVP >= 0) glUniformMatrix4fv(p->matrixVP, 1, GL_FALSE, f.viewProjection.m);
        p->vpSerial = f.vpSerial;
    }
    if (model) {
        if (p->matrixM >= 0) glUniformMatrix4fv(p->matrixM, 1, GL_FALSE, model->m);
        // Model matrices carry no serial and are sent each time. The flag lets a run of draws
        // without a model send identity just once.
        p->modelIsIdentity = false;
    } else if (!p->modelIsIdentity) {
        static const Matrix4x4 identity;
        if (p->matrixM >= 0) glUniformMatrix4fv(p->matrixM, 1, GL_FALSE, identity.m);
        p->modelIsIdentity = true;
    }
    if (p->lightSerial != f.lightSerial) {
        const LightUniforms& l = f.lights;
        if (p->lightAmbient >= 0) glUniform3f(p->lightAmbient, l.ambient.x, l.ambient.y, l.ambient.z);
        if (p->lightCount >= 0) glUniform1i(p->lightCount, l.count);
        if (l.count > 0) {
            if (p->lightPosition >= 0) glUniform4fv(p->lightPosition, l.count, l.position);
            if (p->lightColor >= 0) glUniform3fv(p->lightColor, l.count, l.color);
        }
        p->lightSerial = f.lightSerial;
    }
    const auto& props = shader->source().properties;
    // Values are resent when another material used the program last, when this one changed, or
    // when a global changed, since an unset property may resolve to a global.
    bool uploadValues = p->material != &m || p->materialVersion != m.version() || p->globalsVersion != GlobalsVersion();
    for (size_t i = 0; i < props.size(); ++i) {
        const ShaderProperty& prop = props[i];
        GLint loc = p->locations[i];
        // Textures are bound on each call, even with current values: units are shared between
        // programs, and mainTexture may differ from draw to draw.
        if (prop.type == ShaderPropertyType::Texture) {
            int unit = p->units[i];
            if (unit < 0) continue;
            Texture* t = nullptr;
            if (mainTexture && static_cast<int>(i) == p->mainTexIndex) {
                t = mainTexture;
            } else {
                auto tex = m.GetTexture(shader->propertyId(static_cast<int>(i)));
                // The raw pointer outlives the local shared_ptr because the material or the
                // globals still hold the texture.
                t = tex ? tex.get() : BuiltinTexture(prop.defaultTexture);
            }
            GLuint name = t->GetNativeTexture().id;
            gl::BindTexture(unit, name);
            continue;
        }
        if (!uploadValues || loc < 0) continue;
        Vector4 v = m.GetVector(shader->propertyId(static_cast<int>(i)));
        if (prop.type == ShaderPropertyType::Float)
            glUniform1f(loc, v.x);
        else
            glUniform4f(loc, v.x, v.y, v.z, v.w);
    }
    if (uploadValues) {
        p->material = &m;
        p->materialVersion = m.version();
        p->globalsVersion = GlobalsVersion();
    }
    // Blending may be overridden per material, while depth settings come from the shader alone.
    gl::SetBlend(m.blend());
    gl::SetDepth(shader->source().depthTest, shader->source().depthWrite);
    return true;
}

const std::shared_ptr<Material>& DefaultSpriteMaterial() { return RenderWorldState::Current().DefaultSpriteMaterial(); }
const std::shared_ptr<Material>& DefaultUIMaterial() { return RenderWorldState::Current().DefaultUIMaterial(); }
const std::shared_ptr<Material>& MaskMaterial() { return RenderWorldState::Current().MaskMaterial(); }
const std::shared_ptr<Material>& BlitMaterial() { return RenderWorldState::Current().BlitMaterial(); }

}  // namespace render_detail
}  // namespace engine
