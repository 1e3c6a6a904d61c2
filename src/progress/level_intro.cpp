/*
 * Keeps the names of the parts still holding the intro, each at most once, so one release ends a
 * hold however often it was taken.
 */
#include "progress/level_intro.h"

#include <algorithm>

namespace game {

void LevelIntro::hold(std::string_view part)
{
    if (std::find(mHolding.begin(), mHolding.end(), part) == mHolding.end()) mHolding.emplace_back(part);
}

bool LevelIntro::holds(std::string_view part) const
{
    return std::find(mHolding.begin(), mHolding.end(), part) != mHolding.end();
}

void LevelIntro::release(std::string_view part) { std::erase(mHolding, part); }

} // namespace game
