/*
 * Tracks whether a GL context is attached and keeps a cache of its state between the renderer and
 * GL. The gl setters compare a request with the cache, send what differs and record it, so GL
 * state changed behind their back can make them skip a call that is needed; ResetState brings both
 * sides to one known state again. Attach needs the context to be current, and the Forget functions
 * keep the cache right when GL objects are deleted. Shader programs are also built here, with
 * vertex attributes at fixed slots.
 */
#include "engine/render/GraphicsDevice.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/internal/GlState.h"

namespace engine {

namespace {
// The context's state, not a world's: a host attaches one context for as long as it lives, and worlds come
// and go inside it. Plain values, so GPU objects that outlive the context can still check them.
bool g_available = false;
// Raised on attach and on detach: 2 after the first Attach, 3 after its Detach. An object that
// notes the value when it makes a GL name can tell later that the name belongs to a context that
// is gone.
uint32_t g_generation = 1;
std::string* g_rendererName = nullptr;
}  // namespace

void GraphicsDevice::Attach() {
    ++g_generation;
    g_available = true;
    if (!g_rendererName) g_rendererName = new std::string;
    const GLubyte* r = glGetString(GL_RENDERER);
    *g_rendererName = r ? reinterpret_cast<const char*>(r) : "";
    gl::ResetState();
}

void GraphicsDevice::Detach() {
    if (!g_available) return;
    // Needs the context, so it comes before the flag drops: it waits until GL has carried out what
    // was issued.
    glFinish();
    g_available = false;
    ++g_generation;
    gl::State().known = false;
}

bool GraphicsDevice::available() { return g_available; }
uint32_t GraphicsDevice::generation() { return g_generation; }
const std::string& GraphicsDevice::rendererName() {
    static const std::string empty;
    return g_rendererName ? *g_rendererName : empty;
}

void GraphicsDevice::ClearScreen(Color c) {
    if (!g_available) return;
    gl::BindFramebuffer(0);
    gl::SetScissor({});
    gl::Clear(true, true, true, c.r, c.g, c.b, c.a);
}

void GraphicsDevice::Finish() {
    if (g_available) glFinish();
}

// For use after other code has made GL calls in the same context: the cache may no longer match,
// and the setters would go by it.
void GraphicsDevice::InvalidateState() {
    if (g_available) gl::ResetState();
}

namespace gl {

namespace {
// What the renderer believes the attached context's GL state is (it mirrors the context, so it is one).
StateCache g_state;

GLenum Factor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero: return GL_ZERO;
        case BlendFactor::One: return GL_ONE;
        case BlendFactor::SrcColor: return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstColor: return GL_DST_COLOR;
        case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::DstAlpha: return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    }
    return GL_ONE;
}
GLenum Op(BlendOp o) {
    switch (o) {
        case BlendOp::Add: return GL_FUNC_ADD;
        case BlendOp::Subtract: return GL_FUNC_SUBTRACT;
        case BlendOp::ReverseSubtract: return GL_FUNC_REVERSE_SUBTRACT;
        case BlendOp::Min: return GL_MIN;
        case BlendOp::Max: return GL_MAX;
    }
    return GL_FUNC_ADD;
}
GLenum Compare(CompareFunction f) {
    switch (f) {
        case CompareFunction::Never: return GL_NEVER;
        case CompareFunction::Less: return GL_LESS;
        case CompareFunction::Equal: return GL_EQUAL;
        case CompareFunction::LessEqual: return GL_LEQUAL;
        case CompareFunction::Greater: return GL_GREATER;
        case CompareFunction::NotEqual: return GL_NOTEQUAL;
        case CompareFunction::GreaterEqual: return GL_GEQUAL;
        case CompareFunction::Always: return GL_ALWAYS;
    }
    return GL_ALWAYS;
}
// GL_INCR and GL_DECR stop at the ends of the range, while the WRAP forms go round: with 8 bits,
// 255 plus one stays 255 or becomes 0.
GLenum StOp(StencilOp o) {
    switch (o) {
        case StencilOp::Keep: return GL_KEEP;
        case StencilOp::Zero: return GL_ZERO;
        case StencilOp::Replace: return GL_REPLACE;
        case StencilOp::IncrementSaturate: return GL_INCR;
        case StencilOp::DecrementSaturate: return GL_DECR;
        case StencilOp::Invert: return GL_INVERT;
        case StencilOp::IncrementWrap: return GL_INCR_WRAP;
        case StencilOp::DecrementWrap: return GL_DECR_WRAP;
    }
    return GL_KEEP;
}

void ApplyBlend(const BlendState& b) {
    if (b.enabled)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    glBlendFuncSeparate(Factor(b.srcColor), Factor(b.dstColor), Factor(b.srcAlpha), Factor(b.dstAlpha));
    glBlendEquationSeparate(Op(b.colorOp), Op(b.alphaOp));
}
void ApplyStencil(const StencilState& s) {
    if (s.enabled)
        glEnable(GL_STENCIL_TEST);
    else
        glDisable(GL_STENCIL_TEST);
    glStencilFunc(Compare(s.compare), s.reference, s.readMask);
    glStencilMask(s.writeMask);
    glStencilOp(StOp(s.fail), StOp(s.depthFail), StOp(s.pass));
}
void ApplyColorMask(uint8_t m) {
    glColorMask((m & ColorWriteR) != 0, (m & ColorWriteG) != 0, (m & ColorWriteB) != 0, (m & ColorWriteA) != 0);
}

GLuint Compile(GLenum type, const std::string& src, std::string& log) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The length GL reports includes the closing zero, so 1 means an empty log. The buffer has
        // at least one byte, and c_str() below cuts the text at the zero.
        std::string text(static_cast<size_t>(len > 1 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, text.data());
        log += (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + std::string(text.c_str());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

StateCache& State() { return g_state; }

void ResetState() {
    StateCache& s = g_state;
    // The defaults of a fresh cache must describe what the calls below set in GL. If one side
    // changes without the other, a setter can take a state for already set and skip its call.
    s = StateCache{};
    s.known = true;
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Counts down so that unit 0 is the last one made active, which is what activeUnit records
    // below.
    for (int i = kMaxTextureUnits - 1; i >= 0; --i) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    s.activeUnit = 0;
    ApplyBlend(s.blend);
    ApplyStencil(s.stencil);
    ApplyColorMask(s.colorMask);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    // Rows are tightly packed: with GL's default of 4, a row of 3 RGB byte pixels would be read as
    // 12 bytes instead of 9.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Meshes without colours or texture coordinates read these constants.
    glVertexAttrib4f(kColor, 1, 1, 1, 1);
    for (GLuint a = kTexCoord0; a <= kTexCoord3; ++a) glVertexAttrib4f(a, 0, 0, 0, 1);
    // The viewport is read, not set, so that the first SetViewport is compared with the context's
    // real one.
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    for (int i = 0; i < 4; ++i) s.viewport[i] = vp[i];
}

void UseProgram(GLuint p) {
    if (g_state.program == p) return;
    g_state.program = p;
    glUseProgram(p);
}
void BindFramebuffer(GLuint f) {
    if (g_state.framebuffer == f) return;
    g_state.framebuffer = f;
    glBindFramebuffer(GL_FRAMEBUFFER, f);
}
void BindVertexArray(GLuint v) {
    if (g_state.vertexArray == v) return;
    g_state.vertexArray = v;
    glBindVertexArray(v);
}
void BindArrayBuffer(GLuint b) {
    if (g_state.arrayBuffer == b) return;
    g_state.arrayBuffer = b;
    glBindBuffer(GL_ARRAY_BUFFER, b);
}
// The unit is switched only when a bind follows, so after an early return another unit may still
// be active. unit must be a valid index into the cached textures.
void BindTexture(int unit, GLuint t) {
    if (g_state.textures[unit] == t) return;
    if (g_state.activeUnit != unit) {
        g_state.activeUnit = unit;
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    }
    g_state.textures[unit] = t;
    glBindTexture(GL_TEXTURE_2D, t);
}
void BindTextureForUpload(GLuint t) {
    // Texture calls that follow (uploads, sampler state) act on the active unit: it must be the upload unit
    // even when the texture is already bound there.
    const int unit = kMaxTextureUnits - 1;
    if (g_state.activeUnit != unit) {
        g_state.activeUnit = unit;
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    }
    BindTexture(unit, t);
}

// With blending off GL does not use the factors, so a disabling call sends at most the switch. Say
// SrcAlpha/OneMinusSrcAlpha is on and a disabled One/Zero comes: glDisable is sent and the cache
// keeps SrcAlpha/OneMinusSrcAlpha. Enabling with that pair again then costs one glEnable, while
// enabling with One/Zero sends the factors too.
void SetBlend(const BlendState& b) {
    if (g_state.blend == b) return;
    const BlendState old = g_state.blend;
    g_state.blend = b;
    if (old.enabled != b.enabled) {
        if (b.enabled)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
    }
    if (!b.enabled) {
        // Keep the factors as they were in the cache's eyes: only the switch changed.
        g_state.blend = old;
        g_state.blend.enabled = false;
        return;
    }
    if (old.srcColor != b.srcColor || old.dstColor != b.dstColor || old.srcAlpha != b.srcAlpha || old.dstAlpha != b.dstAlpha)
        glBlendFuncSeparate(Factor(b.srcColor), Factor(b.dstColor), Factor(b.srcAlpha), Factor(b.dstAlpha));
    if (old.colorOp != b.colorOp || old.alphaOp != b.alphaOp) glBlendEquationSeparate(Op(b.colorOp), Op(b.alphaOp));
}

void SetStencil(const StencilState& s) {
    StencilState& c = g_state.stencil;
    if (c == s) return;
    if (c.enabled != s.enabled) {
        if (s.enabled)
            glEnable(GL_STENCIL_TEST);
        else
            glDisable(GL_STENCIL_TEST);
        c.enabled = s.enabled;
    }
    if (!s.enabled) return;  // the rest only matters while the test is on
    if (c.compare != s.compare || c.reference != s.reference || c.readMask != s.readMask)
        glStencilFunc(Compare(s.compare), s.reference, s.readMask);
    if (c.writeMask != s.writeMask) glStencilMask(s.writeMask);
    if (c.pass != s.pass || c.fail != s.fail || c.depthFail != s.depthFail) glStencilOp(StOp(s.fail), StOp(s.depthFail), StOp(s.pass));
    c = s;
}

void SetColorMask(uint8_t m) {
    if (g_state.colorMask == m) return;
    g_state.colorMask = m;
    ApplyColorMask(m);
}

// The flags are separate because the depth mask also governs clears: draws write no depth while
// the test is off, but glClear obeys the mask either way.
void SetDepth(bool test, bool write) {
    if (g_state.depthTest != test) {
        g_state.depthTest = test;
        if (test)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
    }
    if (g_state.depthWrite != write) {
        g_state.depthWrite = write;
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    }
}

void SetScissor(const ClipRect& r) {
    ClipRect& c = g_state.scissor;
    if (c == r) return;
    if (c.enabled != r.enabled) {
        if (r.enabled)
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
    }
    // GL rejects a negative width or height, so they become 0, which clips everything. The cache
    // keeps the values as asked for, so the same request compares equal next time.
    if (r.enabled && (c.x != r.x || c.y != r.y || c.width != r.width || c.height != r.height))
        glScissor(r.x, r.y, r.width < 0 ? 0 : r.width, r.height < 0 ? 0 : r.height);
    if (r.enabled)
        c = r;
    else
        c.enabled = false;
}

void SetViewport(int x, int y, int w, int h) {
    int* v = g_state.viewport;
    if (v[0] == x && v[1] == y && v[2] == w && v[3] == h) return;
    v[0] = x;
    v[1] = y;
    v[2] = w;
    v[3] = h;
    glViewport(x, y, w, h);
}

// GL unbinds a deleted texture and may hand its number out again. Were 7 left in the cache, a new
// texture 7 would be taken for bound and its bind skipped. One texture can sit on several units,
// so the loop goes through them all.
void ForgetTexture(GLuint t) {
    for (auto& b : g_state.textures)
        if (b == t) b = 0;
}
void ForgetFramebuffer(GLuint f) {
    if (g_state.framebuffer == f) g_state.framebuffer = 0;
}
// Call before the program is deleted, with the context attached: unlike the other Forget
// functions, this one can make a GL call.
void ForgetProgram(GLuint p) {
    // GL only flags a program in use for deletion: stop using it so the delete frees it now.
    if (g_state.program == p) UseProgram(0);
}
void ForgetVertexArray(GLuint v) {
    if (g_state.vertexArray == v) g_state.vertexArray = 0;
}
void ForgetBuffer(GLuint b) {
    if (g_state.arrayBuffer == b) g_state.arrayBuffer = 0;
}

// Returns 0 on failure, with the reason added to whatever log already holds. A failed vertex
// shader stops the fragment one from being compiled, so errors in that one do not show up yet.
GLuint BuildProgram(const std::string& vertex, const std::string& fragment, std::string& log) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, log) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Locations take effect at the next link, so they are bound before it. The same slots in each
    // program let one vertex layout serve them all, and the constants set in ResetState rely on
    // them too.
    glBindAttribLocation(p, kPosition, "dd_Vertex");
    glBindAttribLocation(p, kColor, "dd_Color");
    glBindAttribLocation(p, kTexCoord0, "dd_TexCoord0");
    glBindAttribLocation(p, kTexCoord1, "dd_TexCoord1");
    glBindAttribLocation(p, kTexCoord2, "dd_TexCoord2");
    glBindAttribLocation(p, kTexCoord3, "dd_TexCoord3");
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::string text(static_cast<size_t>(len > 1 ? len : 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, text.data());
        log += "link: " + std::string(text.c_str());
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// glClear obeys the colour, depth and stencil masks, so each requested part has its mask opened
// first. The cache records this, so later setter calls compare against the opened masks. The
// scissor also limits a clear, and is left to the caller.
void Clear(bool color, bool depth, bool stencil, float r, float g, float b, float a) {
    GLbitfield bits = 0;
    if (color) {
        SetColorMask(ColorWriteAll);
        glClearColor(r, g, b, a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        SetDepth(g_state.depthTest, true);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (stencil) {
        // The write mask applies to clears even with the test off.
        if (g_state.stencil.writeMask != 0xFF) {
            glStencilMask(0xFF);
            g_state.stencil.writeMask = 0xFF;
        }
        glClearStencil(0);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    if (bits) glClear(bits);
}

}  // namespace gl
}  // namespace engine
