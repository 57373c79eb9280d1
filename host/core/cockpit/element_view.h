// What one element of a placed gauge shows after the last update, as plain values: every
// front end (the bench, Cairo snapshots, the browser) draws or prints from this and never
// from the module's records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

namespace orvex {

// In drawing order of the variant below.
enum class ElementKind { static_image, needle, string, slider, icon, moving, sprite };

std::string_view kind_name(ElementKind kind);

struct Point {
    double x = 0;
    double y = 0;
    auto fields() const { return std::tie(x, y); }
};

// 8-bit sRGB.
struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    auto fields() const { return std::tie(r, g, b); }
};

// How an element is lit at night: dimmed with the cockpit, lit by the panel light, or at
// full brightness (by day everything is at full brightness).
enum class LightClass { unlit, luminous, bright };

// A bitmap drawn with its top-left corner at `at` (gauge pixels).
struct StaticView {
    int32_t bitmap = 0;
    Point at;
    auto fields() const { return std::tie(bitmap, at.x, at.y); }
};

// The bitmap points right from `bitmap_pivot`; that point lies on `pivot` and the bitmap
// is turned so that it points `angle_deg` clockwise from straight up, in [0, 360).
struct NeedleView {
    int32_t bitmap = 0;
    Point pivot;
    Point bitmap_pivot;
    double angle_deg = 0;
    double value = 0;
    auto fields() const {
        return std::tie(bitmap, pivot.x, pivot.y, bitmap_pivot.x, bitmap_pivot.y, angle_deg, value);
    }
};

// One line of text centred in its box, clipped to it, over an optional filled box.
struct StringView {
    Point at;
    double width = 0;
    double height = 0;
    std::string text;         // UTF-8
    std::string font_face;    // the module's face name, in UTF-8
    std::string font_family;  // the host's choice of an installed family for it
    bool bold = false;
    double font_px = 0;
    Rgb colour;
    std::optional<Rgb> fill;  // none: the box is transparent
    double value = 0;         // the callback's result
    auto fields() const {
        return std::tie(at.x, at.y, width, height, text, font_face, font_family, bold, font_px,
                        colour.r, colour.g, colour.b, fill, value);
    }
};

// The bitmap drawn at `at` moved by (dx, dy) pixels.
struct SliderView {
    int32_t bitmap = 0;
    Point at;
    double x = 0;  // values used
    double y = 0;
    double dx = 0;  // value x scale
    double dy = 0;
    auto fields() const { return std::tie(bitmap, at.x, at.y, x, y, dx, dy); }
};

// The icon's bitmap, or nothing shown.
struct IconView {
    std::optional<int32_t> bitmap;
    Point at;
    int icon = -1;
    double value = 0;
    auto fields() const { return std::tie(bitmap, at.x, at.y, icon, value); }
};

// The strip drawn at `at` + offset, seen only where the window bitmap (at `at`) is not
// black.
struct MovingView {
    int32_t strip = 0;
    int32_t window = 0;
    Point at;
    double x = 0;  // values used
    double y = 0;
    Point offset;  // the strip's corner relative to the window's, 0 or negative
    auto fields() const { return std::tie(strip, window, at.x, at.y, x, y, offset.x, offset.y); }
};

// The texture, scaled by texture_scale and turned counter-clockwise by rotation_ccw_deg
// about its own centre, drawn with that centre on `texture_centre`; seen only where the
// mask bitmap (at `mask_at`) is not black.
struct SpriteView {
    int32_t texture = 0;
    int32_t mask = 0;
    Point mask_at;
    Point texture_centre;
    double rotation_ccw_deg = 0;
    Point texture_scale;
    double x = 0;  // values used, before scales
    double y = 0;
    double rotation = 0;
    auto fields() const {
        return std::tie(texture, mask, mask_at.x, mask_at.y, texture_centre.x, texture_centre.y,
                        rotation_ccw_deg, texture_scale.x, texture_scale.y, x, y, rotation);
    }
};

using ElementShows =
    std::variant<StaticView, NeedleView, StringView, SliderView, IconView, MovingView, SpriteView>;

struct ElementView {
    int level = 0;       // 0 at the root, in drawing order
    uint32_t flags = 0;  // the module's image flags, without the host's drawn mark
    bool drawn = true;   // false: hidden, failed out of sight, or an icon showing nothing
    LightClass light = LightClass::unlit;
    bool black_transparent = false;  // pure black pixels are not drawn
    bool smooth = false;             // bilinear rather than nearest filtering
    ElementShows shows;
    // Moves exactly when anything above changes; 0 before the first update.
    uint64_t revision = 0;

    [[nodiscard]] ElementKind kind() const { return static_cast<ElementKind>(shows.index()); }
};

}  // namespace orvex
