/*
 * Turns the UI's draw list into textured triangles, paints them into a kept picture, and lays that
 * picture over a frame. prepare() runs collect(), which fills mVertices and mBatches through
 * quad() and text(), then finish(), which uploads new glyph rows and calls drawInto() when the
 * result differs from the last one drawn. drawInto() also lists the covered squares in mTiles, the
 * only geometry composite() uses. So init() must succeed first, and composite() follows a
 * prepare() that returned true. Coordinates are in pixels with y upwards.
 */
#include "platform/render/gl/gl_ui.h"

#include "platform/render/gl/gl_api.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine.h"
#include "platform/render/gl/font_cache.h"
#include "platform/render/gl/render_stats.h"
#include "platform/render/gl/shaders.h"
#include "platform/ui/widgets.h"

namespace platform::gl {

namespace {
// The mode travels to the shader as one float. Radial fills between 0 and 1 ride on top of 2, and
// untextured quads add 10, so an untextured radial at a quarter arrives as 12.25.
constexpr float kModeImage = 0.0f;
constexpr float kModeText = 1.0f;
constexpr float kModeRadial = 2.0f; // + fill amount
constexpr float kSolid = 10.0f;     // added to a mode: no texture lookup
/// Side of the squares the cached UI is laid over the frame in, pixels.
constexpr int kTile = 32;

Vec4 toVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// The looks a selectable's own picture takes while pressed or switched off.
Vec4 tinted(Vec4 c, const Selectable* s)
{
    if (!s) return c;
    if (!s->interactable) return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a * 0.55f};
    if (s->isPressed()) return {c.r * 0.72f, c.g * 0.72f, c.b * 0.72f, c.a};
    return c;
}

// A toggle built with its own box picture (an Image child) draws no default box.
bool hasImageChild(const GameObject& go)
{
    for (Transform* t : go.transform().children())
        if (t->gameObject().activeInHierarchy() && t->gameObject().getComponent<Image>()) return true;
    return false;
}
} // namespace

UiPainter::UiPainter(FontCache& fonts, TextureCache& textures) : mFonts(fonts), mTextures(textures) {}

UiPainter::~UiPainter()
{
    glDeleteVertexArrays(1, &mVao);
    glDeleteBuffers(1, &mVbo);
    glDeleteVertexArrays(1, &mTileVao);
    glDeleteBuffers(1, &mTileVbo);
    if (mCacheFbo) glDeleteFramebuffers(1, &mCacheFbo);
    if (mCacheTexture) glDeleteTextures(1, &mCacheTexture);
    glDeleteTextures(1, &mWhite);
    glDeleteTextures(1, &mAtlas);
}

