#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "support/physics_fixtures.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::buildReferenceCar;
using testing_support::makeGround;
using testing_support::ReferenceCar;
using testing_support::TestEngine;

TEST(WheelScratch, StandAndDrive)
{
    TestEngine t;
    makeGround(t.scene());
    ReferenceCar car = buildReferenceCar(t.scene());
    for (int i = 0; i < 10; ++i) {
        t.seconds(0.2);
        WheelHit h;
        car.wheels[0]->getGroundHit(h);
        Vec3 p; Quat q;
        car.wheels[0]->getWorldPose(p, q);
        std::printf("t=%.1f y=%.5f v=%.6f sleep=%d force=%.1f wheelY=%.4f\n", 0.2 * (i + 1), car.position().y,
                    glm::length(car.body->velocity()), car.body->isSleeping(), h.force, p.y);
    }
    car.setMotor(350);
    for (int i = 0; i < 10; ++i) {
        t.seconds(0.5);
        WheelHit h;
        car.wheels[0]->getGroundHit(h);
        std::printf("t=%.1f v=%.3f slip=%.4f rpm=%.1f expect=%.1f\n", 0.5 * (i + 1), car.forwardSpeed(), h.forwardSlip,
                    car.wheels[0]->rpm(), car.forwardSpeed() / (2 * 3.14159f * 0.5f) * 60);
    }
}
