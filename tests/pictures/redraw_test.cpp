// Drawing again only what changed gives, update after update, the very picture a whole
// drawing gives: the default cockpit through the built-in flight, by day and at night, at
// the scale bitmaps are shrunk for and at one they are not.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "host/front/draw/snapshot.h"
#include "tests/support/test_cockpit.h"

namespace orvex {
namespace {

// The first pixel that differs, none when the pictures are the same.
testing::AssertionResult same_picture(cairo_surface_t* a, cairo_surface_t* b) {
    // Cairo may hold back drawing; the pixels can be read directly only after a flush.
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int width = cairo_image_surface_get_width(a);
    const int height = cairo_image_surface_get_height(a);
    // Has to come before the pixels: the loops run to the width and height of the first picture
    // and would read outside a smaller second one.
    if (width != cairo_image_surface_get_width(b) || height != cairo_image_surface_get_height(b)) {
        return testing::AssertionFailure() << "sizes differ";
    }
    for (int y = 0; y < height; ++y) {
        // Each row is found by its own picture's stride, which may be wider than the pixels in it.
        const unsigned char* ra =
            cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a);
        const unsigned char* rb =
            cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b);
        // Four bytes a pixel, so both surfaces must be in a 32-bit format. Only width * 4 bytes
        // are compared, which leaves out any padding at the end of the row.
        if (std::memcmp(ra, rb, static_cast<size_t>(width) * 4) != 0) {
            // The search needs no bound: the row is known to differ, so it stops at a pixel inside
            // the width.
            int x = 0;
            while (std::memcmp(ra + x * 4, rb + x * 4, 4) == 0) ++x;
            uint32_t pa = 0, pb = 0;
            std::memcpy(&pa, ra + x * 4, 4);
            std::memcpy(&pb, rb + x * 4, 4);
            return testing::AssertionFailure()
                   << "pixel " << x << "," << y << " differs: " << std::hex << pa << " against "
                   << pb;
        }
    }
    return testing::AssertionSuccess();
}

struct Case {
    const char* name;
    double scale;
    Lighting lighting;
};

// A picture kept up to date by redraw_changed is held against one drawn from nothing by a new
// painter, in the same cockpit state and with the same options.
TEST(RedrawChanged, EveryUpdateGivesTheWholeDrawingsPicture) {
    const Case cases[] = {{"by day at scale 1", 1.0, Lighting::day},
                          {"at night at scale 1", 1.0, Lighting::night},
                          {"by day at scale 2", 2.0, Lighting::day}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new cockpit for each case, so that every flight begins from the same state.
        TestCockpit test;
        test.cockpit.load_panel(
            std::filesystem::path(ORVEX_SOURCE_DIR) / "panels/default/panel.cfg",
            std::filesystem::path(ORVEX_MODULE_PATH).parent_path());
        test.cockpit.sim().set_running(true);
        test.cockpit.connect();
        DrawOptions options;
        options.lighting = c.lighting;
        // This painter lives through the whole case, so anything it keeps between drawings is put
        // to the test; the pictures it is checked against come from painters made on the spot.
        PanelPainter painter(test.cockpit);
        const std::vector<CockpitWindow>& windows = test.cockpit.windows();
        std::vector<Surface> pictures;
        // Windows, pictures and revisions share one index. Each window needs its own entry, handed
        // to every redraw_changed call for that window.
        std::vector<DrawnRevisions> drawn(windows.size());
        for (size_t w = 0; w < windows.size(); ++w) {
            pictures.push_back(painter.draw_window(windows[w], c.scale, options));
            painter.redraw_changed(windows[w], pictures[w].get(), c.scale, options, drawn[w]);
        }
        // The pictures have already been through one redraw_changed with default-made revisions,
        // so this checks that such a first call leaves the picture right before anything has
        // moved.
        for (size_t w = 0; w < windows.size(); ++w) {
            PanelPainter fresh(test.cockpit);
            const Surface whole = fresh.draw_window(windows[w], c.scale, options);
            EXPECT_TRUE(same_picture(pictures[w].get(), whole.get())) << "initial " << w;
        }
        // Adds up what redraw_changed returns. Were it to stay 0, the cockpit would have stood
        // still and the comparisons would prove nothing, which the check after the loop rules out.
        size_t redrawn = 0;
        // The run-up and takeoff: needles, drums, lamps and the attitude sphere move.
        for (int update = 1; update <= 30 * 18; ++update) {
            test.cockpit.update(1);
            // Every update is redrawn although few are compared, so a mistake left in a picture
            // can still be there at the next comparison.
            for (size_t w = 0; w < windows.size(); ++w) {
                redrawn += painter.redraw_changed(windows[w], pictures[w].get(), c.scale, options,
                                                  drawn[w]);
            }
            // Of the 540 updates, numbers 135, 270, 405 and 540 are compared, since drawing every
            // window whole each time would be slow.
            if (update % 135 != 0) continue;
            for (size_t w = 0; w < windows.size(); ++w) {
                SCOPED_TRACE(window_label(windows[w]));
                PanelPainter fresh(test.cockpit);
                const Surface whole = fresh.draw_window(windows[w], c.scale, options);
                // Stops the test at the first difference, as the later pictures build on this one
                // and would mostly repeat it.
                ASSERT_TRUE(same_picture(pictures[w].get(), whole.get())) << "update " << update;
            }
        }
        EXPECT_GT(redrawn, 0u);
    }
}

}  // namespace
}  // namespace orvex
