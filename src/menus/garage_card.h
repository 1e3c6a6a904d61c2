#pragma once

#include <string>
#include <vector>

#include "menus/car_select.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/widgets.h"

namespace game {

/// The card under the vehicle on show: its name, its place in the kind's list, and whether it
/// is the player's, can be bought now or needs more coins. The vehicle panel keeps the price
/// and the lock; the card reads the panel and the saved coins each frame and follows them.
class GarageCard final : public platform::Component {
public:
    platform::Ref<CarSelect> carSelect;
    /// The kind's vehicle names, by vehicle number.
    std::vector<std::string> names;
    platform::Ref<platform::Text> name;
    platform::Ref<platform::Text> place;  // "2/4"
    platform::Ref<platform::Text> note;   // owned, can be bought, or how many coins are missing
    platform::Ref<platform::Text> price;  // the panel's price label, gold while the coins cover it
    platform::Ref<platform::GameObject> ownedMark;

    void update() override;

private:
    static void setText(platform::Text& text, const std::string& value)
    {
        if (text.text != value) text.text = value;
    }
};

} // namespace game
