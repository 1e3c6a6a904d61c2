/*
 * Instantiates prefabs built from the shipped vehicle data and checks the resulting object trees:
 * the components, tags, child paths and cross references that other code finds at run time.
 * Vehicle specs go through vehiclePrefabs or vehiclePrefab, the result is placed in a TestEngine
 * scene, and the checks then look objects up by tag, path or component. A vehicle's position in
 * its catalog matters throughout, because it becomes the ID under which its paint is stored.
 */
#include <set>

#include <gtest/gtest.h>

#include "menus/car_rings.h"
#include "menus/color_loader.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/vehicle_prefab.h"
#include "support/test_engine.h"
#include "vehicle/car_controller.h"
#include "vehicle/easy_suspension.h"
#include "vehicle/skid_marks.h"

using namespace platform;
using game::VehicleType;
using testing_support::TestEngine;

TEST(VehiclePrefab, EveryVehicleBuildsTheTreeOthersLookUp)
{
    for (VehicleType kind : {VehicleType::Car, VehicleType::Bus, VehicleType::Truck}) {
        const auto catalog = scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, kind);
        const auto prefabs = scenes::vehiclePrefabs(catalog);
        // The loop uses one index for both lists, so a size mismatch has to stop the test here.
        ASSERT_EQ(prefabs.size(), catalog.vehicles.size());
        for (std::size_t n = 0; n < prefabs.size(); ++n) {
            SCOPED_TRACE(catalog.vehicles[n].name);
            // A new engine for each vehicle keeps the scene-wide tag lookups below from finding
            // parts of the previous one.
            TestEngine t;
            GameObject& v = t.scene().instantiate(prefabs[n], {0, 0, 0}, Quat(1, 0, 0, 0));
            EXPECT_EQ(v.tag(), "Player");
            EXPECT_EQ(t.scene().findWithTag("Player"), &v);
            ASSERT_NE(v.getComponent<Rigidbody>(), nullptr);
            EXPECT_FLOAT_EQ(v.getComponent<Rigidbody>()->mass(), catalog.vehicles[n].mass);
            EXPECT_FALSE(v.getComponents<BoxCollider>().empty());

            auto* car = v.getComponent<game::CarController>();
            // Fatal, because the pointer is dereferenced from here on; the same goes for the other
            // ASSERT checks on pointers.
            ASSERT_NE(car, nullptr);
            EXPECT_NE(v.getComponent<game::EasySuspension>(), nullptr);
            EXPECT_NE(v.getComponent<game::CarAudio>(), nullptr);
            EXPECT_EQ(car->gearRatio, catalog.vehicles[n].gearRatio);
            EXPECT_EQ(car->m_CarDriveType, catalog.vehicles[n].driveType);
            // Collects the distinct colliders: if two wheel slots shared one, the set would end up
            // with fewer than four.
            std::set<const WheelCollider*> wheels;
            for (int i = 0; i < 4; ++i) {
                ASSERT_TRUE(car->Wheel_Colliders[i]);
                ASSERT_TRUE(car->Wheel_Transforms[i]);
                wheels.insert(car->Wheel_Colliders[i].get());
                auto* skid = car->Wheel_Transforms[i]->getComponent<game::SkidMarks>();
                ASSERT_NE(skid, nullptr);
                // The skid marks sit on the visible wheel but refer to its collider, so both
                // arrays must use the same wheel order.
                EXPECT_EQ(skid->CorrespondingCollider.get(), car->Wheel_Colliders[i].get());
                EXPECT_TRUE(skid->skidMarkPrefab.build);
            }
            EXPECT_EQ(wheels.size(), 4u);
            // Front wheels ahead of the rear ones, left of them negative x.
            EXPECT_GT(car->Wheel_Colliders[0]->transform().localPosition().z, car->Wheel_Colliders[2]->transform().localPosition().z);
            EXPECT_LT(car->Wheel_Colliders[0]->transform().localPosition().x, 0.0f);
            EXPECT_TRUE(car->CentreOfMass && car->helper && car->nightLights && car->SteeringWheelTransform);
            EXPECT_EQ(car->backLights.size(), 2u);
            ASSERT_TRUE(car->carBackLightMaterial);
            EXPECT_TRUE(v.getComponent<game::CarAudio>()->reverseAlarm);

            for (const char* tag : {"Front", "Back"}) {
                // The lookup covers the whole scene, so the parent check below confirms that the
                // marker belongs to this vehicle.
                GameObject* marker = t.scene().findWithTag(tag);
                ASSERT_NE(marker, nullptr) << tag;
                EXPECT_TRUE(marker->transform().isChildOf(v.transform()));
                ASSERT_NE(marker->getComponent<BoxCollider>(), nullptr);
                // A trigger reports overlaps without pushing back, so the markers do not act as
                // solid parts of the body.
                EXPECT_TRUE(marker->getComponent<BoxCollider>()->isTrigger());
            }
            EXPECT_GT(t.scene().findWithTag("Front")->transform().localPosition().z,
                      t.scene().findWithTag("Back")->transform().localPosition().z);
            // The tag and the controller's own reference must lead to the same object.
            EXPECT_EQ(t.scene().findWithTag("Helper"), car->helper.get());
            for (const char* tag : {"Camera1", "Camera2", "Camera3", "Camera4"}) {
                GameObject* cam = t.scene().findWithTag(tag);
                ASSERT_NE(cam, nullptr) << tag;
                ASSERT_NE(cam->getComponent<Camera>(), nullptr);
                // The cameras start switched off, so spawning a vehicle does not by itself change
                // the view.
                EXPECT_FALSE(cam->getComponent<Camera>()->enabled());
            }
            EXPECT_EQ(t.scene().findWithTag("Camera4")->name(), "Camera-4-Orbit");

            auto* paint = v.getComponent<game::ColorLoader>();
            ASSERT_NE(paint, nullptr);
            // The ID is the catalog index as decimal text, "0" for the first vehicle.
            EXPECT_EQ(paint->CarID, std::to_string(n));
            EXPECT_EQ(paint->vehicleType, kind);
            EXPECT_EQ(paint->Colors.size(), 8u);
            // Must be the very material the body renderer draws with; on a separate copy, a colour
            // change would not show.
            EXPECT_EQ(paint->mat, v.transform().find("Model/Body")->gameObject().getComponent<MeshRenderer>()->material);
            // Checks both directions: cars must have CarRings, buses and trucks must not.
            EXPECT_EQ(v.getComponent<game::CarRings>() != nullptr, kind == VehicleType::Car);
        }
    }
}

