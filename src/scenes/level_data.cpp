/*
 * Turns the JSON text of one vehicle kind's level file into a checked LevelSet, or into one error
 * text naming the source, the level and the field at fault. loadLevelSet reads the file and passes
 * its text to parseLevelSet, which checks the root object and calls readLevel for each entry. The
 * small readers throw DataError at the first fault, and parseLevelSet alone catches it, so a set
 * is returned whole or not at all. Inside readLevel the course bounds come before anything with a
 * position, since positions are tested against them. The functions outside this chain give names,
 * sizes and file paths, and work out where traffic is at a given time and how high the decks stand
 * at a point.
 */
#include "scenes/level_data.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/strings.h"

namespace scenes {

using json = nlohmann::json;
using platform::Vec2;

// These words are also the file stems in levelFile and what kindFromName matches, so changing one
// changes which file is opened.
const char* kindName(game::VehicleType kind)
{
    switch (kind) {
    case game::VehicleType::Car: return "car";
    case game::VehicleType::Bus: return "bus";
    case game::VehicleType::Truck: return "truck";
    }
    // Reached only by a value outside the enumerators; having no default label lets a compiler
    // warn when a new kind is not handled.
    return "";
}

// Inverse of kindName, found by trying each kind in turn. The match is exact, so "Car" gives
// nullopt.
std::optional<game::VehicleType> kindFromName(const std::string& name)
{
    for (auto kind : game::kVehicleTypes)
        if (name == kindName(kind)) return kind;
    return std::nullopt;
}

// setting() compares the file's text with these words, so rewording one makes level files that use
// the old word fail to load.
const char* settingName(Setting setting)
{
    switch (setting) {
    case Setting::CarPark: return "car park";
    case Setting::Street: return "street";
    case Setting::BusStation: return "bus station";
    case Setting::FreightDepot: return "freight depot";
    }
    return "";
}

// Width, height and length in metres, in x, y, z order.
platform::Vec3 parkedSize(ParkedKind kind)
{
    switch (kind) {
    case ParkedKind::Car: return {1.8f, 1.45f, 4.4f};
    case ParkedKind::Bus: return {2.5f, 3.0f, 11.0f};
    case ParkedKind::Truck: return {2.5f, 3.3f, 9.0f};
    }
    return {1.8f, 1.45f, 4.4f};
}

// The pose depends on t alone, so it can be asked for any moment in any order. With from (0,0), to
// (0,30), speed 5, every 10 and start 2, t = 15 gives since = 3 and a point 15 m along; t = 9
// gives since = 7, and the 35 m is capped at 30, so the vehicle waits at the end until the next
// round.
GroundPose TrafficData::poseAt(float t) const
{
    const Vec2 d = to - from;
    const float length = glm::length(d);
    // Ends that coincide have no direction; the fixed one avoids dividing by zero and gives
    // heading 0.
    const Vec2 dir = length > 1e-4f ? d / length : Vec2(0.0f, 1.0f);
    // x goes first, so heading 0 points along +z and 90 along +x, the same convention
    // surfaceHeight uses for decks.
    const float heading = std::atan2(dir.x, dir.y) * platform::kRadToDeg;
    // Also keeps fmod's argument from going negative, which would put the vehicle behind its
    // starting point.
    if (t < start) return {from, heading};
    // Needs every above zero, or fmod gives NaN. readLevel ensures it by demanding at least the
    // time of the drive.
    const float since = std::fmod(t - start, every);
    return {from + dir * std::min(length, speed * since), heading};
}

// Gives the height of the highest deck covering p, or 0 for bare ground. Ramps take no part in it.
float LevelData::surfaceHeight(Vec2 p) const
{
    float top = 0.0f;
    for (const DeckData& d : decks) {
        const float h = d.pose.heading * platform::kDegToRad;
        // Unit vector along the deck's length; size.y is measured along it and size.x across it.
        const Vec2 along{std::sin(h), std::cos(h)};
        const Vec2 rel = p - d.pose.position;
        // Offset across the deck. Its sign depends on the side, which does not matter because only
        // the magnitude is compared.
        const float x = rel.x * along.y - rel.y * along.x;
        // Points on the edge count as covered, and taking the maximum makes the order of decks
        // irrelevant. For a 10 by 20 deck at the origin with heading 90, p = (8,2) is 2 across and
        // 8 along, so it is covered; p = (2,8) is 8 across, beyond the half width of 5, so it is
        // not.
        if (std::fabs(x) <= d.size.x / 2 && std::fabs(glm::dot(rel, along)) <= d.size.y / 2) top = std::max(top, d.height);
    }
    return top;
}

// Only builds the path, for example levels/car.json under contentDir; whether the file exists
// shows up in loadLevelSet.
std::filesystem::path levelFile(const std::filesystem::path& contentDir, game::VehicleType kind)
{
    return contentDir / "levels" / (std::string(kindName(kind)) + ".json");
}

namespace {

// What a course can hold and still play: each entry becomes bodies, meshes and contacts, and a
// level of thirty thousand parked cars takes gigabytes before its first frame. A typo in a
// length or a clock is refused here, with the field, rather than built.
constexpr std::size_t kMaxLevels = 200;
constexpr std::size_t kMaxObstacles = 300;
constexpr std::size_t kMaxParkedCars = 100;
constexpr std::size_t kMaxKerbs = 300;
constexpr std::size_t kMaxTraffic = 20;
// The lower bound also keeps length / speed finite where the traffic cycle is checked.
constexpr float kSlowestTraffic = 1.0f, kFastestTraffic = 15.0f; // m/s: walking pace to a town street's limit
constexpr std::size_t kMaxPathPoints = 100;
constexpr std::size_t kMaxBays = 300;
// Applied to each list on its own, so a level may have 20 decks and 20 ramps.
constexpr std::size_t kMaxStoreys = 20;         // decks, and ramps up to them
constexpr float kMaxCourseMetres = 1000.0f;   // across one axis; the whole course is drawn and walled
constexpr float kMinCourseMetres = 5.0f;
constexpr float kMaxObstacleLength = 200.0f;  // metres; a wall longer than this is a typo
constexpr float kMinPlaceMetres = 1.0f;       // width or length of the parking place
constexpr float kMaxPlaceMetres = 40.0f;      // the longest bus and trailer fit in well under this
// Also caps a traffic vehicle's cycle and its start, at 30 * 60 = 1800 seconds.
constexpr float kMaxClockMinutes = 30.0f;     // a parking level lasts minutes, not hours
constexpr float kMinClockSeconds = 1.0f;
// A level file is tens of kilobytes; anything near this is not one.
constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

/// A data fault, carried out of the nested readers to the one place that words the message.
struct DataError {
    // Path from the root of the level or file, such as "obstacles[3].length"; empty when the
    // object as a whole is at fault.
    std::string field;
    // Wording that reads on after the field, such as "missing" or "needs a number".
    std::string problem;
};

// Cuts off the fraction, so 5.9 becomes "5". It serves messages only, and a caller whose value may
// have a fraction rounds it first.
std::string whole(float v) { return std::to_string(static_cast<int>(v)); }

// An empty path means the top level: join("", "name") is "name", while join("spawn", "heading") is
// "spawn.heading".
std::string join(const std::string& path, const std::string& field) { return path.empty() ? field : path + "." + field; }
std::string indexed(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Refusing unknown keys stops a misspelt optional field from quietly leaving its default in force.
// The caller must already have checked that this is an object.
void allowOnly(const json& object, const std::string& path, std::initializer_list<std::string_view> names)
{
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (std::string_view n : names) known = known || key == n;
        if (!known) throw DataError{join(path, platform::quotable(key)), "unknown field"};
    }
}

// Returns a reference into the parsed document, valid only while that document lives. An explicit
// null counts as present and is left to the caller's type check.
const json& require(const json& object, const std::string& path, const char* field)
{
    auto it = object.find(field);
    if (it == object.end()) throw DataError{join(path, field), "missing"};
    return *it;
}

float number(const json& v, const std::string& path)
{
    if (!v.is_number()) throw DataError{path, "needs a number"};
    // Read as double so that a value too big for float is caught by the range check before it is
    // narrowed.
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1.0e5) throw DataError{path, "needs a finite number of reasonable size"};
    return static_cast<float>(d);
}

// Without a fallback the field is mandatory. A fallback covers absence only: a present field of
// the wrong type still fails. Ranges are the caller's business, and callers test the fallback
// along with read values.
float numberField(const json& object, const std::string& path, const char* field, std::optional<float> fallback = {})
{
    auto it = object.find(field);
    if (it == object.end()) {
        if (fallback) return *fallback;
        throw DataError{join(path, field), "missing"};
    }
    return number(*it, join(path, field));
}

// No conversion takes place, so 0, 1 or "true" in quotes is refused.
bool boolField(const json& object, const std::string& path, const char* field, bool fallback)
{
    auto it = object.find(field);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) throw DataError{join(path, field), "needs true or false"};
    return it->get<bool>();
}

