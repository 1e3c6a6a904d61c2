/*
 * Checks the components that set up a level as it opens: choosing one level object, creating the
 * selected vehicle, turning the guidance arrow and removing a short-lived object. The loader and
 * spawner cases put an id into the engine's store, fill the component's public fields and then let
 * it run by a step, a scene load or an activation. Results are read back from the scene, the store
 * and the error log, and a fresh TestEngine per case keeps one case from leaking into the next.
 */
#include <gtest/gtest.h>

#include "platform/render/mesh_renderer.h"
#include "progress/car_loader.h"
#include "progress/helper.h"
#include "progress/level_loader.h"
#include "progress/timed_object_detroyer.h"
#include "progress/vehicle_spawner.h"
#include "support/test_engine.h"

namespace {

using namespace platform;
using game::VehicleType;
using testing_support::TestEngine;

/// A small vehicle template: a tagged root named `name`.
Prefab vehicle(std::string name)
{
    // The name is captured by value because the builder runs later, after the parameter has gone.
    // The tests find the created vehicle by its Player tag.
    return {name, [name](Scene& s) -> GameObject& {
                auto& go = s.createObject(name);
                go.setTag("Player");
                return go;
            }};
}

// Names follow the index, so vehicles(3) yields Vehicle0 to Vehicle2 and the created object's name
// tells which entry was picked.
std::vector<Prefab> vehicles(int n)
{
    std::vector<Prefab> out;
    for (int i = 0; i < n; ++i) out.push_back(vehicle("Vehicle" + std::to_string(i)));
    return out;
}

/// Notes whether the vehicle already existed when it started.
class StartProbe final : public Component {
public:
    bool sawPlayer = false;
    void start() override { sawPlayer = scene().findWithTag("Player") != nullptr; }
};

int activeIndex(const std::vector<GameObject*>& levels)
{
    int found = -1;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i]->activeSelf()) found = found < 0 ? static_cast<int>(i) : -2;
    return found;
}

TEST(LevelFlowSpawning, LevelLoaderActivatesOnlyTheChosenLevel)
{
    struct Case {
        VehicleType kind;
        const char* key;
        int chosen;
        int levels;
        int active;  // -1: none
        int stored;  // the key afterwards
    };
    // A choice outside the list is clamped and written back: 9 with four levels activates index 3
    // and leaves 3 in the store. With an empty list or the cast kind 5 nothing is activated and
    // the key keeps its value.
    const Case cases[] = {
        {VehicleType::Truck, "TruckLevelID", 2, 4, 2, 2},
        {VehicleType::Car, "CarLevelID", 0, 4, 0, 0},
        {VehicleType::Bus, "BusLevelID", 3, 4, 3, 3},
        {VehicleType::Car, "CarLevelID", 9, 4, 3, 3},  // past the end: the last level
        {VehicleType::Car, "CarLevelID", -2, 4, 0, 0}, // below the start: the first
        {VehicleType::Car, "CarLevelID", 1, 0, -1, 1}, // no levels: nothing, an error
        {static_cast<VehicleType>(5), "CarLevelID", 1, 4, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.chosen));
        TestEngine t;
        t.store().setInt(c.key, c.chosen);
        std::vector<GameObject*> levels;
        for (int i = 0; i < c.levels; ++i) {
            levels.push_back(&t.scene().createObject("Level" + std::to_string(i)));
            levels.back()->setActive(false);
        }
        auto& loader = t.scene().createObject("Loader").addComponent<game::LevelLoader>();
        loader.vehicleType = c.kind;
        for (GameObject* l : levels) loader.Levels.emplace_back(l);
        // Kind and list were filled after addComponent, so the choice has to happen in this step,
        // not when the component is added.
        t.step();
        EXPECT_EQ(activeIndex(levels), c.active);
        EXPECT_EQ(t.store().getInt(c.key), c.stored);
        EXPECT_EQ(t.log().errorCount(), c.levels == 0 ? 1u : 0u);
    }
}

