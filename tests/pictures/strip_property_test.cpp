// Pictures agree with declarations: every digit drum, turned to each digit's value, shows
// exactly that digit's cell of its strip through its window.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "host/front/draw/gauge_drawing.h"
#include "host/core/text/cp1252.h"
#include "tests/support/test_cockpit.h"

namespace orvex {
namespace {

// Lets a unique_ptr own a drawing context, so that it is released on every way out of the scope.
struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// Strips the resource list describes as digits.
std::set<int32_t> digit_strips() {
    std::set<int32_t> ids;
    // A list that cannot be opened reads as no lines and gives an empty set, which the test turns
    // into a failure at its start.
    std::ifstream list(ORVEX_RESOURCE_LIST);
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream words(line);
        std::string type, size, role;
        int32_t id = 0;
        // Lines that do not begin with a word, a number and two more words, such as blank ones,
        // are passed over.
        if (!(words >> type >> id >> size >> role)) continue;
        // The word is looked for in the whole line, so it may stand anywhere in the description
        // after the role.
        if (type == "BITMAP" && role == "strip" && line.find("digits") != std::string::npos) {
            ids.insert(id);
        }
    }
    return ids;
}

// The callback is a plain function pointer and can carry no state, so the value travels through
// this variable; it has to be set before each gauge.update().
double forced_value = 0;
double GAUGE_CALLBACK forced_position(ELEMENT_MOVING_IMAGE_REC*) { return forced_value; }

TEST(StripPictures, EveryWholeValueShowsItsCell) {
    const std::set<int32_t> strips = digit_strips();
    ASSERT_FALSE(strips.empty()) << "no digit strips in " << ORVEX_RESOURCE_LIST;
    TestCockpit test;
    LoadedModule& module = test.cockpit.module(ORVEX_MODULE_PATH);
    ModuleBitmaps& bitmaps = module.bitmaps;
    BitmapCache cache(bitmaps);
    int drums_checked = 0;
    for (GAUGEHDR* header : module.module.gauges()) {
        const std::string name = cp1252_to_utf8(header->gauge_name);
        GaugeInstance& gauge = test.cockpit.place(module, name, "");
        // The records in drawing order, beside the view of each.
        const std::vector<ELEMENT_HEADER*> records = elements_in_drawing_order(*header);
        // One index is used for both lists from here on, so they must be equally long.
        ASSERT_EQ(records.size(), gauge.view().size()) << name;
        for (size_t level = 0; level < gauge.view().size(); ++level) {
            ELEMENT_HEADER* element = records[level];
            // The kind is checked first because the cast below is right only for a moving image.
            if (element->kind != ELEMENT_MOVING_IMAGE || !strips.contains(element->resource_id)) {
                continue;
            }
            auto& drum = *reinterpret_cast<ELEMENT_MOVING_IMAGE_REC*>(element);
            const RgbaImage* strip = bitmaps.get(element->resource_id);
            // The size of the window comes from the bitmap numbered one above the strip.
            const std::optional<BitmapSize> window = bitmaps.size(element->resource_id + 1);
            ASSERT_TRUE(strip != nullptr && window) << name << " level " << level;
            // The strip is whole cells of the window's height; the range's ends show the
            // first and the last, so each cell stands for an equal part of the range.
            const int cells = window->height > 0 ? strip->height / window->height : 0;
            // Integer division drops a remainder, so multiplying back shows whether the cells fill
            // the strip: 205 rows with a window of 20 give 10 cells but only 200 rows, and fail.
            EXPECT_TRUE(cells >= 2 && strip->height == cells * window->height)
                << name << " level " << level << ": the strip is not whole window cells";
            // With a single cell the step below would divide by zero.
            if (cells < 2) continue;
            ++drums_checked;

            // Drive the drum through the host's own update with a callback of ours.
            const MOVING_IMAGE_CALLBACK saved_callback = drum.callback_y;
            // The records belong to the loaded module, not to this test, so what is changed in
            // them is kept here and put back after the last cell.
            const MODULE_VAR saved_var = drum.source_var_y;
            drum.callback_y = forced_position;
            drum.source_var_y.id = 0;
            // There is one step fewer than there are cells, as both ends of the range show a cell.
            // With a range of 0 to 9 and ten cells the step is 1, and cell 3 is driven by the
            // value 3.
            const double step = (drum.max_y - drum.min_y) / (cells - 1);
            for (int cell = 0; cell < cells; ++cell) {
                forced_value = drum.min_y + cell * step;
                gauge.update();
                // A copy, so that marking it as drawn shows the drum even where the gauge would
                // hide it, without changing the gauge's own view.
                ElementView state = gauge.view()[level];
                state.drawn = true;
                // A new surface for each cell, just large enough to reach the window's far corner.
                // It starts fully transparent, so nothing of the cell before can be taken for this
                // one.
                std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(cairo_image_surface_create(
                    CAIRO_FORMAT_ARGB32, element->position.x + window->width,
                    element->position.y + window->height));
                std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
                draw_element(cr.get(), state, cache, DrawOptions{});
                cairo_surface_flush(surface.get());
                const unsigned char* data = cairo_image_surface_get_data(surface.get());
                const int stride = cairo_image_surface_get_stride(surface.get());
                int mismatched = 0;
                for (int y = 0; y < window->height; ++y) {
                    for (int x = 0; x < std::min(window->width, strip->width); ++x) {
                        // Cell n begins n window heights down the strip: with a window of 20 rows,
                        // cell 3 is rows 60 to 79.
                        const uint8_t* want = strip->pixel(x, cell * window->height + y);
                        const auto got = *reinterpret_cast<const uint32_t*>(
                            data + (element->position.y + y) * stride +
                            (element->position.x + x) * 4);
                        const int got_g = static_cast<int>((got >> 8) & 0xff);
                        // Only fully opaque pixels count, which leaves out what the drawing did
                        // not cover. Green alone is compared, with want[1] as the strip's green
                        // byte, and up to 8 levels of difference are let pass.
                        if ((got >> 24) == 0xff && std::abs(got_g - want[1]) > 8) ++mismatched;
                    }
                }
                EXPECT_EQ(mismatched, 0) << name << " level " << level << " value " << forced_value
                                         << ": the window shows another cell";
            }
            // Put back before the next record, so that later updates of this gauge run on the
            // module's own callback and variable again.
            drum.callback_y = saved_callback;
            drum.source_var_y = saved_var;
        }
    }
    // Without this the test would pass if no gauge used a digit strip at all.
    EXPECT_GT(drums_checked, 0);
}

}  // namespace
}  // namespace orvex
