/*
 * Times how long the GPU takes to cover an offscreen target with one textured triangle. passMs has
 * init build the program, vertex array and texture on first use, remakes the target's storage only
 * when the size changes, then draws and waits for each pass. A failed init is remembered, so later
 * calls return -1 without compiling again. The GL context must be current for passMs, and for the
 * destructor once anything was made.
 */
#include "platform/render/gl/fill_probe.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace platform::gl {

namespace {

// Builds its corners from gl_VertexID, so no vertex buffer is needed: IDs 0, 1 and 2 give (-1,
// -1), (3, -1) and (-1, 3), one triangle that covers the whole viewport. vUv spans -6 to 6 across
// the visible part, so the texture repeats 12 times each way.
constexpr const char* kVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vUv = p * 6.0;
    gl_Position = vec4(p, 0.5, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() { fragColor = texture(uTexture, vUv); }
)";

/// The same size as the ground's asphalt, so the pass samples what a level frame samples.
constexpr int kProbeTextureSide = 512;

// Returns 0 when compiling fails, with the shader already deleted; otherwise the caller must
// delete it.
unsigned compile(GLenum stage, const char* source)
{
    const GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

FillProbe::~FillProbe()
{
    // The zero checks mean a probe that never ran makes no GL calls here.
    if (mProgram) glDeleteProgram(mProgram);
    if (mVao) glDeleteVertexArrays(1, &mVao);
    if (mTexture) glDeleteTextures(1, &mTexture);
    if (mFbo) glDeleteFramebuffers(1, &mFbo);
    if (mColor) glDeleteRenderbuffers(1, &mColor);
}

bool FillProbe::init()
{
    if (mProgram || mFailed) return mProgram != 0;
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertex), fs = compile(GL_FRAGMENT_SHADER, kFragment);
    if (vs && fs) {
        mProgram = glCreateProgram();
        glAttachShader(mProgram, vs);
        glAttachShader(mProgram, fs);
        glLinkProgram(mProgram);
        GLint ok = 0;
        glGetProgramiv(mProgram, GL_LINK_STATUS, &ok);
        if (!ok) {
            glDeleteProgram(mProgram);
            mProgram = 0;
        }
    }
    // The program keeps its attached shaders alive, so these names can go whether or not linking
    // worked.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!mProgram) {
        mFailed = true;
        return false;
    }
    // The core profile refuses to draw without a bound vertex array, even one with no attributes.
    glGenVertexArrays(1, &mVao);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kProbeTextureSide * kProbeTextureSide) * 4);
    // Fills the texture with repeatable noise by keeping bits 24 to 31 of the product: i = 1 gives
    // 158, i = 2 gives 60.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24);
    glGenTextures(1, &mTexture);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kProbeTextureSide, kProbeTextureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}

// Leaves the viewport, program, texture and disabled tests as set here, and binds framebuffer 0 at
// the end, so callers must set their own state again.
double FillProbe::passMs(int width, int height, int passes, bool software)
{
    if (!init() || width <= 0 || height <= 0 || passes <= 0) return -1.0;
    if (width != mWidth || height != mHeight) {
        if (!mFbo) glGenFramebuffers(1, &mFbo);
        if (!mColor) glGenRenderbuffers(1, &mColor);
        glBindRenderbuffer(GL_RENDERBUFFER, mColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColor);
        mWidth = width;
        mHeight = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(mProgram);
    glUniform1i(glGetUniformLocation(mProgram, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    // The filter the ground uses on this kind of driver.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, software ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glBindVertexArray(mVao);
    // One pass outside the timing: the driver compiles its code for this state on first use.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Empties the queue, so that the warm-up and earlier work are not counted.
    glFinish();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < passes; ++i) {
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glFinish();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ms / passes;
}

} // namespace platform::gl
