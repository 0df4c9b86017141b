#include "engine/render/Material.h"

#include <atomic>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/render/internal/RenderInternal.h"

namespace engine {

namespace {
uint64_t g_materialVersion = 0;
}

int Material::MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}
int Material::ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
    if (!shader_) shader_ = Shader::Find("Sprites/Default");
    SetName(shader_ ? shader_->name() : "Material");
    Touch();
}

Material::Material(std::string_view shaderName) : Material(Shader::Find(shaderName)) {}

Material::Material(const Material& other)
    : Object(), shader_(other.shader_), values_(other.values_), blend_(other.blend_), renderQueue_(other.renderQueue_) {
    SetName(other.name());
    Touch();
}

void Material::Touch() { version_ = ++g_materialVersion; }

void Material::SetShader(std::shared_ptr<Shader> s) {
    if (!s) return;
    shader_ = std::move(s);
    Touch();
}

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

FrameUniforms& Frame() {
    static FrameUniforms f;
    return f;
}

void SetViewProjection(const Matrix4x4& vp) {
    auto& f = Frame();
    f.viewProjection = vp;
    ++f.vpSerial;
}

void SetLights(const LightUniforms& l) {
    auto& f = Frame();
    f.lights = l;
    f.lit = l.count > 0 || !(l.ambient == Vector3(1, 1, 1));
    ++f.lightSerial;
}

void SetUnlit() {
    auto& f = Frame();
    if (f.lights.count == 0 && f.lights.ambient == Vector3(1, 1, 1)) return;
    f.lights = LightUniforms{};
    f.lit = false;
    ++f.lightSerial;
}

Texture* BuiltinTexture(const std::string& name) {
    struct Builtins {
        std::shared_ptr<Texture2D> white, black, clear, gray;
    };
    static Builtins* b = [] {
        auto* x = new Builtins();
        auto make = [](Color32 c, const char* n) {
            auto t = std::make_shared<Texture2D>(1, 1);
            t->SetName(n);
            t->Fill(c);
            t->SetFilterMode(FilterMode::Point);
            return t;
        };
        x->white = make({255, 255, 255, 255}, "white");
        x->black = make({0, 0, 0, 255}, "black");
        x->clear = make({0, 0, 0, 0}, "clear");
        x->gray = make({128, 128, 128, 255}, "gray");
        return x;
    }();
    if (name == "black") return b->black.get();
    if (name == "clear") return b->clear.get();
    if (name == "gray" || name == "grey") return b->gray.get();
    return b->white.get();
}

const std::shared_ptr<Texture2D>& DefaultParticleTexture() {
    static auto* t = [] {
        const int n = 32;
        auto* tex = new std::shared_ptr<Texture2D>(std::make_shared<Texture2D>(n, n));
        (*tex)->SetName("Default-Particle");
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = Mathf::Clamp01(1.0f - d);
                (*tex)->SetPixel32(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(a * a * 255.0f))});
            }
        return tex;
    }();
    return *t;
}

bool ApplyMaterial(const Material& m, Texture* mainTexture, const Matrix4x4* model) {
    Shader* shader = m.shader().get();
    if (!shader) return false;
    const FrameUniforms& f = Frame();
    Shader::Program* p = shader->Bind(f.lit);
    if (!p) return false;
    if (p->vpSerial != f.vpSerial) {
        if (p->matrixVP >= 0) glUniformMatrix4fv(p->matrixVP, 1, GL_FALSE, f.viewProjection.m);
        p->vpSerial = f.vpSerial;
    }
    if (model) {
        if (p->matrixM >= 0) glUniformMatrix4fv(p->matrixM, 1, GL_FALSE, model->m);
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
    bool uploadValues = p->material != &m || p->materialVersion != m.version() || p->globalsVersion != GlobalsVersion();
    for (size_t i = 0; i < props.size(); ++i) {
        const ShaderProperty& prop = props[i];
        GLint loc = p->locations[i];
        if (prop.type == ShaderPropertyType::Texture) {
            int unit = p->units[i];
            if (unit < 0) continue;
            Texture* t = nullptr;
            if (mainTexture && static_cast<int>(i) == p->mainTexIndex) {
                t = mainTexture;
            } else {
                auto tex = m.GetTexture(shader->propertyId(static_cast<int>(i)));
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
    gl::SetBlend(m.blend());
    gl::SetDepth(shader->source().depthTest, shader->source().depthWrite);
    return true;
}

namespace {
std::shared_ptr<Material> MakeMaterial(const char* shader, const char* name) {
    auto m = std::make_shared<Material>(Shader::Find(shader));
    m->SetName(name);
    return m;
}
}  // namespace

const std::shared_ptr<Material>& DefaultSpriteMaterial() {
    static auto* m = new std::shared_ptr<Material>(MakeMaterial("Sprites/Default", "Sprites-Default"));
    return *m;
}
const std::shared_ptr<Material>& DefaultUIMaterial() {
    static auto* m = new std::shared_ptr<Material>(MakeMaterial("UI/Default", "Default UI Material"));
    return *m;
}
const std::shared_ptr<Material>& MaskMaterial() {
    static auto* m = new std::shared_ptr<Material>(MakeMaterial("Sprites/Mask", "Sprite Mask"));
    return *m;
}
const std::shared_ptr<Material>& BlitMaterial() {
    static auto* m = new std::shared_ptr<Material>(MakeMaterial("Hidden/Blit", "Blit"));
    return *m;
}

}  // namespace render_detail
}  // namespace engine
