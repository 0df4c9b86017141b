// Shaders by name and their properties; materials' values, copies and instances; shaders added by later
// modules, including one that reads four-component uv4 data from a mesh.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/internal/RenderInternal.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// Follows a shader's values from its registration to the pixels it draws. Property names become
// ids; a material looks up an id in its own values, then in the globals, then in the shader's
// defaults; a renderer draws with a shared material or with its own instance of it. Shaders,
// globals and GL objects live as long as the TestWorld, so tests that check this end one world
// before starting the next. The drawing tests read back single pixels whose colours can be worked
// out from the inputs. The mesh test needs no drawing and checks the data alone.
TEST(ShaderRegistry, BuiltInShadersAndPropertyIds) {
    testing_support::TestWorld tw;
    for (const char* name : {"Sprites/Default", "UI/Default", "Unlit/Transparent", "Sprites/Mask", "Hidden/Blit"}) {
        auto s = Shader::Find(name);
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(s->name(), name);
        EXPECT_TRUE(s->HasProperty("_MainTex")) << name;
    }
    {
        // The capture lasts for this block, so the expected message about the missing shader is
        // caught here and kept apart from the rest of the test.
        ScopedLogCapture log;
        EXPECT_EQ(Shader::Find("Nope/Missing"), nullptr);
        EXPECT_TRUE(log->Contains("No shader named 'Nope/Missing'"));
    }
    int a = Shader::PropertyToID("_BrushSize"), b = Shader::PropertyToID("_BrushHardness");
    EXPECT_NE(a, b);
    EXPECT_EQ(Shader::PropertyToID("_BrushSize"), a);
    EXPECT_EQ(Shader::PropertyName(a), "_BrushSize");
}

