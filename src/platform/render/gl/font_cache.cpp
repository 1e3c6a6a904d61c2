/*
 * Draws glyphs on demand into one shared atlas and lays text out as quads that sample it.
 * layoutText and measureText decode UTF-8, break it into lines and ask FontCache::glyph for each
 * character, which returns a cached entry or rasterises a new one. At least one text face must be
 * loaded before any quads come out. Measuring can change the atlas just as layout does;
 * takeDirtyRows hands over the rows touched since its last call. When the atlas fills up it is
 * cleared and mRestarts rises, which makes the texture coordinates of earlier quads stale.
 */
#include "platform/render/gl/font_cache.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "platform/log.h"

namespace platform::gl {

struct FontCache::Face {
    // stb_truetype's info points into these bytes, so they must stay unchanged for as long as the
    // face is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;

    // pixelSize is the height of the em square, not the distance from ascent to descent.
    float scale(int pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize)); }
};

namespace {
std::unique_ptr<FontCache::Face> loadFace(const std::filesystem::path& path, Log& log);
} // namespace

FontCache::FontCache() : mAtlas(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0) {}
// Defined here because Face is a complete type only in this file.
FontCache::~FontCache() = default;

namespace {
std::unique_ptr<FontCache::Face> loadFace(const std::filesystem::path& path, Log& log)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log.warning("text: cannot read font " + path.string());
        return nullptr;
    }
    auto face = std::make_unique<FontCache::Face>();
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (face->data.empty() || offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        log.warning("text: " + path.string() + " is not a TrueType font");
        return nullptr;
    }
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
    return face;
}
} // namespace

// Tries both files even if the first fails. True needs both, while loaded() is content with
// either, so text can still be drawn after a false.
bool FontCache::load(const std::filesystem::path& regular, const std::filesystem::path& bold, Log& log)
{
    mRegular = loadFace(regular, log);
    mBold = loadFace(bold, log);
    return mRegular && mBold;
}

bool FontCache::loadIcons(const std::filesystem::path& icons, Log& log)
{
    mIcons = loadFace(icons, log);
    return mIcons != nullptr;
}

bool FontCache::loaded() const { return mRegular || mBold; }

// Falls back to the other weight when the wanted one is absent; null only when neither is loaded.
FontCache::Face* FontCache::face(bool bold) const
{
    if (bold && mBold) return mBold.get();
    return mRegular ? mRegular.get() : mBold.get();
}

float FontCache::ascent(bool bold, int px) const
{
    const Face* f = face(bold);
    return f ? static_cast<float>(f->ascent) * f->scale(px) : 0.0f;
}

float FontCache::descent(bool bold, int px) const
{
    const Face* f = face(bold);
    return f ? static_cast<float>(f->descent) * f->scale(px) : 0.0f;
}

float FontCache::lineHeight(bool bold, int px) const
{
    const Face* f = face(bold);
    // descent is negative below the baseline, so subtracting it adds: 1900 - (-500) + 100 gives
    // 2500 font units before scaling.
    return f ? static_cast<float>(f->ascent - f->descent + f->lineGap) * f->scale(px) : 0.0f;
}

float FontCache::kerning(bool bold, int px, char32_t a, char32_t b) const
{
    const Face* f = face(bold);
    if (!f) return 0.0f;
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&f->info, static_cast<int>(a), static_cast<int>(b))) * f->scale(px);
}

// Packs glyphs on shelves, left to right, with a free pixel between them: a glyph 10 wide at x = 1
// puts the next at x = 12. A new shelf starts below the tallest glyph of the last one. False means
// no room, and the caller decides whether to restart.
bool FontCache::place(int w, int h, int& x, int& y)
{
    if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) return false;
    if (mShelfX + w + 1 > kAtlasSize) {
        mShelfX = 1;
        mShelfY += mShelfHeight + 1;
        mShelfHeight = 0;
    }
    if (mShelfY + h + 1 > kAtlasSize) return false;
    x = mShelfX;
    y = mShelfY;
    mShelfX += w + 1;
    mShelfHeight = std::max(mShelfHeight, h);
    return true;
}

// Do not keep the returned reference across calls: a later glyph may restart the atlas and clear
// mGlyphs.
const GlyphInfo& FontCache::glyph(bool bold, int px, char32_t cp)
{
    Face* f = face(bold);
    // Records the face really used, so a bold request that falls back to the regular face shares
    // its entries.
    const bool useBold = f && f == mBold.get();
    px = std::clamp(px, 1, 512);
    // Bit 63 holds the weight, the bits from 32 up the size and the low 32 the character, so the
    // fields cannot overlap for sizes up to 512.
    const std::uint64_t key = (static_cast<std::uint64_t>(useBold) << 63) | (static_cast<std::uint64_t>(px) << 32) | cp;
    if (auto it = mGlyphs.find(key); it != mGlyphs.end()) return it->second;
    // First use of a size: make all of printable ASCII at once, so a clock ticking onto a new
    // digit later does not change the atlas mid-level (each change stalls the GPU).
    const std::uint64_t sizeKey = (static_cast<std::uint64_t>(useBold) << 63) | (static_cast<std::uint64_t>(px) << 32);
    // cp is left for the final call, so a restart during this batch cannot wipe the entry about to
    // be returned.
    if (mSizes.insert(sizeKey).second)
        for (char32_t c = 32; c < 127; ++c)
            if (c != cp) rasterise(f, useBold, px, c);
    return rasterise(f, useBold, px, cp);
}

