// A window given a new size stays on its display: shrunk to fit, and moved back inside when
// growing in place would push part of it off the edge.
#include <gtest/gtest.h>

#include "platform/window/window_fit.h"

namespace {

using platform::window::DesktopBox;
using platform::window::fitWindow;
using platform::window::WindowFrame;

TEST(WindowFit, StaysInsideTheUsableArea)
{
    const DesktopBox desktop{0, 0, 1920, 1080};
    // Each row asks for a new client size and gives the box expected back. Position gives way only
    // by the overhang: growing to 1280x720 from (800, 500) would reach 2080 and 1220, past 1920
    // and 1080 by 160 and 140, so the corner becomes (640, 360).
    const struct {
        const char* what;
        DesktopBox usable, window;
        // Borders come off the usable area first: {30, 2, 2, 2} leaves 1916x1008 of 1920x1040.
        // Height is then the tighter limit, so 1920x1080 is scaled by 1008/1080 to 1792x1008 and
        // starts at (2, 30).
        WindowFrame frame;
        int askedW, askedH;
        DesktopBox expected;
    } cases[] = {
        {"grows in place without a window manager", desktop, {320, 180, 1280, 720}, {}, 1920, 1080, {0, 0, 1920, 1080}},
        {"grows and keeps its corner where it fits", desktop, {100, 50, 900, 506}, {}, 1280, 720, {100, 50, 1280, 720}},
        {"grows, moved only as far as it must", desktop, {800, 500, 900, 506}, {}, 1280, 720, {640, 360, 1280, 720}},
        {"shrunk, shape kept, inside the frame", {0, 0, 1920, 1040}, {0, 0, 1280, 720}, {30, 2, 2, 2}, 1920, 1080, {2, 30, 1792, 1008}},
        {"a second display to the right", {1920, 0, 1280, 1024}, {2500, 600, 900, 506}, {}, 1280, 720, {1920, 304, 1280, 720}},
        {"off to the top-left comes back", desktop, {-400, -300, 900, 506}, {}, 900, 506, {0, 0, 900, 506}},
        {"a nonsense ask is one pixel", desktop, {10, 10, 900, 506}, {}, 0, -5, {10, 10, 1, 1}},
    };
    for (const auto& c : cases) {
        // The checks below don't stop at a failure, so the trace names the row for each wrong
        // field.
        SCOPED_TRACE(c.what);
        const DesktopBox got = fitWindow(c.usable, c.window, c.frame, c.askedW, c.askedH);
        EXPECT_EQ(got.x, c.expected.x);
        EXPECT_EQ(got.y, c.expected.y);
        EXPECT_EQ(got.w, c.expected.w);
        EXPECT_EQ(got.h, c.expected.h);
    }
}

} // namespace
