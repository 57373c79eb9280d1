// Painting surfaces, text through Pango, and the conversion to 24-bit pixels.
#include "resources/painter/canvas.h"

#include <pango/pangocairo.h>

#include <cstring>
#include <string>

#include "resources/painter/painter_error.h"

namespace orvex::painter {

namespace {

// Text measuring and drawing both go through make_layout, which builds a fresh Pango layout on the
// canvas's own Cairo context, so a box from measure fits what text_centred later paints with the
// same arguments. Painting gathers in one ARGB32 surface, which Canvas owns together with its
// context. to_rgb comes last: it copies what has been painted so far into opaque RGB, with black
// standing for the transparent part. The release structs let unique_ptr free the Pango and Cairo
// objects on a return or a throw.
constexpr unsigned opaque_from_alpha = 128;  // half covered or more shows

struct LayoutRelease {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
struct FontRelease {
    void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};
// Drops only the reference held here; a layout that was given the list keeps its own.
struct AttributesRelease {
    void operator()(PangoAttrList* list) const { pango_attr_list_unref(list); }
};
struct FontOptionsRelease {
    void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};

const char* family_of(Typeface face) {
    switch (face) {
        case Typeface::sans_bold: return "Liberation Sans";
        case Typeface::narrow_bold: return "Liberation Sans Narrow";
        case Typeface::segments: return "DSEG7 Classic";
    }
    // Reached only by a value that matches none of the enumerators; without it such a value would
    // run off the end of the function.
    return "Liberation Sans";
}

// A layout of text in the given face; unhinted outlines so that numerals sit where the
// geometry puts them and every build paints the same pixels.
std::unique_ptr<PangoLayout, LayoutRelease> make_layout(cairo_t* cr, std::string_view text,
                                                        Typeface face, double size_px,
                                                        double letter_spacing_px) {
    std::unique_ptr<PangoLayout, LayoutRelease> layout(pango_cairo_create_layout(cr));
    const std::unique_ptr<cairo_font_options_t, FontOptionsRelease> options(
        cairo_font_options_create());
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options.get());
    // The font options went into the context after the layout was created, so the layout has to be
    // told to drop anything worked out under the old ones.
    pango_layout_context_changed(layout.get());

    const std::unique_ptr<PangoFontDescription, FontRelease> font(pango_font_description_new());
    pango_font_description_set_family(font.get(), family_of(face));
    pango_font_description_set_weight(
        font.get(), face == Typeface::segments ? PANGO_WEIGHT_NORMAL : PANGO_WEIGHT_BOLD);
    // An absolute size is in device units and not in points, so the screen resolution has no say:
    // 16 pixels become 16 * 1024 = 16384 Pango units.
    pango_font_description_set_absolute_size(font.get(), size_px * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    // The attribute carries no range of its own and so covers the whole text. The list takes
    // ownership of it, hence no release for it here.
    if (letter_spacing_px != 0) {
        const std::unique_ptr<PangoAttrList, AttributesRelease> attributes(pango_attr_list_new());
        pango_attr_list_insert(
            attributes.get(),
            pango_attr_letter_spacing_new(static_cast<int>(letter_spacing_px * PANGO_SCALE)));
        pango_layout_set_attributes(layout.get(), attributes.get());
    }
    // The length is passed because a string_view need not end in a zero byte.
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return layout;
}

}  // namespace

// surface_ is declared before cr_, so it exists when the context is made from it and outlives the
// context on destruction. A new ARGB32 surface starts fully transparent, so whatever is never
// painted comes out of to_rgb as black.
Canvas::Canvas(int width_px, int height_px)
    : width_(width_px),
      height_(height_px),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_px, height_px)),
      cr_(cairo_create(surface_.get())) {
    // Cairo reports failure through an object in an error state and not through a null pointer, so
    // the status has to be asked for.
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS) {
        throw PainterError(
            "no " + std::to_string(width_px) + "x" + std::to_string(height_px) +
            " painting surface: " + cairo_status_to_string(cairo_surface_status(surface_.get())));
    }
}

void Canvas::set_colour(Rgb colour) const {
    cairo_set_source_rgb(cr_.get(), colour.r, colour.g, colour.b);
}

// Uses the ink rectangle and not the logical one, so side bearings and unused line height do not
// count.
TextBox Canvas::measure(std::string_view text, Typeface face, double size_px,
                        double letter_spacing_px) const {
    const auto layout = make_layout(cr_.get(), text, face, size_px, letter_spacing_px);
    PangoRectangle ink;
    pango_layout_get_extents(layout.get(), &ink, nullptr);
    return {static_cast<double>(ink.width) / PANGO_SCALE,
            static_cast<double>(ink.height) / PANGO_SCALE};
}

void Canvas::text_centred(std::string_view text, Typeface face, double size_px, double x, double y,
                          Rgb colour, double letter_spacing_px) const {
    const auto layout = make_layout(cr_.get(), text, face, size_px, letter_spacing_px);
    PangoRectangle ink;
    pango_layout_get_extents(layout.get(), &ink, nullptr);
    const double ink_x = static_cast<double>(ink.x) / PANGO_SCALE;
    const double ink_y = static_cast<double>(ink.y) / PANGO_SCALE;
    const double ink_w = static_cast<double>(ink.width) / PANGO_SCALE;
    const double ink_h = static_cast<double>(ink.height) / PANGO_SCALE;
    cairo_save(cr_.get());
    set_colour(colour);
    // Pango draws from the layout's top left corner, so the ink's own offset is taken off as well
    // as half its size. With x = 50, ink.x of 1 pixel and a width of 10, the layout starts at 44
    // and the ink runs from 45 to 55.
    cairo_move_to(cr_.get(), x - ink_x - ink_w / 2, y - ink_y - ink_h / 2);
    pango_cairo_show_layout(cr_.get(), layout.get());
    cairo_restore(cr_.get());
}

RgbImage Canvas::to_rgb() const {
    // Drawing may still be pending; the flush must come before the pixels are read directly.
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    RgbImage image{width_, height_,
                   std::vector<uint8_t>(static_cast<size_t>(width_) * height_ * 3)};
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // ARGB32 is one premultiplied native-endian word per pixel.
            uint32_t pixel = 0;
            // Rows are stepped by the stride, which may exceed four bytes per pixel times the
            // width. The copy avoids reading the bytes through a pointer of another type.
            std::memcpy(&pixel, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4,
                        sizeof pixel);
            const unsigned alpha = pixel >> 24;
            uint8_t* out = image.rgb.data() + (static_cast<size_t>(y) * width_ + x) * 3;
            if (alpha < opaque_from_alpha) {
                out[0] = out[1] = out[2] = 0;
                continue;
            }
            // Premultiplied channels already hold the colour composited on black, so no division
            // by alpha follows: white at alpha 128 comes out as 128, 128, 128.
            out[0] = static_cast<uint8_t>(pixel >> 16);
            out[1] = static_cast<uint8_t>(pixel >> 8);
            out[2] = static_cast<uint8_t>(pixel);
            if (out[0] == 0 && out[1] == 0 && out[2] == 0) out[0] = out[1] = out[2] = 1;
        }
    }
    return image;
}

}  // namespace orvex::painter
