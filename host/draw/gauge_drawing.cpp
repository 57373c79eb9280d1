// Cairo's execution of the resolved steps: bitmaps in their light with black transparency,
// through their transforms and masks; strings in their fonts.
#include "host/draw/gauge_drawing.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <variant>

namespace orvex {

namespace {

// Paints elements on a Cairo context in the gauge's pixel coordinates. draw_gauge takes the
// elements in order, so later ones cover earlier ones; draw_element resolves each into a step, and
// draw_step sends it to draw_bitmap or draw_text. Bitmaps come from BitmapCache, which converts
// pixels through make_surface on first use and keeps the surfaces, so the pointers it hands out
// are borrowed and must not be destroyed by the caller.
struct GObjectDeleter {
    void operator()(void* object) const { g_object_unref(object); }
};

void draw_text(cairo_t* cr, const TextDraw& text) {
    const double x = text.at.x;
    const double y = text.at.y;
    const double w = text.width;
    const double h = text.height;
    const auto colour = [&](const LightColour& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); };
    if (text.fill) {
        colour(*text.fill);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    }
    // The fill is already painted by now, so a string with no text still shows its box.
    if (text.text.empty() || w <= 0 || h <= 0) return;
    std::unique_ptr<PangoLayout, GObjectDeleter> layout(pango_cairo_create_layout(cr));
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, text.family.c_str());
    pango_font_description_set_weight(font, static_cast<PangoWeight>(text.weight));
    // Pango takes absolute sizes in its own units, PANGO_SCALE to a pixel, and does not scale them
    // by the screen's resolution.
    pango_font_description_set_absolute_size(font, text.font_px * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    // The layout keeps its own copy of the description, so this one can be freed at once.
    pango_font_description_free(font);
    pango_layout_set_text(layout.get(), text.text.c_str(), static_cast<int>(text.text.size()));
    int text_w = 0;
    int text_h = 0;
    pango_layout_get_pixel_size(layout.get(), &text_w, &text_h);
    // The save and restore keep the clip to this string; without them it would also cut whatever
    // is drawn next.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    colour(text.colour);
    // Text larger than the box gets a negative margin: 60 pixels in a box of 40 starts 10 to the
    // left, and the clip cuts both ends equally.
    cairo_move_to(cr, x + (w - text_w) / 2.0, y + (h - text_h) / 2.0);
    pango_cairo_show_layout(cr, layout.get());
    cairo_restore(cr);
}

void draw_bitmap(cairo_t* cr, const BitmapDraw& draw, BitmapCache& bitmaps) {
    cairo_surface_t* surface = bitmaps.surface(draw.bitmap, draw.black_transparent, draw.light);
    cairo_surface_t* mask = draw.mask ? bitmaps.mask(draw.mask->bitmap) : nullptr;
    // Both surfaces are checked before any drawing, so a missing mask drops the bitmap instead of
    // showing it whole, and no group is left pushed.
    if (surface == nullptr || (draw.mask && mask == nullptr)) return;
    // Drawn into a group when masked; popping it restores the gauge's frame for the mask.
    if (mask != nullptr) cairo_push_group(cr);
    cairo_save(cr);
    // Cairo's matrix has its members in the same order as Affine, so they carry over one for one.
    const cairo_matrix_t matrix{draw.transform.xx, draw.transform.yx, draw.transform.xy,
                                draw.transform.yy, draw.transform.x0, draw.transform.y0};
    cairo_transform(cr, &matrix);
    // The source must be set after the transform, because Cairo fixes a pattern to the coordinates
    // in force when it is set. The filter belongs to that pattern and so comes after it.
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr),
                             draw.smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    if (mask != nullptr) {
        // The group becomes the source and is painted through the mask's alpha. Outside the mask's
        // rectangle nothing shows, as Cairo treats the area beyond a surface as transparent.
        cairo_pop_group_to_source(cr);
        cairo_mask_surface(cr, mask, draw.mask->at.x, draw.mask->at.y);
    }
}

}  // namespace

