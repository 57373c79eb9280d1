// Drawing panel windows into PNG files.
#include "host/front/draw/snapshot.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string_view>
#include <variant>

#include "host/front/draw/png_file.h"
#include "host/core/panel/panel_text.h"
#include "host/core/text/ascii.h"
#include "host/core/text/numbers.h"
#include "host/core/text/printable.h"

namespace orvex {

namespace {

// Turns cockpit windows into Cairo pictures, either stacked on one PNG sheet or redrawn in place
// frame after frame. For a sheet, a choice is resolved to windows, each is measured against the
// size limits, drawn by one shared painter and then composed from top to bottom. For live
// redrawing, element revisions kept by the caller tell which gauges changed, and a gauge alone in
// its box is repainted from a stored picture of its unchanging first elements. Both ways go
// through the same ground and gauge drawing, so a partial redraw has to use the same frames,
// rounding and clips as a whole one.
struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Context = std::unique_ptr<cairo_t, CairoDeleter>;

constexpr double title_height_px = 28;
// Added below each picture of a titled sheet, the last one included, so the height reckoned in
// write_snapshot and the step in its composing loop must both count it.
constexpr double window_gap_px = 12;

// Windows without a background show the panel's paint: a dark cockpit grey, or the
// window's own background_color.
void paint_panel(cairo_t* cr, const CockpitWindow& window, double width, double height,
                 const DrawOptions& options) {
    // The rectangle is in output pixels, so this has to run before any scaling is put on the
    // context.
    const LightColour paint = window_paint(window.config.background_color, options);
    cairo_set_source_rgb(cr, paint.r, paint.g, paint.b);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
}

// Draws the strip at the origin of the current user space; the caller moves the origin to where
// the strip belongs.
void draw_title(cairo_t* cr, const std::string& title, double width) {
    cairo_set_source_rgb(cr, 0.09, 0.09, 0.1);
    cairo_rectangle(cr, 0, 0, width, title_height_px);
    cairo_fill(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans Bold 11");
    pango_layout_set_font_description(layout, font);
    // The layout has taken its own copy of the description, so it can be freed before the text is
    // laid out.
    pango_font_description_free(font);
    // Titles come decoded from the panel file; the font library takes nothing but UTF-8.
    const bool valid = g_utf8_validate(title.data(), static_cast<gssize>(title.size()), nullptr);
    const std::string shown = valid ? title : std::string("(title not readable)");
    pango_layout_set_text(layout, shown.c_str(), static_cast<int>(shown.size()));
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_move_to(cr, 8, 6);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

struct PixelExtent {
    int width = 0;
    int height = 0;
};

// The shift undoes the one in the constant, so a limit of 64 << 20 reads as "64 million" although
// it is 67,108,864 pixels.
std::string limits_text() {
    return std::to_string(max_snapshot_side_px) + " px a side and " +
           std::to_string(max_snapshot_pixels >> 20) + " million pixels";
}

// A window's picture size at a scale, or why it is too large to draw.
std::variant<PixelExtent, std::string> output_extent(const CockpitWindow& window, double scale) {
    // Each side is rounded to the nearest pixel and never falls below one: 640 x 480 at scale 1.5
    // gives 960 x 720, and a side of 0.3 would round to 0 but becomes 1. paint_ground repeats this
    // formula and must stay in step, or the ground would not fill the picture.
    const double width = std::max(1.0, std::round(window.design_width * scale));
    const double height = std::max(1.0, std::round(window.design_height * scale));
    // Checked while the sizes are still doubles, so neither the product nor the later casts to int
    // can overflow. The limits are inclusive: 16384 x 4096 is exactly 64 << 20 pixels and passes,
    // 16384 x 4097 does not.
    if (!(width <= max_snapshot_side_px && height <= max_snapshot_side_px &&
          width * height <= static_cast<double>(max_snapshot_pixels))) {
        // Written without a fraction: the figures are what the reader compares with.
        const auto figure = [](double v) {
            // An infinite or huge double has no int64_t value and casting it would be undefined,
            // so such figures become words instead.
            return std::isfinite(v) && v < 1e15 ? std::to_string(static_cast<int64_t>(v))
                                                : std::string("too many");
        };
        std::array<char, 32> scale_text{};
        // to_chars gives the shortest text that reads back as the same number, "1.5" where
        // to_string would give "1.500000". No double needs more than 24 characters that way, so
        // the buffer is large enough; the text is not terminated, hence the length taken from ptr.
        const auto written =
            std::to_chars(scale_text.data(), scale_text.data() + scale_text.size(), scale);
        return window_label(window) + " would be " + figure(width) + " x " + figure(height) +
               " px at scale " + std::string(scale_text.data(), written.ptr) +
               ", over the limit of " + limits_text();
    }
    return PixelExtent{static_cast<int>(width), static_cast<int>(height)};
}

// Clips to the gauge's pixel frame, 0,0 to width,height of the current user space. An edge
// that falls within rounding of a whole output pixel is put on it: a clip of whole pixels
// lets every paint inside copy rows, where a clip a hair off them is a mask to multiply by.
void clip_gauge(cairo_t* cr, double width, double height) {
    double x0 = 0;
    double y0 = 0;
    double x1 = width;
    double y1 = height;
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-9; };
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Without rotation or shear the two opposite corners describe the whole rectangle. In any
    // other case the plain user space rectangle is used.
    if (m.xy == 0 && m.yx == 0 && whole(x0) && whole(y0) && whole(x1) && whole(y1)) {
        // Cairo keeps path points in device space, so a rectangle added under the identity matrix
        // lands on exactly these pixels. Save and restore cover the matrix but not the path, which
        // is why the clip below can still use it.
        cairo_save(cr);
        cairo_identity_matrix(cr);
        // The minimum and the absolute differences keep the rectangle right when the frame is
        // mirrored and x1 lies left of x0.
        cairo_rectangle(cr, std::round(std::min(x0, x1)), std::round(std::min(y0, y1)),
                        std::abs(std::round(x1) - std::round(x0)),
                        std::abs(std::round(y1) - std::round(y0)));
        cairo_restore(cr);  // the path stays, the matrix comes back
    } else {
        cairo_rectangle(cr, 0, 0, width, height);
    }
    // Clipping uses up the path and stays in force until the caller restores its context, so the
    // caller must have saved it first.
    cairo_clip(cr);
}

// The background picture nearest the output width: the one least resampled.
const RgbaImage* background_for(const CockpitWindow& window, int output_width_px) {
    // The window's own background is the first candidate, and the result is null only when there
    // are no variants either. With pictures 1024 and 1600 wide, an output of 1300 takes the 1024
    // one (276 away against 300), while 1312 is 288 from both and takes the 1600 one.
    const RgbaImage* best = window.background ? &*window.background : nullptr;
    const auto distance = [&](const RgbaImage& image) {
        return std::abs(static_cast<int64_t>(image.width) - output_width_px);
    };
    for (const BackgroundPicture& variant : window.variants) {
        const RgbaImage& image = variant.image;
        // On a tie the larger picture: shrinking loses less than enlarging.
        if (best == nullptr || distance(image) < distance(*best) ||
            (distance(image) == distance(*best) && image.width > best->width)) {
            best = &image;
        }
    }
    return best;
}

// Digits only, as a window number: "2", "02".
std::optional<int> window_number(std::string_view text) {
    const auto number = digits_value(text, 10, 4);
    return number ? std::optional<int>(static_cast<int>(*number)) : std::nullopt;
}

// The number in "Window02", "vcockpit1" after its prefix, when that is all there is.
std::optional<int> section_number(std::string_view name, std::string_view prefix) {
    // A name that is nothing but the prefix is refused here, so "window" alone can still be looked
    // up as a title.
    if (name.size() <= prefix.size() || !ascii_iequals(name.substr(0, prefix.size()), prefix)) {
        return std::nullopt;
    }
    return window_number(name.substr(prefix.size()));
}

// The words over a window's picture on the sheet.
std::string picture_title(const CockpitWindow& window) {
    // Shorter than window_label: the section appears only when the window has no title.
    const panel::PanelWindow& config = window.config;
    std::string title = config.title.empty() ? config.section : config.title;
    if (!config.texture.empty()) title += " (" + config.texture + ")";
    return title;
}

}  // namespace

std::string window_label(const CockpitWindow& window) {
    const panel::PanelWindow& config = window.config;
    // The section stands alone when a title would add nothing, that is when it is empty or spelled
    // exactly like the section.
    std::string label = config.title.empty() || config.title == config.section
                            ? config.section
                            : "'" + config.title + "' (" + config.section + ")";
    if (!config.texture.empty()) label += " texture '" + config.texture + "'";
    return label;
}

DrawOptions panel_draw_options(Lighting lighting, const panel::PanelColours& colours) {
    // Maps channels of 0 to 255 onto 0 to 1, so 51 becomes 0.2. A colour the panel does not set
    // leaves the default of DrawOptions in place.
    const auto light = [](const panel::Colour& colour) {
        return LightColour{colour.r / 255.0, colour.g / 255.0, colour.b / 255.0};
    };
    DrawOptions options;
    options.lighting = lighting;
    if (colours.day) options.daylight = light(*colours.day);
    if (colours.night) options.night_unlit = light(*colours.night);
    if (colours.luminous) options.panel_light = light(*colours.luminous);
    return options;
}

// The result holds pointers to the cockpit's own windows, so it must not be used after those are
// gone. It is never empty: every way of finding nothing throws.
std::vector<const CockpitWindow*> choose_windows(const Cockpit& cockpit,
                                                 const std::optional<std::string>& choice,
                                                 bool closed_too) {
    std::vector<const CockpitWindow*> all;
    for (const CockpitWindow& window : cockpit.windows()) all.push_back(&window);
    for (const CockpitWindow& window : cockpit.virtual_cockpits()) all.push_back(&window);
    if (!choice) {
        if (all.empty()) throw HostError("the panel has no window");
        if (closed_too) return all;
        // What the pilot sees: the windows open now (virtual cockpits always are).
        std::vector<const CockpitWindow*> open;
        std::copy_if(all.begin(), all.end(), std::back_inserter(open),
                     [](const CockpitWindow* window) { return window->open; });
        if (open.empty()) {
            throw HostError("no window of the panel is open (choose one with --window)");
        }
        return open;
    }
    const std::string_view wanted = *choice;
    const auto is_window = [](const CockpitWindow* window) {
        return window->config.kind == panel::WindowKind::window;
    };
    // Gives the first match or nothing, so a choice yields a single window even when several share
    // a number or title.
    const auto pick = [&](auto&& matches) -> std::vector<const CockpitWindow*> {
        const auto found = std::find_if(all.begin(), all.end(), matches);
        if (found == all.end()) return {};
        return {*found};
    };
    std::vector<const CockpitWindow*> chosen;
    // A bare number means an ordinary window only; a virtual cockpit has to be named with its
    // prefix, as in "vcockpit1". Numbers are compared by value, so "2" and "Window02" reach the
    // same window.
    if (const auto number = window_number(wanted)) {
        chosen = pick(
            [&](const CockpitWindow* w) { return is_window(w) && w->config.number == *number; });
    } else if (const auto window = section_number(wanted, "window")) {
        chosen = pick(
            [&](const CockpitWindow* w) { return is_window(w) && w->config.number == *window; });
    } else if (const auto vcockpit = section_number(wanted, "vcockpit")) {
        chosen = pick(
            [&](const CockpitWindow* w) { return !is_window(w) && w->config.number == *vcockpit; });
    }
    // Titles come last, and also when a number matched nothing: a window titled "747" is found as
    // long as no window has that number. Here virtual cockpits are searched too.
    if (chosen.empty()) {
        chosen =
            pick([&](const CockpitWindow* w) { return ascii_iequals(w->config.title, wanted); });
    }
    if (chosen.empty()) {
        std::string known;
        for (const CockpitWindow* window : all) {
            known += (known.empty() ? "" : ", ") + window_label(*window);
        }
        throw HostError(
            "the panel has no window '" + printable(wanted, wanted.size()) + "'" +
            (known.empty() ? std::string(" (it has none)") : " (it has " + known + ")"));
    }
    return chosen;
}

Surface draw_window(const Cockpit& cockpit, const CockpitWindow& window, double scale,
                    const DrawOptions& options) {
    // This painter's caches go when the function returns. A caller drawing many frames or windows
    // should keep one PanelPainter instead.
    PanelPainter painter(cockpit);
    return painter.draw_window(window, scale, options);
}

Surface PanelPainter::draw_window(const CockpitWindow& window, double scale,
                                  const DrawOptions& options) {
    // Measured before anything is allocated, so an oversized window ends in a message and not in a
    // huge allocation.
    const auto extent = output_extent(window, scale);
    if (const auto* why = std::get_if<std::string>(&extent)) throw HostError(*why);
    const auto [width, height] = std::get<PixelExtent>(extent);
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo reports a failed allocation through a surface in an error state, not through a null
    // pointer, so the status has to be asked for.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw HostError("no memory for a picture of " + window_label(window));
    }
    Context cr(cairo_create(surface.get()));
    paint_window(cr.get(), window, scale, options, std::nullopt);
    cairo_surface_flush(surface.get());
    return surface;
}

PixelBox PanelPainter::pixel_box_of(const panel::GaugeBox& box, double scale) {
    return PixelBox{std::floor(box.x * scale), std::floor(box.y * scale),
                    std::ceil((box.x + box.width) * scale),
                    std::ceil((box.y + box.height) * scale)};
}

std::vector<size_t> PanelPainter::changed_gauges(const CockpitWindow& window,
                                                 DrawnRevisions& drawn) const {
    // A new record holds no gauges, so its size differs from that of a window that has some. The
    // same test starts over when a record comes from a window with another number of gauges.
    const bool first = drawn.gauges.size() != window.gauges.size();
    if (first) {
        drawn.gauges.clear();
        drawn.gauges.resize(window.gauges.size());
    }
    std::vector<size_t> changed;
    for (size_t g = 0; g < window.gauges.size(); ++g) {
        const GaugeInstance* instance = cockpit_.instance(window.gauges[g].instance);
        const std::span<const ElementView> views =
            instance != nullptr ? instance->view() : std::span<const ElementView>();
        DrawnRevisions::Gauge& gauge = drawn.gauges[g];
        const bool resized = gauge.revisions.size() != views.size();
        // Ends as the index of the first changed element, or the element count when nothing
        // changed. If the number of elements changed, the old revisions no longer line up, so
        // every element counts as moved.
        size_t first_changed = resized ? 0 : views.size();
        gauge.revisions.resize(views.size());
        gauge.moved.resize(views.size());
        for (size_t e = 0; e < views.size(); ++e) {
            gauge.moved[e] = resized || gauge.revisions[e] != views[e].revision;
            if (gauge.moved[e]) first_changed = std::min(first_changed, e);
            gauge.revisions[e] = views[e].revision;
        }
        // The first time every gauge is reported, even one without elements, and steady keeps its
        // starting value because there is no earlier drawing to compare with.
        if (!first && first_changed == views.size()) continue;
        // Steady can only shrink. With five elements of which the third changes, it drops to 2 and
        // stays there while that element moves on, so the steady picture is not rebuilt for every
        // frame.
        if (!first) gauge.steady = std::min(gauge.steady, first_changed);
        changed.push_back(g);
    }
    return changed;
}

size_t PanelPainter::redraw_changed(const CockpitWindow& window, cairo_surface_t* picture,
                                    double scale, const DrawOptions& options,
                                    DrawnRevisions& drawn) {
    const std::vector<size_t> changed = changed_gauges(window, drawn);
    if (changed.empty()) return 0;
    cairo_surface_flush(picture);
    Context cr(cairo_create(picture));
    // Strict comparisons, so boxes that merely share an edge do not overlap: one ending at 46 and
    // one starting at 46 have no pixel in common.
    const auto overlaps = [](const PixelBox& a, const PixelBox& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    for (const size_t g : changed) {
        const PixelBox region = pixel_box_of(window.gauges[g].box, scale);
        // Clips only ever narrow, so each gauge needs its own save and restore; otherwise the
        // second region would be cut by the first.
        cairo_save(cr.get());
        cairo_rectangle(cr.get(), region.left, region.top, region.right - region.left,
                        region.bottom - region.top);
        cairo_clip(cr.get());
        bool alone = true;
        for (size_t other = 0; other < window.gauges.size() && alone; ++other) {
            alone = other == g || !overlaps(region, pixel_box_of(window.gauges[other].box, scale));
        }
        const GaugeInstance* instance = cockpit_.instance(window.gauges[g].instance);
        // A neighbour in the same pixels may lie under or over this gauge, so the region is
        // rebuilt from the ground up with all gauges reaching into it, in window order.
        if (!alone || instance == nullptr) {
            paint_window(cr.get(), window, scale, options, region);
        } else {
            redraw_alone(cr.get(), picture, window, g, region, scale, options, drawn);
        }
        cairo_restore(cr.get());
    }
    cairo_surface_flush(picture);
    return changed.size();
}

void PanelPainter::redraw_alone(cairo_t* cr, cairo_surface_t* picture, const CockpitWindow& window,
                                size_t g, const PixelBox& region, double scale,
                                const DrawOptions& options, DrawnRevisions& drawn) {
    // A gauge alone in its box starts from the picture of its steady first elements.
    const GaugeInstance* instance = cockpit_.instance(window.gauges[g].instance);
    DrawnRevisions::Gauge& gauge = drawn.gauges[g];
    // Steady starts at SIZE_MAX, so on the first drawing this is the whole element count and the
    // steady picture holds the entire gauge. The first change lowers it, and the comparison below
    // then has the gauge's part drawn again.
    const size_t steady = std::min(gauge.steady, instance->view().size());
    if (!drawn.steady_picture) {
        drawn.steady_picture = Surface(
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(picture),
                                       cairo_image_surface_get_height(picture)));
    }
    // Only this gauge's region is renewed, leaving the others in the shared picture alone. Nothing
    // needs clearing first, since the panel paint is opaque and covers what was there.
    if (gauge.in_steady_picture != steady) {
        Context base(cairo_create(drawn.steady_picture.get()));
        cairo_rectangle(base.get(), region.left, region.top, region.right - region.left,
                        region.bottom - region.top);
        cairo_clip(base.get());
        paint_ground(base.get(), window, scale, options);
        draw_placed_gauge(base.get(), window.gauges[g], scale, options, 0, steady);
        cairo_surface_flush(drawn.steady_picture.get());
        gauge.in_steady_picture = steady;
    }
    // Only where something moved: elsewhere the picture already shows what it would draw.
    const PixelBox moved = moved_box(window.gauges[g], region, scale, options, gauge);
    if (moved.empty()) return;
    cairo_save(cr);
    cairo_rectangle(cr, moved.left, moved.top, moved.right - moved.left, moved.bottom - moved.top);
    cairo_clip(cr);
    cairo_set_source_surface(cr, drawn.steady_picture.get(), 0, 0);
    // SOURCE replaces the old pixels instead of blending with them, which wipes the elements'
    // former positions. OVER must be back before the moving elements are drawn on top.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    draw_placed_gauge(cr, window.gauges[g], scale, options, steady, SIZE_MAX, {gauge.boxes, moved});
    cairo_restore(cr);
}

namespace {

// A placed gauge's frame: its own pixels to the output's, as draw_placed_gauge sets it.
cairo_matrix_t gauge_frame(const WindowGauge& gauge, const BitmapSize& size, double scale) {
    // Must apply the same steps in the same order as draw_placed_gauge, or the recorded boxes
    // would not lie where the elements are painted. With the box at x 100, a width ratio of 2 and
    // scale 2, gauge pixel 50 goes to (50 * 2 + 100) * 2 = 400.
    cairo_matrix_t frame;
    cairo_matrix_init_scale(&frame, scale, scale);
    cairo_matrix_translate(&frame, gauge.box.x, gauge.box.y);
    cairo_matrix_scale(&frame, gauge.box.width / size.width, gauge.box.height / size.height);
    return frame;
}

// Output pixels per gauge pixel: its bitmaps are shrunk as far as the less reduced side allows.
double gauge_output_scale(const WindowGauge& gauge, const BitmapSize& size, double scale) {
    // With ratios 2 and 3 at scale 0.25 this gives 0.75, the larger side, so that neither side has
    // to be enlarged from a bitmap shrunk too far.
    return scale * std::max(gauge.box.width / size.width, gauge.box.height / size.height);
}

}  // namespace

PixelBox PanelPainter::moved_box(const WindowGauge& placed, const PixelBox& region, double scale,
                                 const DrawOptions& options, DrawnRevisions::Gauge& gauge) {
    const GaugeInstance* instance = cockpit_.instance(placed.instance);
    const std::optional<BitmapSize> size = instance != nullptr ? instance->size() : std::nullopt;
    if (!size || size->width <= 0 || size->height <= 0) return region;
    const std::span<const ElementView> views = instance->view();
    // Boxes from another element count cannot be matched to the present elements. They are then
    // all measured afresh, and the whole region is redrawn this once.
    const bool known = gauge.boxes.size() == views.size() && gauge.moved.size() == views.size();
    if (!known) gauge.boxes.assign(views.size(), StepBounds{});
    const cairo_matrix_t frame = gauge_frame(placed, *size, scale);
    const double output_scale = gauge_output_scale(placed, *size, scale);
    BitmapCache& cache = cache_for(placed);
    PixelBox moved;
    for (size_t e = 0; e < views.size(); ++e) {
        if (known && !gauge.moved[e]) continue;
        // An element that resolves to no step keeps these default bounds. Its previous box is
        // still united below, so the place it vanished from is redrawn.
        StepBounds now;
        if (const auto step = resolve_element(views[e], options, cache.bitmaps())) {
            now = step_bounds(frame, *step, cache, output_scale);
        }
        // Both the old and the new place count: a needle that lay across 10 to 20 and now lies
        // across 15 to 30 needs 10 to 30.
        moved = moved.united(gauge.boxes[e].box).united(now.box);
        gauge.boxes[e] = now;
    }
    if (!known) return region;
    // Steps drawn again there whose pixels depend on the clip are drawn whole.
    const size_t steady = std::min(gauge.steady, views.size());
    PixelBox reach = moved.intersected(region);
    // Widening for one step can touch another that was already passed over, so the passes repeat
    // until one widens nothing. If the reach is 0 to 10, a clip-dependent step at 8 to 20 makes it
    // 0 to 20, and an earlier one at 18 to 30 is caught on the next pass. The reach only grows,
    // and only by recorded boxes, so the loop ends.
    for (bool grown = !reach.empty(); grown;) {
        grown = false;
        for (size_t e = steady; e < views.size(); ++e) {
            const StepBounds& drawn = gauge.boxes[e];
            if (drawn.clip_free || drawn.box.intersected(reach).empty()) continue;
            const PixelBox wider = reach.united(drawn.box);
            grown = grown || wider.left < reach.left || wider.top < reach.top ||
                    wider.right > reach.right || wider.bottom > reach.bottom;
            reach = wider;
        }
    }
    return reach.intersected(region);
}

BitmapCache& PanelPainter::cache_for(const WindowGauge& gauge) {
    // Keyed by address, so gauges of the same module share one cache and the module's bitmaps must
    // stay where they are while the painter lives. Map nodes do not move, so a returned reference
    // survives later insertions.
    ModuleBitmaps* bitmaps = &gauge.module->bitmaps;
    auto cache = caches_.find(bitmaps);
    if (cache == caches_.end()) cache = caches_.emplace(bitmaps, *bitmaps).first;
    return cache->second;
}

void PanelPainter::paint_ground(cairo_t* cr, const CockpitWindow& window, double scale,
                                const DrawOptions& options) {
    const double width = std::max(1.0, std::round(window.design_width * scale));
    const double height = std::max(1.0, std::round(window.design_height * scale));
    paint_panel(cr, window, width, height, options);
    const RgbaImage* picture = background_for(window, static_cast<int>(width));
    if (picture == nullptr) return;
    // The background is drawn like an unlit static image with black transparency,
    // stretched over the window's design frame.
    const LightColour light = light_for(LightClass::unlit, options);
    // The larger of the two ratios decides, so the picture is shrunk beforehand only as far as its
    // less reduced side allows.
    const int shrink = shrink_for(std::max(width / static_cast<double>(picture->width),
                                           height / static_cast<double>(picture->height)),
                                  ShrinkFilter::box);
    // The light is part of the key because it is worked into the surface, so a change of lighting
    // makes a new entry beside the old one. The picture is known by its address and has to stay in
    // place as long as the painter is used.
    const auto key = std::make_tuple(picture, light, shrink);
    auto made = backgrounds_.find(key);
    if (made == backgrounds_.end()) {
        made = backgrounds_.emplace(key, make_surface(*picture, true, light, shrink)).first;
    }
    cairo_save(cr);
    // The prepared surface is smaller by the shrink factor, so the scale is multiplied by it: a
    // picture 1600 wide for a design width of 800 at scale 1, shrunk by 2, is drawn at 800 / 1600
    // * 2 = 1.
    cairo_scale(cr, scale * window.design_width / picture->width * shrink,
                scale * window.design_height / picture->height * shrink);
    cairo_set_source_surface(cr, made->second.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void PanelPainter::draw_placed_gauge(cairo_t* cr, const WindowGauge& gauge, double scale,
                                     const DrawOptions& options, size_t first, size_t last,
                                     const Within& within) {
    BitmapCache& cache = cache_for(gauge);
    const GaugeInstance* instance = cockpit_.instance(gauge.instance);
    if (instance == nullptr) return;
    const std::optional<BitmapSize> size = instance->size();
    if (!size || size->width <= 0 || size->height <= 0) return;
    const std::span<const ElementView> views = instance->view();
    // The default end of SIZE_MAX becomes the element count here, and a range that is then empty
    // draws nothing.
    first = std::min(first, views.size());
    last = std::min(last, views.size());
    if (first >= last) return;
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, gauge.box.x, gauge.box.y);
    cairo_scale(cr, gauge.box.width / size->width, gauge.box.height / size->height);
    // The clip is set in the gauge's own pixels, so it must follow the three transforms above; the
    // restore at the end lifts it again.
    clip_gauge(cr, size->width, size->height);
    const double output_scale = gauge_output_scale(gauge, *size, scale);
    for (size_t e = first; e < last; ++e) {
        // An element without a recorded box is drawn, so the default empty bounds skip nothing.
        if (e < within.bounds.size() && within.bounds[e].box.intersected(within.box).empty()) {
            continue;  // it draws nothing there
        }
        draw_gauge(cr, views.subspan(e, 1), cache, options, output_scale);
    }
    cairo_restore(cr);
}

void PanelPainter::paint_window(cairo_t* cr, const CockpitWindow& window, double scale,
                                const DrawOptions& options, std::optional<PixelBox> only) {
    paint_ground(cr, window, scale, options);
    for (const WindowGauge& gauge : window.gauges) {
        // The region has whole-pixel edges, so comparing the unrounded box gives the same answer
        // as rounding it outwards first. Merely touching an edge does not count as reaching in.
        if (only && (gauge.box.x * scale >= only->right || gauge.box.y * scale >= only->bottom ||
                     (gauge.box.x + gauge.box.width) * scale <= only->left ||
                     (gauge.box.y + gauge.box.height) * scale <= only->top)) {
            continue;  // nothing of it in the region redrawn
        }
        draw_placed_gauge(cr, gauge, scale, options);
    }
}

std::vector<std::string> write_snapshot(const Cockpit& cockpit, const SnapshotOptions& options,
                                        const std::filesystem::path& png_file) {
    const std::vector<const CockpitWindow*> chosen =
        choose_windows(cockpit, options.window, options.closed_too);
    // Titles depend on whether a window was named, not on how many are drawn, so a sheet with one
    // open window still gets its title strip.
    const bool titled = !options.window;
    std::vector<std::string> notes;
    std::vector<std::string> reasons;  // the same, for an error when nothing is left
    // What fits: each window within the limits, and the sheet of them too.
    std::vector<const CockpitWindow*> drawn;
    double width = titled ? 240.0 : 0.0;
    double height = 0;
    for (const CockpitWindow* window : chosen) {
        const auto extent = output_extent(*window, options.scale);
        if (const auto* why = std::get_if<std::string>(&extent)) {
            notes.push_back(*why + "; it is left out");
            reasons.push_back(*why);
            continue;
        }
        const PixelExtent picture = std::get<PixelExtent>(extent);
        // Trial sizes, taken over only once the window is accepted. A window that does not fit
        // therefore leaves the sheet as it was, and a smaller one after it can still go on. Titled
        // pictures 900 and 700 high bring the height to 940 and then 1680.
        const double sheet_width = std::max<double>(width, picture.width);
        const double sheet_height =
            height + picture.height + (titled ? title_height_px + window_gap_px : 0);
        // The width needs no side check of its own, because each picture has passed that limit
        // already and the starting 240 is below it.
        if (sheet_height > max_snapshot_side_px ||
            sheet_width * sheet_height > static_cast<double>(max_snapshot_pixels)) {
            notes.push_back(window_label(*window) + " would take the sheet past the limit of " +
                            limits_text() + "; it is left out (draw it alone with --window " +
                            window->config.section + ")");
            reasons.push_back(window_label(*window) + " does not fit on the sheet");
            continue;
        }
        width = sheet_width;
        height = sheet_height;
        drawn.push_back(window);
    }
    // At least one window was chosen, so an empty list means each was left out and reasons holds
    // an entry for each.
    if (drawn.empty()) {
        std::string why;
        for (const std::string& reason : reasons) why += (why.empty() ? "" : "; ") + reason;
        throw HostError("nothing to draw: " + why);
    }

    // One painter for all windows, so gauges of the same module in different windows share their
    // prepared bitmaps.
    PanelPainter painter(cockpit);
    std::vector<Surface> pictures;
    for (const CockpitWindow* window : drawn) {
        pictures.push_back(painter.draw_window(*window, options.scale, options.draw));
    }
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                             std::max(1, static_cast<int>(height))));
    if (cairo_surface_status(sheet.get()) != CAIRO_STATUS_SUCCESS) {
        throw HostError("no memory for the sheet of windows");
    }
    Context cr(cairo_create(sheet.get()));
    // This colour remains visible in the gaps and to the right of pictures narrower than the
    // sheet.
    cairo_set_source_rgb(cr.get(), 0.03, 0.03, 0.035);
    cairo_paint(cr.get());
    double y = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (titled) {
            cairo_save(cr.get());
            cairo_translate(cr.get(), 0, y);
            draw_title(cr.get(), picture_title(*drawn[i]), width);
            cairo_restore(cr.get());
            y += title_height_px;
        }
        cairo_set_source_surface(cr.get(), pictures[i].get(), 0, y);
        cairo_paint(cr.get());
        // These steps must add up to the height reckoned above, or the last pictures would run off
        // the sheet.
        y += cairo_image_surface_get_height(pictures[i].get()) + (titled ? window_gap_px : 0);
    }
    write_png(sheet.get(), png_file);
    return notes;
}

}  // namespace orvex
