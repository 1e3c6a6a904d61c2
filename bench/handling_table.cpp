// Writes the handling table (docs/handling.md): every shipped vehicle driven on flat ground
// through the player's own controls, each figure beside its target.
//
//     build/release/handling-table docs/handling.md

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/handling.h"

namespace {

using game::VehicleType;
using namespace testing_support;

// The prose in main states these two numbers by hand, as 15 km/h and 5 km/h steps, so a change
// here needs the same change there. The first speed must stay a multiple of the step, or the
// closing figure in tipSpeed no longer names a speed that was run.
constexpr float kTipStep = 5.0f;  // km/h between the trailer's full-lock runs
constexpr float kTipFirst = 15.0f;

// Turns one measurement into a table cell with the given number of decimals, or a dash when there
// is no figure to show.
std::string fixed(float v, int digits)
{
    // The comparison is exact, so kNotReached has to arrive here unchanged; a caller that scaled
    // or averaged it first would get it printed as a number. Infinity and NaN also become a dash.
    if (v == kNotReached || !std::isfinite(v)) return "—";
    char text[32];
    // The size argument makes snprintf cut an overlong number short instead of writing past the 32
    // characters.
    std::snprintf(text, sizeof text, "%.*f", digits, static_cast<double>(v));
    return text;
}

// One line of the table. The values gain one entry per vehicle, in the order of the vehicle list,
// so entry i belongs under the heading of vehicle i.
struct Row {
    std::string figure;
    std::string target;
    std::vector<std::string> values;
};

// Raises the speed step by step and stops at the first run in which the trailer or the truck goes
// over, so the speed in the cell is the lowest one tried that tips something. kindTable passes the
// top speed measured without the trailer as the upper bound.
std::string tipSpeed(VehicleType kind, int index, float top)
{
    for (float v = kTipFirst; v <= top; v += kTipStep) {
        const Tip tip = fullLockWithTrailer(kind, index, v);
        // The trailer is tested first, so a run that tips both counts as a trailer tip with the
        // truck noted beside it.
        if (tip.trailer) return fixed(v, 0) + (tip.truck ? " (truck too)" : "");
        // The truck going over alone ends the search as well; higher speeds are then not tried.
        if (tip.truck) return "none; truck tips at " + fixed(v, 0);
    }
    // Rounds the bound down to the last speed tried: with a top speed of 63 the runs go 15, 20 and
    // so on to 60, and the cell reads "none up to 60".
    return "none up to " + fixed(std::floor(top / kTipStep) * kTipStep, 0);
}

// Measuring goes vehicle by vehicle but Markdown is written row by row, so the rows are filled a
// column at a time first and printed only once every vehicle is done.
void kindTable(std::ostream& out, VehicleType kind)
{
    const bool heavy = kind != VehicleType::Car;
    const auto vehicles = scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, kind).vehicles;
    // The order of these rows is tied to the order in which v is filled below: the two are matched
    // by position alone. A row added, removed or moved here needs the same change there.
    std::vector<Row> rows = {
        {"0–30 km/h, s", heavy ? "5–8" : "—", {}},
        {"0–50 km/h, s", heavy ? "—" : "3.4–4.8", {}},
        {"top speed, km/h", "—", {}},
        {"BRAKE from 30 km/h, m", heavy ? "≤ 14" : "≤ 10", {}},
        {"BRAKE from 50 km/h, m", heavy ? "—" : "≤ 25", {}},
        {"BRAKE from 30 km/h with steer 0.3, heading change °", "≤ 30", {}},
        {"BRAKE from 50 km/h with steer 0.3, heading change °", "—", {}},
        {"coast 30→10 km/h, m/s²", "0.5–1", {}},
        {"coast 30→10 km/h, m", "—", {}},
        {"coast below 3 km/h: peak m/s² / metres to rest", "no sudden stop", {}},
        {"0.25 s GAS tap from rest, m", heavy ? "—" : "0.3–1.5", {}},
        {"turning circle (kerb to kerb), m", kind == VehicleType::Bus ? "21–25 (City Bus, Coach)" : (heavy ? "—" : "10–13.5, as real cars"), {}},
        {"full arrow press at 40 km/h, road-wheel °", "≤ 12 (out of reach, below)", {}},
        {"full lock at 35 km/h, g", heavy ? "≤ 0.5" : "≤ 0.9", {}},
        {"body roll there, °", heavy ? "visible" : "—", {}},
        {"reverse 20 m from rest, s", heavy ? "—" : "5–8", {}},
        {"reverse top speed (15 s held), km/h", heavy ? "8–11" : "13–16", {}},
        {"reverse pedal from 30 km/h, m to rest (then backwards)", heavy ? "≤ 12" : "≤ 8", {}},
        {"GAS from rest: moving after, s", "≤ 0.3", {}},
        {"GAS from rest: largest jump in acceleration, m/s² per 0.1 s", "≤ 1.5, no surge", {}},
        {"idle creep after a GAS tap, forward / reverse, km/h", heavy ? "2–5" : "— (none)", {}},
        {"lock to lock, s", heavy ? "1.5–2" : "0.8–1.2", {}},
        {"any lock at 20–50 km/h, most g", heavy ? "—" : "≤ 0.9", {}},
    };
    // These two rows go last, and the values for them are pushed last under the same condition, so
    // the 23 shared rows keep their positions for all kinds.
    if (kind == VehicleType::Truck) {
        rows.push_back({"0–30 km/h with the trailer, s", "slower than solo", {}});
        rows.push_back({"trailer tips at full lock from, km/h", "never where the truck survives", {}});
    }
    // The index i picks the vehicle in each measurement, while the list loaded above supplies the
    // name, so both must follow the same order.
    for (int i = 0; i < static_cast<int>(vehicles.size()); ++i) {
        std::cerr << "measuring " << vehicles[static_cast<std::size_t>(i)].name << "\n";
        // Kept for the whole pass, because a.top also bounds the trailer runs further down.
        const Acceleration a = accelerate(kind, i);
        const Stop b30 = brakeFrom(kind, i, 30.0f);
        const Stop b50 = brakeFrom(kind, i, 50.0f);
        const Stop steer = brakeFrom(kind, i, 30.0f, 0.3f);
        const Stop steer50 = brakeFrom(kind, i, 50.0f, 0.3f);
        const Coast c = coastFrom30(kind, i);
        const Cornering k = corner(kind, i);
        std::vector<std::string> v = {
            fixed(a.to30, 1), fixed(a.to50, 2), fixed(a.top, 0),
            fixed(b30.distance, 1), fixed(b50.distance, 1), fixed(steer.heading, 1),
            steer50.distance == kNotReached ? "—" : fixed(steer50.heading, 0),
            fixed(c.decel, 2), fixed(c.distance, 0), fixed(c.peakDecelSlow, 2) + " / " + fixed(c.restFrom3, 2),
            fixed(gasTap(kind, i), 2), fixed(turningCircle(kind, i), 1), fixed(fullInputAngleAt(kind, i, 40.0f), 1),
            fixed(k.lateralG, 2), fixed(k.rollDegrees, 1),
            fixed(reverseTime(kind, i), 1), fixed(reverseSpeedAfter(kind, i, 15.0f), 1),
        };
        const OppositeStop o = oppositePedalFrom(kind, i, 30.0f);
        const Launch l = launch(kind, i);
        v.push_back(fixed(o.distance, 1) + (o.drivesBack ? "" : " (stays)"));
        v.push_back(fixed(l.moveTime, 2));
        v.push_back(fixed(l.surge, 2));
        v.push_back(fixed(creepSpeed(kind, i, false), 1) + " / " + fixed(creepSpeed(kind, i, true), 1));
        v.push_back(fixed(lockToLock(kind, i), 2));
        // Buses and trucks get the dash without the measurement being run.
        v.push_back(heavy ? "—" : fixed(peakCornering(kind, i), 2));
        if (kind == VehicleType::Truck) {
            v.push_back(fixed(accelerate(kind, i, true).to30, 1));
            v.push_back(tipSpeed(kind, i, a.top));
        }
        // v is read without a bounds check, so it must hold at least one value per row: 23 for
        // cars and buses, 25 for trucks.
        for (std::size_t r = 0; r < rows.size(); ++r) rows[r].values.push_back(v[r]);
    }

