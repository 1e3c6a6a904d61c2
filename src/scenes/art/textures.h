#pragma once

#include <cstdint>

#include "platform/render/material.h"

namespace platform {
class Engine;
}

namespace scenes::art {

/// Textures generated at load from a seed, as sRGB display colours (materials multiply them).
/// The `make*` functions build one; the engine-taking ones keep it for the whole run.
enum class GroundKind { Asphalt, Grass, Concrete, Paving };

platform::TexturePtr makeGround(GroundKind kind, int size, std::uint32_t seed);
/// Soft contact shadow under a vehicle: black, alpha 0.55 in the middle to 0 at the edge.
platform::TexturePtr makeBlobShadow(int size);
/// A white pool of light: alpha from 1 in the middle to 0 at the rim (lamp pools at night).
platform::TexturePtr makeGlow(int size);
/// Building wall of 4 × 4 storey bays, windows with frames and sills; alpha 0 marks the windows
/// lit at night (the material's mask glow).
platform::TexturePtr makeFacade(int size, std::uint32_t seed);

/// Tyre smoke: `frames` × `frames` soft, wispy puffs in one picture, each thinner than the one
/// before (reading order), so a sprite's age picks its frame and one material fades them all.
platform::TexturePtr makeSmoke(int frameSize, int frames, std::uint32_t seed);
/// A skid mark across its width (u) and along it (v, one tread repeat): dark rubber with soft
/// edges and faint tread lines.
platform::TexturePtr makeSkid(int width, int height);

platform::TexturePtr ground(platform::Engine& engine, GroundKind kind);
platform::TexturePtr blobShadow(platform::Engine& engine);
platform::TexturePtr glow(platform::Engine& engine);
platform::TexturePtr facade(platform::Engine& engine);
platform::TexturePtr smoke(platform::Engine& engine);
platform::TexturePtr skid(platform::Engine& engine);
/// Frames a side of the smoke picture.
inline constexpr int kSmokeFrames = 4;

/// Metres one repeat of each ground texture covers.
float groundTile(GroundKind kind);

} // namespace scenes::art
