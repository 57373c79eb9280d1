// Resolving an element's view into what is drawn: one routine for every executor.
#include "host/front/draw/draw_plan.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "host/front/draw/font_match.h"

namespace orvex {

namespace {

constexpr double deg_to_rad = std::numbers::pi / 180.0;

// Brings 0 to 255 channels to 0 to 1 and dims them: 128 in a light of 0.5 gives about 0.25. The
// result stays within 1 only if the light does, which is why resolve_element clamps first.
LightColour lit(Rgb rgb, const LightColour& light) {
    return {rgb.r / 255.0 * light.r, rgb.g / 255.0 * light.g, rgb.b / 255.0 * light.b};
}

}  // namespace

// With y growing downward the usual rotation matrix turns clockwise: at 90 degrees (1, 0) goes to
// (0, 1), from right to down. The values are listed column by column, xx, yx, xy, yy.
Affine Affine::rotation_cw(double degrees) {
    const double c = std::cos(degrees * deg_to_rad);
    const double s = std::sin(degrees * deg_to_rad);
    return {c, s, -s, c, 0, 0};
}

// A chain a.after(b).after(c) applies c first and a last. The order matters for offsets:
// scaling(2, 2).after(translation(10, 0)) moves by 20, while translation(10, 0).after(scaling(2,
// 2)) moves by 10.
Affine Affine::after(const Affine& first) const {
    // (this ∘ first)(p) = this(first(p)), as cairo_matrix_multiply(result, first, this).
    return {first.xx * xx + first.yx * xy,      first.xx * yx + first.yx * yy,
            first.xy * xx + first.yy * xy,      first.xy * yx + first.yy * yy,
            first.x0 * xx + first.y0 * xy + x0, first.x0 * yx + first.y0 * yy + y0};
}

LightColour light_for(LightClass light, const DrawOptions& options) {
    // By day the element's class makes no difference: even a bright one takes the daylight colour.
    if (options.lighting == Lighting::day) return options.daylight;
    switch (light) {
        case LightClass::bright: return LightColour{};  // full brightness, untinted
        case LightClass::luminous: return options.panel_light;
        case LightClass::unlit: break;
    }
    return options.night_unlit;
}

LightColour window_paint(const std::optional<panel::Colour>& background_color,
                         const DrawOptions& options) {
    // A configured background dims like an unlit element: a channel of 200 at the default night
    // level of 0.2 becomes about 0.157.
    if (background_color) {
        const LightColour light = light_for(LightClass::unlit, options);
        return {background_color->r / 255.0 * light.r, background_color->g / 255.0 * light.g,
                background_color->b / 255.0 * light.b};
    }
    // A dark cockpit grey.
    const double level = options.lighting == Lighting::day ? 0.16 : 0.05;
    // The level is already chosen for day or night, so no light multiplies it. Blue is raised by a
    // twentieth, 0.168 by day.
    return {level, level, level * 1.05};
}

// Settles the light once, then lets the view's kind choose the transform and mask. An empty result
// means there is nothing to draw, and draw_gauge goes on to the next element.
std::optional<DrawStep> resolve_element(const ElementView& element, const DrawOptions& options,
                                        ModuleBitmaps& bitmaps) {
    if (!element.drawn) return std::nullopt;
    // A light brighter than white would carry into the next channel.
    const auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    const LightColour given = light_for(element.light, options);
    const LightColour light{unit(given.r), unit(given.g), unit(given.b)};
    // Shared by the bitmap kinds. A missing mask drops the whole step, since drawing without it
    // would show the parts the mask should hide.
    const auto bitmap = [&](int32_t id, Affine transform,
                            std::optional<BitmapMask> mask =
                                std::nullopt) -> std::optional<DrawStep> {
        if (!bitmaps.size(id)) return std::nullopt;
        if (mask && !bitmaps.size(mask->bitmap)) return std::nullopt;
        return BitmapDraw{id, transform, element.black_transparent, element.smooth, light, mask};
    };
    // Each view kind compiles only its own branch. Transform chains there run from the last call
    // back to the first: a needle at 0 degrees has its bitmap pivot moved to the origin, is turned
    // by -90 from right to up, and is then moved to the gauge's pivot.
    return std::visit(
        [&](const auto& shown) -> std::optional<DrawStep> {
            using Shown = std::decay_t<decltype(shown)>;
            if constexpr (std::is_same_v<Shown, StaticView>) {
                return bitmap(shown.bitmap, Affine::translation(shown.at.x, shown.at.y));
            } else if constexpr (std::is_same_v<Shown, NeedleView>) {
                // The bitmap points right from its pivot; the angle is from straight up.
                return bitmap(shown.bitmap, Affine::translation(shown.pivot.x, shown.pivot.y)
                                                .after(Affine::rotation_cw(shown.angle_deg - 90.0))
                                                .after(Affine::translation(-shown.bitmap_pivot.x,
                                                                           -shown.bitmap_pivot.y)));
            } else if constexpr (std::is_same_v<Shown, SliderView>) {
                // The slide is a plain offset in gauge pixels, added to the resting place.
                return bitmap(shown.bitmap,
                              Affine::translation(shown.at.x + shown.dx, shown.at.y + shown.dy));
            } else if constexpr (std::is_same_v<Shown, IconView>) {
                // An icon view can hold no bitmap at all, so this comes before the dereference.
                if (!shown.bitmap) return std::nullopt;
                return bitmap(*shown.bitmap, Affine::translation(shown.at.x, shown.at.y));
            } else if constexpr (std::is_same_v<Shown, MovingView>) {
                // The strip shows through its window: where the window is not black.
                return bitmap(
                    shown.strip,
                    Affine::translation(shown.at.x + shown.offset.x, shown.at.y + shown.offset.y),
                    BitmapMask{shown.window, shown.at});
            } else if constexpr (std::is_same_v<Shown, SpriteView>) {
                // The size is needed because the texture scales and turns about its own centre:
                // one of 100 x 60 is first moved by (-50, -30), then scaled, turned and set on
                // texture_centre. Halving by 2.0 keeps the half pixel of an odd side.
                const std::optional<BitmapSize> size = bitmaps.size(shown.texture);
                if (!size) return std::nullopt;
                // Positive rotation turns the texture counter-clockwise on screen.
                return bitmap(
                    shown.texture,
                    Affine::translation(shown.texture_centre.x, shown.texture_centre.y)
                        .after(Affine::rotation_cw(-shown.rotation_ccw_deg))
                        .after(Affine::scaling(shown.texture_scale.x, shown.texture_scale.y))
                        .after(Affine::translation(-size->width / 2.0, -size->height / 2.0)),
                    BitmapMask{shown.mask, shown.mask_at});
            } else {
                // A view kind added without its own branch stops the build here instead of being
                // read as text.
                static_assert(std::is_same_v<Shown, StringView>);
                // The weight comes from here and not from the bold flag alone, since a face name
                // such as "Arial Black" can ask for more. Matches are remembered by match_font, so
                // repeated drawing does not search the fonts again.
                const StringFont face = string_font(shown);
                TextDraw text{shown.at,    shown.width, shown.height,  shown.text,
                              face.family, face.weight, shown.font_px, lit(shown.colour, light),
                              std::nullopt};
                // Letters and box share the one clamped light and dim together. Without a fill the
                // box stays unpainted; with one, it is drawn even when the text is empty.
                if (shown.fill) text.fill = lit(*shown.fill, light);
                return text;
            }
        },
        element.shows);
}

}  // namespace orvex