TEST(MaterialValues, OwnValuesThenGlobalsThenShaderDefaults) {
    testing_support::TestWorld tw;
    Material m(Shader::Find("Sprites/Mask"));
    EXPECT_TRUE(m.HasProperty("_Cutoff"));
    EXPECT_FALSE(m.HasProperty("_Gloss"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Cutoff"), 0.2f) << "the shader's default";
    EXPECT_EQ(m.color(), Color::white());
    int cutoff = Shader::PropertyToID("_Cutoff");
    // The material was built before the global was set and still sees it, so values are looked up
    // on reading and not copied in when the material is made.
    Shader::SetGlobalFloat(cutoff, 0.4f);
    EXPECT_FLOAT_EQ(m.GetFloat(cutoff), 0.4f) << "a global beats the default";
    // The version is compared for being different, not for going up by a certain step.
    uint64_t v = m.version();
    m.SetFloat(cutoff, 0.7f);
    EXPECT_FLOAT_EQ(m.GetFloat(cutoff), 0.7f) << "the material's own value beats the global";
    EXPECT_NE(m.version(), v);
    m.SetColor("_Color", Color{1, 0, 0, 0.5f});
    m.SetVector("_Offset", Vector4{1, 2, 3, 4});
    auto tex = std::make_shared<Texture2D>(2, 2);
    m.SetMainTexture(tex);
    EXPECT_EQ(m.GetVector("_Offset"), (Vector4{1, 2, 3, 4}));
    EXPECT_EQ(m.mainTexture(), tex);
    // A texture name that was never set reads as null.
    EXPECT_EQ(m.GetTexture("_Other"), nullptr);

    // The copy takes over the shader and the values but gets its own instance id. Writing green to
    // it must leave the half-transparent red in m.
    Material copy(m);
    EXPECT_EQ(copy.shader(), m.shader());
    EXPECT_EQ(copy.color(), (Color{1, 0, 0, 0.5f}));
    EXPECT_NE(copy.GetInstanceID(), m.GetInstanceID());
    copy.SetColor(Color::green());
    EXPECT_EQ(m.color(), (Color{1, 0, 0, 0.5f})) << "a copy changes alone";
    Shader::ClearGlobals();
    // A new material is needed here because m has its own 0.7, which would hide whether the global
    // 0.4 is gone.
    EXPECT_FLOAT_EQ(Material(Shader::Find("Sprites/Mask")).GetFloat(cutoff), 0.2f);
}

// Registered shaders and globals belong to the world that made them: the next world starts with the built-in
// shaders alone and no globals, without anyone resetting anything.
TEST(ShaderRegistry, AWorldsShadersAndGlobalsEndWithIt) {
    // Taken before either world exists and used in both, since ids are not tied to a world.
    const int cutoff = Shader::PropertyToID("_Cutoff");
    {
        testing_support::TestWorld first;
        ShaderSource src{"Test/Tinted", "void main() { gl_Position = dd_ObjectToClip(dd_Vertex); }",
                         "void main() { dd_FragColor = vec4(1.0); }", {}};
        ASSERT_TRUE(Shader::Register(src));
        EXPECT_TRUE(Shader::Find("Test/Tinted"));
        Shader::SetGlobalFloat(cutoff, 0.9f);
        EXPECT_FLOAT_EQ(Material("Sprites/Mask").GetFloat(cutoff), 0.9f);
    }
    // The first world ended at the brace above. Making this one inside that block would nest the
    // two and prove nothing about what remains.
    testing_support::TestWorld second;
    // Catches the message that the failed lookup of the first world's shader logs.
    ScopedLogCapture log;
    EXPECT_EQ(Shader::Find("Test/Tinted"), nullptr) << "a shader registered in the first world stayed";
    EXPECT_TRUE(Shader::Find("Sprites/Default"));
    EXPECT_FLOAT_EQ(Material("Sprites/Mask").GetFloat(cutoff), 0.2f) << "a global of the first world stayed";
    EXPECT_EQ(Shader::PropertyToID("_Cutoff"), cutoff) << "property ids are the same for the whole run";
}

// The GL objects a world's render state made (compiled programs, built-in textures) are freed when the world
// ends, while the context is still there, even when something outside the world still holds the shader.
class WorldGpuObjects : public render_test::RenderTest {};

TEST_F(WorldGpuObjects, FreedWhenTheWorldEnds) {
    // This reference is held on purpose: the shader object outlives its world, so the test can
    // show that its GL program does not.
    auto shader = Shader::Find("Sprites/Default");
    ASSERT_TRUE(shader);
    Shader::Program* program = shader->Bind(false);
    ASSERT_NE(program, nullptr);
    // The ids are copied out as plain numbers because the program and the texture may not be
    // touched once the world is gone.
    const GLuint programId = program->id;
    const GLuint whiteId = render_detail::BuiltinTexture("white")->GetNativeTexture().id;
    // Without these checks the test could pass on ids that never named a live object, for which GL
    // also answers false.
    ASSERT_TRUE(glIsProgram(programId));
    ASSERT_TRUE(glIsTexture(whiteId));
    tw.reset();
    // Checked before the next world is made, as GL may give a freed id to a new object and the
    // answer would then be true again.
    EXPECT_FALSE(glIsProgram(programId)) << "the program outlived its world";
    EXPECT_FALSE(glIsTexture(whiteId)) << "the built-in texture outlived its world";
    tw = std::make_unique<testing_support::TestWorld>();
    // The old shader is still held, so its address cannot have been reused and different pointers
    // do mean different shaders.
    EXPECT_NE(Shader::Find("Sprites/Default"), shader) << "the new world has its own shaders";
    EXPECT_NE(shader->Bind(false), nullptr) << "a kept shader compiles again when it is used";
}

TEST(MaterialValues, RendererInstanceLeavesTheSharedMaterialAlone) {
    testing_support::TestWorld tw;
    auto* a = GameObject::Create("A")->AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial()) << "both start with Sprites/Default";
    EXPECT_EQ(a->sharedMaterial()->shader()->name(), "Sprites/Default");
    // Kept before material() is called, because that call puts a new instance in its place on the
    // renderer.
    auto shared = a->sharedMaterial();
    // The first call makes a's own material and installs it, so from here on sharedMaterial() of a
    // returns the instance too. Renderer b keeps the original, still white.
    a->material()->SetColor(Color::red());
    EXPECT_NE(a->sharedMaterial(), shared);
    EXPECT_EQ(a->material(), a->sharedMaterial()) << "the instance is made once";
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(b->sharedMaterial(), shared);
}

class CustomShader : public render_test::RenderTest {};

TEST_F(CustomShader, RegisteredShaderDrawsWithItsProperties) {
    ShaderSource src;
    src.name = "Test/Tinted";
    // The dd_ names are not declared here; the engine supplies them when it builds the full
    // source.
    src.vertex = R"(
        out vec2 v_uv;
        void main() { v_uv = dd_TexCoord0.xy; gl_Position = dd_ObjectToClip(dd_Vertex); })";
    src.fragment = R"(
        uniform sampler2D _MainTex;
        uniform vec4 _Tint;
        uniform float _Gain;
        in vec2 v_uv;
        void main() { dd_FragColor = vec4(texture(_MainTex, v_uv).rgb * _Tint.rgb * _Gain, 1.0); })";
    // Defaults are given as four numbers whatever the type, and a float uses the first. _Gain is
    // not set on the material at first, so it draws with 1.
    src.properties = {{"_MainTex", ShaderPropertyType::Texture},
                      {"_Tint", ShaderPropertyType::Color, {1, 1, 1, 1}},
                      {"_Gain", ShaderPropertyType::Float, {1, 0, 0, 0}}};
    // The shader's output replaces the background instead of mixing with it, so the pixel can be
    // worked out from the properties alone.
    src.blend = BlendState::Opaque();
    auto shader = Shader::Register(src);
    ASSERT_EQ(Shader::Find("Test/Tinted"), shader);
    EXPECT_TRUE(shader->isSupported()) << shader->compileLog();

    Camera* cam = MakeCamera();
    auto* sr = MakeSprite("Tinted", render_test::SolidTexture({255, 255, 255, 255}), {0, 0, 0});
    auto mat = std::make_shared<Material>(shader);
    mat->SetColor("_Tint", Color{1, 0.5f, 0.25f, 1});
    sr->SetSharedMaterial(mat);
    Render();
    auto frame = Capture();
    Vector3 p = cam->WorldToScreenPoint({0, 0, 0});
    // White times the tint: 255, then 127.5 rounded to 128, then 63.75 rounded to 64.
    EXPECT_EQ(frame->GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y)), (Color32{255, 128, 64, 255}));
    // The renderer shares this very material, so the change shows in the next frame without
    // assigning it again. Half the gain gives 128, 64 and 32.
    mat->SetFloat("_Gain", 0.5f);
    Render();
    frame = Capture();
    EXPECT_EQ(frame->GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y)), (Color32{128, 64, 32, 255}));
}