Surface make_surface(const RgbaImage& bitmap, bool black_transparent, const LightColour& light_in) {
    // A light brighter than white would carry into the next channel.
    const auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    const LightColour light{unit(light_in.r), unit(light_in.g), unit(light_in.b)};
    // Each channel's lit value, once per level rather than once per pixel: this conversion
    // is most of a snapshot's work. Opaque pixels (every 24-bit bitmap's) read the table;
    // a pixel with its own alpha is premultiplied first.
    std::array<std::array<uint8_t, 256>, 3> lit{};
    for (int level = 0; level < 256; ++level) {
        lit[0][level] = static_cast<uint8_t>(std::lround(level * light.r));
        lit[1][level] = static_cast<uint8_t>(std::lround(level * light.g));
        lit[2][level] = static_cast<uint8_t>(std::lround(level * light.b));
    }
    // ARGB32 stores colours already multiplied by alpha: level 200 with alpha 128 and factor 0.5
    // gives 50. With the factor at most 1, no channel can exceed the alpha.
    const auto premultiplied = [](uint8_t level, uint8_t alpha, double factor) {
        return static_cast<uint32_t>(std::lround(level * (alpha / 255.0) * factor));
    };
    Surface made(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height));
    // Cairo requires a flush before its pixels are written directly and mark_dirty afterwards.
    cairo_surface_flush(made.get());
    unsigned char* data = cairo_image_surface_get_data(made.get());
    const int stride = cairo_image_surface_get_stride(made.get());
    for (int row = 0; row < bitmap.height; ++row) {
        auto* out = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(row) * stride);
        const uint8_t* in = bitmap.pixel(0, row);
        for (int col = 0; col < bitmap.width; ++col, in += 4) {
            const uint8_t alpha = in[3];
            // Black is tested on the bitmap's own colours, before lighting. A pixel of (1, 1, 1)
            // dimmed to 0 by a light of 0.2 therefore stays opaque.
            if ((black_transparent && (in[0] | in[1] | in[2]) == 0) || alpha == 0) {
                out[col] = 0;  // premultiplied: transparent is all zero
            } else if (alpha == 0xff) {
                out[col] = 0xff000000u | static_cast<uint32_t>(lit[0][in[0]]) << 16 |
                           static_cast<uint32_t>(lit[1][in[1]]) << 8 | lit[2][in[2]];
            } else {
                out[col] = static_cast<uint32_t>(alpha) << 24 |
                           premultiplied(in[0], alpha, light.r) << 16 |
                           premultiplied(in[1], alpha, light.g) << 8 |
                           premultiplied(in[2], alpha, light.b);
            }
        }
    }
    cairo_surface_mark_dirty(made.get());
    return made;
}

cairo_surface_t* BitmapCache::surface(int32_t id, bool black_transparent,
                                      const LightColour& light) {
    // The light is part of the key, so one bitmap drawn by day and by night takes two entries.
    const auto key = std::make_tuple(id, black_transparent, light);
    if (const auto found = surfaces_.find(key); found != surfaces_.end()) return found->second.get();
    const RgbaImage* bitmap = bitmaps_.get(id);
    // A failure is not remembered, so the bitmap is asked for again on the next call.
    if (bitmap == nullptr || bitmap->width <= 0 || bitmap->height <= 0) return nullptr;
    Surface made = make_surface(*bitmap, black_transparent, light);
    return surfaces_.emplace(key, std::move(made)).first->second.get();
}

cairo_surface_t* BitmapCache::mask(int32_t id) {
    if (const auto found = masks_.find(id); found != masks_.end()) return found->second.get();
    const RgbaImage* bitmap = bitmaps_.get(id);
    if (bitmap == nullptr || bitmap->width <= 0 || bitmap->height <= 0) return nullptr;
    Surface made(cairo_image_surface_create(CAIRO_FORMAT_A8, bitmap->width, bitmap->height));
    cairo_surface_flush(made.get());
    unsigned char* data = cairo_image_surface_get_data(made.get());
    const int stride = cairo_image_surface_get_stride(made.get());
    for (int row = 0; row < bitmap->height; ++row) {
        for (int col = 0; col < bitmap->width; ++col) {
            const uint8_t* in = bitmap->pixel(col, row);
            // Any nonzero channel makes the pixel fully open, with no partial steps, and the
            // bitmap's own alpha is ignored. Rows are found by stride because Cairo may pad them
            // beyond the width.
            data[static_cast<ptrdiff_t>(row) * stride + col] =
                (in[0] | in[1] | in[2]) != 0 ? 0xff : 0x00;
        }
    }
    cairo_surface_mark_dirty(made.get());
    return masks_.emplace(id, std::move(made)).first->second.get();
}

void draw_gauge(cairo_t* cr, std::span<const ElementView> elements, BitmapCache& bitmaps,
                const DrawOptions& options) {
    for (const ElementView& element : elements) draw_element(cr, element, bitmaps, options);
}

void draw_step(cairo_t* cr, const DrawStep& step, BitmapCache& bitmaps) {
    if (const auto* bitmap = std::get_if<BitmapDraw>(&step)) {
        draw_bitmap(cr, *bitmap, bitmaps);
    } else {
        draw_text(cr, std::get<TextDraw>(step));
    }
}

void draw_element(cairo_t* cr, const ElementView& element, BitmapCache& bitmaps,
                  const DrawOptions& options) {
    // An element that resolves to nothing is skipped and leaves the context untouched.
    if (const auto step = resolve_element(element, options, bitmaps.bitmaps())) {
        draw_step(cr, *step, bitmaps);
    }
}

}  // namespace orvex
