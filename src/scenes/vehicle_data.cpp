/*
 * Turns the JSON text of one vehicle file into a catalog of range-checked specs, or throws
 * VehicleDataError at the first problem. loadVehicles tests the size, reads the bytes and passes
 * them to parseVehicles, which checks the top-level fields and then hands the list entries one by
 * one to parseVehicle. Values are pulled out through a FieldReader that remembers the names asked
 * for, so its finish() has to run after the last read of that object. Nested objects get a reader
 * of their own and need their own finish().
 */
#include "scenes/vehicle_data.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace scenes {

using nlohmann::json;

namespace {

/// Reads the fields of one JSON object, naming file, entry and field in every error.
class FieldReader {
public:
    // Keeps a reference to `object`, not a copy, so the parsed document must outlive the reader.
    // `prefix` is the dotted path of a nested object and is empty at the top of an entry.
    FieldReader(const json& object, std::string file, std::string entry, std::string prefix = {})
        : mObject(object), mFile(std::move(file)), mEntry(std::move(entry)), mPrefix(std::move(prefix))
    {
        if (!mObject.is_object()) fail("", "must be an object");
    }

    // The prefix makes nested names complete: "wheels." + "front." + "x" is reported as
    // "wheels.front.x". Being noreturn, it lets choice() end without a return value.
    [[noreturn]] void fail(const std::string& field, const std::string& problem) const
    {
        throw VehicleDataError(mFile, mEntry, mPrefix + field, problem);
    }

    // The name is marked as seen before the lookup, and this is what finish() later compares
    // against. The returned reference points into the document. A JSON null counts as present here
    // and is left to the caller's type check.
    const json& need(const std::string& field)
    {
        mSeen.insert(field);
        auto it = mObject.find(field);
        if (it == mObject.end()) fail(field, "is missing");
        return *it;
    }

    float number(const std::string& field, float lo, float hi)
    {
        const json& v = need(field);
        if (!v.is_number()) fail(field, "must be a number");
        const double d = v.get<double>();
        // The range is tested on the double, before narrowing, so 1e300 is refused here instead of
        // turning into an infinite float.
        if (!std::isfinite(d) || d < lo || d > hi)
            fail(field, "must be between " + text(lo) + " and " + text(hi) + ", not " + v.dump());
        return static_cast<float>(d);
    }

    /// A number strictly above `lo`.
    float positive(const std::string& field, float hi, float lo = 0.0f)
    {
        const float v = number(field, lo, hi);
        // Tested on the narrowed float: 1e-60 passes number() with lo = 0 but becomes 0 as a
        // float, and is refused here.
        if (v <= lo) fail(field, "must be greater than " + text(lo));
        return v;
    }

