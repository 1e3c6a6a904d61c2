// Reverse parallel parking is planned from the vehicle and the place, not from one street: the
// tightest shipped kerbside level, mirrored so the kerb is on the left, parks every car.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "autopilot/autoplay.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace {

using game::VehicleType;
using nlohmann::json;

// An index from 0 into the levels of car.json; it must follow if levels are inserted or moved
// before it.
constexpr int kTightestKerbside = 19;

/// The level's mirror image across its z axis: every x and every heading change sign.
void mirror(json& v)
{
    // Goes into each element; plain numbers in an array then end at the object check below and
    // stay as they are.
    if (v.is_array()) {
        for (json& e : v) mirror(e);
        return;
    }
    if (!v.is_object()) return;
    // Under these keys the first number is x. The loop below leaves them out, as they are done
    // here.
    for (const char* key : {"position", "at", "from", "to"})
        if (v.contains(key)) v[key][0] = -v[key][0].get<double>();
    if (v.contains("heading")) v["heading"] = -v["heading"].get<double>();
    // A path entry is either a bare point, whose x is negated here, or an object, which goes
    // through mirror for its own position and heading.
    for (auto& [key, e] : v.items())
        if (key == "path")
            for (json& p : e)
                if (p.is_array()) p[0] = -p[0].get<double>();
                else mirror(p);
        else if (key != "position" && key != "at" && key != "from" && key != "to") mirror(e);
    if (v.contains("course")) {
        json& c = v["course"];
        // The bounds change places as well as sign: -10 and 30 become -30 and 10. Negating them in
        // place would put min above max, so both are read before either is written.
        const double lo = c["min"][0].get<double>(), hi = c["max"][0].get<double>();
        c["min"][0] = -hi;
        c["max"][0] = -lo;
    }
}

TEST(KerbsideTest, EveryCarBacksIntoAKerbsideSlotWithTheKerbOnTheLeft)
{
    testing_support::TempDir content("velmora-kerbside");
    // Works on a copy, because car.json is overwritten below.
    std::filesystem::copy(VELMORA_SOURCE_DATA_DIR, content.path(), std::filesystem::copy_options::recursive);
    json file = json::parse(std::ifstream(content / "levels/car.json"));
    json level = file["levels"][kTightestKerbside];
    mirror(level);
    ASSERT_LT(level["parkPlace"]["position"][0].get<double>(), 0.0) << "the slot is on the left";
    // The mirrored level is the only one left, so the request below asks for level 0.
    file["levels"] = json::array({level});
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before an engine reads it.
    std::ofstream(content / "levels/car.json") << file.dump();

    platform::EngineConfig config;
    config.logEcho = false;
    config.contentDir = content.path();
    for (int v = 0; v < 4; ++v) {
        for (auto control : {autopilot::Control::Arrows, autopilot::Control::SteeringWheel, autopilot::Control::Tilt}) {
            // A new engine for each of the 12 runs, so none starts from what another left behind.
            testing_support::TestEngine t(config);
            autopilot::AutoplayRequest request;
            request.kind = VehicleType::Car;
            request.level = 0;
            request.vehicle = v;
            request.control = control;
            const auto result = autopilot::finishAutoplay(t.engine(), autopilot::startAutoplay(t.engine(), request, true));
            SCOPED_TRACE(result.vehicleName + " with the " + autopilot::controlName(control));
            EXPECT_EQ(result.error, "");
            EXPECT_TRUE(result.completed) << result.failure;
            EXPECT_EQ(result.collisions, 0);
        }
    }
}

} // namespace
