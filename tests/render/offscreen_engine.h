#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/gl/gl_renderer.h"
#include "platform/window/sdl_presenter.h"
#include "support/test_engine.h"

namespace render_test {

/// A headless engine drawing through SDL's offscreen driver on Mesa. open() is false only
/// when no OpenGL context can be made at all; tests then skip.
class OffscreenEngine : public testing_support::TestEngine {
public:
    using TestEngine::TestEngine;

    bool open(int width = 320, int height = 180)
    {
        platform::window::WindowConfig config;
        config.offscreen = true;
        config.vsync = false;
        config.width = width;
        config.height = height;
        auto presenter = platform::window::SdlPresenter::create(engine(), config, error);
        if (!presenter) return false;
        window = presenter.get();
        engine().setPresenter(std::move(presenter));
        return true;
    }

    struct Picture {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
        // (x, y) from the top-left, as in the PNG.
        const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
        double meanLuminance() const
        {
            double sum = 0;
            for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) sum += 0.2126 * rgba[i] + 0.7152 * rgba[i + 1] + 0.0722 * rgba[i + 2];
            return sum / (static_cast<double>(rgba.size()) / 4.0);
        }
    };

    /// The last frame; also saved as NAME.png in $VELMORA_TEST_PICTURES when that is set.
    Picture picture(const char* name = nullptr)
    {
        if (const char* dir = std::getenv("VELMORA_TEST_PICTURES"); dir && name) {
            std::string err;
            window->saveScreenshot(std::string(dir) + "/" + name + ".png", err);
        }
        Picture p;
        p.rgba = window->renderer().readPixels(p.width, p.height);
        return p;
    }

    platform::window::SdlPresenter* window = nullptr;
    std::string error;
};

#define OPEN_OR_SKIP(eng, ...)                                                                     \
    do {                                                                                           \
        if (!(eng).open(__VA_ARGS__)) GTEST_SKIP() << "no OpenGL context: " << (eng).error;        \
    } while (0)

} // namespace render_test
