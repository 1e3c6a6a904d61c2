/*
 * Keeps a downward-looking camera above the vehicle and lays a heading arrow and a parking-place
 * pin over its picture. start() sets the camera's direction and clip planes; lateUpdate() decides
 * whether the map is shown, moves the camera and only then calls markOverlay(), which relies on
 * the vehicle having been found. The arrow is not rotated but picked from a set of pictures drawn
 * once and shared by all maps.
 */
#include "aids/mini_map.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"
#include "platform/scene/transform.h"

namespace game::aids {

void MiniMap::start()
{
    if (mapCamera) {
        // Straight down with +z at the top of the map.
        mapCamera->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
        // Height at which the field of view spans kSpan metres: at 60 degrees, 17 / tan(30) is
        // about 29.4 m. The far plane lies 20 m beyond that, so ground somewhat below the vehicle
        // is still drawn.
        const float height = 0.5f * kSpan / std::tan(glm::radians(0.5f * mapCamera->fieldOfView));
        mapCamera->farClipPlane = height + 20.0f;
        mapCamera->nearClipPlane = 1.0f;
    }
}

void MiniMap::lateUpdate()
{
    if (!mVehicle) mVehicle = scene().findWithTag("Player");
    const bool on = mapCamera && mVehicle && game::levelRunning(report);
    if (mapCamera) mapCamera->setEnabled(on);
    if (frame) frame->setActive(on);
    if (!on) return;
    const float height = 0.5f * kSpan / std::tan(glm::radians(0.5f * mapCamera->fieldOfView));
    const platform::Vec3 p = mVehicle->transform().position();
    mapCamera->transform().setPosition({p.x, p.y + height, p.z});
    markOverlay();
}

void MiniMap::markOverlay()
{
    const platform::Vec3 forward = mVehicle->transform().forward();
    if (arrow) {
        // North is +z at the top; bearings run clockwise.
        const float bearing = std::atan2(forward.x, forward.z) / (2.0f * std::numbers::pi_v<float>);
        // Rounds to the nearest picture and wraps the index into 0 to 23. Facing west gives a
        // bearing of -0.25, so -6; adding 24 makes it 18, the picture for 270 degrees. The last
        // remainder brings 24 back to 0.
        const int turn = static_cast<int>(std::lround(bearing * kArrowTurns) % kArrowTurns + kArrowTurns) % kArrowTurns;
        arrow->sprite = arrowSprites()[static_cast<std::size_t>(turn)];
    }
    if (!pin || !frame) return;
    if (!mPlace) mPlace = scene().findWithTag("ParkPlace");
    const auto* box = frame->getComponent<platform::RectTransform>();
    if (!mPlace || !box) return pin->gameObject().setActive(false);
    pin->gameObject().setActive(true);
    const platform::Vec3 d = mPlace->transform().position() - mVehicle->transform().position();
    const float perMetre = box->sizeDelta.y / kSpan;
    // Screen right is +x: the camera looks straight down with north up.
    platform::Vec2 at{d.x * perMetre, d.z * perMetre};
    // The 10-unit margin keeps the pin inside the frame's border.
    const platform::Vec2 half = 0.5f * box->sizeDelta - platform::Vec2(10.0f);
    const float reach = std::max(std::fabs(at.x) / half.x, std::fabs(at.y) / half.y);
    // Dividing both axes by the larger overshoot keeps the bearing. In a square frame 340 units
    // wide, a place 32 m east and 8 m north falls at (320, 80); half is 160, reach is 2, and the
    // pin lands at (160, 40).
    if (reach > 1.0f) at /= reach;
    pin->anchoredPosition = at;
}

const std::array<platform::TexturePtr, MiniMap::kArrowTurns>& MiniMap::arrowSprites()
{
    static const std::array<platform::TexturePtr, kArrowTurns> sprites = [] {
        std::array<platform::TexturePtr, kArrowTurns> out;
        constexpr int kSize = 48;
        for (int k = 0; k < kArrowTurns; ++k) {
            auto tex = std::make_shared<platform::Texture>();
            tex->name = "Map Arrow " + std::to_string(k);
            tex->width = tex->height = kSize;
            // Starts fully transparent, so pixels outside the dart can be skipped.
            tex->pixels.assign(static_cast<std::size_t>(kSize * kSize * 4), 0);
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / kArrowTurns;
            const float c = std::cos(a), s = std::sin(a);
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    // Back into the unturned arrow (tip up; the picture's first row is its top).
                    const float px = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
                    const float py = 1.0f - (static_cast<float>(y) + 0.5f) / kSize * 2.0f;
                    // Turns the pixel back by the arrow's angle. For k = 6, a quarter turn
                    // clockwise, the point (0.9, 0) at the right maps to (0, 0.9), the tip, so
                    // that picture points east.
                    const float ux = c * px - s * py, uy = s * px + c * py;
                    // A dart: a triangle from the tip (0, 0.9) to (+-0.62, -0.75), notched at (0, -0.35).
                    const float w = 0.62f * (0.9f - uy) / 1.65f;
                    // The last test cuts the notch: the lower limit falls from -0.35 on the centre
                    // line to -0.75 at the outer corners.
                    const bool body = uy <= 0.9f && uy >= -0.75f && std::fabs(ux) <= w &&
                                      uy >= -0.35f - (0.4f / 0.62f) * std::fabs(ux);
                    // The rim is whatever lies in the dart but outside a smaller one, with each
                    // limit drawn in by 0.12.
                    const bool edge = body && !(uy <= 0.78f && std::fabs(ux) <= w - 0.12f && uy >= -0.23f - (0.4f / 0.62f) * std::fabs(ux));
                    if (!body) continue;
                    std::uint8_t* p = &tex->pixels[static_cast<std::size_t>((y * kSize + x) * 4)];
                    // Bright orange with a dark rim: it reads on asphalt and on grass.
                    p[0] = edge ? 20 : 255;
                    p[1] = edge ? 20 : 150;
                    p[2] = edge ? 24 : 30;
                    p[3] = 255;
                }
            out[static_cast<std::size_t>(k)] = tex;
        }
        return out;
    }();
    return sprites;
}

// Hides what lateUpdate() switched on, because that method is otherwise the one that turns it off.
void MiniMap::onDisable()
{
    if (mapCamera) mapCamera->setEnabled(false);
    if (frame) frame->setActive(false);
}

} // namespace game::aids
