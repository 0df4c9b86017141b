#pragma once
// Inside the renderer only: the GL headers, the state the renderer believes GL is in (so it skips calls that
// change nothing), and GPU object handles tied to the context they were made in.
#include <GLES3/gl3.h>

#include <string>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderState.h"

namespace engine::gl {

inline constexpr int kMaxTextureUnits = 8;

// Fixed attribute locations every program is linked with.
enum Attribute : GLuint { kPosition = 0, kColor = 1, kTexCoord0 = 2, kTexCoord1 = 3, kTexCoord2 = 4, kTexCoord3 = 5 };

// A GL object name and the context generation it belongs to.
struct Handle {
    GLuint id = 0;
    uint32_t generation = 0;
    bool live() const { return id != 0 && generation == GraphicsDevice::generation() && GraphicsDevice::available(); }
    void reset() {
        id = 0;
        generation = 0;
    }
};

struct StateCache {
    bool known = false;
    GLuint program = 0, framebuffer = 0, vertexArray = 0, arrayBuffer = 0;
    GLuint textures[kMaxTextureUnits] = {};
    int activeUnit = 0;
    BlendState blend;
    StencilState stencil;
    uint8_t colorMask = ColorWriteAll;
    bool depthTest = false, depthWrite = false;
    ClipRect scissor;
    int viewport[4] = {0, 0, 0, 0};
};

StateCache& State();
void ResetState();  // puts GL into the renderer's defaults and the cache in step with it

void UseProgram(GLuint program);
void BindFramebuffer(GLuint fbo);
void BindVertexArray(GLuint vao);
void BindArrayBuffer(GLuint buffer);
void BindTexture(int unit, GLuint texture);
// Binds a texture on a spare unit for uploads, without disturbing the cached bindings' meaning.
void BindTextureForUpload(GLuint texture);
void SetBlend(const BlendState& b);
void SetStencil(const StencilState& s);
void SetColorMask(uint8_t mask);
void SetDepth(bool test, bool write);
void SetScissor(const ClipRect& r);
void SetViewport(int x, int y, int w, int h);
// Called when a texture or framebuffer is deleted, so the cache does not keep stale names.
void ForgetTexture(GLuint texture);
void ForgetFramebuffer(GLuint fbo);
void ForgetProgram(GLuint program);
void ForgetVertexArray(GLuint vao);
void ForgetBuffer(GLuint buffer);

// Compiles and links; on failure returns 0 and fills log.
GLuint BuildProgram(const std::string& vertex, const std::string& fragment, std::string& log);

// Clears colour, depth and/or stencil of the bound target, restoring the masks the clear needs.
void Clear(bool color, bool depth, bool stencil, float r, float g, float b, float a);

}  // namespace engine::gl
