/*
 * Checks the vehicle JSON loader from both sides: the shipped car, bus and truck files must load
 * with plausible handling numbers, and damaged input must be refused with a VehicleDataError that
 * points at the cause. The shipped files are themselves under test, so a content edit alone can
 * make these tests fail. Bad entries are made by changing a parsed copy of the shipped car file
 * and passing its text to parseVehicles, which takes the content and a file name separately and so
 * needs no temporary files.
 */
#include <cmath>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "scenes/vehicle_data.h"

using game::VehicleType;
using scenes::VehicleCatalog;
using scenes::VehicleDataError;

namespace {

// Copies the raw characters, whitespace included. A file that cannot be opened gives an empty
// string rather than an error, so the failure only shows when the text is parsed.
std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::filesystem::path kContent = VELMORA_SOURCE_DATA_DIR;

// The minimum is a floor, so adding vehicles to a file never breaks the test, while removing them
// can.
struct KindCase {
    VehicleType kind;
    std::size_t minimum;
};

} // namespace

TEST(VehicleData, ShippedFilesLoadWithEnoughVehiclesPerKind)
{
    for (const KindCase c : {KindCase{VehicleType::Car, 4}, KindCase{VehicleType::Bus, 3}, KindCase{VehicleType::Truck, 3}}) {
        const VehicleCatalog catalog = scenes::loadVehicles(kContent, c.kind);
        EXPECT_GE(catalog.vehicles.size(), c.minimum) << scenes::vehicleFileName(c.kind);
        // An empty list is expected to be refused at load (see BadFileLevelErrors), so there is a
        // first vehicle to look at.
        EXPECT_EQ(catalog.vehicles.front().price, 0) << "vehicle 0 is owned from the start";
        for (const auto& v : catalog.vehicles) {
            EXPECT_EQ(v.kind, c.kind);
            EXPECT_GE(v.gearRatio.size(), 5u);
            // Top speed has to stay strictly under 80% of steerLimitZeroMph: with a value of 150,
            // it must be below 120 mph.
            EXPECT_LT(v.topSpeedMph(), 0.8f * v.steerLimitZeroMph()) << v.name;
        }
    }
}

TEST(VehicleData, KindsHandleLikeTheirKind)
{
    const auto cars = scenes::loadVehicles(kContent, VehicleType::Car).vehicles;
    const auto buses = scenes::loadVehicles(kContent, VehicleType::Bus).vehicles;
    const auto trucks = scenes::loadVehicles(kContent, VehicleType::Truck).vehicles;
    // Turning radius at standstill: wheelbase / tan(steer limit).
    auto turning = [](const scenes::VehicleSpec& v) {
        // MaxSteerInput is in degrees and std::tan takes radians. A wheelbase of 2.7 at 35 degrees
        // gives about 3.9, and 6.0 at the same angle about 8.6.
        return (v.frontZ - v.rearZ) / std::tan(v.MaxSteerInput * platform::kDegToRad);
    };
    // Each car is compared with each bus, so the widest-turning car must still beat the
    // tightest-turning bus.
    for (const auto& car : cars)
        for (const auto& bus : buses) {
            EXPECT_LT(turning(car), turning(bus)) << car.name << " vs " << bus.name;
            EXPECT_GT(bus.length, car.length);
        }
    // With a heaviest car of 1500, each truck must weigh more than 4500.
    for (const auto& truck : trucks)
        for (const auto& car : cars) EXPECT_GT(truck.mass, 3 * car.mass) << truck.name;
}

TEST(VehicleData, KphTopSpeedConvertsToMph)
{
    scenes::VehicleSpec v;
    v.speedType = game::SpeedType::KPH;
    v.m_Topspeed = 36.0f; // 10 m/s
    // 10 m/s * 3600 / 1609.344 is 22.369363 mph; the tolerance leaves room for float rounding.
    EXPECT_NEAR(v.topSpeedMph(), 22.369363f, 1e-4f);
}

