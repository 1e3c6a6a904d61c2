// Found by fuzzing: a number too large for any type made the JSON reader throw past the loaders.
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/settings.h"
#include "scenes/level_data.h"
#include "scenes/vehicle_data.h"

TEST(DataFiles, NumberOverflowIsABadFileNotACrash)
{
    const std::string overflow = R"({"kind": "car", "adAppId": 998989E89809})";
    platform::Log log;
    log.setEcho(false);
    platform::Settings settings;
    EXPECT_FALSE(settings.parse(overflow, "settings.json", log));
    EXPECT_TRUE(log.contains(platform::LogLevel::Error, "settings.json: not valid JSON"));

    std::string error;
    EXPECT_FALSE(scenes::parseLevelSet(overflow, "car.json", game::VehicleType::Car, error));
    EXPECT_NE(error.find("car.json"), std::string::npos);

    EXPECT_THROW(scenes::parseVehicles(overflow, "car.json", game::VehicleType::Car), std::exception);
}
