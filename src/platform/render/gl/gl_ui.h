#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/render/gl/gl_resources.h"

namespace platform {
class Engine;
struct ScreenRect;
} // namespace platform

namespace platform::gl {

class FontCache;
struct RenderStats;

/// Draws the UI draw list: pictures and colour panels with rounded corners and fills, texts,
/// and the default looks of toggles and sliders, in as few calls as the textures allow.
class UiPainter {
public:
    UiPainter(FontCache& fonts, TextureCache& textures);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    bool init(std::string& error);
    void draw(Engine& engine, int width, int height, RenderStats& stats);

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float lx, ly;
        float halfW, halfH, radius, mode;
    };
    struct Batch {
        unsigned texture;
        int first;
        int count;
    };
    void quad(const ScreenRect& shape, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Vec4 color,
              unsigned texture, float radius, float mode);
    void text(const std::string& s, bool bold, float px, const ScreenRect& rect, int alignment, Vec4 color, bool shadow, float scale);

    FontCache& mFonts;
    TextureCache& mTextures;
    Program mProgram;
    unsigned mVao = 0, mVbo = 0, mWhite = 0, mAtlas = 0;
    std::vector<Vertex> mVertices;
    std::vector<Batch> mBatches;
};

} // namespace platform::gl