// The second number is the world's z but is stored in Vec2::y, here and in the rest of the level
// data.
Vec2 point(const json& v, const std::string& path)
{
    if (!v.is_array() || v.size() != 2) throw DataError{path, "needs a point [x, z]"};
    return {number(v[0], indexed(path, 0)), number(v[1], indexed(path, 1))};
}

const json& arrayField(const json& object, const std::string& path, const char* field, std::size_t most)
{
    // Static because the function returns a reference; a local array would be gone by the time the
    // caller loops over it.
    static const json kEmpty = json::array();
    auto it = object.find(field);
    if (it == object.end()) return kEmpty;
    if (!it->is_array()) throw DataError{join(path, field), "needs a list"};
    // Tested before any entry is read, so an oversized list costs no further work.
    if (it->size() > most)
        throw DataError{join(path, field), "lists " + std::to_string(it->size()) + " entries, more than the " + std::to_string(most) +
                                               " a level can hold"};
    return *it;
}

const json& objectField(const json& object, const std::string& path, const char* field)
{
    const json& v = require(object, path, field);
    if (!v.is_object()) throw DataError{join(path, field), "needs an object"};
    return v;
}

/// A parked or moving vehicle's "vehicle" and "color".
void parkedLook(const json& c, const std::string& path, ParkedKind& vehicle, platform::Color& color)
{
    // Both fields are optional; when one is absent, the caller's variable keeps the default it
    // came with.
    if (auto it = c.find("vehicle"); it != c.end()) {
        const std::string wanted = "needs one of car, bus, truck";
        if (!it->is_string()) throw DataError{join(path, "vehicle"), wanted};
        const std::string model = it->get<std::string>();
        if (model == "car") vehicle = ParkedKind::Car;
        else if (model == "bus") vehicle = ParkedKind::Bus;
        else if (model == "truck") vehicle = ParkedKind::Truck;
        else throw DataError{join(path, "vehicle"), wanted + ", not '" + platform::quotable(model) + "'"};
    }
    if (auto it = c.find("color"); it != c.end()) {
        const std::string cp = join(path, "color");
        if (!it->is_array() || it->size() != 3) throw DataError{cp, "needs [red, green, blue], each 0 to 1"};
        float rgb[3];
        for (std::size_t k = 0; k < 3; ++k) {
            rgb[k] = number((*it)[k], indexed(cp, k));
            if (rgb[k] < 0.0f || rgb[k] > 1.0f) throw DataError{indexed(cp, k), "needs 0 to 1"};
        }
        // Alpha is fixed at 1, and a list with a fourth entry has already been refused.
        color = {rgb[0], rgb[1], rgb[2], 1.0f};
    }
}