// Each bad entry must name the file, the vehicle and the field it trips on.
TEST(VehicleData, BadDataNamesFileEntryAndField)
{
    const std::string good = readFile(kContent / "vehicles" / "car.json");
    // The field is the exact path the error must report: dots for nested objects, a zero-based
    // index in brackets for array elements.
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        const char* field;
    };
    // Each edit touches vehicle 1, so the expected entry text is the same for the whole table.
    // Assigning to a key that does not exist adds it, so the "misspelt" case leaves the real
    // m_Topspeed in place and checks that an unknown key is refused. 1e300 is a valid JSON number
    // but beyond the range of a float.
    const Case cases[] = {
        {"missing field", [](nlohmann::json& j) { j["vehicles"][1].erase("mass"); }, "mass"},
        {"wrong type", [](nlohmann::json& j) { j["vehicles"][1]["EngineTorque"] = "lots"; }, "EngineTorque"},
        {"negative", [](nlohmann::json& j) { j["vehicles"][1]["wheels"]["radius"] = -0.3; }, "wheels.radius"},
        {"four gears", [](nlohmann::json& j) { j["vehicles"][1]["gearRatio"] = {2, 1.5, 1, 0.8}; }, "gearRatio"},
        {"zero gear", [](nlohmann::json& j) { j["vehicles"][1]["gearRatio"][2] = 0; }, "gearRatio[2]"},
        {"drive type", [](nlohmann::json& j) { j["vehicles"][1]["driveType"] = "AllWheels"; }, "driveType"},
        {"palette size", [](nlohmann::json& j) { j["vehicles"][1]["palette"].erase(0); }, "palette"},
        {"colour", [](nlohmann::json& j) { j["vehicles"][1]["palette"][3] = "red"; }, "palette[3]"},
        {"misspelt", [](nlohmann::json& j) { j["vehicles"][1]["m_TopSpeed"] = 30; }, "m_TopSpeed"},
        {"too fast to steer", [](nlohmann::json& j) { j["vehicles"][1]["m_Topspeed"] = 95; }, "m_Topspeed"},
        {"helper share", [](nlohmann::json& j) { j["vehicles"][1]["m_SteerHelper"] = 1.5; }, "m_SteerHelper"},
        {"axles", [](nlohmann::json& j) { j["vehicles"][1]["wheels"]["front"]["z"] = -2.0; }, "wheels.front.z"},
        // Valid numbers no vehicle could drive with.
        {"feather weight", [](nlohmann::json& j) { j["vehicles"][1]["mass"] = 1e-30; }, "mass"},
        {"infinite ratio", [](nlohmann::json& j) { j["vehicles"][1]["gearRatio"][0] = 1e300; }, "gearRatio[0]"},
        {"no torque", [](nlohmann::json& j) { j["vehicles"][1]["EngineTorque"] = 0.001; }, "EngineTorque"},
        {"dust wheels", [](nlohmann::json& j) { j["vehicles"][1]["wheels"]["radius"] = 1e-6; }, "wheels.radius"},
        {"twenty gears", [](nlohmann::json& j) { j["vehicles"][1]["gearRatio"] = std::vector<double>(20, 1.0); }, "gearRatio"},
        {"a flat car", [](nlohmann::json& j) { j["vehicles"][1]["dimensions"]["height"] = 0.01; }, "dimensions.height"},
        {"a spring of no stiffness", [](nlohmann::json& j) { j["vehicles"][1]["suspension"]["naturalFrequency"] = 1e-30; },
         "suspension.naturalFrequency"},
        {"a rest at full droop", [](nlohmann::json& j) { j["vehicles"][1]["suspension"]["targetPosition"] = 1e-30; },
         "suspension.targetPosition"},
        {"metres of travel", [](nlohmann::json& j) {
             // Two values change here, yet the error has to land on naturalFrequency, so a
             // targetPosition of 0.1 must not be what gets reported.
             j["vehicles"][1]["suspension"]["targetPosition"] = 0.1;
             j["vehicles"][1]["suspension"]["naturalFrequency"] = 3;
         }, "suspension.naturalFrequency"},
    };
    for (const Case& c : cases) {
        // A fresh parse per case keeps one edit from leaking into the next.
        nlohmann::json j = nlohmann::json::parse(good);
        c.edit(j);
        try {
            // Only VehicleDataError is caught, so an exception from the JSON library that escaped
            // parseVehicles would fail the test.
            scenes::parseVehicles(j.dump(), "car.json", VehicleType::Car);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const VehicleDataError& e) {
            EXPECT_EQ(e.file(), "car.json") << c.what;
            // Tied to the shipped car.json: renaming or moving its second vehicle means updating
            // this text.
            EXPECT_EQ(e.entry(), "vehicle 1 (\"Family Sedan\")") << c.what;
            EXPECT_EQ(e.field(), c.field) << c.what;
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

TEST(VehicleData, BadFileLevelErrors)
{
    try {
        scenes::parseVehicles("{\"kind\": \"Car\",\n \"vehicles\": [ }", "car.json", VehicleType::Car);
        ADD_FAILURE() << "broken JSON accepted";
    } catch (const VehicleDataError& e) {
        EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
    // The kind matches the request here, which leaves the empty list as the reason to throw.
    EXPECT_THROW(scenes::parseVehicles(R"({"kind": "Bus", "vehicles": []})", "bus.json", VehicleType::Bus),
                 VehicleDataError);
    try {
        // The content is a good bus file and only the requested kind differs, so the error must
        // name the top-level kind field.
        scenes::parseVehicles(readFile(kContent / "vehicles" / "bus.json"), "bus.json", VehicleType::Truck);
        ADD_FAILURE() << "bus file accepted as trucks";
    } catch (const VehicleDataError& e) {
        EXPECT_EQ(e.field(), "kind");
    }
    try {
        // Even when the folder does not exist, the message must say which file was wanted.
        scenes::loadVehicles("/nonexistent-content", VehicleType::Car);
        ADD_FAILURE();
    } catch (const VehicleDataError& e) {
        EXPECT_NE(std::string(e.what()).find("car.json"), std::string::npos);
    }
}
