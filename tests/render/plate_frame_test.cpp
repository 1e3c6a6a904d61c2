// A plate picture from shared storage, decoded off the frame and scaled down, is what the garage's
// plate panel shows on screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "render/offscreen_engine.h"
#include "scenes/ads_object.h"
#include "scenes/registry.h"
#include "support/picture_files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

int bluePixels(const render_test::OffscreenEngine::Picture& p)
{
    int n = 0;
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4)
        n += (p.rgba[i] < 60 && p.rgba[i + 1] < 90 && p.rgba[i + 2] > 180) ? 1 : 0;
    return n;
}

TEST(PlateFrame, TheGaragesPlatePanelShowsThePicture)
{
    testing_support::TempDir dir{"velmora-plate-frame"};
    const fs::path folder = dir / "sdcard" / "Velmora" / "Plate";
    fs::create_directories(folder);
    // Larger than the plate is shown: it is scaled down, keeping its 4:1 shape.
    ASSERT_TRUE(testing_support::writePng(folder / "plate.png", 2048, 512, 0x1030E0FF));

    platform::EngineConfig config;
    config.logEcho = false;
    config.contentDir = VELMORA_SOURCE_DATA_DIR;
    config.dataDir = dir.path();
    render_test::OffscreenEngine e(config);
    scenes::registerScenes(e.engine());
    e.store().setInt("CarLevelNum", 1);
    scenes::makeAdsObject(e.scene());
    e->scenes().loadScene("Garage Car");
    e.step();
    e.click(*e.scene().find("GarageCanvas/LevelSelectMenu/Level0"));
    e.click(*e.scene().find("GarageCanvas/CarSelectMenu/PlateButton"));
    e->pictures().waitIdle();
    e.step(2);

    OPEN_OR_SKIP(e, 640, 360);
    e.step();
    const auto p = e.picture("plate-panel");
    // The panel's 320 x 90 image at half the reference size holds a 160 x 40 picture.
    EXPECT_GT(bluePixels(p), 4000);
    EXPECT_LT(bluePixels(p), 9000) << "the picture keeps to its image";
}

} // namespace