    out << "## " << game::kindPrefix(kind) << "\n\n| Figure | Target |";
    for (const auto& v : vehicles) out << ' ' << v.name << " |";
    out << "\n|---|---|";
    // The separator line needs as many cells as the heading: two for figure and target, then one
    // per vehicle.
    for (std::size_t i = 0; i < vehicles.size(); ++i) out << "---|";
    out << '\n';
    for (const Row& r : rows) {
        out << "| " << r.figure << " | " << r.target << " |";
        for (const auto& v : r.values) out << ' ' << v << " |";
        out << '\n';
    }
    out << '\n';
}

} // namespace

// Returns 0 when the table is written, 1 when the output fails and 2 for a wrong number of
// arguments.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: handling-table OUTPUT.md (docs/handling.md)\n";
        return 2;
    }
    // The document is gathered in memory and the output opened only after the last measurement, so
    // a run that stops midway leaves an existing table untouched.
    std::ostringstream out;
    // This is fixed text: none of its speeds, times or angles are computed from the code or the
    // measurements, so they have to be kept in step by hand.
    out << "# Handling\n\n"
           "Written by `handling-table` (bench/handling_table.cpp); run it again after changing vehicle data\n"
           "or the wheel model. Every figure is the shipped vehicle from data/vehicles on endless flat ground,\n"
           "real physics at 50 Hz, driven through the level's input component with the player's own controls:\n"
           "GAS held or tapped, BRAKE (the handbrake: rear wheels locked), the arrows (full lock), the reverse\n"
           "toggle. Speeds are measured, not read from the settings. tests/vehicle/handling_test.cpp holds\n"
           "every vehicle to the targets.\n\n"
           "- Turning circle: kerb to kerb, the diameter of the outer front wheel's path on full lock at\n"
           "  walking pace (8 km/h).\n"
           "- Full lock at 35 km/h: the speed held by pressing and releasing GAS; the lateral acceleration is\n"
           "  speed × yaw rate over 2 s after 3 s of settling; the roll is the body's mean lean then.\n"
           "- Trailer: full lock taken at each speed from 15 km/h in 5 km/h steps up to the truck's top speed;\n"
           "  on its side means its up axis more than 50° from vertical.\n"
           "- Parking speed: the reverse pedal (reverse toggle, then GAS) pressed rolling forward at 30 km/h,\n"
           "  metres until the vehicle stops, \"(stays)\" when it does not then drive backwards; GAS from rest,\n"
           "  the time until it has moved 5 cm and the largest rise of acceleration from one 0.1 s to the\n"
           "  next over 3 s (a surge); the speed 8 s after a 1 s GAS tap (the idle creep); the road wheels'\n"
           "  time from full left to full right at a standstill.\n"
           "- Any lock: steering input 0.25, 0.5, 0.75 and 1 held 2 s at 20, 30, 40 and 50 km/h, the\n"
           "  acceleration across the path (from the velocity's change) over the next 1.5 s; the largest.\n"
           "- \"—\": no target, or a speed the vehicle cannot reach.\n\n"
           "One target is out of reach of the vehicle data while the drive controller keeps its own\n"
           "formulas. The steering limit is MaxSteerInput − mph / 3, so at 40 km/h (24.9 mph) full input is\n"
           "MaxSteerInput − 8.3°: 12° there needs a standstill lock of about 20°, which puts a car's turning\n"
           "circle at 17–20 m; the cars keep 30–32° (21.6–23.7° at 40 km/h) and the small steer helper, the\n"
           "grip and the rearward centres of mass keep them calm instead; the steering rack (SteerRate) makes\n"
           "a short arrow press a small correction.\n\n"
           "BRAKE locks the rear wheels, and a car braking with the wheel turned swings its tail out the\n"
           "faster it goes: within 30° from 30 km/h, but about 145° from 50 km/h. A larger steer helper\n"
           "damps that (0.6 holds it near 70°) but lets the cars corner at 1.5 g, so the data keeps 0.1.\n\n";
    for (VehicleType kind : {VehicleType::Car, VehicleType::Bus, VehicleType::Truck}) kindTable(out, kind);
    // Binary mode keeps the line endings as written on every platform, and trunc replaces the
    // earlier table.
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << out.str();
    // A failed open or write leaves the stream in a failed state, and flushing brings out errors
    // still hidden by buffering, so this one test covers all three.
    if (!file.flush()) {
        std::cerr << "handling-table: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
