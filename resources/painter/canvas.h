// A picture being painted: a Cairo surface and context of the bitmap's exact size, the
// colours and typefaces the cockpit uses, and the conversion to the module's bitmaps.
#pragma once

#include <cairo.h>

#include <memory>
#include <string_view>

#include "resources/painter/bmp_writer.h"

namespace orvex::painter {

// A colour with channels from 0 to 1.
struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

constexpr Rgb rgb255(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// The cockpit's palette. Nothing that must show is pure black: that is transparent.
namespace palette {
constexpr Rgb face_black = rgb255(22, 22, 24);
constexpr Rgb face_black_edge = rgb255(11, 11, 12);
constexpr Rgb marking_white = rgb255(240, 240, 234);
constexpr Rgb legend_grey = rgb255(168, 168, 164);
constexpr Rgb outline_dark = rgb255(24, 24, 26);
constexpr Rgb metal_light = rgb255(214, 216, 220);
constexpr Rgb metal_mid = rgb255(138, 140, 145);
constexpr Rgb metal_dark = rgb255(58, 60, 64);
constexpr Rgb screw_slot = rgb255(26, 26, 28);
constexpr Rgb glass_glint = rgb255(104, 108, 118);
constexpr Rgb glass_faint = rgb255(30, 31, 35);
}  // namespace palette

// The typefaces the panel ships with (fonts-liberation, fonts-dseg).
enum class Typeface { sans_bold, narrow_bold, segments };

// Ink extents of a text in pixels.
struct TextBox {
    double width = 0;
    double height = 0;
};

class Canvas {
public:
    Canvas(int width_px, int height_px);

    [[nodiscard]] cairo_t* cr() const { return cr_.get(); }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

    void set_colour(Rgb colour) const;

    [[nodiscard]] TextBox measure(std::string_view text, Typeface face, double size_px,
                                  double letter_spacing_px = 0) const;
    // Draws text with the middle of its ink at (x, y).
    void text_centred(std::string_view text, Typeface face, double size_px, double x, double y,
                      Rgb colour, double letter_spacing_px = 0) const;

    // The picture as the module stores it: a pixel at least half covered keeps its colour
    // (composited on black, lifted to (1,1,1) if it came out pure black); the rest turns
    // pure black, the transparent colour.
    [[nodiscard]] RgbImage to_rgb() const;

private:
    struct SurfaceRelease {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    struct ContextRelease {
        void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    };

    int width_;
    int height_;
    std::unique_ptr<cairo_surface_t, SurfaceRelease> surface_;
    std::unique_ptr<cairo_t, ContextRelease> cr_;
};

}  // namespace orvex::painter
