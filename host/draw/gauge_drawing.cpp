// Drawing every element kind: bitmaps with black transparency, rotated needles, strips
// seen through their windows, masked sprites, strings in their fonts, day and night.
#include "host/draw/gauge_drawing.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <type_traits>
#include <variant>

#include "host/draw/font_match.h"

namespace orvex {

namespace {

constexpr double deg_to_rad = std::numbers::pi / 180.0;

struct GObjectDeleter {
    void operator()(void* object) const { g_object_unref(object); }
};

cairo_filter_t filter_for(const ElementView& element) {
    return element.smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST;
}

void paint_surface(cairo_t* cr, cairo_surface_t* surface, double x, double y,
                   const ElementView& element) {
    cairo_set_source_surface(cr, surface, x, y);
    cairo_pattern_set_filter(cairo_get_source(cr), filter_for(element));
    cairo_paint(cr);
}

void draw_string(cairo_t* cr, const ElementView& element, const StringView& string,
                 const DrawOptions& options) {
    const double x = string.at.x;
    const double y = string.at.y;
    const double w = string.width;
    const double h = string.height;
    const LightColour light = light_for(element.light, options);
    const auto colour = [&](Rgb rgb) {
        cairo_set_source_rgb(cr, rgb.r / 255.0 * light.r, rgb.g / 255.0 * light.g,
                             rgb.b / 255.0 * light.b);
    };
    if (string.fill) {
        colour(*string.fill);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    }
    if (string.text.empty() || w <= 0 || h <= 0) return;
    std::unique_ptr<PangoLayout, GObjectDeleter> layout(pango_cairo_create_layout(cr));
    PangoFontDescription* font = pango_font_description_new();
    const StringFont face = string_font(string);
    pango_font_description_set_family(font, face.family.c_str());
    pango_font_description_set_weight(font, static_cast<PangoWeight>(face.weight));
    pango_font_description_set_absolute_size(font, string.font_px * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);
    pango_layout_set_text(layout.get(), string.text.c_str(), static_cast<int>(string.text.size()));
    int text_w = 0;
    int text_h = 0;
    pango_layout_get_pixel_size(layout.get(), &text_w, &text_h);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    colour(string.colour);
    cairo_move_to(cr, x + (w - text_w) / 2.0, y + (h - text_h) / 2.0);
    pango_cairo_show_layout(cr, layout.get());
    cairo_restore(cr);
}

// Draws source (already set up by paint) only where the mask bitmap is not black.
template <class Paint>
void draw_masked(cairo_t* cr, cairo_surface_t* mask, Point mask_at, Paint&& paint) {
    cairo_push_group(cr);
    paint();
    // Popping the group restores the gauge's frame for the mask.
    cairo_pop_group_to_source(cr);
    cairo_mask_surface(cr, mask, mask_at.x, mask_at.y);
}

}  // namespace

LightColour light_for(LightClass light, const DrawOptions& options) {
    if (options.lighting == Lighting::day) return options.daylight;
    switch (light) {
        case LightClass::bright: return LightColour{};  // full brightness, untinted
        case LightClass::luminous: return options.panel_light;
        case LightClass::unlit: break;
    }
    return options.night_unlit;
}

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
    const auto premultiplied = [](uint8_t level, uint8_t alpha, double factor) {
        return static_cast<uint32_t>(std::lround(level * (alpha / 255.0) * factor));
    };
    Surface made(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height));
    cairo_surface_flush(made.get());
    unsigned char* data = cairo_image_surface_get_data(made.get());
    const int stride = cairo_image_surface_get_stride(made.get());
    for (int row = 0; row < bitmap.height; ++row) {
        auto* out = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(row) * stride);
        const uint8_t* in = bitmap.pixel(0, row);
        for (int col = 0; col < bitmap.width; ++col, in += 4) {
            const uint8_t alpha = in[3];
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
    const auto key = std::make_tuple(id, black_transparent, light);
    if (const auto found = surfaces_.find(key); found != surfaces_.end()) return found->second.get();
    const RgbaImage* bitmap = bitmaps_.get(id);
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

void draw_element(cairo_t* cr, const ElementView& element, BitmapCache& bitmaps,
                  const DrawOptions& options) {
    if (!element.drawn) return;
    const bool transparent = element.black_transparent;
    const LightColour light = light_for(element.light, options);
    const auto surface = [&](int32_t id) { return bitmaps.surface(id, transparent, light); };
    cairo_save(cr);
    std::visit(
        [&](const auto& shown) {
            using Shown = std::decay_t<decltype(shown)>;
            if constexpr (std::is_same_v<Shown, StaticView>) {
                if (auto* s = surface(shown.bitmap)) paint_surface(cr, s, shown.at.x, shown.at.y, element);
            } else if constexpr (std::is_same_v<Shown, NeedleView>) {
                if (auto* s = surface(shown.bitmap)) {
                    // The bitmap points right from its pivot; the angle is from straight up.
                    cairo_translate(cr, shown.pivot.x, shown.pivot.y);
                    cairo_rotate(cr, (shown.angle_deg - 90.0) * deg_to_rad);
                    paint_surface(cr, s, -shown.bitmap_pivot.x, -shown.bitmap_pivot.y, element);
                }
            } else if constexpr (std::is_same_v<Shown, SliderView>) {
                if (auto* s = surface(shown.bitmap)) {
                    paint_surface(cr, s, shown.at.x + shown.dx, shown.at.y + shown.dy, element);
                }
            } else if constexpr (std::is_same_v<Shown, IconView>) {
                if (!shown.bitmap) return;
                if (auto* s = surface(*shown.bitmap)) paint_surface(cr, s, shown.at.x, shown.at.y, element);
            } else if constexpr (std::is_same_v<Shown, MovingView>) {
                // The strip shows through its window: white where the window is open.
                cairo_surface_t* strip = surface(shown.strip);
                cairo_surface_t* window = bitmaps.mask(shown.window);
                if (strip == nullptr || window == nullptr) return;
                draw_masked(cr, window, shown.at, [&] {
                    paint_surface(cr, strip, shown.at.x + shown.offset.x,
                                  shown.at.y + shown.offset.y, element);
                });
            } else if constexpr (std::is_same_v<Shown, SpriteView>) {
                cairo_surface_t* texture = surface(shown.texture);
                cairo_surface_t* mask = bitmaps.mask(shown.mask);
                const std::optional<BitmapSize> texture_size = bitmaps.size(shown.texture);
                if (texture == nullptr || mask == nullptr || !texture_size) return;
                draw_masked(cr, mask, shown.mask_at, [&] {
                    cairo_translate(cr, shown.texture_centre.x, shown.texture_centre.y);
                    // Positive rotation turns the texture counter-clockwise on screen.
                    cairo_rotate(cr, -shown.rotation_ccw_deg * deg_to_rad);
                    cairo_scale(cr, shown.texture_scale.x, shown.texture_scale.y);
                    paint_surface(cr, texture, -texture_size->width / 2.0,
                                  -texture_size->height / 2.0, element);
                });
            } else if constexpr (std::is_same_v<Shown, StringView>) {
                draw_string(cr, element, shown, options);
            }
        },
        element.shows);
    cairo_restore(cr);
}

}  // namespace orvex
