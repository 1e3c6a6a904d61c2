/*
 * Wraps the GL objects drawing is built on: linked shader programs, and GPU copies of meshes and
 * textures. Both caches key entries by the address of the CPU object and hold it only weakly, so
 * an entry can outlive its object until get() meets that address again or collect() sweeps it out.
 * The destructors issue GL commands too, so the context has to be current when they run.
 */
#include "platform/render/gl/gl_resources.h"

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/shaders.h"

#include <vector>

namespace platform::gl {

namespace {
// The prelude has to come first because GLSL wants its version line before other code, and the
// defines follow so that the body can test them. Returns 0 with the driver's log in error on
// failure; otherwise the caller owns the shader and must delete it.
unsigned compile(GLenum stage, const char* source, const std::string& defines, std::string& error)
{
    const GLuint s = glCreateShader(stage);
    const char* parts[] = {stage == GL_VERTEX_SHADER ? shaders::kVertexPrelude : shaders::kFragmentPrelude, defines.c_str(), source};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

Program::~Program()
{
    if (mId) glDeleteProgram(mId);
}

// Links what compile() returns for the two stages. A fragment failure has to delete the finished
// vertex shader by hand, since nothing else holds it.
bool Program::build(const char* vs, const char* fs, std::string& error, const std::string& defines)
{
    const unsigned v = compile(GL_VERTEX_SHADER, vs, defines, error);
    if (!v) return false;
    const unsigned f = compile(GL_FRAGMENT_SHADER, fs, defines, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    mId = glCreateProgram();
    glAttachShader(mId, v);
    glAttachShader(mId, f);
    glLinkProgram(mId);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(mId, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(mId, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        return false;
    }
    return true;
}

void Program::use() const { glUseProgram(mId); }

int Program::uniform(const char* name)
{
    // A name the program lacks gives -1, which is kept too; glUniform calls ignore that location.
    auto it = mUniforms.find(name);
    if (it != mUniforms.end()) return it->second;
    const int loc = glGetUniformLocation(mId, name);
    mUniforms.emplace(name, loc);
    return loc;
}

void allocatePicture(int width, int height, int filter)
{
#ifdef __EMSCRIPTEN__
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
#else
    // An unsized format with blue-first bytes leaves the driver its blue-first layout.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void bindInstanceMatrices(std::size_t offset)
{
    // A 4 x 4 matrix fills four attributes of four floats: for c = 2 that is location 5, starting
    // 32 bytes past offset. The divisor of 1 moves on once per instance instead of once per
    // vertex. The settings are stored in whichever vertex array is bound.
    for (int c = 0; c < 4; ++c) {
        const GLuint loc = static_cast<GLuint>(3 + c);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(float) * 16,
                              reinterpret_cast<const void*>(offset + sizeof(float) * 4 * static_cast<std::size_t>(c)));
        glVertexAttribDivisor(loc, 1);
    }
}

MeshCache::~MeshCache()
{
    for (auto& [key, e] : mMeshes) release(e.gpu);
}

void MeshCache::release(GpuMesh& m)
{
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    // Zeroed names let release() run twice on one mesh, as GL ignores deleting name 0.
    m = {};
}

// instanceBuffer is used only when the entry is made, as the vertex array remembers it; later
// calls return the stored entry whatever buffer they pass. The reference stays good until that
// entry is erased, since map nodes do not move.
GpuMesh& MeshCache::get(const MeshPtr& mesh, unsigned instanceBuffer)
{
    auto it = mMeshes.find(mesh.get());
    if (it != mMeshes.end()) {
        if (!it->second.mesh.expired()) return it->second.gpu;
        release(it->second.gpu); // a new mesh where a dead one lived
        mMeshes.erase(it);
    }
    Entry e;
    e.mesh = mesh;
    GpuMesh& g = e.gpu;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)), mesh->vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    g.indexCount = static_cast<int>(mesh->indices.size());
    // Attribute pointers capture the buffer bound at the time, so the instance buffer has to be
    // bound after the vertex attributes are set and before the matrices are.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    bindInstanceMatrices(0);
    // The index buffer binding belongs to the vertex array, so unbinding the array keeps later
    // index buffer binds out of it.
    glBindVertexArray(0);
    return mMeshes.emplace(mesh.get(), std::move(e)).first->second.gpu;
}

void MeshCache::collect()
{
    for (auto it = mMeshes.begin(); it != mMeshes.end();) {
        if (it->second.mesh.expired()) {
            release(it->second.gpu);
            it = mMeshes.erase(it);
        } else {
            ++it;
        }
    }
}

TextureCache::~TextureCache()
{
    for (auto& [key, e] : mTextures) glDeleteTextures(1, &e.id);
}

// Returns 0 for a texture that is null, empty or short of pixels; 64 x 64 needs 16384 bytes, and
// the size_t casts keep that product from overflowing int. A changed version uploads into the
// existing id, so the name stays the same while mUploads shows that contents moved.
unsigned TextureCache::get(const TexturePtr& t)
{
    if (!t || t->width <= 0 || t->height <= 0 ||
        t->pixels.size() < static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4)
        return 0;
    auto it = mTextures.find(t.get());
    if (it != mTextures.end() && it->second.texture.expired()) {
        glDeleteTextures(1, &it->second.id);
        mTextures.erase(it);
        it = mTextures.end();
    }
    if (it != mTextures.end() && it->second.version == t->version) return it->second.id;
    ++mUploads;
    GLuint id = it != mTextures.end() ? it->second.id : 0;
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows are stored top first; GL's first row is the bottom one, so v runs downwards in
    // the shaders' uv (mesh uv v = 0 is the top of the picture).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mSoftware ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    if (t->grazing && !mSoftware && mAnisotropy > 1.0f) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, mAnisotropy);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    mTextures[t.get()] = {t, id, t->version};
    return id;
}

void TextureCache::collect()
{
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        if (it->second.texture.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = mTextures.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace platform::gl