TEST(LevelFlowSpawning, CarLoaderCreatesTheChosenCarAtItsPlaceBeforeAnythingStarts)
{
    struct Case {
        int carId;
        const char* created;
    };
    const Case cases[] = {{0, "Vehicle0"}, {2, "Vehicle2"}, {7, "Vehicle2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carId);
        TestEngine t;
        t.store().setInt("CarID", c.carId);
        // The probe is created before the loader, so a loader that waited for its own start could
        // be too late for it. Filling Car inside the builder has the list ready before the scene
        // wakes.
        t->scenes().registerScene("CarLevel", [](Scene& s) {
            s.createObject("Probe").addComponent<StartProbe>();
            auto& at = s.createObject("CarPlace");
            at.transform().setPositionAndRotation({4, 0.5f, -3}, quatFromEuler({0, 90, 0}));
            at.addComponent<game::CarLoader>().Car = vehicles(3);
        });
        t->scenes().loadNow("CarLevel");
        t.step();
        auto players = t.scene().findObjectsWithTag("Player");
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(players[0]->name(), c.created);
        EXPECT_NEAR(glm::distance(players[0]->transform().position(), Vec3(4, 0.5f, -3)), 0.0f, 1e-5f);
        EXPECT_NEAR(players[0]->transform().eulerAngles().y, 90.0f, 1e-3f);
        EXPECT_TRUE(t.scene().findObjectOfType<StartProbe>()->sawPlayer);
    }
}

TEST(LevelFlowSpawning, VehicleSpawnerReadsTheIdOfItsKindAndPlacesAtTheSpawnPoint)
{
    struct Case {
        VehicleType kind;
        const char* key;
        int id;
        const char* created; // nullptr: nothing
    };
    const Case cases[] = {
        {VehicleType::Truck, "TruckID", 1, "Vehicle1"},
        {VehicleType::Bus, "BusID", 2, "Vehicle2"},
        {VehicleType::Car, "CarID", 0, "Vehicle0"},
        {static_cast<VehicleType>(-1), "TruckID", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TestEngine t;
        t.store().setInt(c.key, c.id);
        auto& point = t.scene().createObject("SpawnPoint");
        point.transform().setPosition({0, 1, 10});
        auto& holder = t.scene().createObject("Spawner");
        holder.setActive(false); // set up before it wakes, as a scene does
        auto& spawner = holder.addComponent<game::VehicleSpawner>();
        spawner.vehicleType = c.kind;
        spawner.vehicles = vehicles(3);
        spawner.spawnPoint = point;
        // Activation alone must create the vehicle, as no step is taken before the search. On an
        // active holder the component could wake before its kind, templates and spawn point were
        // set.
        holder.setActive(true);
        GameObject* player = t.scene().findWithTag("Player");
        // An unknown kind must create nothing and log one error, whereas LevelLoader is expected
        // to stay silent for one.
        if (!c.created) {
            EXPECT_EQ(player, nullptr);
            EXPECT_EQ(t.log().errorCount(), 1u);
            continue;
        }
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->name(), c.created);
        EXPECT_EQ(player->transform().position(), Vec3(0, 1, 10));
    }
}

TEST(LevelFlowSpawning, DefaultSpawnerIsATruckSpawner)
{
    EXPECT_EQ(game::VehicleSpawner{}.vehicleType, VehicleType::Truck);
}

TEST(LevelFlowSpawning, EmptyTemplateListCreatesNothingAndSaysSo)
{
    TestEngine t;
    auto& holder = t.scene().createObject("Loader");
    holder.setActive(false);
    holder.addComponent<game::CarLoader>();
    holder.setActive(true);
    EXPECT_EQ(t.scene().findWithTag("Player"), nullptr);
    EXPECT_TRUE(t.log().contains(LogLevel::Error, "CarLoader on 'Loader': no vehicle templates"));
}

/// The vehicle's guidance arrow with its mesh on a child, and the parking place.
struct ArrowScene {
    TestEngine t;
    GameObject* arrow = nullptr;
    MeshRenderer* mesh = nullptr;
    GameObject* place = nullptr;

    // The scene is built inside loadNow, which fills the pointers before the constructor returns;
    // place stays null when withPlace is false. The scene name is a parameter because the arrow
    // behaves differently in Garage.
    explicit ArrowScene(float distanceToHide, bool withPlace = true, const char* sceneName = "TruckLevel")
    {
        t->scenes().registerScene(sceneName, [=, this](Scene& s) {
            if (withPlace) {
                place = &s.createObject("ParkPlace");
                place->setTag("ParkPlace");
                place->transform().setPosition({0, 0, 20});
            }
            arrow = &s.createObject("Arrow");
            // Tilted on all three axes, so a test can see pitch and roll being taken out while the
            // heading is kept.
            arrow->transform().setEulerAngles({30, 45, 10});
            arrow->addComponent<game::Helper>().DistanceToHide = distanceToHide;
            mesh = &s.createObject("ArrowMesh", arrow).addComponent<MeshRenderer>();
        });
        t->scenes().loadNow(sceneName);
    }
    void moveTo(Vec3 p)
    {
        arrow->transform().setPosition(p);
        t.step();
    }
};

// The place is at z = 20 and the limit is 8. At z = 11.9 the gap is 8.1 and the mesh stays; at z =
// 12 it is exactly 8 and the mesh goes. Moving back to z = -30, 50 away, must not show it again.
TEST(LevelFlowSpawning, ArrowPointsAtTheParkingPlaceAndHidesForGoodWhenClose)
{
    ArrowScene s(8.0f);
    s.t.seconds(0.1);
    ASSERT_TRUE(s.arrow->getComponent<game::Helper>()->Started);
    EXPECT_NEAR(glm::distance(s.arrow->transform().forward(), Vec3(0, 0, 1)), 0.0f, 1e-4f);
    s.moveTo({20, 0, 20});
    EXPECT_NEAR(glm::distance(s.arrow->transform().forward(), Vec3(-1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_TRUE(s.mesh->enabled());
    s.moveTo({0, 0, 11.9f});
    EXPECT_TRUE(s.mesh->enabled());
    s.moveTo({0, 0, 12.0f});
    EXPECT_FALSE(s.mesh->enabled());
    s.moveTo({0, 0, -30});
    EXPECT_FALSE(s.mesh->enabled());
}

// With a limit of 0, a gap of 0.01 still shows the arrow and a gap of exactly 0 hides it, so the
// comparison has to include equality.
TEST(LevelFlowSpawning, ArrowWithTheDefaultDistanceHidesOnlyOnThePlace)
{
    ArrowScene s(0.0f);
    s.t.seconds(0.1);
    s.moveTo({0, 0, 19.99f});
    EXPECT_TRUE(s.mesh->enabled());
    s.moveTo({0, 0, 20});
    EXPECT_FALSE(s.mesh->enabled());
}

TEST(LevelFlowSpawning, ArrowWithoutAPlaceOnlyKeepsItsHeading)
{
    ArrowScene s(8.0f, /*withPlace*/ false);
    s.t.seconds(0.1);
    const Vec3 e = s.arrow->transform().eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    // The expected heading takes the same quaternion round trip as the arrow's, so both sides
    // carry the same conversion effects.
    EXPECT_NEAR(e.y, eulerFromQuat(quatFromEuler({30, 45, 10})).y, 1e-3f);
    EXPECT_EQ(s.t.log().errorCount(), 0u);
}

TEST(LevelFlowSpawning, ArrowRemovesItselfInTheGarage)
{
    ArrowScene s(8.0f, true, "Garage");
    s.t.step();
    // Searched by name because the pointers in s refer to objects expected to be gone; the mesh
    // must go with its parent.
    EXPECT_EQ(s.t.scene().find("Arrow"), nullptr);
    EXPECT_EQ(s.t.scene().find("ArrowMesh"), nullptr);
}

// The object must survive about 2.9 s of game time and be gone by about 3.1 s. The paused pass
// adds 2.5 s at time scale 0; if they counted, the total would be 5.4 s and the first check would
// fail.
TEST(LevelFlowSpawning, TimedObjectGoesAfterItsDelayInGameTime)
{
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused);
        TestEngine t;
        t.scene().createObject("Smoke").addComponent<game::TimedObjectDetroyer>();
        t.step();
        t.seconds(1.0);
        if (paused) {
            t->time().setTimeScale(0.0f);
            t.seconds(2.5);
            t->time().setTimeScale(1.0f);
        }
        t.seconds(1.9); // 2.9 s of game time
        EXPECT_NE(t.scene().find("Smoke"), nullptr);
        t.seconds(0.2);
        EXPECT_EQ(t.scene().find("Smoke"), nullptr);
    }
}

} // namespace