TEST_F(CustomShader, BrokenSourceIsReportedNotDrawn) {
    ShaderSource src;
    src.name = "Test/Broken";
    src.vertex = "void main() { gl_Position = vec4(dd_Vertex, 1.0); }";
    src.fragment = "void main() { dd_FragColor = undefinedThing; }";
    auto shader = Shader::Register(src);
    // The capture starts after Register and still catches the message: a broken source registers
    // without complaint and is reported when isSupported() asks for the compiled program.
    ScopedLogCapture log;
    EXPECT_FALSE(shader->isSupported());
    // The compile log names the stage that failed, here the fragment shader with its undeclared
    // name.
    EXPECT_NE(shader->compileLog().find("fragment"), std::string::npos) << shader->compileLog();
    EXPECT_TRUE(log->Contains("'Test/Broken' does not compile"));
    // A renderer using it draws nothing and the frame goes on.
    MakeCamera();
    MakeSprite("Broken", render_test::SolidTexture({255, 0, 0, 255}), {0, 0, 0})->SetSharedMaterial(std::make_shared<Material>(shader));
    Render();
    auto frame = Capture();
    // The sprite would cover the centre in red, so the background colour there shows that it was
    // skipped.
    EXPECT_EQ(frame->GetPixel32(render_test::kWidth / 2, render_test::kHeight / 2), (Color32{26, 26, 38, 255}));
}

