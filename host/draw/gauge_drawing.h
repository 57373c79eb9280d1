// Drawing gauges with Cairo from the cockpit's view of their elements: the snapshot
// executor of that view (the browser is the other).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <tuple>

#include "host/core/element_view.h"
#include "host/draw/draw_plan.h"
#include "host/resources/module_bitmaps.h"

namespace orvex {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Bitmaps as cairo surfaces, made once per way they are drawn.
class BitmapCache {
public:
    explicit BitmapCache(ModuleBitmaps& bitmaps) : bitmaps_(bitmaps) {}

    // The bitmap with pure black transparent when asked, in that light; null when missing.
    cairo_surface_t* surface(int32_t id, bool black_transparent, const LightColour& light);
    // The bitmap as an alpha mask: visible where it is not black.
    cairo_surface_t* mask(int32_t id);
    [[nodiscard]] std::optional<BitmapSize> size(int32_t id) { return bitmaps_.size(id); }
    [[nodiscard]] ModuleBitmaps& bitmaps() { return bitmaps_; }

private:
    ModuleBitmaps& bitmaps_;
    std::map<std::tuple<int32_t, bool, LightColour>, Surface> surfaces_;
    std::map<int32_t, Surface> masks_;
};

// A bitmap as a cairo surface, pure black transparent when asked, in that light.
Surface make_surface(const RgbaImage& bitmap, bool black_transparent, const LightColour& light);

// Draws a gauge's elements in order into the current cairo state, whose user space is
// the gauge's own pixel frame.
void draw_gauge(cairo_t* cr, std::span<const ElementView> elements, BitmapCache& bitmaps,
                const DrawOptions& options);
// One resolved step, into the gauge's pixel frame.
void draw_step(cairo_t* cr, const DrawStep& step, BitmapCache& bitmaps);
// One element as the cockpit shows it (nothing when it is not drawn).
void draw_element(cairo_t* cr, const ElementView& element, BitmapCache& bitmaps,
                  const DrawOptions& options);

}  // namespace orvex
