// What drawing an element comes to: the bitmap with its transform, mask and light, or the
// text with its box, font and lit colours. Both executors of the cockpit's view draw from
// this alone, Cairo for snapshots and the browser's canvas for the live cockpit, so that
// how an element kind is drawn is decided once, here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "host/core/cockpit/element_view.h"
#include "host/core/panel/panel_config.h"
#include "host/core/module_file/module_bitmaps.h"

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

// The light an element of that class is drawn in.
LightColour light_for(LightClass light, const DrawOptions& options);

// A map from a bitmap's pixels to the gauge's, as Cairo's matrices are laid out:
// x' = xx x + xy y + x0, y' = yx x + yy y + y0.
struct Affine {
    double xx = 1;
    double yx = 0;
    double xy = 0;
    double yy = 1;
    double x0 = 0;
    double y0 = 0;

    [[nodiscard]] static Affine translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    // Turned clockwise on screen (y grows downward) by that many degrees.
    [[nodiscard]] static Affine rotation_cw(double degrees);
    [[nodiscard]] static Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // This map applied after `first`.
    [[nodiscard]] Affine after(const Affine& first) const;
};

// A bitmap seen only where another (the mask, its top-left at `at`) is not black.
struct BitmapMask {
    int32_t bitmap = 0;
    Point at;
};

struct BitmapDraw {
    int32_t bitmap = 0;
    Affine transform;  // bitmap pixels to gauge pixels
    bool black_transparent = false;
    bool smooth = false;  // bilinear rather than nearest filtering
    LightColour light;    // multiplies the bitmap's colours
    std::optional<BitmapMask> mask;
};

// One line of text centred in its box and clipped to it, over an optional filled box.
struct TextDraw {
    Point at;
    double width = 0;
    double height = 0;
    std::string text;  // UTF-8; empty draws only the fill
    std::string family;
    int weight = 400;  // OpenType scale
    double font_px = 0;
    LightColour colour;  // lit, 0 to 1
    std::optional<LightColour> fill;
};

using DrawStep = std::variant<BitmapDraw, TextDraw>;

// What the element draws in those lights; nothing when it is not drawn or its bitmap is
// missing. The bitmaps give the sizes a sprite's texture is centred by.
std::optional<DrawStep> resolve_element(const ElementView& element, const DrawOptions& options,
                                        ModuleBitmaps& bitmaps);

// The paint of a window where no background covers it, in those lights.
LightColour window_paint(const std::optional<panel::Colour>& background_color,
                         const DrawOptions& options);

}  // namespace orvex
