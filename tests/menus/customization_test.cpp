/*
 * Drives the paint, rim and plate features of the car garage on a headless engine. Many tests
 * enter through openCarGarage(), click widgets by their scene path, and then compare two results:
 * the numbers written to the store and what the model tagged Player displays. Others call a
 * component directly with numbers outside its range. Store keys and plate files are put in place
 * before the load or first frame that should see them. Plates also need showPlates(), because
 * their pictures are decoded on another thread.
 */
#include <filesystem>

#include "menu_fixture.h"
#include "menus/car_rings.h"
#include "menus/color_loader.h"
#include "menus/color_picker.h"
#include "menus/image_loader.h"
#include "menus/plate_loader.h"
#include "menus/ring_sport.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/widgets.h"
#include "scenes/vehicle_data.h"
#include "support/contrast.h"
#include "support/picture_files.h"

namespace menus_test {
namespace {

using platform::Color;

class CustomizationTest : public MenuTest {
protected:
    static constexpr const char* kPanel = "GarageCanvas/CarSelectMenu/";

    // Level 0 has to be unlocked first: with CarLevelNum at 0 its tile stays locked, and the click
    // would not open CarSelectMenu, whose buttons the tests use next.
    void openCarGarage()
    {
        t.store().setInt("CarLevelNum", 1);
        loadGarage("Garage Car");
        click("GarageCanvas/LevelSelectMenu/Level0");
    }
    // Looks the model up on every call, because changing car or loading a scene builds a new one;
    // a reference kept across such a step could outlive its object.
    platform::GameObject& model()
    {
        platform::GameObject* shownModel = t.scene().findWithTag("Player");
        if (!shownModel) throw std::runtime_error("no model tagged Player");
        return *shownModel;
    }
    /// Plates are read off the frame: waits for the decoding thread, then shows them.
    void showPlates()
    {
        // This frame lets freshly started loaders hand in their pictures before the wait; without
        // it the decoder could be idle simply because nothing was queued. The two frames after the
        // wait let the results reach the sprite and the materials.
        t.step();
        t->pictures().waitIdle();
        t.step(2);
    }
    Color bodyColor() { return model().getComponent<game::ColorLoader>()->mat->color; }
    /// The rim set the shown car displays, or -1 when it is not exactly one.
    int shownRimSet()
    {
        auto* rings = model().getComponent<game::CarRings>();
        const std::vector<platform::Ref<platform::GameObject>>* sets[4] = {&rings->rings_0, &rings->rings_1,
                                                                           &rings->rings_2, &rings->rings_3};
        int shownSet = -1;
        // A set counts only if each of its rims is active, so a complete set 0 plus one stray rim
        // of set 1 still gives 0, while two complete sets give -1. An empty set would count as
        // complete, since `all` starts true.
        for (int s = 0; s < 4; ++s) {
            bool all = true;
            for (const auto& rim : *sets[s]) all = all && rim->activeSelf();
            if (all && shownSet >= 0) return -1;
            if (all) shownSet = s;
        }
        return shownSet;
    }
    // Needs RimsPanel open: shown() finds active objects only, so behind a closed panel a locked
    // set would read as unlocked.
    bool rimLocked(int set) { return shown("GarageCanvas/RimsPanel/Rim" + std::to_string(set) + "/Lock"); }
    // Expected colours come from the game's own vehicle data, so editing a palette there does not
    // break the tests. Both indexes go through at(), which throws when out of range.
    static Color carPalette(int vehicle, int entry)
    {
        return scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, game::VehicleType::Car)
            .vehicles.at(static_cast<std::size_t>(vehicle))
            .palette.at(static_cast<std::size_t>(entry));
    }
    // Lies inside the test's temporary folder, which is also the engine's data folder, so plate
    // files vanish with the test.
    std::filesystem::path plateFolder() { return dir.path() / "sdcard" / "Velmora" / "Plate"; }
};

TEST_F(CustomizationTest, PaintingStoresTheNumberAndARecreatedModelKeepsIt)
{
    openCarGarage();
    click(std::string(kPanel) + "PaintButton");
    click("GarageCanvas/PaintPanel/Swatch3");
    EXPECT_EQ(saved("CarColor0"), 3);
    EXPECT_EQ(bodyColor(), carPalette(0, 3));

    // Another car and back: the new model paints itself from the saved number.
    click("GarageCanvas/PaintPanel/PaintClose");
    click(std::string(kPanel) + "NextButton");
    // Car 1 has not been painted here, so it shows entry 0 of its own palette; paint 3 of car 0
    // must not carry over.
    EXPECT_EQ(bodyColor(), carPalette(1, 0));
    click(std::string(kPanel) + "PrevButton");
    EXPECT_EQ(bodyColor(), carPalette(0, 3));

    // A scene load builds a new model: still painted.
    load("Garage Car");
    EXPECT_EQ(bodyColor(), carPalette(0, 3));
}

// Each car has a first paint of its own: on the next car the first swatch shows that car's,
// and painting with it gives the shown model that colour, as its own loader will.
TEST_F(CustomizationTest, TheSwatchesFollowThePaletteOfTheCarOnShow)
{
    openCarGarage();
    // If both cars began with the same colour, swatches that did not change with the car would
    // pass the first-swatch checks below.
    ASSERT_NE(carPalette(0, 0), carPalette(1, 0));
    auto swatch = [&](int i) { return widget("GarageCanvas/PaintPanel/Swatch" + std::to_string(i)).getComponent<platform::Image>()->color; };
    click(std::string(kPanel) + "PaintButton");
    EXPECT_EQ(swatch(0), carPalette(0, 0));
    click("GarageCanvas/PaintPanel/PaintClose");
    click(std::string(kPanel) + "NextButton");
    click(std::string(kPanel) + "PaintButton");
    EXPECT_EQ(swatch(0), carPalette(1, 0));
    EXPECT_EQ(swatch(5), carPalette(1, 5));
    // The car already shows entry 0, so painting with 2 first makes the click on Swatch0 a real
    // change to store and display.
    click("GarageCanvas/PaintPanel/Swatch2");
    click("GarageCanvas/PaintPanel/Swatch0");
    EXPECT_EQ(saved("CarColor1"), 0);
    EXPECT_EQ(bodyColor(), carPalette(1, 0));
}

TEST_F(CustomizationTest, PaintNumbersOutsideThePaletteChangeNothing)
{
    openCarGarage();
    auto* picker = t.scene().findObjectOfType<game::ColorPicker>();
    ASSERT_NE(picker, nullptr);
    // -1 and 8 lie just outside the range 0 to 7, and 99 far beyond it; none may reach the store
    // or the paint.
    for (int id : {-1, 8, 99}) picker->SetColor(id);
    EXPECT_EQ(saved("CarColor0"), 0);
    EXPECT_EQ(bodyColor(), carPalette(0, 0));
}

TEST_F(CustomizationTest, ALoaderAppliesOnlyPaintNumbersZeroToSeven)
{
    const Color untouched{1, 0, 1, 1};
    // Both ends of the valid range, then the first number past each end.
    for (int stored : {0, 7, 8, -1}) {
        t.store().setInt("BusColor2", stored);
        auto& go = t.scene().createObject("Model");
        auto& loader = go.addComponent<game::ColorLoader>();
        for (int i = 0; i < 8; ++i) loader.Colors.push_back({0.1f * static_cast<float>(i), 0, 0, 1});
        // Magenta is not among the eight colours above, so it shows when the loader left the
        // material alone. Stored 7 must give a red of 0.7, while 8 and -1 must keep the magenta.
        loader.mat = platform::makeMaterial("Body", untouched);
        loader.CarID = "2";
        loader.vehicleType = game::VehicleType::Bus;
        // The fields are filled in before this first frame, in which the loader looks up
        // BusColor2, a key made of its vehicle type and CarID.
        t.step();
        const Color expected = stored >= 0 && stored <= 7 ? loader.Colors[static_cast<std::size_t>(stored)] : untouched;
        EXPECT_EQ(loader.mat->color, expected) << "stored " << stored;
        t.scene().destroy(go);
        t.step();
    }
}

TEST_F(CustomizationTest, EveryRimPriceReadsOnItsFace)
{
    pastFirstRun();
    openCarGarage();
    click(std::string(kPanel) + "RimsButton");
    for (int set = 0; set < 4; ++set) {
        const std::string rim = "GarageCanvas/RimsPanel/Rim" + std::to_string(set);
        // The price sits on its own bar, whatever colour the rim is.
        const double face = support::relativeLuminance(widget(rim + "/PriceBar").getComponent<platform::Image>()->color);
        const double ink = support::relativeLuminance(widget(rim + "/Price").getComponent<platform::Text>()->color);
        EXPECT_GE(support::contrastRatio(face, ink), 3.0) << "set " << set;
    }
}

TEST_F(CustomizationTest, RimsOfCarsZeroOneAndTwo)
{
    pastFirstRun();
    // Set after pastFirstRun(), so that the garage's start does not replace it.
    t.store().setInt("Coins", 500);
    openCarGarage();
    click(std::string(kPanel) + "RimsButton");
    ASSERT_TRUE(shown("GarageCanvas/RimsPanel"));

    // Cars 0 and 1 own set 0 from the start; every other set is locked.
    for (int car : {0, 1}) {
        EXPECT_EQ(shownRimSet(), 0) << "car " << car;
        EXPECT_FALSE(rimLocked(0)) << "car " << car;
        for (int set : {1, 2, 3}) EXPECT_TRUE(rimLocked(set)) << "car " << car << " set " << set;
        // Moving on after each round checks cars 0 and 1 and leaves car 2 on show for the steps
        // after the loop.
        click(std::string(kPanel) + "NextButton");
    }

    // Car 2 owns nothing, yet shows set 0.
    EXPECT_EQ(saved("CarID"), 2);
    EXPECT_EQ(shownRimSet(), 0);
    for (int set = 0; set < 4; ++set) EXPECT_TRUE(rimLocked(set)) << "set " << set;

    click("GarageCanvas/RimsPanel/Rim2"); // costs 500: exactly the coins
    EXPECT_EQ(saved("Coins"), 0);
    // Keys begin with the car number: 2Ring2 is set 2 of car 2, with 3 marking it as owned, and
    // 2RingID is the set that car wears.
    EXPECT_EQ(saved("2Ring2"), 3);
    EXPECT_EQ(saved("2RingID"), 2);
    EXPECT_FALSE(rimLocked(2));
    EXPECT_EQ(shownRimSet(), 2);
    EXPECT_EQ(widget(std::string(kPanel) + "CoinsBox/TotalScore").getComponent<platform::Text>()->text, "0");

    click("GarageCanvas/RimsPanel/Rim1"); // too dear now
    EXPECT_TRUE(shown("ShopCanvas/ShopPanel"));
    EXPECT_NE(saved("2Ring1"), 3);
    EXPECT_EQ(shownRimSet(), 2);
    click(std::string(kPanel) + "PrevButton");
    EXPECT_EQ(saved("CarID"), 2) << "the open shop keeps the pointer";
    // The garage buttons respond again only once the shop is closed.
    click("ShopCanvas/ShopPanel/Box/ShopClose");

    // Back on car 0, its own rims; then car 2 again shows what was bought.
    click(std::string(kPanel) + "PrevButton");
    click(std::string(kPanel) + "PrevButton");
    EXPECT_EQ(shownRimSet(), 0);
    // Ownership is kept per car, so the set bought for car 2 is still locked here.
    EXPECT_TRUE(rimLocked(2));
    click(std::string(kPanel) + "NextButton");
    click(std::string(kPanel) + "NextButton");
    EXPECT_EQ(shownRimSet(), 2);
}

TEST_F(CustomizationTest, OwnedOrUnknownRimSetsCostNothing)
{
    pastFirstRun();
    t.store().setInt("Coins", 900);
    t.store().setInt("0Ring3", 3);
    openCarGarage();
    auto* shop = t.scene().findObjectOfType<game::RingSport>();
    ASSERT_NE(shop, nullptr);
    // Set 3 is already owned through 0Ring3, so selecting it changes the choice and leaves the 900
    // coins whole.
    shop->SelectRing(3);
    EXPECT_EQ(saved("Coins"), 900);
    EXPECT_EQ(saved("0RingID"), 3);
    EXPECT_EQ(shownRimSet(), 3);
    // Sets run from 0 to 3, so these numbers must neither cost coins nor replace the choice of 3.
    for (int id : {-1, 4, 12}) shop->SelectRing(id);
    EXPECT_EQ(saved("Coins"), 900);
    EXPECT_EQ(saved("0RingID"), 3);
}

TEST_F(CustomizationTest, AStoredRimChoiceOutsideTheSetsLeavesTheModelAsBuilt)
{
    // 5 names none of the four sets, so no rims are switched and set 0, active in the model as
    // built, stays on show.
    t.store().setInt("0RingID", 5);
    openCarGarage();
    EXPECT_EQ(shownRimSet(), 0);
}

// ---- Plates

TEST_F(CustomizationTest, NoPlateFolderIsCreatedInsideTheDataFolderAndShowsNothing)
{
    openCarGarage();
    showPlates();
    // The test did not make this folder itself; it appears once the garage has started.
    EXPECT_TRUE(std::filesystem::is_directory(plateFolder()));
    auto* loader = t.scene().findObjectOfType<game::ImageLoader>();
    EXPECT_EQ(loader->Plate->sprite, nullptr);
    auto* plates = model().getComponent<game::PlateLoader>();
    // Plates appear in two places with a loader each: ImageLoader fills an image on the screen,
    // PlateLoader the materials on the model. Without a picture both stay empty.
    EXPECT_EQ(plates->target1->getComponent<platform::MeshRenderer>()->material->mainTexture, nullptr);
}

TEST_F(CustomizationTest, APictureInTheFolderBecomesThePlate)
{
    std::filesystem::create_directories(plateFolder());
    ASSERT_TRUE(testing_support::writePng(plateFolder() / "plate.png", 64, 16, 0x2040A0FF));
    openCarGarage();
    showPlates();
    auto* loader = t.scene().findObjectOfType<game::ImageLoader>();
    ASSERT_NE(loader->Plate->sprite, nullptr);
    EXPECT_EQ(loader->Plate->sprite->width, 64);
    EXPECT_EQ(loader->Plate->sprite->height, 16);
    // The fill 0x2040A0FF is red 20, green 40, blue A0, so the third byte of the first pixel also
    // tells that red and blue were not swapped.
    EXPECT_EQ(loader->Plate->sprite->pixels[2], 0xA0);
    auto* plates = model().getComponent<game::PlateLoader>();
    for (auto* target : {plates->target1.get(), plates->target2.get()}) {
        const auto& texture = target->getComponent<platform::MeshRenderer>()->material->mainTexture;
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width, 64);
    }
}

