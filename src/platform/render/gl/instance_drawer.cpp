/*
 * Holds the instance matrices of a pass in one GL buffer and draws batches out of it. Call init
 * once with a GL context, then upload the matrices before the draw calls that read them, since a
 * batch's first and count index the latest upload.
 */
#include "platform/render/gl/instance_drawer.h"

#include <algorithm>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_resources.h"
#include "platform/render/gl/scene_batches.h"

namespace platform::gl {

InstanceDrawer::~InstanceDrawer() { glDeleteBuffers(1, &mBuffer); }

void InstanceDrawer::init() { glGenBuffers(1, &mBuffer); }

void InstanceDrawer::upload(const std::vector<Mat4>& models)
{
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    // Room for at least one matrix keeps the storage from being empty when nothing is visible.
    const std::size_t bytes = std::max<std::size_t>(models.size(), 1) * sizeof(Mat4);
    // Growth at least doubles: with room for 10 matrices, a need for 11 gives room for 20.
    if (bytes > mCapacity) mCapacity = std::max(bytes, mCapacity * 2);
    // Orphan the old storage so the driver need not wait for the last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mCapacity), nullptr, GL_STREAM_DRAW);
    if (!models.empty()) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(models.size() * sizeof(Mat4)), models.data());
}

void InstanceDrawer::draw(const DrawBatch& b, int& counter)
{
    GpuMesh& g = mMeshes.get(b.mesh, mBuffer);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    // The batch's start is set through the attribute offset, so instance 0 of the draw call reads
    // matrix `first`.
    bindInstanceMatrices(b.first * sizeof(Mat4));
    glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++counter;
}

} // namespace platform::gl
