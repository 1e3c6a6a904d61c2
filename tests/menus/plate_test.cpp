// Plate pictures come from shared storage, which other apps write: whatever they leave there,
// the garage stays responsive and nothing outside the plate folder is read.
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "menu_fixture.h"
#include "menus/image_loader.h"
#include "menus/plate_folder.h"
#include "menus/plate_loader.h"
#include "platform/image/confined_folder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/widgets.h"
#include "support/picture_files.h"
#include "support/temp_dir.h"

namespace menus_test {
namespace {

namespace fs = std::filesystem;

class PlateTest : public MenuTest {
protected:
    fs::path plateFolder() { return dir.path() / "sdcard" / "Velmora" / "Plate"; }
    void openCarGarage()
    {
        t.store().setInt("CarLevelNum", 1);
        loadGarage("Garage Car");
        click("GarageCanvas/LevelSelectMenu/Level0");
    }
    /// Waits for the decoding thread, then runs the frames that put its pictures on screen.
    void showPlates()
    {
        t.step();
        t->pictures().waitIdle();
        t.step(2);
    }
    platform::TexturePtr screenPlate() { return t.scene().findObjectOfType<game::ImageLoader>()->Plate->sprite; }
    platform::TexturePtr modelPlate()
    {
        auto* plates = t.scene().findWithTag("Player")->getComponent<game::PlateLoader>();
        return plates->target1->getComponent<platform::MeshRenderer>()->material->mainTexture;
    }
};

TEST_F(PlateTest, FifoInTheFolderNeverHoldsUpTheGarage)
{
    fs::create_directories(plateFolder());
    ASSERT_EQ(::mkfifo((plateFolder() / "a-plate.png").c_str(), 0644), 0);
    ASSERT_TRUE(testing_support::writePng(plateFolder() / "b-plate.png", 64, 16, 0x2040A0FF));

    // A FIFO swapped in for a listed file after the listing: refused at once, not waited on.
    std::string reason;
    auto folder = platform::ConfinedFolder::open(dir.path(), "sdcard/Velmora/Plate", false, reason);
    ASSERT_TRUE(folder) << reason;
    EXPECT_FALSE(folder->openFile("a-plate.png", reason).ok());
    EXPECT_EQ(reason, "it is not a file");
    EXPECT_EQ(folder->fileNames(), std::vector<std::string>{"b-plate.png"}) << "a FIFO is not listed as a file";

    openCarGarage();
    showPlates();
    ASSERT_NE(screenPlate(), nullptr);
    EXPECT_EQ(screenPlate()->width, 64);
}

TEST_F(PlateTest, LinksOutOfTheFolderAreRefused)
{
    testing_support::TempDir outside{"velmora-outside"};
    ASSERT_TRUE(testing_support::writePng(outside / "secret.png", 32, 8, 0xFF0000FF));
    fs::create_directories(outside / "Plate");
    ASSERT_TRUE(testing_support::writePng(outside / "Plate" / "plate.png", 32, 8, 0xFF0000FF));

    // A link to a picture outside, inside the folder.
    fs::create_directories(plateFolder());
    fs::create_symlink(outside / "secret.png", plateFolder() / "a-link.png");
    fs::create_symlink("/etc/passwd", plateFolder() / "b-passwd");
    openCarGarage();
    showPlates();
    EXPECT_EQ(screenPlate(), nullptr);
    EXPECT_EQ(modelPlate(), nullptr);

    // The plate folder itself, or a folder on the way to it, a link to a folder outside.
    for (const fs::path& link : {plateFolder(), plateFolder().parent_path()}) {
        SCOPED_TRACE(link.string());
        fs::remove_all(dir.path() / "sdcard");
        fs::create_directories(link.parent_path());
        fs::create_symlink(link == plateFolder() ? outside / "Plate" : outside.path(), link);
        t.log().clear();
        load("Garage Car");
        showPlates();
        EXPECT_EQ(screenPlate(), nullptr);
        EXPECT_TRUE(t.log().contains("ImageLoader: cannot open the plate folder: " + link.string() + ": it is a link"))
            << t.log().lines().back().text;
    }
}

TEST_F(PlateTest, ThousandsOfOtherFilesCostAFewLogLinesAndThePictureStillShows)
{
    constexpr int kOtherFiles = 5000;
    fs::create_directories(plateFolder());
    for (int i = 0; i < kOtherFiles; ++i) testing_support::writeText(plateFolder() / ("note" + std::to_string(10000 + i)), "x");
    ASSERT_TRUE(testing_support::writePng(plateFolder() / "zz-plate.png", 64, 16, 0x2040A0FF));

    openCarGarage();
    showPlates();
    ASSERT_NE(screenPlate(), nullptr);
    EXPECT_EQ(screenPlate()->width, 64);
    EXPECT_LE(t.log().count("ImageLoader: skipped"), platform::PictureOutcome::kReportedSkips + 1);
    EXPECT_TRUE(t.log().contains("ImageLoader: skipped 4995 more files that are not usable pictures"));
}

TEST_F(PlateTest, ABigPictureIsDecodedOnceOffTheFrameAndScaledToItsPlate)
{
    fs::create_directories(plateFolder());
    ASSERT_TRUE(testing_support::writePng(plateFolder() / "plate.png", 4096, 1024, 0x2040A0FF));

    // Held back: the garage runs on, and answers its buttons, while the picture waits.
    t->pictures().pause();
    openCarGarage();
    t.step(60);
    click("GarageCanvas/CarSelectMenu/NextButton");
    EXPECT_EQ(t.store().getInt("CarID"), 1);
    EXPECT_EQ(screenPlate(), nullptr);
    t->pictures().resume();
    showPlates();

    ASSERT_NE(screenPlate(), nullptr);
    EXPECT_LE(screenPlate()->width, game::kPlateFitWidth);
    EXPECT_LE(screenPlate()->height, game::kPlateFitHeight);
    EXPECT_EQ(screenPlate()->width, 4 * screenPlate()->height) << "the picture keeps its shape";
    EXPECT_EQ(screenPlate()->pixels[2], 0xA0);
    EXPECT_EQ(modelPlate(), screenPlate()) << "both plate loaders share one picture";
    EXPECT_EQ(t->pictures().decodes(), 1u);
}

} // namespace
} // namespace menus_test
