/*
 * Pins the strings and numbers under which a player's progress is saved, and checks that the
 * first-run defaults survive an interrupted start. The key tests compare built keys with literal
 * text, then show that a key missing for an unknown kind turns writes into nothing and reads into
 * zero. The first-run test wraps one in-memory store in a DyingStore, lets the write fail after a
 * growing number of writes, and finishes the job on the same inner store as the next start would.
 */
#include "game/saved_keys.h"

#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "game/first_run.h"
#include "game/saved_values.h"
#include "platform/log.h"
#include "platform/store/saved_store.h"
#include "support/disk_game.h"

namespace {

using game::KindKey;
using game::VehicleType;
namespace keys = game::keys;

constexpr auto kNoKind = static_cast<VehicleType>(3);

// Saved players' stores hold these exact strings: a key spelled differently loses their progress.
TEST(SavedKeys, PerKindKeysAreTheSavedStrings)
{
    struct Case {
        KindKey key;
        const char* text;
    };
    const Case cases[] = {
        {keys::levelsUnlocked(VehicleType::Car), "CarLevelNum"},
        {keys::chosenLevel(VehicleType::Bus), "BusLevelID"},
        {keys::chosenVehicle(VehicleType::Truck), "TruckID"},
        {keys::owned(VehicleType::Truck, 10), "Truck10"},
        {keys::owned(VehicleType::Car, 0), "Car0"},
        {keys::paint(VehicleType::Bus, 2), "BusColor2"},
        {keys::paint(VehicleType::Car, "7"), "CarColor7"},
        {keys::bestMinutes(VehicleType::Car, 12), "CarMinutes12"},
        {keys::bestSeconds(VehicleType::Truck, 0), "TruckSeconds0"},
    };
    for (const Case& c : cases) {
        // The assertion must precede the dereference below, because a key can be empty.
        ASSERT_TRUE(c.key) << c.text;
        EXPECT_EQ(*c.key, c.text);
    }
    EXPECT_EQ(keys::rimOwned(1, 2), "1Ring2");
    EXPECT_EQ(keys::rimFitted(3), "3RingID");
}

TEST(SavedKeys, AKindOutsideTheThreeHasNoKeyReadsZeroAndWritesNothing)
{
    // The streamed *key is evaluated only when the expectation fails, which is when the key does
    // hold a value.
    for (const KindKey& key : {keys::levelsUnlocked(kNoKind), keys::chosenLevel(kNoKind), keys::chosenVehicle(kNoKind),
                               keys::owned(kNoKind, 0), keys::paint(kNoKind, 1), keys::bestMinutes(kNoKind, 0),
                               keys::bestSeconds(kNoKind, 0)})
        EXPECT_FALSE(key) << *key;

    platform::Log log;
    auto store = platform::SavedStore::openInMemory(log);
    // The key the old prefix-less form made of such a kind: it must stay untouched.
    store->setInt("LevelID", 5);
    // If the missing kind became an empty prefix, this write would land on "LevelID" and turn the
    // 5 into 9. The zero read back below also shows that the read does not fall through to that 5.
    game::writeInt(*store, keys::chosenLevel(kNoKind), 9);
    game::writeFloat(*store, keys::bestSeconds(kNoKind, 0), 9.0f);
    EXPECT_EQ(store->getInt("LevelID"), 5);
    EXPECT_EQ(game::readInt(*store, keys::chosenLevel(kNoKind)), 0);
    EXPECT_EQ(game::readFloat(*store, keys::bestSeconds(kNoKind, 0)), 0.0f);
}

TEST(SavedValues, TheNamedValuesKeepTheirSavedNumbers)
{
    EXPECT_EQ(game::kYes, 3);
    EXPECT_EQ(game::saved(game::AdType::LoadLevel), 1);
    EXPECT_EQ(game::saved(game::AdType::Continue), 2);
    EXPECT_EQ(game::saved(game::AdType::Retry), 3);
    EXPECT_EQ(game::saved(game::AdType::PauseRetry), 4);
    EXPECT_EQ(game::saved(game::ControlMode::Arrows), 0);
    EXPECT_EQ(game::saved(game::ControlMode::SteeringWheel), 1);
    EXPECT_EQ(game::saved(game::ControlMode::Tilt), 2);
    // The lookup is by exact height: 506 finds an entry 900 wide, while 480 and 1440 give null
    // instead of the nearest one. The assertion guards the dereferences that follow.
    for (int height : {506, 720, 1080}) ASSERT_NE(game::findResolution(height), nullptr) << height;
    EXPECT_EQ(game::findResolution(506)->width, 900);
    EXPECT_EQ(game::findResolution(1080)->label, "1080P");
    for (int height : {0, 480, 1440}) EXPECT_EQ(game::findResolution(height), nullptr) << height;
}

/// An in-memory store whose program is killed after a number of writes.
class DyingStore final : public platform::SavedStore {
public:
    DyingStore(platform::SavedStore& inner, int writesLeft) : mInner(inner), mWritesLeft(writesLeft) {}
    int getInt(std::string_view key) const override { return mInner.getInt(key); }
    float getFloat(std::string_view key) const override { return mInner.getFloat(key); }
    void setInt(std::string_view key, int value) override
    {
        // The check comes before the inner write, so a killed write leaves no trace. With
        // mWritesLeft at 2, two writes pass and the third throws, as does any later one. Both
        // setters draw on the same count.
        if (mWritesLeft-- <= 0) throw std::runtime_error("killed");
        mInner.setInt(key, value);
    }
    void setFloat(std::string_view key, float value) override
    {
        if (mWritesLeft-- <= 0) throw std::runtime_error("killed");
        mInner.setFloat(key, value);
    }
    void deleteAll() override { mInner.deleteAll(); }

private:
    // Not owned: the inner store must outlive this wrapper, and it keeps whatever was written
    // before the kill.
    platform::SavedStore& mInner;
    int mWritesLeft;
};

TEST(FirstRun, WritesEveryDefaultOnceEvenWhenARunDiesPartWay)
{
    const auto& defaults = testing_support::firstRunDefaults();
    // The bound is inclusive, so the rounds run from a kill at the very first write up to one that
    // allows as many writes as there are defaults.
    for (int dieAfter = 0; dieAfter <= static_cast<int>(defaults.size()); ++dieAfter) {
        SCOPED_TRACE("killed after " + std::to_string(dieAfter) + " writes");
        platform::Log log;
        auto store = platform::SavedStore::openInMemory(log);
        DyingStore dying(*store, dieAfter);
        try {
            game::writeFirstRunDefaults(dying);
        } catch (const std::runtime_error&) {
        }
        game::writeFirstRunDefaults(*store); // the next start
        for (const auto& [key, value] : defaults) EXPECT_EQ(store->getInt(key), value) << key;

        // A value changed after setup must stay: a further call returns false and leaves the 5
        // alone.
        store->setInt("Coins", 5);
        EXPECT_FALSE(game::writeFirstRunDefaults(*store));
        EXPECT_EQ(store->getInt("Coins"), 5);
    }
}

} // namespace
