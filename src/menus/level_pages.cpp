/*
 * Splits the tiles into pages by index and activates only those of the current page.
 */
#include "menus/level_pages.h"

#include <algorithm>
#include <string>

namespace game {

int LevelPages::pages() const
{
    const int per = std::max(1, perPage);
    // Rounds up, so 11 tiles at 10 a page make (11 + 9) / 10 = 2 pages; no tiles still count as
    // one.
    return std::max(1, (static_cast<int>(tiles.size()) + per - 1) / per);
}

// Level 12 at 10 a page opens page 1, the second.
void LevelPages::start() { show(chosen ? std::max(0, chosen()) / std::max(1, perPage) : 0); }

void LevelPages::show(int page)
{
    mPage = std::clamp(page, 0, pages() - 1);
    const int per = std::max(1, perPage);
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i]) tiles[i]->setActive(static_cast<int>(i) / per == mPage);
    const bool paged = pages() > 1;
    if (previous) previous->setActive(paged && mPage > 0);
    if (next) next->setActive(paged && mPage + 1 < pages());
    if (label) {
        label->gameObject().setActive(paged);
        label->text = std::to_string(mPage + 1) + " / " + std::to_string(pages());
    }
}

} // namespace game