    int integer(const std::string& field, int lo, int hi)
    {
        const json& v = need(field);
        // 5.0 is stored as a floating-point number in JSON and is refused, even though its value
        // is whole.
        if (!v.is_number_integer()) fail(field, "must be a whole number");
        // Read wide first, so 3000000000 fails the range test instead of wrapping round in an int.
        const auto i = v.get<long long>();
        if (i < lo || i > hi) fail(field, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
        return static_cast<int>(i);
    }

    std::string string(const std::string& field)
    {
        const json& v = need(field);
        if (!v.is_string() || v.get<std::string>().empty()) fail(field, "must be a non-empty text");
        return v.get<std::string>();
    }

    // The match is exact, case included. `names` collects the options passed over, so by the time
    // the loop ends without a match it holds the full list for the error text.
    template <typename E, std::size_t N>
    E choice(const std::string& field, const std::pair<const char*, E> (&options)[N])
    {
        const std::string s = string(field);
        std::string names;
        for (const auto& [name, value] : options) {
            if (s == name) return value;
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
        fail(field, "must be one of " + names + ", not \"" + s + "\"");
    }

    // need() marks the object's own name in this reader, but the names inside it are tracked by
    // the new reader. This reader's finish() therefore does not look inside, and the caller has to
    // finish the child too.
    FieldReader object(const std::string& field)
    {
        return FieldReader(need(field), mFile, mEntry, mPrefix + field + ".");
    }

    /// Every field of the object was read: a misspelt name is an error, not a silent default.
    void finish() const
    {
        // Call after the last read: a valid field that has not been asked for yet would be
        // reported as unknown.
        for (const auto& [k, v] : mObject.items())
            if (!mSeen.count(k)) fail(k, "is not a known field");
    }

    // Stream formatting drops trailing zeros, so 0.5 reads "0.5" in a message where std::to_string
    // would give "0.500000".
    static std::string text(float v)
    {
        std::ostringstream os;
        os << v;
        return os.str();
    }

private:
    const json& mObject;
    std::string mFile;
    std::string mEntry;
    std::string mPrefix;
    std::set<std::string> mSeen;
};

// Physical ranges a drivable vehicle lies in. Outside them the simulation breaks down (a car
// of 1e-30 kg is thrown across the map, a ratio of 1e300 becomes infinite) long before a player
// could notice a typo, so the loader refuses them with the field's name.
constexpr float kMinMassKg = 100.0f;        // lighter than a quad bike
constexpr float kMaxMassKg = 60000.0f;      // heavier than a loaded articulated lorry
constexpr float kMinTorqueNm = 10.0f;       // too weak to move any listed vehicle off the line
// Also the upper bound for drag, creep and opposite-pedal torque, which may start from 0 because 0
// switches them off.
constexpr float kMaxTorqueNm = 100000.0f;
constexpr float kMinGearRatio = 0.1f;
constexpr float kMaxGearRatio = 10.0f;
constexpr std::size_t kMinGears = 5;        // the automatic box needs five steps
constexpr std::size_t kMaxGears = 12;
constexpr float kMinLengthM = 1.0f, kMaxLengthM = 30.0f;
constexpr float kMinWidthM = 0.5f, kMaxWidthM = 5.0f;
constexpr float kMinHeightM = 0.5f, kMaxHeightM = 6.0f;
constexpr float kMinWheelRadiusM = 0.1f, kMaxWheelRadiusM = 2.0f;
constexpr float kMinWheelWidthM = 0.05f, kMaxWheelWidthM = 2.0f;
constexpr float kMinWheelMassKg = 1.0f, kMaxWheelMassKg = 1000.0f;
constexpr float kMinTopSpeed = 1.0f;        // km/h or mph; the upper bound is the steering rule
constexpr float kMaxTopSpeed = 500.0f;
// The vehicle panel shows every entry; a kind has a handful.
constexpr std::size_t kMaxVehicles = 64;
// A vehicle file is a few kilobytes; anything near this is not one.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

// The texts in these tables are the spellings accepted in the file, and their order is the order
// an error lists them in.
constexpr std::pair<const char*, game::CarDriveType> kDriveTypes[] = {
    {"FrontWheelDrive", game::CarDriveType::FrontWheelDrive},
    {"RearWheelDrive", game::CarDriveType::RearWheelDrive},
    {"FourWheelDrive", game::CarDriveType::FourWheelDrive},
};
constexpr std::pair<const char*, game::SpeedType> kSpeedTypes[] = {
    {"MPH", game::SpeedType::MPH},
    {"KPH", game::SpeedType::KPH},
};
constexpr std::pair<const char*, BodyStyle> kStyles[] = {
    {"hatchback", BodyStyle::Hatchback}, {"sedan", BodyStyle::Sedan}, {"sports", BodyStyle::Sports},
    {"suv", BodyStyle::Suv},             {"bus", BodyStyle::Bus},     {"truck", BodyStyle::Truck},
    {"tractor", BodyStyle::Tractor},
};
constexpr std::pair<const char*, game::VehicleType> kKinds[] = {
    {"Car", game::VehicleType::Car},
    {"Bus", game::VehicleType::Bus},
    {"Truck", game::VehicleType::Truck},
};

// `v` is an array element with no name of its own, so `field` carries the full label, such as
// "palette[3]", and `r` serves for the error alone.
platform::Color parseColor(FieldReader& r, const std::string& field, const json& v)
{
    // A value that is not text becomes an empty string and fails the length test below, so one
    // message covers both cases.
    const std::string s = v.is_string() ? v.get<std::string>() : std::string();
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (s.size() != 7 || s[0] != '#') r.fail(field, "must be a colour \"#RRGGBB\"");
    float c[3];
    // Two hex digits per channel: for "#FF8000", i = 0 gives 15 * 16 + 15 = 255, or 1.0, i = 1
    // gives 8 * 16 + 0 = 128, or about 0.502, and i = 2 gives 0. Alpha is fixed at 1.
    for (int i = 0; i < 3; ++i) {
        const int hi = hex(s[1 + 2 * i]), lo = hex(s[2 + 2 * i]);
        if (hi < 0 || lo < 0) r.fail(field, "must be a colour \"#RRGGBB\"");
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {c[0], c[1], c[2], 1.0f};
}

// Takes the reader by value so that the temporary from object() can be passed straight in, and
// finishes it here, which the caller could not do.
FrictionCurve parseFriction(FieldReader r)
{
    FrictionCurve f;
    f.extremumSlip = r.positive("extremumSlip", 10.0f);
    f.extremumValue = r.positive("extremumValue", 10.0f);
    f.asymptoteSlip = r.positive("asymptoteSlip", 10.0f);
    f.asymptoteValue = r.number("asymptoteValue", 0.0f, 10.0f);
    f.stiffness = r.number("stiffness", 0.0f, 10.0f);
    // The two slips must be distinct and in rising order: 0.4 and 0.8 pass, 0.4 and 0.4 do not.
    if (f.asymptoteSlip <= f.extremumSlip) r.fail("asymptoteSlip", "must be greater than extremumSlip");
    r.finish();
    return f;
}

// The order of reads matters where a later limit uses an earlier value: the dimensions come before
// the centre of mass and the wheels, and MaxSteerInput and the speed unit before the top speed
// check.
VehicleSpec parseVehicle(const json& j, const std::string& file, int index, game::VehicleType kind)
{
    std::string entry = "vehicle " + std::to_string(index);
    // The name is added before the reader exists, so that later errors can say vehicle 2
    // ("Example") instead of a bare number. The type tests come first because `j` has not been
    // checked at all yet. A missing name is reported by the normal read below.
    if (j.is_object() && j.contains("name") && j["name"].is_string()) entry += " (\"" + j["name"].get<std::string>() + "\")";
    FieldReader r(j, file, entry);

    VehicleSpec v;
    v.kind = kind;
    v.name = r.string("name");
    v.style = r.choice("style", kStyles);
    v.price = r.integer("price", 0, 100000000);
    v.mass = r.number("mass", kMinMassKg, kMaxMassKg);

    FieldReader dim = r.object("dimensions");
    v.length = dim.number("length", kMinLengthM, kMaxLengthM);
    v.width = dim.number("width", kMinWidthM, kMaxWidthM);
    v.height = dim.number("height", kMinHeightM, kMaxHeightM);
    v.clearance = dim.number("clearance", 0.0f, 2.0f);
    // Keeps height minus clearance above zero; the model builder uses that difference as the
    // height of the bodywork.
    if (v.clearance >= v.height) dim.fail("clearance", "must be below the height");
    dim.finish();

    {
        const json& com = r.need("centreOfMass");
        if (!com.is_array() || com.size() != 3 || !com[0].is_number() || !com[1].is_number() || !com[2].is_number())
            r.fail("centreOfMass", "must be three numbers [x, y, z]");
        v.centreOfMass = {com[0].get<float>(), com[1].get<float>(), com[2].get<float>()};
        // x and z are measured from the middle of the body and y from the ground. A width of 1.8
        // allows x from -0.9 to 0.9, while y runs from 0 to the full height.
        if (std::fabs(v.centreOfMass.x) > v.width / 2 || std::fabs(v.centreOfMass.z) > v.length / 2 ||
            v.centreOfMass.y < 0.0f || v.centreOfMass.y > v.height)
            r.fail("centreOfMass", "must lie inside the body");
    }

    v.driveType = r.choice("driveType", kDriveTypes);
    v.EngineTorque = r.number("EngineTorque", kMinTorqueNm, kMaxTorqueNm);
    v.ReverseTorque = r.number("ReverseTorque", kMinTorqueNm, kMaxTorqueNm);
    v.DrivelineDrag = r.number("DrivelineDrag", 0.0f, kMaxTorqueNm);
    v.ReverseTopspeed = r.number("ReverseTopspeed", 0.0f, kMaxTopSpeed);
    v.OppositePedalBrake = r.number("OppositePedalBrake", 0.0f, kMaxTorqueNm);
    v.SteerRate = r.number("SteerRate", 0.0f, 1000.0f);
    v.CreepSpeed = r.number("CreepSpeed", 0.0f, 20.0f);
    v.CreepTorque = r.number("CreepTorque", 0.0f, kMaxTorqueNm);
    v.m_Topspeed = r.number("m_Topspeed", kMinTopSpeed, kMaxTopSpeed);
    v.speedType = r.choice("speedType", kSpeedTypes);
    {
        // Elements of an array have no field names, so they are checked by hand instead of through
        // number().
        const json& g = r.need("gearRatio");
        if (!g.is_array() || g.size() < kMinGears || g.size() > kMaxGears)
            r.fail("gearRatio", "must list " + std::to_string(kMinGears) + " to " + std::to_string(kMaxGears) + " gear ratios");
        for (std::size_t i = 0; i < g.size(); ++i) {
            // Something that is not a number is read as 0, which lies below the range, so the
            // single test that follows refuses it as well. dump() still prints what the file
            // really held.
            const double ratio = g[i].is_number() ? g[i].get<double>() : 0.0;
            if (!(ratio >= kMinGearRatio && ratio <= kMaxGearRatio))
                r.fail("gearRatio[" + std::to_string(i) + "]", "must be a number between " + FieldReader::text(kMinGearRatio) +
                                                                  " and " + FieldReader::text(kMaxGearRatio) + ", not " + g[i].dump());
            v.gearRatio.push_back(static_cast<float>(ratio));
        }
    }
    // Feeds the top speed check below: 25 degrees gives a fade-out at 3 * 25 = 75 mph, so the top
    // speed must stay under 0.8 * 75 = 60 mph. It must be above 0, or no top speed could pass.
    v.MaxSteerInput = r.positive("MaxSteerInput", 60.0f);
    v.m_SteerHelper = r.number("m_SteerHelper", 0.0f, 1.0f);
    v.m_SlipLimit = r.positive("m_SlipLimit", 1.0f);
    v.m_Downforce = r.number("m_Downforce", 0.0f, 10000.0f);
    // A parking vehicle must always steer the way the player turns: the steering limit falls
    // with speed and reaches 0 at three times MaxSteerInput.
    if (v.topSpeedMph() >= 0.8f * v.steerLimitZeroMph())
        r.fail("m_Topspeed", "must stay below 80 % of the speed at which steering fades out (3 x MaxSteerInput = " +
                                 std::to_string(static_cast<int>(v.steerLimitZeroMph())) + " mph)");

    FieldReader w = r.object("wheels");
    v.wheelRadius = w.number("radius", kMinWheelRadiusM, kMaxWheelRadiusM);
    v.wheelWidth = w.number("width", kMinWheelWidthM, kMaxWheelWidthM);
    v.wheelMass = w.number("mass", kMinWheelMassKg, kMaxWheelMassKg);
    FieldReader front = w.object("front");
    // The right-hand wheel's x, strictly above 0: the left wheel is placed at -x, so 0 would put
    // both in the same spot.
    v.frontX = front.positive("x", v.width);
    v.frontZ = front.number("z", -v.length, v.length);
    front.finish();
    FieldReader rear = w.object("rear");
    v.rearX = rear.positive("x", v.width);
    v.rearZ = rear.number("z", -v.length, v.length);
    rear.finish();
    // z points forward, so the front axle needs the larger value. Equal values would leave no
    // wheelbase.
    if (v.frontZ <= v.rearZ) w.fail("front.z", "must be ahead of rear.z");
    // Comes after both axles were read, since "front" and "rear" count as fields of this object.
    w.finish();

    FieldReader s = r.object("suspension");
    v.targetPosition = s.positive("targetPosition", 1.0f);
    v.naturalFrequency = s.positive("naturalFrequency", 100.0f);
    v.dampingRatio = s.positive("dampingRatio", 5.0f);
    v.forceShift = s.number("forceShift", -2.0f, 2.0f);
    s.finish();

    v.forwardFriction = parseFriction(r.object("forwardFriction"));
    v.sidewaysFriction = parseFriction(r.object("sidewaysFriction"));

    {
        const json& p = r.need("palette");
        // The count matches the fixed array of eight in VehicleSpec, so the loop can index both
        // without further checks.
        if (!p.is_array() || p.size() != 8) r.fail("palette", "must list exactly 8 colours");
        for (std::size_t i = 0; i < 8; ++i) v.palette[i] = parseColor(r, "palette[" + std::to_string(i) + "]", p[i]);
    }
    // The last read of the entry is above; a new field has to be read before this line.
    r.finish();
    return v;
}

} // namespace

// The base class is initialised before the members, so the message is built from the three strings
// before they are moved away. Empty parts are left out together with their punctuation. `problem`
// starts with a verb, so the whole reads like: car.json: vehicle 2: field "mass" is missing.
VehicleDataError::VehicleDataError(std::string file, std::string entry, std::string field, const std::string& problem)
    : std::runtime_error(file + ": " + (entry.empty() ? "" : entry + ": ") +
                         (field.empty() ? "" : "field \"" + field + "\" ") + problem),
      mFile(std::move(file)),
      mEntry(std::move(entry)),
      mField(std::move(field))
{
}

float VehicleSpec::topSpeedMph() const
{
    // The km/h branch goes through metres per second: 90 km/h is 25 m/s, or about 56 mph.
    return speedType == game::SpeedType::MPH ? m_Topspeed : m_Topspeed / game::kMsToKph * game::kMsToMph;
}

std::string vehicleFileName(game::VehicleType kind)
{
    switch (kind) {
    case game::VehicleType::Car: return "car.json";
    case game::VehicleType::Bus: return "bus.json";
    case game::VehicleType::Truck: return "truck.json";
    }
    // Reached for a kind without a case above.
    return "unknown.json";
}

VehicleCatalog parseVehicles(const std::string& text, const std::string& sourceName, game::VehicleType kind)
{
    json root;
    try {
        // Both handlers turn the library's exceptions into VehicleDataError. parse_error derives
        // from json::exception, so it has to be caught first.
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        // The library's message carries the line and column.
        throw VehicleDataError(sourceName, "", "", std::string("is not valid JSON: ") + e.what());
    } catch (const json::exception& e) {
        // A number too large for any type is reported apart from syntax errors.
        throw VehicleDataError(sourceName, "", "", std::string("is not valid JSON: ") + e.what());
    }
    // With an empty entry, errors at this level name just the file and the field. A root that is
    // not an object already fails in this constructor.
    FieldReader r(root, sourceName, "");
    const game::VehicleType fileKind = r.choice("kind", kKinds);
    // The file states its own kind, so the contents of bus.json saved as car.json are refused
    // instead of loading buses as cars.
    if (fileKind != kind)
        r.fail("kind", "is \"" + std::string(game::kindPrefix(fileKind)) + "\" but this file holds the " +
                           std::string(game::kindPrefix(kind)) + " vehicles");
    const json& list = r.need("vehicles");
    if (!list.is_array() || list.empty() || list.size() > kMaxVehicles)
        r.fail("vehicles", "must list 1 to " + std::to_string(kMaxVehicles) + " vehicles");
    // Finished before the entries are parsed, so a misspelt top-level name is reported ahead of an
    // error inside a vehicle.
    r.finish();

    VehicleCatalog catalog;
    catalog.kind = kind;
    catalog.source = sourceName;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        VehicleSpec v = parseVehicle(list[i], sourceName, static_cast<int>(i), kind);
        // Names must be unique within the file, compared exactly. insert() reports a repeat
        // through its second value. The entry number counts from 0, as in the catalog.
        if (!names.insert(v.name).second)
            throw VehicleDataError(sourceName, "vehicle " + std::to_string(i), "name", "repeats \"" + v.name + "\"");
        catalog.vehicles.push_back(std::move(v));
    }
    return catalog;
}

VehicleCatalog loadVehicles(const std::filesystem::path& contentDir, game::VehicleType kind)
{
    const std::filesystem::path file = contentDir / "vehicles" / vehicleFileName(kind);
    std::error_code ec;
    // The error_code form does not throw. If the size cannot be read, as for a missing file, the
    // test is skipped and opening the file below reports the problem. The size is checked first so
    // that a huge file is not read into memory.
    if (const auto bytes = std::filesystem::file_size(file, ec); !ec && bytes > kMaxFileBytes)
        throw VehicleDataError(file.string(), "", "", "is " + std::to_string(bytes) + " bytes, more than a vehicle file can be");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw VehicleDataError(file.string(), "", "", "cannot be opened");
    std::ostringstream text;
    // An empty file gives empty text here, which the parser then refuses as invalid JSON.
    text << in.rdbuf();
    VehicleCatalog c = parseVehicles(text.str(), file.string(), kind);
    // Replaces the source that parseVehicles set from the printable name with the path itself.
    c.source = file;
    return c;
}

} // namespace scenes