// The paint engine keeps four numbers per vertex in uv4; a shader sees all four.
TEST_F(CustomShader, FourComponentUv4ReachesTheShader) {
    ShaderSource src;
    src.name = "Test/ShowUv4";
    src.vertex = R"(
        out vec4 v_data;
        void main() { v_data = dd_TexCoord3; gl_Position = dd_ObjectToClip(dd_Vertex); })";
    // The colour is multiplied by w, so the fourth number shows in the picture too; if it were
    // lost on the way, the second frame could not come out at half brightness.
    src.fragment = R"(
        in vec4 v_data;
        void main() { dd_FragColor = vec4(v_data.xyz, 1.0) * v_data.w; })";
    src.blend = BlendState::Opaque();
    auto shader = Shader::Register(src);
    Camera* cam = MakeCamera();
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> v{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    // All four vertices carry the same data, so interpolation leaves it unchanged and any point of
    // the quad will do as a probe.
    std::vector<Vector4> data(4, Vector4{0.2f, 0.4f, 0.6f, 1.0f});
    std::vector<int> t{0, 1, 2, 2, 3, 0};
    mesh->SetVertices(v);
    mesh->SetUV4(data);
    mesh->SetTriangles(t);
    // Channels count from 0, so uv4 is channel 3, which the vertex shader reads as dd_TexCoord3.
    EXPECT_EQ(mesh->uvDimension(3), 4);
    EXPECT_EQ(mesh->uv4()[2], (Vector4{0.2f, 0.4f, 0.6f, 1.0f}));
    auto* go = GameObject::Create("Data");
    go->AddComponent<MeshFilter>()->SetMesh(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(shader));
    Render();
    auto frame = Capture();
    Vector3 p = cam->WorldToScreenPoint({0.3f, 0.2f, 0});
    // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153, with w at 1.
    EXPECT_EQ(frame->GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y)), (Color32{51, 102, 153, 255}));
    // Changing the data re-uploads it at the next draw.
    std::vector<Vector4> half(4, Vector4{1, 1, 1, 0.5f});
    // Ones with w at 0.5 give 127.5, rounded to 128. The old colour here would mean that the mesh
    // still draws its earlier upload.
    mesh->SetUV4(half);
    Render();
    frame = Capture();
    EXPECT_EQ(frame->GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y)), (Color32{128, 128, 128, 255}));
}

TEST(MeshData, ChannelsTrianglesAndBounds) {
    Mesh m;
    std::vector<Vector3> v{{0, 0, 0}, {2, 0, 0}, {2, 4, 1}};
    m.SetVertices(v);
    // The corners are (0, 0, 0) and (2, 4, 1), so the centre is half their sum. Extents are half
    // the size, which gives the same numbers because one corner is the origin.
    EXPECT_EQ(m.bounds().center, (Vector3{1, 2, 0.5f}));
    EXPECT_EQ(m.bounds().extents, (Vector3{1, 2, 0.5f}));
    {
        ScopedLogCapture log;
        // Three vertices allow indices 0 to 2. One bad index rejects the whole list: it is logged
        // and no triangles are stored.
        std::vector<int> bad{0, 1, 3};
        m.SetTriangles(bad);
        EXPECT_TRUE(log->Contains("out of range"));
        EXPECT_TRUE(m.triangles().empty());
        // Two indices do not make a triangle, so this list is turned down as well, with its own
        // message.
        std::vector<int> partial{0, 1};
        m.SetTriangles(partial);
        EXPECT_TRUE(log->Contains("multiple of three"));
    }
    std::vector<int> good{0, 1, 2};
    m.SetTriangles(good);
    EXPECT_EQ(m.triangles(), good);
    std::vector<Vector2> uv{{0, 0}, {1, 0}, {1, 1}};
    std::vector<Vector3> uv3{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // A channel remembers how many components it was given: two in channel 0, three in channel 2.
    m.SetUV(uv);
    m.SetUVs(2, uv3);
    EXPECT_EQ(m.uv(), uv);
    EXPECT_EQ(m.uvDimension(0), 2);
    EXPECT_EQ(m.uvDimension(2), 3);
    std::vector<Vector4> wide;
    m.GetUVs(2, wide);
    // Three-component data read into four-component vectors gets 0 as its w.
    EXPECT_EQ(wide[1], (Vector4{4, 5, 6, 0}));
    std::vector<Color32> c32{{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}};
    m.SetColors32(c32);
    EXPECT_EQ(m.colors32(), c32);
    uint64_t before = m.version();
    m.Clear();
    // Clearing counts as a change, so anything comparing versions can tell that the mesh is
    // different.
    EXPECT_NE(m.version(), before);
    EXPECT_EQ(m.vertexCount(), 0);
    EXPECT_EQ(m.uvDimension(0), 0);
    EXPECT_TRUE(m.triangles().empty());
}

}  // namespace
