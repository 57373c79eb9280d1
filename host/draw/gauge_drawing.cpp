// Drawing every element kind: bitmaps with black transparency, rotated needles, strips
// seen through their windows, masked sprites, strings in their fonts, day and night.
#include "host/draw/gauge_drawing.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <numbers>
#include <string>

namespace orvex {

namespace {

constexpr double deg_to_rad = std::numbers::pi / 180.0;

// Night: an unlit element keeps a fifth of its light; the panel light is warm.
constexpr double night_unlit = 0.2;
constexpr double panel_light_r = 1.0;
constexpr double panel_light_g = 0.78;
constexpr double panel_light_b = 0.55;

struct GObjectDeleter {
    void operator()(void* object) const { g_object_unref(object); }
};

BitmapCache::Tone tone_for(uint32_t flags, Lighting lighting) {
    if (lighting == Lighting::day || (flags & IMAGE_USE_BRIGHT) != 0) return BitmapCache::Tone::full;
    if ((flags & IMAGE_USE_LUMINOUS) != 0) return BitmapCache::Tone::panel_light;
    return BitmapCache::Tone::darkened;
}

void tone_rgb(BitmapCache::Tone tone, double& r, double& g, double& b) {
    switch (tone) {
        case BitmapCache::Tone::full: break;
        case BitmapCache::Tone::darkened:
            r *= night_unlit;
            g *= night_unlit;
            b *= night_unlit;
            break;
        case BitmapCache::Tone::panel_light:
            r *= panel_light_r;
            g *= panel_light_g;
            b *= panel_light_b;
            break;
    }
}

cairo_filter_t filter_for(uint32_t flags) {
    return (flags & IMAGE_BILINEAR_COLOR) != 0 ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST;
}

void paint_surface(cairo_t* cr, cairo_surface_t* surface, double x, double y, uint32_t flags) {
    cairo_set_source_surface(cr, surface, x, y);
    cairo_pattern_set_filter(cairo_get_source(cr), filter_for(flags));
    cairo_paint(cr);
}

std::string font_family(const char* face) {
    const std::string_view name = face != nullptr ? face : "";
    if (name == "Quartz") return "DSEG7 Classic";
    return "Liberation Sans";  // metric-compatible with Arial, and the fallback
}

void draw_string(cairo_t* cr, const ElementState& state, const DrawOptions& options) {
    const auto& string = *reinterpret_cast<const ELEMENT_STRING_REC*>(state.element);
    const double x = string.header.position.x;
    const double y = string.header.position.y;
    const double w = string.box_width;
    const double h = string.box_height;
    const BitmapCache::Tone tone = tone_for(state.flags, options.lighting);
    const auto colour = [&](uint32_t bgr) {
        double r = (bgr & 0xff) / 255.0;
        double g = ((bgr >> 8) & 0xff) / 255.0;
        double b = ((bgr >> 16) & 0xff) / 255.0;
        tone_rgb(tone, r, g, b);
        cairo_set_source_rgb(cr, r, g, b);
    };
    if (!((state.flags & IMAGE_USE_TRANSPARENCY) != 0 && (string.bg_color & 0xffffff) == 0)) {
        colour(string.bg_color);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    }
    if (state.text.empty() || w <= 0 || h <= 0) return;
    std::unique_ptr<PangoLayout, GObjectDeleter> layout(pango_cairo_create_layout(cr));
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, font_family(string.font_face).c_str());
    pango_font_description_set_weight(font, string.font_weight >= 700 ? PANGO_WEIGHT_BOLD
                                                                      : PANGO_WEIGHT_NORMAL);
    // The classic host sizes the font to the box height.
    pango_font_description_set_absolute_size(font, h * 0.8 * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);
    pango_layout_set_text(layout.get(), state.text.c_str(), static_cast<int>(state.text.size()));
    int text_w = 0;
    int text_h = 0;
    pango_layout_get_pixel_size(layout.get(), &text_w, &text_h);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    colour(string.fg_color);
    cairo_move_to(cr, x + (w - text_w) / 2.0, y + (h - text_h) / 2.0);
    pango_cairo_show_layout(cr, layout.get());
    cairo_restore(cr);
}

}  // namespace

Surface make_surface(const RgbaImage& bitmap, bool black_transparent, BitmapCache::Tone tone) {
    Surface made(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height));
    cairo_surface_flush(made.get());
    unsigned char* data = cairo_image_surface_get_data(made.get());
    const int stride = cairo_image_surface_get_stride(made.get());
    for (int row = 0; row < bitmap.height; ++row) {
        auto* out = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(row) * stride);
        for (int col = 0; col < bitmap.width; ++col) {
            const uint8_t* in = bitmap.pixel(col, row);
            if ((black_transparent && in[0] == 0 && in[1] == 0 && in[2] == 0) || in[3] == 0) {
                out[col] = 0;  // premultiplied: transparent is all zero
                continue;
            }
            // Premultiplied by the bitmap's own alpha (opaque for 24-bit bitmaps).
            const double alpha = in[3] / 255.0;
            double r = in[0] * alpha;
            double g = in[1] * alpha;
            double b = in[2] * alpha;
            tone_rgb(tone, r, g, b);
            out[col] = static_cast<uint32_t>(in[3]) << 24 |
                       static_cast<uint32_t>(std::lround(r)) << 16 |
                       static_cast<uint32_t>(std::lround(g)) << 8 |
                       static_cast<uint32_t>(std::lround(b));
        }
    }
    cairo_surface_mark_dirty(made.get());
    return made;
}

