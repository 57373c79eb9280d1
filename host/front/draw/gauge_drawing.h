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

#include "host/core/cockpit/element_view.h"
#include "host/front/draw/draw_plan.h"
#include "host/core/module_file/module_bitmaps.h"

namespace orvex {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// How a bitmap is shrunk: each surface pixel the mean of its block (a box filter, for what
// is drawn smoothly and for masks), or the one pixel of its block that nearest filtering
// would have read (for what is drawn pixel for pixel: the picture stays as it was, and as
// the browser draws it).
enum class ShrinkFilter { box, nearest };

// Bitmaps as cairo surfaces, made once per way they are drawn. `shrink` is how many bitmap
// pixels a side one surface pixel stands for: a bitmap drawn at a third of its size is read
// from a surface made a third of its size, once, rather than from nine times the pixels at
// every frame.
class BitmapCache {
public:
    explicit BitmapCache(ModuleBitmaps& bitmaps) : bitmaps_(bitmaps) {}

    // The part of a bitmap's surface that is not transparent, and where it lies in the
    // whole (in surface pixels): what lies around it would draw nothing.
    struct Placed {
        cairo_surface_t* surface = nullptr;
        int x = 0;
        int y = 0;
    };
    // The bitmap with pure black transparent when asked, in that light; null when missing.
    Placed surface(int32_t id, bool black_transparent, const LightColour& light, int shrink = 1,
                   ShrinkFilter filter = ShrinkFilter::box);
    // The bitmap as an alpha mask: visible where it is not black.
    cairo_surface_t* mask(int32_t id, int shrink = 1);
    [[nodiscard]] std::optional<BitmapSize> size(int32_t id) { return bitmaps_.size(id); }
    [[nodiscard]] ModuleBitmaps& bitmaps() { return bitmaps_; }

private:
    ModuleBitmaps& bitmaps_;
    struct Made {
        Surface surface;
        int x = 0;
        int y = 0;
    };
    std::map<std::tuple<int32_t, bool, LightColour, int, ShrinkFilter>, Made> surfaces_;
    std::map<std::pair<int32_t, int>, Surface> masks_;
};

// A bitmap as a cairo surface, pure black transparent when asked, in that light; with a
// shrink above 1, each surface pixel stands for that many bitmap pixels a side, filtered
// so (what lies beyond the bitmap counts as transparent).
Surface make_surface(const RgbaImage& bitmap, bool black_transparent, const LightColour& light,
                     int shrink = 1, ShrinkFilter filter = ShrinkFilter::box);

// How much a bitmap drawn with that many output pixels per bitmap pixel is shrunk first,
// 1 for not at all: by the whole part of the reduction for a box filter; for the nearest
// pixel only by a whole reduction (a third, a half), the one where the shrunk surface
// holds exactly the pixels nearest filtering would have read.
int shrink_for(double output_px_per_bitmap_px, ShrinkFilter filter);

// Output pixels: left and top included, right and bottom not; empty when it has no area.
struct PixelBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    [[nodiscard]] bool empty() const { return !(left < right && top < bottom); }
    // The smallest box holding both.
    [[nodiscard]] PixelBox united(const PixelBox& other) const;
    [[nodiscard]] PixelBox intersected(const PixelBox& other) const;
};

// The whole output pixels a step drawn in the gauge's frame can touch, filtering's reach
// included (empty when it draws nothing), and whether it draws the same pixels there under
// any clip. A bitmap laid one to one, only moved, does; of one turned or scaled, Cairo
// takes the matrix in fixed point about the middle of the area drawn, so that a clip
// cutting into it moves the rounding: drawn again, such a step must lie wholly in the clip.
struct StepBounds {
    PixelBox box;
    bool clip_free = false;
};
StepBounds step_bounds(const cairo_matrix_t& frame, const DrawStep& step, BitmapCache& bitmaps,
                       double output_px_per_gauge_px = 1.0);

// Draws a gauge's elements in order into the current cairo state, whose user space is
// the gauge's own pixel frame, drawn at that many output pixels per gauge pixel (its
// bitmaps then from surfaces shrunk to match).
void draw_gauge(cairo_t* cr, std::span<const ElementView> elements, BitmapCache& bitmaps,
                const DrawOptions& options, double output_px_per_gauge_px = 1.0);
// One resolved step, into the gauge's pixel frame.
void draw_step(cairo_t* cr, const DrawStep& step, BitmapCache& bitmaps,
               double output_px_per_gauge_px = 1.0);
// One element as the cockpit shows it (nothing when it is not drawn).
void draw_element(cairo_t* cr, const ElementView& element, BitmapCache& bitmaps,
                  const DrawOptions& options);

}  // namespace orvex