const GlyphInfo& FontCache::rasterise(Face* f, bool useBold, int px, char32_t cp)
{
    const std::uint64_t key = (static_cast<std::uint64_t>(useBold) << 63) | (static_cast<std::uint64_t>(px) << 32) | cp;
    // A restart in the middle of the ASCII batch also clears mSizes, so the batch runs again at
    // the next miss; this skips the glyphs drawn since.
    if (auto it = mGlyphs.find(key); it != mGlyphs.end()) return it->second;
    GlyphInfo g;
    constexpr char32_t kPrivateUseFirst = 0xE000, kPrivateUseLast = 0xF8FF;
    if (cp >= kPrivateUseFirst && cp <= kPrivateUseLast && mIcons) f = mIcons.get();
    if (f) {
        int glyphIndex = stbtt_FindGlyphIndex(&f->info, static_cast<int>(cp));
        // A sign the bold face lacks (a check mark, say) comes from the regular one.
        if (glyphIndex == 0 && f != mRegular.get() && mRegular && f != mIcons.get()) {
            const int regular = stbtt_FindGlyphIndex(&mRegular->info, static_cast<int>(cp));
            if (regular != 0) {
                f = mRegular.get();
                glyphIndex = regular;
            }
        }
        // Index 0 is the face's missing-glyph shape. U+FFFD is tried instead, and if that is
        // absent too, index 0 is what gets drawn.
        if (glyphIndex == 0 && cp != U' ') glyphIndex = stbtt_FindGlyphIndex(&f->info, 0xFFFD);
        const float scale = f->scale(px);
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&f->info, glyphIndex, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&f->info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // A space has an empty box: it takes no atlas room and keeps only its advance.
        if (w > 0 && h > 0) {
            int ax = 0, ay = 0;
            if (!place(w, h, ax, ay)) {
                // Full: start the atlas over (what was laid out before must be laid out again).
                ++mRestarts;
                mGlyphs.clear();
                mSizes.clear();
                std::fill(mAtlas.begin(), mAtlas.end(), 0);
                mShelfX = mShelfY = 1;
                mShelfHeight = 0;
                // Clearing touched each row, so the whole atlas has to be handed over again.
                mDirtyBegin = 0;
                mDirtyEnd = kAtlasSize;
                // With an empty atlas this fails only for a glyph larger than the atlas itself; it
                // is cached with its advance, so it is not tried again.
                if (!place(w, h, ax, ay)) return mGlyphs[key] = g;
            }
            stbtt_MakeGlyphBitmap(&f->info, &mAtlas[static_cast<std::size_t>(ay) * kAtlasSize + static_cast<std::size_t>(ax)], w, h,
                                  kAtlasSize, scale, scale, glyphIndex);
            g.atlasX = ax;
            g.atlasY = ay;
            g.width = w;
            g.height = h;
            g.offsetX = x0;
            g.offsetY = y0;
            ++mVersion;
            // An empty range must be replaced, not widened: from 0..0, a glyph on rows 40 to 52
            // would otherwise mark 0..52.
            if (mDirtyBegin >= mDirtyEnd) {
                mDirtyBegin = ay;
                mDirtyEnd = ay + h;
            }
            mDirtyBegin = std::min(mDirtyBegin, ay);
            mDirtyEnd = std::max(mDirtyEnd, ay + h);
        }
    }
    return mGlyphs[key] = g;
}

// The range is half-open and is given out once, so the caller must use it; begin equal to end
// means nothing changed.
std::pair<int, int> FontCache::takeDirtyRows()
{
    const std::pair<int, int> rows{mDirtyBegin, mDirtyEnd};
    mDirtyBegin = mDirtyEnd = 0;
    return rows;
}

// Malformed input never stops decoding: a bad byte becomes U+FFFD and decoding resumes at the next
// one.
std::u32string decodeUtf8(std::string_view s)
{
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) { cp = c; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else { out.push_back(0xFFFD); ++i; continue; }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= s.size()) { ok = false; break; }
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) { ok = false; break; }
            // Each continuation byte adds six bits: C3 A9 starts as 3, then 3 * 64 + 41 gives 233,
            // U+00E9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips just the lead byte, so a good character after a broken sequence survives: C3
            // 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp > 0x10FFFF ? 0xFFFD : cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

namespace {
struct Line {
    std::u32string text;
    float width = 0.0f;
};

// Sums advances and kerning the same way layoutText moves its pen, so centred and right-aligned
// lines land where measured.
float widthOf(FontCache& fonts, const std::u32string& s, bool bold, int px)
{
    float w = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        w += fonts.glyph(bold, px, s[i]).advance;
        if (i + 1 < s.size()) w += fonts.kerning(bold, px, s[i], s[i + 1]);
    }
    return w;
}

