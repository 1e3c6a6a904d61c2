#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/render/gl/gl_resources.h"

namespace platform {
class Engine;
struct ScreenRect;
struct UiDrawItem;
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
    /// Brings the UI's picture (premultiplied alpha, `width` × `height`) up to date: it is kept
    /// and redrawn only when something in it changed, as on a software rasteriser the UI's own
    /// shading costs as much as a 3D view. False when there is no UI to show.
    bool prepare(Engine& engine, int width, int height, RenderStats& stats);
    /// Lays the picture over framebuffer `target` in the squares the UI covers.
    void composite(int width, int height, unsigned target, RenderStats& stats);

private:
    /// The vertices and batches of every item, in order.
    void collect(const std::vector<UiDrawItem>& items);
    /// Uploads new glyphs and redraws the kept picture when it changed.
    bool finish(int width, int height, RenderStats& stats);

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
    bool sameAsCached(int width, int height) const;
    void drawInto(int width, int height, RenderStats& stats);

    FontCache& mFonts;
    TextureCache& mTextures;
    Program mProgram;
    unsigned mVao = 0, mVbo = 0, mWhite = 0, mAtlas = 0;
    std::vector<Vertex> mVertices;
    std::vector<Batch> mBatches;

    // The cached UI picture (premultiplied alpha) and what it was drawn from.
    Program mComposite;
    unsigned mCacheFbo = 0, mCacheTexture = 0, mTileVao = 0, mTileVbo = 0;
    int mCacheWidth = 0, mCacheHeight = 0;
    bool mCacheValid = false;
    std::vector<Vertex> mCachedVertices;
    std::vector<Batch> mCachedBatches;
    unsigned long mCachedUploads = 0;
    std::vector<float> mTiles;
};

} // namespace platform::gl
