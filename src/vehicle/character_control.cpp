/*
 * Locks the cursor, then each frame pitches the camera, turns the body with the mouse and walks it
 * along its own axes. The turn comes before the move, so each step already follows the new
 * heading.
 */
#include "vehicle/character_control.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/time.h"

namespace game {

using platform::Vec3;

void CharacterControl::start()
{
    app().setCursorLocked(true);
    mBody = gameObject().getComponent<platform::CharacterController>();
    cam = transform().find("Camera");
}

void CharacterControl::update()
{
    const float dt = time().deltaTime();
    // The stored pitch runs free; only the camera is held inside the limits.
    xRotation -= input().getAxis("Mouse Y") * sensitivity * dt;
    cam->setLocalEulerAngles({std::clamp(xRotation, -kPitchLimit, kPitchLimit), 0.0f, 0.0f});
    const float turn = input().getAxis("Mouse X") * sensitivity * dt;
    transform().setRotation(platform::angleAxis(turn, {0.0f, 1.0f, 0.0f}) * transform().rotation());

    Vec3 move = transform().right() * input().getAxis("Horizontal") + transform().forward() * input().getAxis("Vertical");
    // Two full axes together have length 1.41 and are cut to 1, so diagonals are no faster.
    // Shorter input keeps its length and walks more slowly.
    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    move *= speed * (input().getKey(platform::Key::LeftShift) ? kRunFactor : 1.0f);
    mBody->simpleMove(move);
}

} // namespace game
