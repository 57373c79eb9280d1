// The ADF's band card, turned to each band, shows through its window that band's label and
// nothing of the labels in the neighbouring quarters.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/front/draw/gauge_drawing.h"
#include "tests/support/test_cockpit.h"

namespace orvex {
namespace {

// Finds the one sprite of a placed gauge, turns a copy of it to three angles and draws each alone
// on a fresh transparent surface. The visible pixels are then reduced to a bounding box, whose
// height and horizontal centre are checked. The context is declared after its surface, so this
// deleter releases it first.
struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

TEST(AdfBandCard, EachBandShowsOneLineOfLabelAboveTheKnob) {
    TestCockpit test;
    LoadedModule& module = test.cockpit.module(ORVEX_MODULE_PATH);
    BitmapCache cache(module.bitmaps);
    GaugeInstance& gauge = test.cockpit.place(module, "Radio_ADF", "");
    const std::optional<BitmapSize> size = gauge.size();
    ASSERT_TRUE(size.has_value());
    // The card is the gauge's only sprite.
    const auto card =
        std::find_if(gauge.view().begin(), gauge.view().end(),
                     [](const ElementView& e) { return e.kind() == ElementKind::sprite; });
    ASSERT_NE(card, gauge.view().end());
    for (const int band : {1, 2, 3}) {
        ElementView state = *card;
        state.drawn = true;
        // Each band is a quarter turn clockwise from the last: band 1 gives 0 degrees, band 2
        // gives -90 and band 3 gives -180.
        std::get<SpriteView>(state.shows).rotation_ccw_deg = (1 - band) * 90.0;
        std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size->width, size->height));
        std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
        draw_element(cr.get(), state, cache, DrawOptions{});
        cairo_surface_flush(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        // The box starts inside out, so the first visible pixel sets all four edges. If none is
        // found, bottom stays -1, which the assertion after the scan relies on.
        int top = size->height, bottom = -1, left = size->width, right = -1;
        for (int y = 0; y < size->height; ++y) {
            for (int x = 0; x < size->width; ++x) {
                const auto pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
                // The top byte is alpha. Pixels below a quarter of full opacity are skipped, so
                // faint smoothed edges do not widen the box.
                if ((pixel >> 24) < 0x40) continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        ASSERT_GE(bottom, 0) << "band " << band << ": no label seen";
        // One line of 9-pixel text, centred under the window's index.
        EXPECT_LE(bottom - top, 12) << "band " << band << ": rows " << top << " to " << bottom;
        const double centre = (left + right) / 2.0;
        EXPECT_NEAR(centre, std::get<SpriteView>(card->shows).texture_centre.x, 3.0)
            << "band " << band << ": columns " << left << " to " << right;
    }
}

}  // namespace
}  // namespace orvex
