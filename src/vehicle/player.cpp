/*
 * Moves and turns its own transform straight from the input each frame, with no physics involved.
 * Both motions scale with frame time, so moveSpeed is distance per second.
 */
#include "vehicle/player.h"

#include "platform/application.h"
#include "platform/input/input.h"
#include "platform/scene/transform.h"
#include "platform/time.h"

namespace game {

using platform::Key;
using platform::Vec3;

void Player::start() { app().setCursorVisible(false); }

void Player::update()
{
    const float dt = time().deltaTime();
    const float step = dt * moveSpeed * (input().getKey(Key::LeftShift) ? 2.0f : 1.0f);
    platform::Transform& t = transform();
    // The directions are taken before any movement, and each held key adds its own step, so
    // opposite keys cancel out.
    const struct {
        Key key;
        Vec3 direction;
    } moves[] = {{Key::W, t.forward()}, {Key::S, -t.forward()}, {Key::D, t.right()},
                 {Key::A, -t.right()},  {Key::E, t.up()},       {Key::Q, -t.up()}};
    for (const auto& m : moves)
        if (input().getKey(m.key)) t.translate(m.direction * step);

    const Vec3 e = t.eulerAngles();
    // Roll is always set to zero, which keeps the horizon level.
    t.setEulerAngles({e.x - input().getAxis("Mouse Y") * mouseSensitivity * dt,
                      e.y + input().getAxis("Mouse X") * mouseSensitivity * dt, 0.0f});
}

} // namespace game