TEST_F(CustomizationTest, FilesThatAreNotUsablePicturesAreSkippedWithALogLine)
{
    std::filesystem::create_directories(plateFolder());
    // The names start with a, b and c so that, in name order, both unusable files come before the
    // good picture added later.
    testing_support::writeText(plateFolder() / "a-notes.txt", "not a picture at all");
    testing_support::writeBytes(plateFolder() / "b-huge.png", testing_support::pngHeaderClaiming(5000, 100));
    openCarGarage();
    showPlates();
    EXPECT_TRUE(t.log().contains("ImageLoader: skipped a-notes.txt: not a PNG or JPEG picture"));
    EXPECT_TRUE(t.log().contains("ImageLoader: skipped b-huge.png"));
    EXPECT_TRUE(t.log().contains("PlateLoader: skipped a-notes.txt"));
    EXPECT_EQ(t.scene().findObjectOfType<game::ImageLoader>()->Plate->sprite, nullptr);

    // A good picture after them is still found by the screen image.
    ASSERT_TRUE(testing_support::writeJpeg(plateFolder() / "c-plate.jpg", 40, 20, 0xFFFFFFFF));
    // The new file is picked up by loading the garage again, which starts its loaders afresh.
    load("Garage Car");
    showPlates();
    ASSERT_NE(t.scene().findObjectOfType<game::ImageLoader>()->Plate->sprite, nullptr);
    EXPECT_EQ(t.scene().findObjectOfType<game::ImageLoader>()->Plate->sprite->width, 40);
}

TEST_F(CustomizationTest, APlateFolderOutsideSharedStorageIsNeverTouched)
{
    // Three ways to miss shared storage: an absolute path elsewhere, a path that starts in it but
    // climbs out through "..", and a relative path.
    for (const char* path : {"/etc/", "/mnt/sdcard/../../outside/", "relative/Plate/"}) {
        auto& go = t.scene().createObject("Loader");
        auto& image = go.addComponent<platform::Image>();
        auto& loader = go.addComponent<game::ImageLoader>();
        loader.Plate = image;
        loader.path = path;
        showPlates();
        EXPECT_TRUE(t.log().contains(std::string("ImageLoader: no plate folder")));
        EXPECT_EQ(image.sprite, nullptr);
        t.scene().destroy(go);
        t.step();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "outside"));
    // No garage is loaded in this test, so even the sdcard folder would have to come from one of
    // the refused paths.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "sdcard"));
}

} // namespace
} // namespace menus_test
