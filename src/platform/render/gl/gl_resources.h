#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform::gl {

/// A linked shader program; uniform locations are looked up once and kept.
class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    /// False with `error` set when a stage does not compile or the program does not link.
    /// `defines` ("#define NAME value" lines) go between the version line and both bodies.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error, const std::string& defines = {});
    void use() const;
    int uniform(const char* name);
    unsigned id() const { return mId; }

private:
    unsigned mId = 0;
    std::map<std::string, int, std::less<>> mUniforms;
};

/// GPU copies of meshes: vertex and index buffers and a vertex array whose per-instance
/// matrix comes from a shared instance buffer at a given offset.
struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
};

class MeshCache {
public:
    ~MeshCache();
    /// The mesh's buffers, made on first use; dropped once the mesh is gone.
    GpuMesh& get(const MeshPtr& mesh, unsigned instanceBuffer);
    /// Frees the buffers of meshes nobody holds any more.
    void collect();
    std::size_t size() const { return mMeshes.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        GpuMesh gpu;
    };
    static void release(GpuMesh& m);
    std::map<const Mesh*, Entry> mMeshes;
};

/// GPU copies of textures, refreshed when a texture's version changes.
class TextureCache {
public:
    ~TextureCache();
    /// How textures are filtered: a software rasteriser samples one mip level (trilinear costs it
    /// half as much again) and never anisotropically; a GPU gets up to `anisotropy` on the ground.
    void configure(bool software, float anisotropy)
    {
        mSoftware = software;
        mAnisotropy = anisotropy;
    }
    unsigned get(const TexturePtr& texture);
    void collect();
    /// Counts uploads: a picture drawn from these textures is stale once it moves.
    unsigned long uploads() const { return mUploads; }

private:
    struct Entry {
        std::weak_ptr<Texture> texture;
        unsigned id = 0;
        unsigned version = 0;
    };
    std::map<const Texture*, Entry> mTextures;
    bool mSoftware = false;
    float mAnisotropy = 1.0f;
    unsigned long mUploads = 0;
};

/// Gives the texture bound to GL_TEXTURE_2D `width` × `height` of 8-bit colour with alpha, for
/// drawing into and reading back: stored blue first on the desktop, where a software
/// rasteriser copies and scales such pictures on a fast path of its own (OpenGL ES keeps red
/// first). Filtered `filter` (GL_NEAREST or GL_LINEAR), clamped at the edges, one level.
void allocatePicture(int width, int height, int filter);

/// Points the per-instance matrix attributes (locations 3 to 6) at `offset` bytes of the
/// instance buffer bound to GL_ARRAY_BUFFER.
void bindInstanceMatrices(std::size_t offset);

} // namespace platform::gl
