#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {

/// RGBA8 pixels, first row at the top.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    unsigned version = 0; // bumped when the pixels change, so the GPU copy follows
    /// Seen at grazing angles (the ground): filtered anisotropically where a GPU offers it.
    bool grazing = false;
};
using TexturePtr = std::shared_ptr<Texture>;

/// Surface look shared by every renderer that holds it: changing it changes them all.
/// Colours are display colours (as picked), lit in linear space by the renderer. A float
/// "_Intensity" makes the surface glow in its own colour (2 × intensity; brake lights); a float
/// "_Reflect" mirrors the sky at grazing angles (glass); a vector "_MaskGlow" (rgb, strength)
/// is emitted where the texture's alpha is 0 (lit windows); a float "_NoFog" keeps it out of the
/// fog (clouds).
struct Material {
    std::string name;
    Color color = Color::white();
    TexturePtr mainTexture;
    Color emission = Color::black();
    std::map<std::string, float, std::less<>> floats;
    /// Named vectors and colours ("_Top" of a sky, "_WindDirection").
    std::map<std::string, Vec4, std::less<>> vectors;
    bool transparent = false;
    bool unlit = false;

    float getFloat(const std::string& key) const
    {
        auto it = floats.find(key);
        return it == floats.end() ? 0.0f : it->second;
    }
    void setFloat(const std::string& key, float v) { floats[key] = v; }
    Vec4 getVector(const std::string& key) const
    {
        auto it = vectors.find(key);
        return it == vectors.end() ? Vec4(0.0f) : it->second;
    }
    void setVector(const std::string& key, Vec4 v) { vectors[key] = v; }
};
using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr makeMaterial(std::string name, Color color)
{
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    return m;
}

} // namespace platform
