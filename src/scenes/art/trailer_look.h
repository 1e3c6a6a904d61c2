#pragma once

#include "platform/math.h"

namespace platform {
class GameObject;
}

namespace scenes::art {

/// Measures of a drawbar trailer, metres, in its own frame (origin on the ground under the
/// middle of the box, z forward): what the trailer's physics is built on, and the look follows.
struct TrailerShape {
    float width = 2.4f;
    float length = 6.5f;       // of the box
    float deckHeight = 1.05f;  // top of the deck, where the box stands
    float boxHeight = 2.2f;
    float drawbar = 1.7f;      // from the box's front to the eye
    float couplingHeight = 0.75f;
    float wheelRadius = 0.45f;
    float wheelWidth = 0.3f;
    float axles[2] = {-1.4f, -2.5f};
};

/// The trailer's body on its root object: a chassis with cross members, a box with white end
/// walls and curtain sides on their straps, mudguards, an A-frame drawbar, tail and marker
/// lamps, reflective stripes along the sides and round the back, the rear underrun bar and the
/// plate. Meshes and materials are made once per run and shared. Nothing here collides.
void dressTrailer(platform::GameObject& root, const TrailerShape& shape);
/// A tyre and its steel rim on a wheel object; `side` is -1 for the left wheels (rims face out).
void dressTrailerWheel(platform::GameObject& wheel, const TrailerShape& shape, float side);

} // namespace scenes::art