// Position is mandatory; heading is in degrees and defaults to 0. The course bounds are not tested
// here, which is what poseInside adds.
GroundPose pose(const json& object, const std::string& path)
{
    GroundPose p;
    p.position = point(require(object, path, "position"), join(path, "position"));
    p.heading = numberField(object, path, "heading", 0.0f);
    return p;
}

// Both borders count as inside.
bool inside(Vec2 p, Vec2 lo, Vec2 hi) { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }

/// A point [x, z] that lies inside the level's course.
Vec2 pointInside(const json& object, const std::string& path, const char* field, const LevelData& level)
{
    // The level's courseMin and courseMax must already be filled in.
    const Vec2 p = point(require(object, path, field), join(path, field));
    if (!inside(p, level.courseMin, level.courseMax)) throw DataError{join(path, field), "lies outside the course"};
    return p;
}

/// A pose whose position lies inside the level's course (read before anything placed on it).
GroundPose poseInside(const json& object, const std::string& path, const LevelData& level)
{
    const GroundPose p = pose(object, path);
    // Only the position is tested, not the extent of what stands there.
    if (!inside(p.position, level.courseMin, level.courseMax)) throw DataError{join(path, "position"), "lies outside the course"};
    return p;
}

ObstacleKind obstacleKind(const json& v, const std::string& path)
{
    static constexpr const char* kKinds = "needs one of cone, barrier, wall, pillar, gate, dock";
    if (!v.is_string()) throw DataError{path, kKinds};
    const std::string s = v.get<std::string>();
    if (s == "cone") return ObstacleKind::Cone;
    if (s == "barrier") return ObstacleKind::Barrier;
    if (s == "wall") return ObstacleKind::Wall;
    if (s == "pillar") return ObstacleKind::Pillar;
    if (s == "gate") return ObstacleKind::Gate;
    if (s == "dock") return ObstacleKind::Dock;
    throw DataError{path, std::string(kKinds) + ", not '" + platform::quotable(s) + "'"};
}

