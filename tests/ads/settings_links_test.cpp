/*
 * Checks the settings file that ships with the game, and that applying settings decides which
 * addresses openURL accepts.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "support/test_engine.h"

namespace {

TEST(Settings, ShippedFileReadsCleanlyAndLeavesTheAdIdsEmpty)
{
    platform::Log log;
    // Errors are still counted with echo off; they just stay out of the test output.
    log.setEcho(false);
    platform::Settings s;
    ASSERT_TRUE(s.load(std::filesystem::path(VELMORA_SOURCE_DATA_DIR) / "settings.json", log));
    EXPECT_EQ(log.errorCount(), 0u);
    EXPECT_EQ(s.adAppId, "");
    EXPECT_EQ(s.bannerUnitId, "");
    EXPECT_EQ(s.interstitialUnitId, "");
    EXPECT_EQ(s.rewardedUnitId, "");
    EXPECT_EQ(s.storeUrl(), "market://details?id=com.velmora.parking");
    EXPECT_FALSE(s.channelUrl.empty());
}

TEST(Settings, AppliedLinksAreTheOnlyAddressesOpened)
{
    testing_support::TestEngine t;
    auto& settings = t->settings();
    settings.channelUrl = "https://channel.example/velmora";
    platform::applySettings(t.engine());
    EXPECT_TRUE(t->app().openURL(settings.storeUrl()));
    EXPECT_TRUE(t->app().openURL("https://channel.example/velmora"));
    EXPECT_FALSE(t->app().openURL("https://elsewhere.example/"));
    settings.channelUrl.clear();
    // Applying again replaces the accepted links and does not add to them, so the channel accepted
    // a moment ago is now refused.
    platform::applySettings(t.engine());
    EXPECT_FALSE(t->app().openURL("https://channel.example/velmora"));
    EXPECT_FALSE(t->app().openURL(""));
}

} // namespace
