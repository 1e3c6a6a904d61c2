/*
 * Checks a component that asks for the analytics app handle and gets its answer in a later frame.
 * A usable status stores the handle, a failed one is logged as an error, and an answer for a
 * destroyed object is dropped. The status is set before the component is added, so its question
 * already meets it.
 */
#include <gtest/gtest.h>

#include "ads/services_setup.h"
#include "platform/engine.h"
#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

TEST(ServicesSetup, KeepsTheAppHandleWhenAvailable)
{
    TestEngine t;
    auto& setup = t.scene().createObject("Services").addComponent<game::ServicesSetup>();
    t.step();
    EXPECT_EQ(setup.app, nullptr); // the answer comes later
    t.step();
    ASSERT_NE(setup.app, nullptr);
    EXPECT_EQ(setup.app, &t->analytics().defaultApp());
    EXPECT_EQ(t.log().errorCount(), 0u);
}

TEST(ServicesSetup, LogsTheFailedStatusAndRunsOn)
{
    TestEngine t;
    t->settings().analyticsStatus = "unavailable-missing";
    auto& setup = t.scene().createObject("Services").addComponent<game::ServicesSetup>();
    t.step(2);
    EXPECT_EQ(setup.app, nullptr);
    EXPECT_TRUE(t.log().contains(platform::LogLevel::Error,
                                 "Could not resolve all analytics dependencies: UnavailableMissing"));
}

TEST(ServicesSetup, AnAnswerAfterTheObjectIsGoneIsDropped)
{
    TestEngine t;
    t->settings().analyticsStatus = "unavailable-missing";
    auto& go = t.scene().createObject("Services");
    go.addComponent<game::ServicesSetup>();
    t.step();
    // One step has sent the question but not brought the answer. The failed status would log an
    // error if the answer still reached the component.
    t.scene().destroy(go);
    t.step(2);
    EXPECT_EQ(t.log().errorCount(), 0u);
}

} // namespace