/// Default length of the pieces that have one (see ObstacleData::length), metres.
std::optional<float> defaultLength(ObstacleKind kind)
{
    switch (kind) {
    case ObstacleKind::Barrier: return 2.0f;
    case ObstacleKind::Wall: return 6.0f;
    case ObstacleKind::Gate: return 3.0f;
    case ObstacleKind::Dock: return 3.6f;
    // The empty result for these two is what makes readLevel refuse a "length" on them.
    case ObstacleKind::Cone:
    case ObstacleKind::Pillar: break;
    }
    return std::nullopt;
}

// A missing setting means a car park; a present but unknown one is an error rather than a
// fallback.
Setting setting(const json& object)
{
    auto it = object.find("setting");
    if (it == object.end()) return Setting::CarPark;
    const std::string wanted = "needs one of \"car park\", \"street\", \"bus station\", \"freight depot\"";
    if (!it->is_string()) throw DataError{"setting", wanted};
    // Names come from settingName, but the list in the message above is a separate text, so a new
    // setting has to be added to both and to this loop.
    for (auto s : {Setting::CarPark, Setting::Street, Setting::BusStation, Setting::FreightDepot})
        if (it->get<std::string>() == settingName(s)) return s;
    throw DataError{"setting", wanted + ", not '" + platform::quotable(it->get<std::string>()) + "'"};
}

// The pair is width across the heading, then length along it. There is no upper limit here;
// parkPlace sets its own.
Vec2 positiveSize(const json& object, const std::string& path)
{
    const Vec2 size = point(require(object, path, "size"), join(path, "size"));
    if (size.x <= 0.0f || size.y <= 0.0f) throw DataError{join(path, "size"), "needs a positive width and length"};
    return size;
}

// Shared by "parkPlace" and "trailerPlace": field is both the key to look up and the start of the
// paths in messages.
ParkPlaceData parkPlace(const json& v, const char* field, const LevelData& level)
{
    const json& park = objectField(v, "", field);
    allowOnly(park, field, {"position", "heading", "size"});
    ParkPlaceData place;
    place.pose = poseInside(park, field, level);
    place.size = positiveSize(park, field);
    if (!(place.size.x >= kMinPlaceMetres && place.size.y >= kMinPlaceMetres && place.size.x <= kMaxPlaceMetres &&
          place.size.y <= kMaxPlaceMetres))
        throw DataError{join(field, "size"), "needs a width and a length of " + whole(kMinPlaceMetres) + " to " + whole(kMaxPlaceMetres) +
                                                 " metres"};
    return place;
}

