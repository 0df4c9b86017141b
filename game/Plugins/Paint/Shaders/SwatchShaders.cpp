#include "Plugins/Paint/Shaders/SwatchShaders.h"

#include <string>

#include "engine/render/Shader.h"

namespace Paint::Shaders {

namespace {
const char* kVertex = R"(
uniform vec4 _Color;
out vec4 v_color;
out vec2 v_uv;
out vec2 v_page;
out vec2 v_origin;
void main() {
    v_color = dd_Color * _Color;
    v_uv = dd_TexCoord0.xy;
    v_page = dd_TexCoord1.xy;
    v_origin = dd_TexCoord3.xy;
    gl_Position = dd_ObjectToClip(dd_Vertex);
}
)";

// The region shader's vertex stage also reads the region colour where the stroke began (the same for every
// vertex of a stroke), so each fragment fetches only its own texel.
const char* kRegionVertex = R"(
uniform vec4 _Color;
uniform sampler2D _RegionTex;
out vec4 v_color;
out vec2 v_uv;
out vec2 v_page;
out vec2 v_origin;
flat out vec4 v_originRegion;
void main() {
    v_color = dd_Color * _Color;
    v_uv = dd_TexCoord0.xy;
    v_page = dd_TexCoord1.xy;
    v_origin = dd_TexCoord3.xy;
    ivec2 size = textureSize(_RegionTex, 0);
    ivec2 p = clamp(ivec2(floor(v_origin * vec2(size))), ivec2(0), size - 1);
    v_originRegion = texelFetch(_RegionTex, p, 0);
    gl_Position = dd_ObjectToClip(dd_Vertex);
}
)";

// Swatch pictures are shapes on transparent texels; filtering blends a shape's edge with those texels'
// colour, so the colour is taken back out of the coverage (un-premultiplied) before it is tinted. Without
// that, every swatch's edge darkens and a line of overlapping swatches shows seams.
const char* kSwatchTexel = R"(
uniform sampler2D _MainTex;
in vec4 v_color;
in vec2 v_uv;
in vec2 v_page;
in vec2 v_origin;
vec4 swatchTexel() {
    vec4 t = texture(_MainTex, v_uv);
    return vec4(min(t.rgb / max(t.a, 1.0 / 255.0), vec3(1.0)), t.a) * v_color;
}
)";

const char* kSwatchFragment = R"(
void main() { dd_FragColor = swatchTexel(); }
)";

// Region pictures are flat colours with soft edges between them; a pixel belongs to the stroke's region
// when every channel is within _RegionTolerance of the colour where the stroke began. Texels are fetched
// unfiltered, so a swatch never blends two regions' colours into a false match.
const char* kRegionFragment = R"(
uniform sampler2D _RegionTex;
uniform float _OriginX;
uniform float _OriginY;
uniform float _RegionTolerance;
flat in vec4 v_originRegion;
void main() {
    if (v_page.x < 0.0 || v_page.y < 0.0 || v_page.x >= 1.0 || v_page.y >= 1.0) discard;
    ivec2 size = textureSize(_RegionTex, 0);
    vec4 d = abs(texelFetch(_RegionTex, ivec2(v_page * vec2(size)), 0) - v_originRegion);
    if (max(max(d.r, d.g), max(d.b, d.a)) > _RegionTolerance) discard;
    dd_FragColor = swatchTexel();
}
)";

std::vector<engine::ShaderProperty> SwatchProperties() {
    return {{"_MainTex", engine::ShaderPropertyType::Texture, {}, "white"},
            {"_Color", engine::ShaderPropertyType::Color, {1, 1, 1, 1}}};
}
}  // namespace

void RegisterSwatchShaders() {
    engine::Shader::Register({kSwatchShader, kVertex, std::string(kSwatchTexel) + kSwatchFragment, SwatchProperties(), engine::BlendState::Alpha()});
    auto props = SwatchProperties();
    props.push_back({"_RegionTex", engine::ShaderPropertyType::Texture, {}, "clear"});
    props.push_back({"_OriginX", engine::ShaderPropertyType::Float, {0.5f, 0, 0, 0}});
    props.push_back({"_OriginY", engine::ShaderPropertyType::Float, {0.5f, 0, 0, 0}});
    props.push_back({"_RegionTolerance", engine::ShaderPropertyType::Float, {0.2f, 0, 0, 0}});
    engine::Shader::Register({kRegionSwatchShader, kRegionVertex, std::string(kSwatchTexel) + kRegionFragment, props, engine::BlendState::Alpha()});
}

}  // namespace Paint::Shaders
