#include "menus/backbtn.h"

#include "platform/scene/scene_manager.h"
#include "platform/time.h"

namespace game {

void backbtn::onEnable() { startFade->setActive(true); }

void backbtn::start() { startRoutine(fade()); }

platform::Routine backbtn::fade()
{
    // A paused previous scene must not stretch the fade.
    time().setTimeScale(1.0f);
    co_await platform::wait(fadeTime);
    startFade->setActive(false);
    started = true;
}

void backbtn::Loadmainmenu() { scenes().loadScene("MapChoose"); }

} // namespace game
