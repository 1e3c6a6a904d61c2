#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace platform {
class Log;
}

namespace platform::gl {

/// A glyph rasterised at one pixel size, placed in the atlas.
struct GlyphInfo {
    int atlasX = 0, atlasY = 0, width = 0, height = 0;
    int offsetX = 0, offsetY = 0; // of the bitmap's top-left from the pen, y down
    float advance = 0.0f;
};

/// One textured quad of laid-out text, screen pixels with origin bottom-left, uv in the atlas.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

/// Regular and bold faces rasterised on demand at the exact pixel size asked for, so text is
/// crisp at any window size; the glyphs share one single-channel atlas.
class FontCache {
public:
    static constexpr int kAtlasSize = 2048;

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// False (with a log line) when a face cannot be read; text then draws nothing.
    bool load(const std::filesystem::path& regular, const std::filesystem::path& bold, Log& log);
    /// An icon face for the Private Use Area (U+E000 to U+F8FF), drawn at the text's size; false
    /// (with a log line) when it cannot be read, and icons then draw nothing.
    bool loadIcons(const std::filesystem::path& icons, Log& log);
    bool loaded() const;

    const GlyphInfo& glyph(bool bold, int pixelSize, char32_t codepoint);
    float ascent(bool bold, int pixelSize) const;
    float descent(bool bold, int pixelSize) const; // negative
    float lineHeight(bool bold, int pixelSize) const;
    float kerning(bool bold, int pixelSize, char32_t a, char32_t b) const;

    const std::vector<std::uint8_t>& atlas() const { return mAtlas; }
    /// Bumped whenever the atlas pixels change.
    unsigned atlasVersion() const { return mVersion; }
    /// Rows changed since the last takeDirtyRows() (first, one past the last); empty when none.
    std::pair<int, int> takeDirtyRows();
    /// Bumped whenever a full atlas starts over: every glyph laid out before is stale.
    unsigned restarts() const { return mRestarts; }

    struct Face; // one loaded TrueType face

private:
    Face* face(bool bold) const;
    const GlyphInfo& rasterise(Face* f, bool useBold, int pixelSize, char32_t codepoint);
    bool place(int w, int h, int& x, int& y);

    std::unique_ptr<Face> mRegular, mBold, mIcons;
    std::map<std::uint64_t, GlyphInfo> mGlyphs;
    std::set<std::uint64_t> mSizes;
    std::vector<std::uint8_t> mAtlas;
    unsigned mVersion = 0;
    unsigned mRestarts = 0;
    int mDirtyBegin = 0, mDirtyEnd = 0;
    int mShelfX = 1, mShelfY = 1, mShelfHeight = 0;
};

/// Decodes UTF-8; broken sequences become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

/// Lays out `text` in `rect` (screen pixels, origin bottom-left) at `pixelSize`: lines break at
/// '\n' and, when `wrap`, between words that would overflow the rectangle's width.
std::vector<GlyphQuad> layoutText(FontCache& fonts, std::string_view text, bool bold, float pixelSize, const ScreenRect& rect,
                                  TextAnchor alignment, bool wrap = true);
/// Width and height the text takes on one line per '\n' (no wrapping).
Vec2 measureText(FontCache& fonts, std::string_view text, bool bold, float pixelSize);

} // namespace platform::gl
