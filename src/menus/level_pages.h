#pragma once

#include <functional>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/widgets.h"

namespace game {

/// The level panel's pages: a page of tiles at a time, so a kind's levels keep tiles a thumb can
/// hit however many there are. It opens on the page of the chosen level; the arrows turn pages.
class LevelPages final : public platform::Component {
public:
    /// Every level tile, in level order.
    std::vector<platform::Ref<platform::GameObject>> tiles;
    int perPage = 10;
    /// The chosen level, read as the panel opens.
    std::function<int()> chosen;
    platform::Ref<platform::GameObject> previous, next;
    platform::Ref<platform::Text> label; // "1 / 2"

    void start() override;

    int page() const { return mPage; }
    int pages() const;
    void NextPage() { show(mPage + 1); }
    void PreviousPage() { show(mPage - 1); }
    void show(int page);

private:
    int mPage = 0;
};

} // namespace game
