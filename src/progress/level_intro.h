#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

namespace game {

/// What the level shows before the player can see the course clearly: the fade-in cover, a
/// camera sweep. Each part holds the intro under its own name until it ends; the level clock
/// stands still until no part holds it, so nothing shown on top of the level costs the player
/// clock time.
class LevelIntro final : public platform::Component {
public:
    /// A part of the intro begins; holding a part that already holds does nothing.
    void hold(std::string_view part);
    /// That part is over; releasing a part that does not hold does nothing.
    void release(std::string_view part);
    /// No part holds the intro: the level is on screen and its clock may run.
    bool finished() const { return mHolding.empty(); }
    bool holds(std::string_view part) const;

private:
    std::vector<std::string> mHolding;
};

} // namespace game
