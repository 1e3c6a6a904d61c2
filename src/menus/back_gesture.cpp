#include "menus/back_gesture.h"

#include <array>
#include <string_view>

#include "platform/engine.h"
#include "platform/scene/scene.h"

namespace game {

namespace {
// A finger of its own, so the tap never meets the player's.
constexpr int kBackFinger = 0x6261636b;

// Closers of a panel ("SettingsClose", "ShopClose", "PaintClose", ...) and the screens' own back
// and leave controls, by the names the scenes give them.
bool closes(std::string_view name) { return name.size() > 5 && name.substr(name.size() - 5) == "Close"; }
constexpr std::array<std::string_view, 6> kBackNames = {"Resume", "Pause", "Exit", "BackToLevels", "BackButton", "MenuButton"};
} // namespace

platform::GameObject* BackGesture::target() const
{
    // A panel in front is closed first: the topmost closer that can be pressed.
    platform::GameObject* closer = nullptr;
    for (const platform::UiDrawItem& item : ui().drawList())
        if (closes(item.object->name()) && item.object->getComponent<platform::Button>() && ui().canPress(*item.object))
            closer = item.object;
    if (closer) return closer;
    for (std::string_view name : kBackNames)
        for (platform::Button* b : scene().findObjectsOfType<platform::Button>())
            if (b->gameObject().name() == name && ui().canPress(b->gameObject())) return &b->gameObject();
    return nullptr;
}

void BackGesture::update()
{
    platform::Input& in = input();
    if (mPressing) {
        in.fingerUp(kBackFinger);
        mPressing = nullptr;
    }
    const double now = time().realtimeSinceStartup();
    if (leaveHint) leaveHint->setActive(now < mLeaveUntil);
    if (engine().device().takeBack()) back();
}

void BackGesture::back()
{
    if (platform::GameObject* control = target()) {
        mLeaveUntil = -1.0;
        mPressing = control;
        input().fingerDown(kBackFinger, ui().centerOf(*control));
        return;
    }
    const double now = time().realtimeSinceStartup();
    if (now < mLeaveUntil && engine().device().canLeave()) {
        engine().device().leave();
        return;
    }
    mLeaveUntil = now + kLeaveWindowSeconds;
    if (leaveHint) leaveHint->setActive(true);
}

} // namespace game
