/*
 * Looks for an uncovered square by testing eight fixed places, in order of preference, against
 * what is already drawn. freeSpot first reduces the draw list to the rectangles that matter,
 * asking occupies about each one small enough, then returns the first place that overlaps none of
 * them.
 */
#include "platform/ui/free_spot.h"

#include "platform/scene/game_object.h"
#include "platform/ui/widgets.h"

namespace platform {

namespace {
// Larger than this share of the screen is background, not a thing to keep clear of.
constexpr float kBackgroundShare = 0.25f;

bool overlaps(const ScreenRect& a, const ScreenRect& b)
{
    // Strict comparisons, so rectangles that merely share an edge do not overlap: x 0 to 10 and x
    // 10 to 20 are apart.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
} // namespace

bool occupies(const UiDrawItem& item)
{
    const GameObject& go = *item.object;
    // Controls count whatever they look like, before any check of color or text.
    if (go.getComponent<Selectable>() || go.getComponent<EventTrigger>()) return true;
    if (const auto* text = go.getComponent<Text>()) return text->isActiveAndEnabled() && !text->text.empty() && text->color.a > 0.02f;
    if (const auto* image = go.getComponent<Image>()) return image->isActiveAndEnabled() && image->color.a > 0.02f;
    return false;
}

std::optional<ScreenRect> freeSpot(const std::vector<UiDrawItem>& drawn, ScreenRect screen, ScreenRect safe, float side,
                                   float margin)
{
    std::vector<ScreenRect> taken;
    const float background = kBackgroundShare * screen.width * screen.height;
    for (const UiDrawItem& item : drawn) {
        // On a 1280 by 720 screen the limit is 230400 square pixels. Empty rectangles cover
        // nothing.
        if (item.rect.width <= 0 || item.rect.height <= 0 || item.rect.width * item.rect.height > background) continue;
        if (occupies(item)) taken.push_back(item.rect);
    }
    // These are positions of the square's lower left corner, which is why right and top also
    // subtract side.
    const float left = safe.x + margin, right = safe.x + safe.width - margin - side;
    const float bottom = safe.y + margin, top = safe.y + safe.height - margin - side;
    const float middleX = safe.x + (safe.width - side) * 0.5f, middleY = safe.y + (safe.height - side) * 0.5f;
    const Vec2 places[] = {{middleX, top}, {left, top}, {right, top}, {left, bottom},
                           {right, bottom}, {middleX, bottom}, {left, middleY}, {right, middleY}};
    for (const Vec2 at : places) {
        const ScreenRect spot{at.x, at.y, side, side};
        if (spot.x < safe.x || spot.y < safe.y) continue; // a screen too small for the square
        bool clear = true;
        for (const ScreenRect& r : taken) clear = clear && !overlaps(spot, r);
        if (clear) return spot;
    }
    return std::nullopt;
}

} // namespace platform