// Breaks greedily at spaces, and always at newlines; a maxWidth of 0 turns wrapping off. There is
// at least one line, even for empty text, which the callers' lines.size() - 1 relies on.
std::vector<Line> breakLines(FontCache& fonts, const std::u32string& text, bool bold, int px, float maxWidth)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(text.find(U'\n', start), text.size());
        const std::u32string paragraph = text.substr(start, end - start);
        std::u32string current;
        std::size_t i = 0;
        while (i < paragraph.size()) {
            // The next word with the spaces before it.
            std::size_t j = i;
            while (j < paragraph.size() && paragraph[j] == U' ') ++j;
            while (j < paragraph.size() && paragraph[j] != U' ') ++j;
            const std::u32string word = paragraph.substr(i, j - i);
            // Measures the joined text so kerning at the seam counts. A word too wide for an empty
            // line is placed anyway and overflows.
            if (maxWidth > 0.0f && !current.empty() && widthOf(fonts, current + word, bold, px) > maxWidth) {
                lines.push_back({current, widthOf(fonts, current, bold, px)});
                // Drops the spaces that led to the break. For a word of spaces only, the search
                // gives npos and min turns it into an empty rest.
                current = word.substr(std::min(word.find_first_not_of(U' '), word.size()));
            } else {
                current += word;
            }
            i = j;
        }
        lines.push_back({current, widthOf(fonts, current, bold, px)});
        if (end >= text.size()) break;
        start = end + 1;
    }
    return lines;
}
} // namespace

std::vector<GlyphQuad> layoutText(FontCache& fonts, std::string_view utf8, bool bold, float pixelSize, const ScreenRect& rect,
                                  TextAnchor alignment, bool wrap)
{
    std::vector<GlyphQuad> out;
    const int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 512);
    if (!fonts.loaded() || utf8.empty()) return out;
    const std::u32string text = decodeUtf8(utf8);
    // A hair of slack so a label measured exactly to its box does not wrap.
    const auto lines = breakLines(fonts, text, bold, px, wrap ? rect.width + 1.0f : 0.0f);
    const float lineH = fonts.lineHeight(bold, px);
    const float ascent = fonts.ascent(bold, px);
    const float descent = fonts.descent(bold, px);
    // The last line adds no line gap: 3 lines of height 20 with ascent 15 and descent -4 make 40 +
    // 19 = 59.
    const float blockH = lineH * static_cast<float>(lines.size() - 1) + (ascent - descent);

    // The anchors count across rows of three: value 5 is column 2, row 1, so right and middle.
    const int column = static_cast<int>(alignment) % 3; // left, centre, right
    const int row = static_cast<int>(alignment) / 3;    // upper, middle, lower
    float top = rect.y + rect.height;
    if (row == 1) top = rect.y + rect.height * 0.5f + blockH * 0.5f;
    else if (row == 2) top = rect.y + blockH;

    const float inv = 1.0f / static_cast<float>(FontCache::kAtlasSize);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.width - line.width) * 0.5f;
        else if (column == 2) x = rect.x + rect.width - line.width;
        x = std::round(x);
        // Computed from the top for each line, so rounding to whole pixels does not add up down
        // the block.
        const float baseline = std::round(top - ascent - lineH * static_cast<float>(l));
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            const GlyphInfo& g = fonts.glyph(bold, px, line.text[i]);
            if (g.width > 0) {
                const float gx = std::round(x) + static_cast<float>(g.offsetX);
                // Glyph offsets grow downwards and the screen upwards: offsetY -12 on baseline 100
                // puts the top at 112.
                const float gTop = baseline - static_cast<float>(g.offsetY);
                out.push_back({gx, gTop - static_cast<float>(g.height), gx + static_cast<float>(g.width), gTop,
                               static_cast<float>(g.atlasX) * inv, static_cast<float>(g.atlasY + g.height) * inv,
                               static_cast<float>(g.atlasX + g.width) * inv, static_cast<float>(g.atlasY) * inv});
            }
            // The pen keeps its fraction; only the quad's position is rounded, so spacing errors
            // do not build up.
            x += g.advance;
            if (i + 1 < line.text.size()) x += fonts.kerning(bold, px, line.text[i], line.text[i + 1]);
        }
    }
    return out;
}

// Ignores wrapping but honours newlines. Empty text measures zero wide and one line high.
Vec2 measureText(FontCache& fonts, std::string_view utf8, bool bold, float pixelSize)
{
    const int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 512);
    if (!fonts.loaded()) return {0, 0};
    const auto lines = breakLines(fonts, decodeUtf8(utf8), bold, px, 0.0f);
    float w = 0.0f;
    for (const Line& l : lines) w = std::max(w, l.width);
    const float h = fonts.lineHeight(bold, px) * static_cast<float>(lines.size() - 1) + fonts.ascent(bold, px) - fonts.descent(bold, px);
    return {w, h};
}

} // namespace platform::gl