cairo_surface_t* BitmapCache::surface(int32_t id, bool black_transparent, Tone tone) {
    const auto key = std::make_tuple(id, black_transparent, tone);
    if (const auto found = surfaces_.find(key); found != surfaces_.end()) return found->second.get();
    const RgbaImage* bitmap = bitmaps_.get(id);
    if (bitmap == nullptr || bitmap->width <= 0 || bitmap->height <= 0) return nullptr;
    Surface made = make_surface(*bitmap, black_transparent, tone);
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
            data[static_cast<ptrdiff_t>(row) * stride + col] =
                (in[0] | in[1] | in[2]) != 0 ? 0xff : 0x00;
        }
    }
    cairo_surface_mark_dirty(made.get());
    return masks_.emplace(id, std::move(made)).first->second.get();
}

void draw_gauge(cairo_t* cr, const GaugeInstance& gauge, BitmapCache& bitmaps,
                const DrawOptions& options) {
    for (const ElementState& state : gauge.elements()) draw_element(cr, state, bitmaps, options);
}

void draw_element(cairo_t* cr, const ElementState& state, BitmapCache& bitmaps,
                  const DrawOptions& options) {
    if (!state.drawn) return;
    const ELEMENT_HEADER& element = *state.element;
    const bool transparent = (state.flags & IMAGE_USE_TRANSPARENCY) != 0;
    const BitmapCache::Tone tone = tone_for(state.flags, options.lighting);
    const double x = element.position.x;
    const double y = element.position.y;
    cairo_save(cr);
    switch (state.kind) {
        case ElementKind::static_image:
            if (auto* s = bitmaps.surface(element.resource_id, transparent, tone)) {
                paint_surface(cr, s, x, y, state.flags);
            }
            break;
        case ElementKind::needle:
            if (auto* s = bitmaps.surface(element.resource_id, transparent, tone)) {
                // The bitmap points right from its pivot; the angle is from straight up.
                cairo_translate(cr, x, y);
                cairo_rotate(cr, (state.angle_deg - 90.0) * deg_to_rad);
                paint_surface(cr, s, -element.second_point.x, -element.second_point.y,
                              state.flags);
            }
            break;
        case ElementKind::slider:
            if (auto* s = bitmaps.surface(element.resource_id, transparent, tone)) {
                paint_surface(cr, s, x + state.dx, y + state.dy, state.flags);
            }
            break;
        case ElementKind::icon:
            if (state.bitmap) {
                if (auto* s = bitmaps.surface(*state.bitmap, transparent, tone)) {
                    paint_surface(cr, s, x, y, state.flags);
                }
            }
            break;
        case ElementKind::moving: {
            // The strip shows through its window: white where the window is open.
            cairo_surface_t* strip = bitmaps.surface(element.resource_id, transparent, tone);
            cairo_surface_t* window = bitmaps.mask(element.resource_id + 1);
            if (strip == nullptr || window == nullptr) break;
            cairo_push_group(cr);
            paint_surface(cr, strip, x + state.dx, y + state.dy, state.flags);
            cairo_pop_group_to_source(cr);
            cairo_mask_surface(cr, window, x, y);
            break;
        }
        case ElementKind::sprite: {
            const auto& sprite = reinterpret_cast<const ELEMENT_SPRITE_REC&>(element);
            cairo_surface_t* texture = bitmaps.surface(element.resource_id, transparent, tone);
            cairo_surface_t* mask = bitmaps.mask(element.resource_id + 1);
            const std::optional<BitmapSize> texture_size = bitmaps.size(element.resource_id);
            if (texture == nullptr || mask == nullptr || !texture_size) break;
            cairo_push_group(cr);
            cairo_translate(cr, element.second_point.x + state.x * sprite.scale_x,
                            element.second_point.y + state.y * sprite.scale_y);
            // Positive rotation turns the texture counter-clockwise on screen.
            cairo_rotate(cr, -state.rotation * sprite.scale_0 * deg_to_rad);
            cairo_scale(cr, sprite.texture_scale_x != 0 ? sprite.texture_scale_x : 1.0,
                        sprite.texture_scale_y != 0 ? sprite.texture_scale_y : 1.0);
            paint_surface(cr, texture, -texture_size->width / 2.0,
                          -texture_size->height / 2.0, state.flags);
            // Popping the group restores the gauge's frame for the mask.
            cairo_pop_group_to_source(cr);
            cairo_mask_surface(cr, mask, x, y);
            break;
        }
        case ElementKind::string: draw_string(cr, state, options); break;
    }
    cairo_restore(cr);
}

}  // namespace orvex
