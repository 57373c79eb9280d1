// Drawing panel windows into PNG files.
#include "host/draw/snapshot.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "host/draw/png_file.h"

namespace orvex {

namespace {

// Paints cockpit windows into Cairo image surfaces and stacks the chosen ones on one sheet that is
// written as a PNG. Each window is painted from the back: panel paint, then its background, then
// its gauges in list order, so later gauges cover earlier ones. A painter keeps one bitmap cache
// per module, which lets windows drawn by the same painter share prepared bitmaps. Surfaces and
// contexts are owned by smart pointers, so an exception on the way releases them.
struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Context = std::unique_ptr<cairo_t, CairoDeleter>;

// In output pixels: titles and gaps keep their size whatever the snapshot's scale.
constexpr double title_height_px = 28;
constexpr double window_gap_px = 12;

// Windows without a background show the panel's paint: a dark cockpit grey.
void paint_panel(cairo_t* cr, double width, double height, Lighting lighting) {
    const double level = lighting == Lighting::day ? 0.16 : 0.05;
    cairo_set_source_rgb(cr, level, level, level * 1.05);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
}

// Draws at the current origin, so the caller moves the origin to the title's place first.
void draw_title(cairo_t* cr, const std::string& title, double width) {
    cairo_set_source_rgb(cr, 0.09, 0.09, 0.1);
    cairo_rectangle(cr, 0, 0, width, title_height_px);
    cairo_fill(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans Bold 11");
    pango_layout_set_font_description(layout, font);
    // The layout keeps its own copy of the description, so it can be freed before the text is
    // drawn.
    pango_font_description_free(font);
    pango_layout_set_text(layout, title.c_str(), static_cast<int>(title.size()));
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_move_to(cr, 8, 6);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

}  // namespace

// The painter and its prepared bitmaps last for this one call; use a PanelPainter of one's own to
// draw repeatedly.
Surface draw_window(const CockpitWindow& window, double scale, const DrawOptions& options) {
    PanelPainter painter;
    return painter.draw_window(window, scale, options);
}

Surface PanelPainter::draw_window(const CockpitWindow& window, double scale, const DrawOptions& options) {
    // Rounded to the nearest pixel and at least 1, so a tiny scale still gives a surface that can
    // be drawn on.
    const int width = std::max(1, static_cast<int>(std::lround(window.design_width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(window.design_height * scale)));
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    Context cr(cairo_create(surface.get()));
    paint_panel(cr.get(), width, height, options.lighting);
    // The panel paint above was laid in output pixels; from here on coordinates are design units,
    // so the order of the two matters.
    cairo_scale(cr.get(), scale, scale);
    if (window.background) {
        // The background is drawn like an unlit static image with black transparency.
        const Surface background =
            make_surface(*window.background, true, light_for(LightClass::unlit, options));
        cairo_set_source_surface(cr.get(), background.get(), 0, 0);
        cairo_paint(cr.get());
    }
    for (const WindowGauge& gauge : window.gauges) {
        ModuleBitmaps* bitmaps = &gauge.module->bitmaps;
        // The address of a module's bitmaps is the key, and the cache holds a reference to them,
        // so a painter may be used only while the modules it has drawn are alive.
        auto cache = caches_.find(bitmaps);
        if (cache == caches_.end()) cache = caches_.emplace(bitmaps, *bitmaps).first;
        const std::optional<BitmapSize> size = gauge.instance->size();
        // Skipped before cairo_save, which keeps saves and restores paired, and before the
        // divisions by the size below.
        if (!size || size->width <= 0 || size->height <= 0) continue;
        cairo_save(cr.get());
        cairo_translate(cr.get(), gauge.box.x, gauge.box.y);
        // Maps the gauge's pixels onto its box: a gauge 100 pixels wide in a box 200 units wide is
        // stretched by 2. The move comes first because the box's corner is in design units.
        cairo_scale(cr.get(), gauge.box.width / size->width, gauge.box.height / size->height);
        cairo_rectangle(cr.get(), 0, 0, size->width, size->height);
        // Keeps a gauge's drawing inside its box; the restore below undoes the clip together with
        // the move and the scale.
        cairo_clip(cr.get());
        draw_gauge(cr.get(), gauge.instance->view(), cache->second, options);
        cairo_restore(cr.get());
    }
    cairo_surface_flush(surface.get());
    return surface;
}

void write_snapshot(const Cockpit& cockpit, const SnapshotOptions& options,
                    const std::filesystem::path& png_file) {
    std::vector<const CockpitWindow*> chosen;
    // Windows are chosen by number alone, so closed ones are drawn too.
    for (const CockpitWindow& window : cockpit.windows()) {
        if (!options.window || window.config.number == *options.window) chosen.push_back(&window);
    }
    if (chosen.empty()) {
        throw HostError(options.window ? "the panel has no window " + std::to_string(*options.window)
                                       : std::string("the panel has no window"));
    }
    const DrawOptions draw{options.lighting};
    PanelPainter painter;
    std::vector<Surface> pictures;
    double width = 0;
    double height = 0;
    // Depends on whether a number was asked for, not on how many windows there are: a lone window
    // of an unfiltered snapshot still gets its title.
    const bool titled = !options.window;
    for (const CockpitWindow* window : chosen) {
        pictures.push_back(painter.draw_window(*window, options.scale, draw));
        // The sheet is as wide as the widest picture and as high as their sum. Two titled pictures
        // 200 and 100 high need 200 + 40 + 100 + 40 = 380.
        width = std::max<double>(width, cairo_image_surface_get_width(pictures.back().get()));
        height += cairo_image_surface_get_height(pictures.back().get()) +
                  (titled ? title_height_px + window_gap_px : 0);
    }
    // Leaves titles some room above very narrow windows.
    if (titled) width = std::max(width, 240.0);
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                             std::max(1, static_cast<int>(height))));
    Context cr(cairo_create(sheet.get()));
    cairo_set_source_rgb(cr.get(), 0.03, 0.03, 0.035);
    cairo_paint(cr.get());
    double y = 0;
    for (size_t i = 0; i < chosen.size(); ++i) {
        if (titled) {
            cairo_save(cr.get());
            cairo_translate(cr.get(), 0, y);
            draw_title(cr.get(), chosen[i]->config.title.empty()
                                     ? "Window " + std::to_string(chosen[i]->config.number)
                                     : chosen[i]->config.title,
                       width);
            cairo_restore(cr.get());
            y += title_height_px;
        }
        cairo_set_source_surface(cr.get(), pictures[i].get(), 0, y);
        cairo_paint(cr.get());
        // Must advance by the same amounts as the height sum above, or the last picture would be
        // cut off or leave a blank strip.
        y += cairo_image_surface_get_height(pictures[i].get()) + (titled ? window_gap_px : 0);
    }
    write_png(sheet.get(), png_file);
}

}  // namespace orvex
