/*
 * Maps each driving aid to its saved key and its Settings label, and reads or writes its switch as
 * an inverted flag under that key.
 */
#include "aids/aid_settings.h"

#include "platform/store/saved_store.h"

namespace game::aids {

std::string_view offKey(Aid aid)
{
    switch (aid) {
    case Aid::Sensors: return "Aids.SensorsOff";
    case Aid::RearView: return "Aids.RearViewOff";
    case Aid::MiniMap: return "Aids.MiniMapOff";
    case Aid::Ghost: return "Aids.GhostOff";
    case Aid::Route: return "Aids.RouteOff";
    case Aid::HitFeedback: return "Aids.HitFeedbackOff";
    case Aid::LookBack: return "Aids.LookBackOff";
    }
    // Reached only by a value outside the enumerators; all such values would share this one key.
    return "Aids.Unknown";
}

std::string_view label(Aid aid)
{
    switch (aid) {
    case Aid::Sensors: return "PARKING SENSORS";
    case Aid::RearView: return "REAR VIEW";
    case Aid::MiniMap: return "MAP";
    case Aid::Ghost: return "GHOST";
    case Aid::Route: return "ROUTE";
    case Aid::HitFeedback: return "HIT MARKERS";
    case Aid::LookBack: return "LOOK BACK REVERSING";
    }
    return "";
}

bool isOn(const platform::SavedStore& store, Aid aid) { return store.getInt(offKey(aid)) == 0; }

// Switching an aid on writes 0 and leaves the key in place; isOn takes any other number as off.
void setOn(platform::SavedStore& store, Aid aid, bool on) { store.setInt(offKey(aid), on ? 0 : 1); }

} // namespace game::aids
