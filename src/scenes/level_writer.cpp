/*
 * Turns one level into the text of a level file. Small helpers make the JSON for points, poses,
 * sized places and colours, and the main function puts them together field by field, then wraps
 * the result in a one-element list beside the vehicle kind. Empty lists and unset optional values
 * are skipped, so whoever reads the text has to supply the same defaults. Floats pass through one
 * rounding helper, which keeps the numbers short.
 */
#include "scenes/level_writer.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace scenes {

namespace {

using json = nlohmann::json;

/// Whole tenths of a millimetre: a float written in full reads back as a long tail of digits.
double tidy(float v)
{
    // The product is taken in double, as float would bring its own error back. 0.1f widens to
    // about 0.1000000015, becomes 1000.000015, rounds to 1000 and comes out as 0.1.
    const double r = std::round(static_cast<double>(v) * 1e4) / 1e4;
    // A tiny negative such as -0.00001 rounds to negative zero, which would be written as "-0.0".
    // Negative zero equals 0.0, so this returns the plain one.
    return r == 0.0 ? 0.0 : r;
}
json point(platform::Vec2 p) { return json::array({tidy(p.x), tidy(p.y)}); }
json pose(const GroundPose& p) { return {{"position", point(p.position)}, {"heading", tidy(p.heading)}}; }
json sized(const GroundPose& p, platform::Vec2 size)
{
    json j = pose(p);
    j["size"] = point(size);
    return j;
}
json colour(const platform::Color& c) { return json::array({tidy(c.r), tidy(c.g), tidy(c.b)}); }
const char* parkedName(ParkedKind k) { return k == ParkedKind::Bus ? "bus" : k == ParkedKind::Truck ? "truck" : "car"; }
const char* obstacleName(ObstacleKind k)
{
    switch (k) {
    case ObstacleKind::Cone: return "cone";
    case ObstacleKind::Barrier: return "barrier";
    case ObstacleKind::Wall: return "wall";
    case ObstacleKind::Pillar: return "pillar";
    case ObstacleKind::Gate: return "gate";
    case ObstacleKind::Dock: return "dock";
    }
    // Reached only by a value outside the listed enumerators.
    return "cone";
}
const char* fileKind(game::VehicleType kind)
{
    return kind == game::VehicleType::Bus ? "Bus" : kind == game::VehicleType::Truck ? "Truck" : "Car";
}

} // namespace

std::string levelFileText(game::VehicleType kind, const LevelData& level)
{
    // The default json object sorts its keys, so the fields come out in alphabetical order
    // whatever the order of the assignments below.
    json l;
    l["name"] = level.name;
    l["setting"] = settingName(level.setting);
    // Written only when the level is untimed, as a missing field stands for a timed one. The
    // minutes and seconds are written either way.
    if (!level.timeLimit) l["timeLimit"] = false;
    l["minutes"] = tidy(level.minutes);
    l["seconds"] = tidy(level.seconds);
    l["course"] = {{"min", point(level.courseMin)}, {"max", point(level.courseMax)}};
    l["spawn"] = pose(level.spawn);
    l["parkPlace"] = sized(level.parkPlace.pose, level.parkPlace.size);
    if (!level.obstacles.empty()) {
        json list = json::array();
        for (const auto& o : level.obstacles) {
            json j = pose(o.pose);
            j["type"] = obstacleName(o.kind);
            // Cones and pillars have no length in the file, so a length set on one is dropped.
            if (o.kind != ObstacleKind::Cone && o.kind != ObstacleKind::Pillar) j["length"] = tidy(o.length);
            list.push_back(j);
        }
        l["obstacles"] = list;
    }
    if (!level.parkedCars.empty()) {
        json list = json::array();
        for (const auto& c : level.parkedCars) {
            json j = pose(c.pose);
            j["color"] = colour(c.color);
            j["vehicle"] = parkedName(c.vehicle);
            list.push_back(j);
        }
        l["parkedCars"] = list;
    }
    if (!level.traffic.empty()) {
        json list = json::array();
        for (const auto& t : level.traffic)
            list.push_back({{"vehicle", parkedName(t.vehicle)}, {"color", colour(t.color)}, {"from", point(t.from)}, {"to", point(t.to)},
                            {"speed", tidy(t.speed)}, {"every", tidy(t.every)}, {"start", tidy(t.start)}});
        l["traffic"] = list;
    }
    if (!level.kerbs.empty()) {
        json list = json::array();
        for (const auto& k : level.kerbs) list.push_back({{"from", point(k.from)}, {"to", point(k.to)}});
        l["kerbs"] = list;
    }
    if (!level.bays.empty()) {
        json list = json::array();
        for (const auto& b : level.bays) list.push_back(sized(b.pose, b.size));
        l["bays"] = list;
    }
    if (!level.decks.empty()) {
        json list = json::array();
        for (const auto& d : level.decks) {
            json j = sized(d.pose, d.size);
            j["height"] = tidy(d.height);
            list.push_back(j);
        }
        l["decks"] = list;
    }
    if (!level.ramps.empty()) {
        json list = json::array();
        for (const auto& r : level.ramps) {
            json j = sized(r.pose, r.size);
            j["height"] = tidy(r.height);
            list.push_back(j);
        }
        l["ramps"] = list;
    }
    if (level.trailer) l["trailer"] = true;
    if (level.trailerPlace) l["trailerPlace"] = sized(level.trailerPlace->pose, level.trailerPlace->size);
    // Tests whether a count is set, not its value, so a set count of 0 is still written.
    if (level.coins) l["coins"] = *level.coins;
    if (!level.path.empty()) {
        json list = json::array();
        for (const auto& h : level.path) {
            // A plain forward point is written as a bare pair such as [3.0, 4.0]. With either flag
            // set it becomes an object that holds "at" and "reverse", plus "kerbside" when that is
            // true.
            if (!h.reverse && !h.kerbside) {
                list.push_back(point(h.at));
                continue;
            }
            json j{{"at", point(h.at)}, {"reverse", h.reverse}};
            if (h.kerbside) j["kerbside"] = true;
            list.push_back(j);
        }
        l["path"] = list;
    }
    json file{{"kind", fileKind(kind)}, {"levels", json::array({l})}};
    // Two spaces of indent. dump throws if a string, such as the level's name, is not valid UTF-8.
    return file.dump(2) + "\n";
}

} // namespace scenes