/// A deck's or a ramp's height: a real storey at most.
float storeyHeight(const json& object, const std::string& path)
{
    static constexpr float kMaxHeight = 6.0f; // metres: one car-park storey
    const float h = numberField(object, path, "height");
    // The message spells out the 6, so it must change together with kMaxHeight.
    if (h <= 0.0f || h > kMaxHeight) throw DataError{join(path, "height"), "needs more than 0 and at most 6 metres"};
    return h;
}

// Stops at the first fault, so a file with several shows them one load at a time. The vehicle kind
// matters only to the trailer rule.
LevelData readLevel(const json& v, game::VehicleType kind)
{
    if (!v.is_object()) throw DataError{"", "needs an object"};
    // A new level field has to be added to this list too, or files that use it are refused as
    // having an unknown field.
    allowOnly(v, "", {"name", "setting", "timeLimit", "minutes", "seconds", "course", "spawn", "parkPlace", "obstacles",
                      "parkedCars", "traffic", "kerbs", "bays", "decks", "ramps", "trailer", "trailerPlace", "coins", "path"});
    LevelData level;
    const json& name = require(v, "", "name");
    if (!name.is_string() || name.get<std::string>().empty()) throw DataError{"name", "needs a text"};
    level.name = name.get<std::string>();
    level.setting = setting(v);

    level.timeLimit = boolField(v, "", "timeLimit", true);
    // Minutes and seconds are required and checked even when timeLimit is false.
    level.minutes = numberField(v, "", "minutes");
    level.seconds = numberField(v, "", "seconds");
    // Minutes must be whole, while seconds may have a fraction: 1 and 30.5 pass, but 1.5 minutes
    // does not.
    if (level.minutes < 0.0f || level.minutes != std::floor(level.minutes) || level.minutes > kMaxClockMinutes)
        throw DataError{"minutes", "needs a whole number from 0 to " + whole(kMaxClockMinutes)};
    if (level.seconds < 0.0f || level.seconds > 59.0f) throw DataError{"seconds", "needs 0 to 59"};
    // Under a second the clock runs out before the player sees the level.
    if (level.clockSeconds() < kMinClockSeconds) throw DataError{"seconds", "the clock needs some time: a second at least"};

    // Has to stay ahead of the spawn, the places and the lists below, whose positions are tested
    // against these bounds.
    const json& course = objectField(v, "", "course");
    allowOnly(course, "course", {"min", "max"});
    level.courseMin = point(require(course, "course", "min"), "course.min");
    level.courseMax = point(require(course, "course", "max"), "course.max");
    if (level.courseMin.x >= level.courseMax.x || level.courseMin.y >= level.courseMax.y)
        throw DataError{"course.max", "needs to lie beyond course.min on both axes"};
    const Vec2 extent = level.courseMax - level.courseMin;
    // The shorter side is held to the minimum and the longer one to the maximum, so a course of 4
    // by 50 metres fails.
    if (std::min(extent.x, extent.y) < kMinCourseMetres || std::max(extent.x, extent.y) > kMaxCourseMetres)
        throw DataError{"course.max", "needs a course " + whole(kMinCourseMetres) + " to " + whole(kMaxCourseMetres) +
                                          " metres across on both axes"};

    const json& spawn = objectField(v, "", "spawn");
    allowOnly(spawn, "spawn", {"position", "heading"});
    level.spawn = poseInside(spawn, "spawn", level);

    level.parkPlace = parkPlace(v, "parkPlace", level);

    const json& obstacles = arrayField(v, "", "obstacles", kMaxObstacles);
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        const std::string path = indexed("obstacles", i);
        const json& o = obstacles[i];
        if (!o.is_object()) throw DataError{path, "needs an object"};
        allowOnly(o, path, {"type", "position", "heading", "length"});
        ObstacleData d;
        // Read before the length, because the kind decides whether a length is allowed and what
        // its default is.
        d.kind = obstacleKind(require(o, path, "type"), join(path, "type"));
        d.pose = poseInside(o, path, level);
        if (const auto fallback = defaultLength(d.kind)) {
            d.length = numberField(o, path, "length", fallback);
            if (!(d.length > 0.0f && d.length <= kMaxObstacleLength))
                throw DataError{join(path, "length"), "needs a positive number up to " + whole(kMaxObstacleLength)};
        } else if (o.contains("length")) {
            // Refused rather than ignored, so nobody believes that the length of a cone has an
            // effect.
            throw DataError{join(path, "length"), "only barriers, walls, gates and docks have a length"};
        }
        level.obstacles.push_back(d);
    }

    const json& cars = arrayField(v, "", "parkedCars", kMaxParkedCars);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const std::string path = indexed("parkedCars", i);
        const json& c = cars[i];
        if (!c.is_object()) throw DataError{path, "needs an object"};
        allowOnly(c, path, {"position", "heading", "color", "vehicle"});
        ParkedCarData d;
        d.pose = poseInside(c, path, level);
        parkedLook(c, path, d.vehicle, d.color);
        level.parkedCars.push_back(d);
    }

    const json& traffic = arrayField(v, "", "traffic", kMaxTraffic);
    for (std::size_t i = 0; i < traffic.size(); ++i) {
        const std::string path = indexed("traffic", i);
        const json& c = traffic[i];
        if (!c.is_object()) throw DataError{path, "needs an object"};
        allowOnly(c, path, {"vehicle", "color", "from", "to", "speed", "every", "start"});
        TrafficData d;
        parkedLook(c, path, d.vehicle, d.color);
        d.from = pointInside(c, path, "from", level);
        d.to = pointInside(c, path, "to", level);
        const float length = glm::length(d.to - d.from);
        // Also guarantees that poseAt has a direction to work out.
        if (length < 1.0f) throw DataError{join(path, "to"), "needs to lie at least 1 m from 'from'"};
        d.speed = numberField(c, path, "speed", d.speed);
        if (!(d.speed >= kSlowestTraffic && d.speed <= kFastestTraffic))
            throw DataError{join(path, "speed"), "needs " + whole(kSlowestTraffic) + " to " + whole(kFastestTraffic) + " m/s"};
        d.every = numberField(c, path, "every", d.every);
        // A cycle shorter than the drive would make poseAt jump back before reaching the end. For
        // 30 m at 4 m/s the drive takes 7.5 s, so 7 is refused, with the message rounding up to 8,
        // while 7.5 passes. The default is tested too, so a long or slow drive may need its own
        // "every".
        if (!(d.every >= length / d.speed && d.every <= kMaxClockMinutes * 60.0f))
            throw DataError{join(path, "every"), "needs at least the " + whole(std::ceil(length / d.speed)) +
                                                     " s the drive takes, and at most a clock's length"};
        d.start = numberField(c, path, "start", d.start);
        if (!(d.start >= 0.0f && d.start <= kMaxClockMinutes * 60.0f))
            throw DataError{join(path, "start"), "needs 0 to a clock's length, in seconds"};
        level.traffic.push_back(d);
    }

    const json& kerbs = arrayField(v, "", "kerbs", kMaxKerbs);
    for (std::size_t i = 0; i < kerbs.size(); ++i) {
        const std::string path = indexed("kerbs", i);
        const json& k = kerbs[i];
        if (!k.is_object()) throw DataError{path, "needs an object"};
        allowOnly(k, path, {"from", "to"});
        KerbData d;
        d.from = pointInside(k, path, "from", level);
        d.to = pointInside(k, path, "to", level);
        if (glm::length(d.to - d.from) < 0.1f) throw DataError{join(path, "to"), "needs to lie apart from 'from'"};
        level.kerbs.push_back(d);
    }

    const json& bays = arrayField(v, "", "bays", kMaxBays);
    for (std::size_t i = 0; i < bays.size(); ++i) {
        const std::string path = indexed("bays", i);
        if (!bays[i].is_object()) throw DataError{path, "needs an object"};
        allowOnly(bays[i], path, {"position", "heading", "size"});
        // The braces fill the members in order and are evaluated left to right, so a faulty
        // position is reported before a faulty size.
        level.bays.push_back({poseInside(bays[i], path, level), positiveSize(bays[i], path)});
    }
    const json& decks = arrayField(v, "", "decks", kMaxStoreys);
    for (std::size_t i = 0; i < decks.size(); ++i) {
        const std::string path = indexed("decks", i);
        if (!decks[i].is_object()) throw DataError{path, "needs an object"};
        allowOnly(decks[i], path, {"position", "heading", "size", "height"});
        level.decks.push_back({poseInside(decks[i], path, level), positiveSize(decks[i], path), storeyHeight(decks[i], path)});
    }
    const json& ramps = arrayField(v, "", "ramps", kMaxStoreys);
    for (std::size_t i = 0; i < ramps.size(); ++i) {
        const std::string path = indexed("ramps", i);
        if (!ramps[i].is_object()) throw DataError{path, "needs an object"};
        allowOnly(ramps[i], path, {"position", "heading", "size", "height"});
        RampData r{poseInside(ramps[i], path, level), positiveSize(ramps[i], path), storeyHeight(ramps[i], path)};
        // Steeper than 1 in 6 grounds a car's belly at the crest.
        static constexpr float kSteepest = 1.0f / 6.0f;
        // size.y is the ramp's length along its heading: 12 m may rise 2 m, and a rise of 3 m
        // needs 18 m.
        if (r.height > r.size.y * kSteepest) throw DataError{join(path, "height"), "makes the ramp steeper than 1 in 6"};
        level.ramps.push_back(r);
    }

    level.trailer = boolField(v, "", "trailer", false);
    // Settled before trailerPlace, which depends on level.trailer. A towing level may still leave
    // the place out.
    if (level.trailer && kind != game::VehicleType::Truck) throw DataError{"trailer", "only truck levels tow a trailer"};
    if (v.contains("trailerPlace")) {
        if (!level.trailer) throw DataError{"trailerPlace", "only levels with a trailer have one"};
        level.trailerPlace = parkPlace(v, "trailerPlace", level);
    }

    // The index is the number of collisions, so all four entries are needed. When the field is
    // absent, level.coins keeps its initial value.
    if (auto it = v.find("coins"); it != v.end()) {
        if (!it->is_array() || it->size() != 4) throw DataError{"coins", "needs [0 collisions, 1, 2, 3], whole coins"};
        std::array<int, 4> c{};
        for (std::size_t k = 0; k < 4; ++k) {
            static constexpr float kMostCoins = 10000.0f; // more than the dearest vehicle
            const float n = number((*it)[k], indexed("coins", k));
            // Whole and within the limit, so the cast to int below loses nothing. The message
            // repeats the 10000 and must change with kMostCoins.
            if (n < 0.0f || n > kMostCoins || n != std::floor(n))
                throw DataError{indexed("coins", k), "needs a whole number from 0 to 10000"};
            c[k] = static_cast<int>(n);
        }
        level.coins = c;
    }

    const json& path = arrayField(v, "", "path", kMaxPathPoints);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const std::string at = indexed("path", i);
        RouteHint hint;
        // A point may be a bare [x, z] or an object with flags; the bare form leaves the hint's
        // flags at their defaults.
        if (path[i].is_object()) {
            allowOnly(path[i], at, {"at", "reverse", "kerbside"});
            hint.at = point(require(path[i], at, "at"), join(at, "at"));
            hint.reverse = boolField(path[i], at, "reverse", false);
            hint.kerbside = boolField(path[i], at, "kerbside", false);
            // In a path of three points only path[2] may be kerbside, and only together with
            // reverse.
            if (hint.kerbside && (!hint.reverse || i + 1 != path.size()))
                throw DataError{join(at, "kerbside"), "belongs on the last point, one marked reverse"};
        } else {
            hint.at = point(path[i], at);
        }
        // Placed after both branches so that either form of point is tested.
        if (!inside(hint.at, level.courseMin, level.courseMax)) throw DataError{at, "lies outside the course"};
        level.path.push_back(hint);
    }
    return level;
}

