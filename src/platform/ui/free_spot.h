#pragma once

#include <optional>
#include <vector>

#include "platform/ui/ui_system.h"

namespace platform {

/// Where a square of `side` screen pixels (a button of the page around the game, such as full
/// screen) can sit `margin` from the edges of `safe` without covering anything the screen shows
/// or takes a tap on: the first of the top middle, the top corners, the bottom corners, the
/// bottom middle and the middles of the sides that is clear of every item of `drawn`. What
/// fills a large part of the screen (backdrops, dimming, a drag area) does not count. None when
/// every place is taken.
std::optional<ScreenRect> freeSpot(const std::vector<UiDrawItem>& drawn, ScreenRect screen, ScreenRect safe, float side,
                                   float margin);

/// Whether an item of a draw list shows something or takes a tap (what freeSpot avoids).
bool occupies(const UiDrawItem& item);

} // namespace platform