bool UiPainter::init(std::string& error)
{
    if (!mProgram.build(shaders::kUiVertex, shaders::kUiFragment, error)) return false;
    if (!mComposite.build(shaders::kUiCompositeVertex, shaders::kUiCompositeFragment, error)) return false;
    glGenVertexArrays(1, &mTileVao);
    glBindVertexArray(mTileVao);
    glGenBuffers(1, &mTileVbo);
    glBindBuffer(GL_ARRAY_BUFFER, mTileVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenVertexArrays(1, &mVao);
    glBindVertexArray(mVao);
    glGenBuffers(1, &mVbo);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto attrib = [&](GLuint loc, int n, std::size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    // The locations must match the UI vertex shader. Location 4 takes halfW, halfH, radius and
    // mode as one vec4, so those four fields have to stay adjacent in Vertex.
    attrib(0, 2, offsetof(Vertex, x));
    attrib(1, 2, offsetof(Vertex, u));
    attrib(2, 4, offsetof(Vertex, r));
    attrib(3, 2, offsetof(Vertex, lx));
    attrib(4, 4, offsetof(Vertex, halfW));
    glBindVertexArray(0);

    const std::uint32_t white = 0xFFFFFFFFu;
    glGenTextures(1, &mWhite);
    glBindTexture(GL_TEXTURE_2D, mWhite);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &mAtlas);
    glBindTexture(GL_TEXTURE_2D, mAtlas);
    // Atlas rows are packed at one byte a pixel; under an alignment of 4, a row length that is not
    // a multiple of 4 would be read with padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontCache::kAtlasSize, FontCache::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 mFonts.atlas().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// Appends one rectangle as two triangles. shape is the whole figure, while x0 to y1 is the part
// drawn, and the vertices carry their distance from the centre of shape so that rounded corners
// stay those of the whole. With a shape 100 wide at x = 10 and a fill of 0.3, x runs from 10 to 40
// while lx runs from -50 to -20 and halfW stays 50. Empty or fully transparent quads are dropped.
void UiPainter::quad(const ScreenRect& shape, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                     Vec4 c, unsigned texture, float radius, float mode)
{
    if (x1 <= x0 || y1 <= y0 || c.a <= 0.0f) return;
    // Plain colour samples no texture, so it joins whatever batch is open: switching textures
    // between draws costs a software rasteriser a pass over the whole target each time.
    if (texture == mWhite) {
        mode += kSolid;
        // With no batch open it names the atlas, so that a following text can share the batch.
        texture = mBatches.empty() ? mAtlas : mBatches.back().texture;
    }
    // Only the last batch can grow: joining an earlier one with the same texture would draw the
    // quad beneath things it should cover.
    if (mBatches.empty() || mBatches.back().texture != texture)
        mBatches.push_back({texture, static_cast<int>(mVertices.size()), 0});
    const float cx = shape.x + shape.width * 0.5f, cy = shape.y + shape.height * 0.5f;
    const float hw = shape.width * 0.5f, hh = shape.height * 0.5f;
    auto v = [&](float x, float y, float u, float w) {
        mVertices.push_back({x, y, u, w, c.r, c.g, c.b, c.a, x - cx, y - cy, hw, hh, radius, mode});
    };
    // drawInto() relies on this order: each six vertices are one quad, with opposite corners first
    // and third.
    v(x0, y0, u0, v0);
    v(x1, y0, u1, v0);
    v(x1, y1, u1, v1);
    v(x0, y0, u0, v0);
    v(x1, y1, u1, v1);
    v(x0, y1, u0, v1);
    mBatches.back().count += 6;
}

// The whole shadow goes down before the first glyph, so no shadow darkens a neighbouring letter.
// Its offset is whole pixels, right and down: 2 at scale 1, 3 at 1.5, and at least 1 at small
// scales.
void UiPainter::text(const std::string& s, bool bold, float px, const ScreenRect& rect, int alignment, Vec4 color, bool shadow,
                     float scale)
{
    const auto glyphs = layoutText(mFonts, s, bold, px, rect, static_cast<TextAnchor>(alignment));
    const float off = std::max(1.0f, std::round(2.0f * scale));
    const ScreenRect none{};
    if (shadow) {
        const Vec4 sc{0.0f, 0.0f, 0.0f, color.a * 0.45f};
        for (const GlyphQuad& g : glyphs)
            quad(none, g.x0 + off, g.y0 - off, g.x1 + off, g.y1 - off, g.u0, g.v0, g.u1, g.v1, sc, mAtlas, 0.0f, kModeText);
    }
    for (const GlyphQuad& g : glyphs) quad(none, g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, color, mAtlas, 0.0f, kModeText);
}

bool UiPainter::prepare(Engine& engine, int width, int height, RenderStats& stats)
{
    const auto items = engine.ui().drawList();
    // A text late in the frame that fills the atlas starts it over under the glyphs laid out
    // before it (icons garbled, labels gone for a frame): lay the frame out once more then.
    const unsigned restarts = mFonts.restarts();
    collect(items);
    if (mFonts.restarts() != restarts) collect(items);
    return finish(width, height, stats);
}

// Within an item the order is picture, slider, toggle, text, and later quads cover earlier ones.
// The vectors are cleared first, so a second run in one frame replaces the first one's output.
void UiPainter::collect(const std::vector<UiDrawItem>& items)
{
    mVertices.clear();
    mBatches.clear();
    for (const UiDrawItem& item : items) {
        const GameObject& go = *item.object;
        const ScreenRect r = item.rect;
        const float s = item.scale;
        const Selectable* sel = go.getComponent<Selectable>();
        const auto* slider = go.getComponent<Slider>();
        const auto* toggle = go.getComponent<Toggle>();

        if (const auto* img = go.getComponent<Image>(); img && img->enabled()) {
            const Vec4 c = tinted(toVec(img->color), sel);
            // get() may upload here and raise the count that sameAsCached() compares. An id of 0
            // becomes mWhite below and draws a plain panel.
            const unsigned tex = img->sprite ? mTextures.get(img->sprite) : 0;
            ScreenRect shape = r;
            if (img->preserveAspect && img->sprite && img->sprite->height > 0 && r.height > 0) {
                const float aspect = static_cast<float>(img->sprite->width) / static_cast<float>(img->sprite->height);
                // Shrinks one side and centres it. A square sprite in a 200 x 100 rect becomes 100
                // x 100, moved 50 right; in 100 x 200 it is moved 50 up.
                if (r.width / r.height > aspect) {
                    shape.width = r.height * aspect;
                    shape.x = r.x + (r.width - shape.width) * 0.5f;
                } else {
                    shape.height = r.width / aspect;
                    shape.y = r.y + (r.height - shape.height) * 0.5f;
                }
            }
            const unsigned t = tex ? tex : mWhite;
            const float radius = img->cornerRadius * s;
            const float fill = clamp01(img->fillAmount);
            const float x0 = shape.x, y0 = shape.y, x1 = shape.x + shape.width, y1 = shape.y + shape.height;
            switch (img->fillMethod) {
            // y0 is the bottom edge and takes v = 1, since v = 0 is the top of the picture.
            case FillMethod::None: quad(shape, x0, y0, x1, y1, 0, 1, 1, 0, c, t, radius, kModeImage); break;
            // The texture range shrinks with the rectangle, so the picture is uncovered, not
            // squeezed; a vertical fill of 0.25 shows v from 1 to 0.75, the bottom quarter.
            case FillMethod::Horizontal:
                quad(shape, x0, y0, x0 + shape.width * fill, y1, 0, 1, fill, 0, c, t, radius, kModeImage);
                break;
            case FillMethod::Vertical:
                quad(shape, x0, y0, x1, y0 + shape.height * fill, 0, 1, 1, 1 - fill, c, t, radius, kModeImage);
                break;
            case FillMethod::Radial360:
                // The full rectangle is sent and the fill travels in the mode. A complete fill
                // drops to plain image mode, so radial modes stay strictly between 2 and 3.
                if (fill > 0.0f)
                    quad(shape, x0, y0, x1, y1, 0, 1, 1, 0, c, t, radius, fill >= 1.0f ? kModeImage : kModeRadial + fill);
                break;
            }
        }

        if (slider) {
            const float t = clamp01(slider->normalizedValue());
            const bool ownTrack = go.getComponent<Image>() != nullptr;
            const float th = std::max(4.0f, r.height * 0.3f);
            const ScreenRect track{r.x, r.y + (r.height - th) * 0.5f, r.width, th};
            if (!ownTrack)
                quad(track, track.x, track.y, track.x + track.width, track.y + th, 0, 1, 1, 0, tinted({0.12f, 0.14f, 0.18f, 0.85f}, sel),
                     mWhite, th * 0.5f, kModeImage);
            // track stays the shape here, so the left end keeps its rounding; at t = 0 quad()
            // drops the empty rectangle.
            quad(track, track.x, track.y, track.x + track.width * t, track.y + th, 0, 1, 1, 0, tinted({0.25f, 0.68f, 1.0f, 1.0f}, sel),
                 mWhite, th * 0.5f, kModeImage);
            const float d = std::max(10.0f, r.height * 0.95f);
            // The knob's centre runs from edge to edge, so at either end half of it lies outside
            // the rect.
            const float hx = r.x + r.width * t;
            const ScreenRect knob{hx - d * 0.5f, r.y + (r.height - d) * 0.5f, d, d};
            const ScreenRect ring{knob.x - 2 * s, knob.y - 2 * s, d + 4 * s, d + 4 * s};
            quad(ring, ring.x, ring.y, ring.x + ring.width, ring.y + ring.height, 0, 1, 1, 0, {0, 0, 0, 0.35f}, mWhite, ring.width * 0.5f, kModeImage);
            quad(knob, knob.x, knob.y, knob.x + d, knob.y + d, 0, 1, 1, 0, tinted({0.97f, 0.97f, 0.98f, 1.0f}, sel), mWhite, d * 0.5f, kModeImage);
        }

        if (toggle && !go.getComponent<Image>() && !hasImageChild(go)) {
            const float b = std::min(r.height, r.width) * 0.8f;
            // The left margin is taken from the height to match the one above and below: a rect
            // 200 x 40 gives b = 32 and 4 pixels on each of those sides.
            const ScreenRect box{r.x + (r.height - b) * 0.5f, r.y + (r.height - b) * 0.5f, b, b};
            const Vec4 bg = toggle->isOn() ? Vec4{0.2f, 0.72f, 0.35f, 1.0f} : Vec4{0.95f, 0.95f, 0.96f, 1.0f};
            const ScreenRect frame{box.x - 2 * s, box.y - 2 * s, b + 4 * s, b + 4 * s};
            quad(frame, frame.x, frame.y, frame.x + frame.width, frame.y + frame.height, 0, 1, 1, 0, {0.1f, 0.12f, 0.15f, 0.8f}, mWhite,
                 b * 0.22f, kModeImage);
            quad(box, box.x, box.y, box.x + b, box.y + b, 0, 1, 1, 0, tinted(bg, sel), mWhite, b * 0.2f, kModeImage);
            if (toggle->isOn()) text("\xE2\x9C\x93", true, b * 0.85f, box, static_cast<int>(TextAnchor::MiddleCenter), {1, 1, 1, 1}, false, s);
        }

        if (const auto* t = go.getComponent<Text>(); t && t->enabled() && !t->text.empty())
            text(t->text, t->bold, t->fontSize * s, r, static_cast<int>(t->alignment), toVec(t->color), t->shadow, s);
    }
}

bool UiPainter::finish(int width, int height, RenderStats& stats)
{
    stats.uiDrawCalls = 0;
    // Only the rows new glyphs went into. Any change stalls the GPU until it has drawn what
    // it was given (hundreds of milliseconds on a software rasteriser), which is why the font
    // cache makes a whole size's printable ASCII at once.
    bool atlasChanged = false;
    // The rows run from first up to but not including last: 64 and 96 upload 32 rows, starting 64
    // rows into the atlas. This comes before the empty check so that rows taken on a frame without
    // vertices still reach the texture.
    if (const auto [first, last] = mFonts.takeDirtyRows(); last > first) {
        glBindTexture(GL_TEXTURE_2D, mAtlas);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, FontCache::kAtlasSize, last - first, GL_RED, GL_UNSIGNED_BYTE,
                        mFonts.atlas().data() + static_cast<std::size_t>(first) * FontCache::kAtlasSize);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        atlasChanged = true;
    }
    if (mVertices.empty()) return false;
    // New atlas texels can change the look of identical vertices, so they force a redraw by
    // themselves.
    if (atlasChanged || !sameAsCached(width, height)) {
        // drawInto() binds the framebuffer itself only when it makes or resizes it, so it has to
        // be bound here for the other cases.
        glBindFramebuffer(GL_FRAMEBUFFER, mCacheFbo);
        drawInto(width, height, stats);
        stats.uiRedrawn = true;
        mCachedVertices = mVertices;
        mCachedBatches = mBatches;
        mCachedUploads = mTextures.uploads();
        mCacheValid = true;
    }
    return true;
}

bool UiPainter::sameAsCached(int width, int height) const
{
    // The upload count catches a texture whose contents changed under the same id.
    if (!mCacheValid || width != mCacheWidth || height != mCacheHeight || mTextures.uploads() != mCachedUploads) return false;
    if (mVertices.size() != mCachedVertices.size() || mBatches.size() != mCachedBatches.size()) return false;
    for (std::size_t i = 0; i < mBatches.size(); ++i)
        if (mBatches[i].texture != mCachedBatches[i].texture || mBatches[i].count != mCachedBatches[i].count) return false;
    // Vertex is 14 floats without padding, so bytes can be compared; the sizes were found equal
    // above. A difference in representation alone, such as -0 against 0, only costs a redraw.
    return std::memcmp(mVertices.data(), mCachedVertices.data(), mVertices.size() * sizeof(Vertex)) == 0;
}

void UiPainter::drawInto(int width, int height, RenderStats& stats)
{
    if (width != mCacheWidth || height != mCacheHeight || !mCacheFbo) {
        if (!mCacheFbo) glGenFramebuffers(1, &mCacheFbo);
        if (!mCacheTexture) glGenTextures(1, &mCacheTexture);
        glBindTexture(GL_TEXTURE_2D, mCacheTexture);
        allocatePicture(width, height, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, mCacheFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mCacheTexture, 0);
        mCacheWidth = width;
        mCacheHeight = height;
    }
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Half-transparent white on clear becomes colour 0.5 and alpha 0.5; multiplying alpha by
    // itself too would leave 0.25.
    glEnable(GL_BLEND);
    // Into a clear picture this leaves colour premultiplied by coverage, as the lay-over expects.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mProgram.use();
    glUniform2f(mProgram.uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(mProgram.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertices.size() * sizeof(Vertex)), mVertices.data(), GL_STREAM_DRAW);
    for (const Batch& b : mBatches) {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats.uiDrawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);

    // The squares the UI touches, in runs along each row: the only pixels the lay-over visits.
    const int cols = (width + kTile - 1) / kTile, rows = (height + kTile - 1) / kTile;
    std::vector<std::uint8_t> used(static_cast<std::size_t>(cols * rows), 0);
    for (std::size_t i = 0; i + 5 < mVertices.size(); i += 6) {
        const Vertex& a = mVertices[i];
        const Vertex& c = mVertices[i + 2];
        // Clamping puts quads that reach off screen into the edge squares and keeps the index in
        // range. An edge exactly at 64 also marks square 2, which costs a little area but misses
        // nothing.
        const int x0 = std::clamp(static_cast<int>(std::floor(std::min(a.x, c.x))) / kTile, 0, cols - 1);
        const int x1 = std::clamp(static_cast<int>(std::ceil(std::max(a.x, c.x))) / kTile, 0, cols - 1);
        const int y0 = std::clamp(static_cast<int>(std::floor(std::min(a.y, c.y))) / kTile, 0, rows - 1);
        const int y1 = std::clamp(static_cast<int>(std::ceil(std::max(a.y, c.y))) / kTile, 0, rows - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) used[static_cast<std::size_t>(y * cols + x)] = 1;
    }
    mTiles.clear();
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols;) {
            if (!used[static_cast<std::size_t>(y * cols + x)]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < cols && used[static_cast<std::size_t>(y * cols + x)]) ++x;
            // Squares 1 to 3 at a width of 100 become one rectangle from 32 to 100, cut at the
            // picture's edge.
            const float fx0 = static_cast<float>(start * kTile), fx1 = static_cast<float>(std::min(x * kTile, width));
            const float fy0 = static_cast<float>(y * kTile), fy1 = static_cast<float>(std::min((y + 1) * kTile, height));
            mTiles.insert(mTiles.end(), {fx0, fy0, fx1, fy0, fx1, fy1, fx0, fy0, fx1, fy1, fx0, fy1});
        }
}

// mTiles lasts from the last redraw and is not emptied by a prepare() that returned false, so the
// caller must heed that result.
void UiPainter::composite(int width, int height, unsigned target, RenderStats& stats)
{
    if (mTiles.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour already carries its alpha, so it is added as it is; multiplying again would darken
    // soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mComposite.use();
    glUniform2f(mComposite.uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(mComposite.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mCacheTexture);
    glBindVertexArray(mTileVao);
    glBindBuffer(GL_ARRAY_BUFFER, mTileVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mTiles.size() * sizeof(float)), mTiles.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mTiles.size() / 2));
    ++stats.uiDrawCalls;
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

} // namespace platform::gl
