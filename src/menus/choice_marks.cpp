/*
 * Folds a missing `current` or an unusable index into -1, which differs from the initial -2, so
 * the first call still hides every mark.
 */
#include "menus/choice_marks.h"

namespace game {

void ChoiceMarks::show()
{
    int chosen = current ? current() : -1;
    if (chosen < 0 || chosen >= static_cast<int>(marks.size())) chosen = -1;
    if (chosen == mShown) return;
    mShown = chosen;
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i]) marks[i]->setActive(static_cast<int>(i) == chosen);
}

} // namespace game
