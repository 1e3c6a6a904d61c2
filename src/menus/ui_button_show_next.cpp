/*
 * Steps through a list of objects by index; both step methods work out a wrapped index and leave
 * the switching to SelectObject.
 */
#include "menus/ui_button_show_next.h"

namespace game {

void UIButton_ShowNext::start()
{
    for (auto& object : ObjectsList) object->setActive(false);
    SelectNextObject();
}

void UIButton_ShowNext::SelectNextObject()
{
    const int last = static_cast<int>(ObjectsList.size()) - 1;
    // With three objects, index 2 wraps to 0, and the initial -1 also leads to 0.
    SelectObject(shownObjectIndex >= last ? 0 : shownObjectIndex + 1);
}

void UIButton_ShowNext::SelectPreviousObject()
{
    // An empty list gives -1, which SelectObject rejects.
    const int last = static_cast<int>(ObjectsList.size()) - 1;
    SelectObject(shownObjectIndex <= 0 ? last : shownObjectIndex - 1);
}

void UIButton_ShowNext::SelectObject(int index)
{
    if (index < 0 || index >= static_cast<int>(ObjectsList.size())) return;
    if (shownObjectIndex >= 0 && shownObjectIndex < static_cast<int>(ObjectsList.size()))
        ObjectsList[static_cast<std::size_t>(shownObjectIndex)]->setActive(false);
    shownObjectIndex = index;
    ObjectsList[static_cast<std::size_t>(index)]->setActive(true);
}

} // namespace game
