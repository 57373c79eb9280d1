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
#include "host/resources/module_bitmaps.h"

namespace orvex {

enum class Lighting { day, night };

// A light's colour as multipliers of a bitmap's red, green and blue, each 0 to 1.
struct LightColour {
    double r = 1.0;
    double g = 1.0;
    double b = 1.0;

    auto operator<=>(const LightColour&) const = default;
};

// How the panel is lit. The colours are a panel's own ([Color] in its configuration);
// these defaults are the host's when it says nothing.
struct DrawOptions {
    Lighting lighting = Lighting::day;
    LightColour daylight{1.0, 1.0, 1.0};       // by day, on everything
    LightColour night_unlit{0.2, 0.2, 0.2};    // at night, what an unlit element keeps
    LightColour panel_light{1.0, 0.78, 0.55};  // at night, on luminous elements: warm
};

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

private:
    ModuleBitmaps& bitmaps_;
    std::map<std::tuple<int32_t, bool, LightColour>, Surface> surfaces_;
    std::map<int32_t, Surface> masks_;
};

// A bitmap as a cairo surface, pure black transparent when asked, in that light.
Surface make_surface(const RgbaImage& bitmap, bool black_transparent, const LightColour& light);

// The light an element of that class is drawn in.
LightColour light_for(LightClass light, const DrawOptions& options);

// Draws a gauge's elements in order into the current cairo state, whose user space is
// the gauge's own pixel frame.
void draw_gauge(cairo_t* cr, std::span<const ElementView> elements, BitmapCache& bitmaps,
                const DrawOptions& options);
// One element as the cockpit shows it (nothing when it is not drawn).
void draw_element(cairo_t* cr, const ElementView& element, BitmapCache& bitmaps,
                  const DrawOptions& options);

}  // namespace orvex
