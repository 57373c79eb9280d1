// Pictures agree with declarations: every needle of every gauge, turned to each entry of
// its table, lies along the ray toward that entry's point and not along the opposite one.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/front/draw/gauge_drawing.h"
#include "geometry/needle.h"
#include "host/core/text/cp1252.h"
#include "tests/support/test_cockpit.h"

namespace orvex {
namespace {

// Walks the gauges of the module, pairing each raw element record with the view at the same level.
// For every table entry it computes the needle's angle, puts it in a copy of the view and draws
// that element alone on a transparent surface. Points along the ray from the pivot to the entry,
// and along the opposite ray, are then sampled through covered(). The surface holds only the
// needle, so any opaque pixel found belongs to it.
struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// Opaque within a couple of pixels of (x, y)?
bool covered(cairo_surface_t* surface, double x, double y) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Looks at a 5 by 5 square around the rounded point, which absorbs rounding and slightly
    // off-centre needles.
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int px = static_cast<int>(std::lround(x)) + dx;
            const int py = static_cast<int>(std::lround(y)) + dy;
            // Samples may fall outside the picture, and this check keeps the read below within the
            // pixel data.
            if (px < 0 || py < 0 || px >= width || py >= height) continue;
            const auto pixel = *reinterpret_cast<const uint32_t*>(data + py * stride + px * 4);
            if ((pixel >> 24) > 0x80) return true;
        }
    }
    return false;
}

TEST(NeedlePictures, EveryTableEntryIsCoveredByItsNeedle) {
    TestCockpit test;
    LoadedModule& module = test.cockpit.module(ORVEX_MODULE_PATH);
    ModuleBitmaps& bitmaps = module.bitmaps;
    BitmapCache cache(bitmaps);
    int needles_checked = 0;
    for (GAUGEHDR* header : module.module.gauges()) {
        const std::string name = cp1252_to_utf8(header->gauge_name);
        GaugeInstance& gauge = test.cockpit.place(module, name, "");
        // The records in drawing order, beside the view of each.
        const std::vector<ELEMENT_HEADER*> records = elements_in_drawing_order(*header);
        // Records and views are matched by index alone, so unequal counts must end the test before
        // records[level] is used.
        ASSERT_EQ(records.size(), gauge.view().size()) << name;
        for (size_t level = 0; level < gauge.view().size(); ++level) {
            const ElementView& declared = gauge.view()[level];
            if (declared.kind() != ElementKind::needle) continue;
            const ELEMENT_HEADER* element = records[level];
            // The cast holds only because the view at this level was just found to be a needle.
            const auto& needle = *reinterpret_cast<const ELEMENT_NEEDLE_REC*>(element);
            if (needle.nonlinearity == nullptr || needle.nonlinearity_count <= 0) continue;
            const std::optional<BitmapSize> needle_size = bitmaps.size(element->resource_id);
            const std::optional<BitmapSize> gauge_size = gauge.size();
            if (!needle_size || !gauge_size) {
                ADD_FAILURE() << name << " level " << level << ": no needle or background bitmap";
                continue;
            }
            const PIXPOINT pivot = element->position;
            // The second point's x is the pivot's distance from the bitmap's tail end, and the
            // rest of the width reaches to the tip. A bitmap 100 pixels wide with x at 20 has a
            // tip of 80 and a tail of 20.
            const double tip_px = needle_size->width - element->second_point.x;
            const double tail_px = element->second_point.x;
            const std::span<const NONLINEARITY> table(
                needle.nonlinearity, static_cast<size_t>(needle.nonlinearity_count));
            ++needles_checked;
            for (size_t i = 0; i < table.size(); ++i) {
                const double dx = table[i].x - pivot.x;
                const double dy = table[i].y - pivot.y;
                const double distance = std::hypot(dx, dy);
                // An entry on the pivot itself gives no direction, and the division below needs a
                // distance above zero.
                if (distance < 1) continue;
                ElementView state = declared;
                state.drawn = true;
                std::get<NeedleView>(state.shows).angle_deg =
                    normalized_deg(needle_angle_deg(table, pivot, table[i].value));
                // A new surface for each entry keeps the needle's earlier positions out of the
                // samples.
                std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(cairo_image_surface_create(
                    CAIRO_FORMAT_ARGB32, gauge_size->width, gauge_size->height));
                std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
                draw_element(cr.get(), state, cache, DrawOptions{});
                cairo_surface_flush(surface.get());
                // The needle lies along the ray toward the entry's point (some needles are
                // only an index at their tip) and not along the opposite ray past its tail.
                const double ux = dx / distance;
                const double uy = dy / distance;
                const auto inside = [&](double x, double y) {
                    return x >= 0 && y >= 0 && x < gauge_size->width && y < gauge_size->height;
                };
                bool toward = false;
                bool visible = false;  // a needle may point off a cut-down gauge
                bool away = false;
                // Sampling starts at 0.4 of the tip length, away from the pivot, and stops 2
                // pixels short of the end. With a tip of 80 it runs from 32 to 78.
                for (double r = 0.4 * tip_px; r <= tip_px - 2; r += 1.0) {
                    visible = visible || inside(pivot.x + ux * r, pivot.y + uy * r);
                    toward = toward || covered(surface.get(), pivot.x + ux * r, pivot.y + uy * r);
                }
                // The opposite ray is sampled only beyond the tail, with 6 pixels to spare because
                // covered() also looks at neighbours. A tail of 20 and a tip of 80 give 26 to 78.
                // When the tail is about as long as the tip, no step is made and away stays false.
                for (double r = tail_px + 6; r <= tip_px - 2; r += 1.0) {
                    away = away || covered(surface.get(), pivot.x - ux * r, pivot.y - uy * r);
                }
                // An entry whose sampled ray lies wholly outside the background has nothing to
                // show, so it is let through.
                EXPECT_TRUE(toward || !visible) << name << " level " << level << " entry " << i + 1
                                                << " (value " << table[i].value << ")";
                EXPECT_FALSE(away) << name << " level " << level << " entry " << i + 1
                                   << ": the needle points the other way";
            }
        }
    }
    // Gauges without needle tables are passed over silently, so this makes sure at least one
    // needle was examined.
    EXPECT_GT(needles_checked, 0);
}

}  // namespace
}  // namespace orvex