// Counts the line breaks before the offset, giving lines numbered from 1. The second loop
// condition is needed because the parser can report a position past the last character when the
// text ends too early.
std::string lineOf(const std::string& text, std::size_t byte)
{
    int line = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return std::to_string(line);
}

} // namespace

// The error text is written only on failure and is left alone on success. One faulty level refuses
// the whole set.
std::optional<LevelSet> parseLevelSet(const std::string& text, const std::string& sourceName, game::VehicleType kind,
                                      std::string& error)
{
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        // This handler must precede the next: parse_error derives from json::exception, and only
        // it carries the byte offset that gives the line.
        error = sourceName + ": line " + lineOf(text, e.byte) + ": not valid JSON (" + platform::quotable(e.what(), 300) + ")";
        return std::nullopt;
    } catch (const json::exception& e) {
        // A number too large for any type is reported apart from syntax errors.
        error = sourceName + ": not valid JSON (" + platform::quotable(e.what(), 300) + ")";
        return std::nullopt;
    }
    // These three live outside the try block so that its handler can tell which level was being
    // read.
    bool inLevel = false;
    std::size_t current = 0;
    std::string levelName;
    try {
        if (!root.is_object()) throw DataError{"", "needs an object with 'kind' and 'levels'"};
        allowOnly(root, "", {"kind", "levels"});
        const json& k = require(root, "", "kind");
        const std::string wanted(game::kindPrefix(kind));
        // Keeps one vehicle's file from being loaded under another kind.
        if (!k.is_string() || k.get<std::string>() != wanted) throw DataError{"kind", "needs \"" + wanted + "\" in this file"};
        const json& levels = require(root, "", "levels");
        if (!levels.is_array() || levels.empty()) throw DataError{"levels", "needs a list of at least one level"};
        if (levels.size() > kMaxLevels)
            throw DataError{"levels", "lists " + std::to_string(levels.size()) + " levels, more than " + std::to_string(kMaxLevels)};
        LevelSet set;
        set.kind = kind;
        // Set only after the root's own checks, so faults in the root are reported without a level
        // number.
        inLevel = true;
        for (current = 0; current < levels.size(); ++current) {
            const json& lv = levels[current];
            // The name is fetched ahead of readLevel so that a message about any fault in the
            // level can quote it. The contains test must come first, as indexing a const object
            // with a missing key is undefined. An unnamed level clears the text, so the previous
            // level's name is not reported.
            const bool named = lv.is_object() && lv.contains("name") && lv["name"].is_string();
            levelName = named ? lv["name"].get<std::string>() : std::string();
            set.levels.push_back(readLevel(lv, kind));
        }
        return set;
    } catch (const DataError& e) {
        std::ostringstream out;
        out << sourceName << ": ";
        if (inLevel) {
            // Counted from 0 like the list indices in field paths, so the first level is "level
            // 0".
            out << "level " << current;
            if (!levelName.empty()) out << " (\"" << platform::quotable(levelName) << "\")";
            out << ": ";
        }
        // A complete message reads like: car.json: level 2 ("Quay"): field 'spawn.heading': needs
        // a number.
        if (e.field.empty()) out << e.problem;
        else out << "field '" << e.field << "': " << e.problem;
        error = out.str();
        return std::nullopt;
    }
}

std::optional<LevelSet> loadLevelSet(const std::filesystem::path& file, game::VehicleType kind, std::string& error)
{
    std::error_code ec;
    // The size is tested before reading, so a huge file is never pulled into memory. The
    // error_code form does not throw; if the size cannot be found, the opening below decides what
    // is reported.
    if (const auto bytes = std::filesystem::file_size(file, ec); !ec && bytes > kMaxFileBytes) {
        error = file.string() + ": is " + std::to_string(bytes) + " bytes, more than a level file can be";
        return std::nullopt;
    }
    // Binary mode keeps the bytes as they are on disk, without line-end translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, and parseLevelSet then reports it as invalid JSON.
    text << in.rdbuf();
    return parseLevelSet(text.str(), file.string(), kind, error);
}

} // namespace scenes
