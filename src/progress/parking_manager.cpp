#include "progress/parking_manager.h"

#include <algorithm>
#include <cmath>

#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/engine.h"
#include "platform/strings.h"
#include "progress/detector_support.h"

namespace game {

using platform::Color;

std::string clockText(float minutes, float seconds)
{
    std::string m = platform::shortestFloat(minutes);
    if (minutes < 10.0f) m = "0" + m;
    // The clock can dip a hair below zero in the frame it runs out; never show "-1".
    const float shown = std::floor(std::max(0.0f, seconds));
    std::string s = platform::shortestFloat(shown);
    if (shown < 10.0f) s = "0" + s;
    return m + ":" + s;
}

void ParkingManager::awake()
{
    mReport = gameObject().getComponent<LevelReport>();
    if (!mReport) mReport = &gameObject().addComponent<LevelReport>();
}

void ParkingManager::start()
{
    TimeDownMenu->setActive(timeLimit);
    endTime = static_cast<float>(time().time()) + kHoldSeconds;
    CountDownText->text = "3";
    auto& source = gameObject().addComponent<platform::AudioSource>();
    source.spatialBlend = 0.0f;
    source.playOnAwake = false;
    source.loop = false;
    As = source;
    // While the intro holds the clock, it shows the time the player will have.
    if (timeLimit && _text) _text->text = clockText(minutes, seconds);
    publishProgress();
}

void ParkingManager::update()
{
    if (FinisheD) return;
    const float now = static_cast<float>(time().time());
    if (tFront && tBack) {
        if (!finishCheckPending()) mFinishCheck = startRoutine(CheckTimeToFinisheD());
        isFinish = true;
        ParkRenderer->ownMaterial().color = Color{0, 1, 0, 1};
        if (canLoadinnn) {
            TimerCountMen->setActive(true);
            CountDownText->gameObject().setActive(true);
        }
        const float left = endTime - now;
        CountDownText->text = std::to_string(left > 0.0f ? static_cast<int>(left) : 0);
    } else {
        stopRoutine(mFinishCheck);
        isFinish = false;
        TimerCountMen->setActive(false);
        endTime = now + kHoldSeconds;
        CountDownText->text = "3";
        ParkRenderer->ownMaterial().color = Color{1, 1, 1, 1};
    }
    // The player loses no clock time to what is shown before the course can be seen.
    const bool playing = !intro || intro->finished();
    if (playing && mReport && mReport->running()) mReport->mResult.elapsed += time().deltaTime();
    if (timeLimit && playing) TimeDown();
    publishProgress();
}

void ParkingManager::publishProgress()
{
    if (!mReport || !mReport->running()) return;
    LevelResult& r = mReport->mResult;
    r.collisions = CollisionCount;
    r.timeLimit = timeLimit;
    // As the clock shows them: the last frame may take the seconds a hair below zero.
    r.minutes = std::max(0.0f, minutes);
    r.seconds = std::max(0.0f, seconds);
    r.parked = isFinish && !FinisheD;
    r.holdLeft = r.parked ? std::max(0.0f, endTime - static_cast<float>(time().time())) : kHoldSeconds;
}

bool ParkingManager::endRun(LevelOutcome outcome)
{
    if (!mReport || !mReport->running()) return false;
    publishProgress();
    EndPose pose;
    const platform::GameObject* vehicle = scene().findWithTag("Player");
    const platform::Transform* at = place ? place.get() : nullptr;
    if (!at)
        if (const platform::GameObject* p = scene().findWithTag("ParkPlace")) at = &p->transform();
    if (vehicle && at) pose = measureEndPose(*vehicle, *at);
    return mReport->end(outcome, pose);
}

bool ParkingManager::leftCourse() { return endRun(LevelOutcome::LeftCourse); }

platform::Routine ParkingManager::CheckTimeToFinisheD()
{
    co_await platform::wait(kHoldSeconds);
    if (!isFinish || Score) co_return;
    FinisheD = true;
    Score = true;
    completeLevel();
}

void ParkingManager::completeLevel()
{
    // The outcome first: what shows it follows, and a missing widget cannot hide it.
    endRun(LevelOutcome::Completed);
    if (CollisionCount >= 0 && CollisionCount < kFailingCollision) {
        static constexpr int kStarless = 3;
        const int awards[] = {CollisionScore0, CollisionScore1, CollisionScore2, CollisionScore3};
        const int award = awards[CollisionCount];
        store().setInt(keys::kCoins, addCoins(store().getInt(keys::kCoins), award));
        FinishScoreText->text = "Awarded Coins : " + std::to_string(award);
        if (CollisionCount == 0) star3->setActive(true);
        if (CollisionCount == 1) star2->setActive(true);
        if (CollisionCount == 2) star1->setActive(true);
        As->clip = CollisionCount < kStarless ? clipSucces : clipLost;
        As->play();
        updateBestTime(readInt(store(), keys::chosenLevel(vType)));
        bestTime->text = ReadBestTime();
        currentTime->text = ReadCurrentTIme();
        freezePlayer();
    }
    if (const KindKey unlockedKey = keys::levelsUnlocked(vType)) {
        const int level = readInt(store(), keys::chosenLevel(vType));
        const int unlocked = store().getInt(*unlockedKey);
        if (level + 1 == unlocked) store().setInt(*unlockedKey, unlocked + 1);
    }
    FinishMenu->setActive(true);
    hideHoldAndControls();
}

void ParkingManager::updateBestTime(int level)
{
    const KindKey minutesKey = keys::bestMinutes(vType, level);
    const KindKey secondsKey = keys::bestSeconds(vType, level);
    if (!minutesKey || !secondsKey) return;
    auto& s = store();
    const float storedMinutes = s.getFloat(*minutesKey);
    const float storedSeconds = s.getFloat(*secondsKey);
    // A stored time that is no number would lose every comparison and block the record for good.
    // Minutes and seconds are one time: one commit, so a kill never pairs new minutes with old seconds.
    auto record = [&] {
        s.transaction([&] {
            s.setFloat(*minutesKey, minutes);
            s.setFloat(*secondsKey, seconds);
        });
    };
    if (savedTime(storedMinutes) != storedMinutes || savedTime(storedSeconds) != storedSeconds) {
        record();
        return;
    }
    if (storedMinutes == minutes && storedSeconds != seconds && storedSeconds < seconds) s.setFloat(*secondsKey, seconds);
    if (s.getFloat(*minutesKey) < minutes) record();
}

void ParkingManager::countCollision(CollisionSource source)
{
    // A run that has ended (a cone rolling into the parked vehicle) counts nothing more.
    if (mReport && mReport->result().ended()) return;
    CollisionCount += 1;
    AlarmSound->play();
    CollistionCountText->text = std::to_string(CollisionCount);
    publishProgress();
    if (CollisionCount < kFailingCollision) return;
    endRun(LevelOutcome::FailedCollisions);
    FailedMenu->setActive(true);
    if (source == CollisionSource::Obstacle) freezePlayer();
    // Removed before the banner is asked for: a missing ad manager must not leave a failed
    // level running on to a completion.
    scene().destroy(*this);
    showBanner(scene().findWithTag("Ads"));
}

void ParkingManager::TimeDown()
{
    if (seconds > 0.0f) {
        seconds -= time().deltaTime();
        _text->text = clockText(minutes, seconds);
    } else {
        seconds = 59.0f;
        if (minutes >= 1.0f) {
            minutes -= 1.0f;
        } else {
            seconds = 0.0f;
            minutes = 0.0f;
        }
    }
    if (minutes <= 0.0f && seconds <= 0.0f) TimeFailed();
}

void ParkingManager::TimeFailed()
{
    // A level never ends both failed and completed: the time-out wins over a pending hold.
    stopRoutine(mFinishCheck);
    endRun(LevelOutcome::FailedClock);
    As->clip = clipLost;
    As->play();
    FailedMenu->setActive(true);
    hideHoldAndControls();
    setEnabled(false);
    _text->text = "00:00";
    freezePlayer();
}

void ParkingManager::hideHoldAndControls()
{
    TimerCountMen->setActive(false);
    CountDownText->gameObject().setActive(false);
    Controller->setActive(false);
}

void ParkingManager::freezePlayer() { freezePlayerVehicle(scene()); }

std::string ParkingManager::ReadBestTime() const
{
    const int level = readInt(store(), keys::chosenLevel(vType));
    const float m = savedTime(readFloat(store(), keys::bestMinutes(vType, level)));
    const float s = savedTime(readFloat(store(), keys::bestSeconds(vType, level)));
    return "Best Time : " + clockText(m, s);
}

std::string ParkingManager::ReadCurrentTIme() const { return "CurrentTime : " + clockText(minutes, seconds); }

} // namespace game