TEST(VehiclePrefab, CopiesShareMeshesButNotPaint)
{
    const auto catalog = scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, VehicleType::Car);
    const Prefab prefab = scenes::vehiclePrefab(catalog.vehicles[0], 0);
    TestEngine t;
    GameObject& a = t.scene().instantiate(prefab, {0, 0, 0}, Quat(1, 0, 0, 0));
    GameObject& b = t.scene().instantiate(prefab, {10, 0, 0}, Quat(1, 0, 0, 0));
    auto* bodyA = a.transform().find("Model/Body")->gameObject().getComponent<MeshRenderer>();
    auto* bodyB = b.transform().find("Model/Body")->gameObject().getComponent<MeshRenderer>();
    // Both copies point at one mesh, so a further vehicle adds no geometry.
    EXPECT_EQ(bodyA->mesh, bodyB->mesh);
    // Each copy needs its own body material, or repainting one vehicle would repaint the other.
    EXPECT_NE(bodyA->material, bodyB->material);
    auto* glassA = a.transform().find("Model/Glass")->gameObject().getComponent<MeshRenderer>();
    auto* glassB = b.transform().find("Model/Glass")->gameObject().getComponent<MeshRenderer>();
    // Glass is not painted per vehicle and stays shared, so changing this material on one copy
    // changes it on both.
    EXPECT_EQ(glassA->material, glassB->material);
}

TEST(VehiclePrefab, ModelPaintsItselfFromTheSavedPaintNumber)
{
    const auto catalog = scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, VehicleType::Bus);
    TestEngine t;
    // The key is the kind, "Color" and the vehicle's ID, here bus 2. The value is stored before
    // the vehicle exists, so it is already there when the paint is loaded.
    t.store().setInt("BusColor2", 5);
    GameObject& v = t.scene().instantiate(scenes::vehiclePrefab(catalog.vehicles[2], 2), {0, 0, 0}, Quat(1, 0, 0, 0));
    // The colour is checked only after one engine step, which gives the components a chance to
    // run.
    t.step();
    // The saved number is a zero-based palette index, so 5 selects the sixth colour.
    EXPECT_EQ(v.getComponent<game::ColorLoader>()->mat->color, catalog.vehicles[2].palette[5]);
}
