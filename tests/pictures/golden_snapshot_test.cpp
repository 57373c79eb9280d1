// The speed instruments at fixed values, drawn and compared with a reviewed picture so that
// unintended visual changes are seen. ORVEX_UPDATE_GOLDEN=1 rewrites the picture.
//
// The comparison is made tile by tile, not over the whole picture: a needle turned by a
// degree changes only some hundred pixels along its edges, lost in a count over the whole
// picture, but they fill the few tiles the needle crosses. A tile's limits let through
// anti-aliased edges that round a level or two apart, not an edge that has moved.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/front/draw/snapshot.h"
#include "tests/support/test_cockpit.h"

namespace orvex {
namespace {

const std::filesystem::path pictures = std::filesystem::path(ORVEX_SOURCE_DIR) / "tests/pictures";

// Output pixels per millimetre: a 100 mm gauge is drawn 300 pixels wide, its bitmaps' size.
constexpr double scale_px_per_mm = 3.0;

// A picture as cairo lays out ARGB32, one word per pixel, opaque pictures with alpha 0xff.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

Image to_image(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    Image image{
        cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), {}};
    const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < image.width; ++x) {
            image.pixels.push_back(opaque ? row[x] | 0xff000000u : row[x]);
        }
    }
    return image;
}

std::optional<Image> read_png(const std::filesystem::path& file) {
    const Surface surface(cairo_image_surface_create_from_png(file.c_str()));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    return to_image(surface.get());
}

bool write_png(const Image& image, const std::filesystem::path& file) {
    std::vector<std::uint32_t> pixels = image.pixels;  // cairo wants writable data
    const Surface surface(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, image.width,
        image.height, image.width * 4));
    return cairo_surface_write_to_png(surface.get(), file.c_str()) == CAIRO_STATUS_SUCCESS;
}

struct ModuleVariable {
    int id;
    double value;
};

// All this test asks of the host: a panel configuration's one window, drawn after one
// update with these module variables set.
Image render_panel(const std::filesystem::path& config, std::span<const ModuleVariable> variables,
                   double scale = scale_px_per_mm) {
    TestCockpit test;
    Cockpit& panel = test.cockpit;
    panel.load_panel(config, std::filesystem::path(ORVEX_MODULE_PATH).parent_path());
    if (const auto diagnostics = panel.take_diagnostics(); !diagnostics.empty()) {
        throw std::runtime_error(panel::to_string(diagnostics.front()));
    }
    for (const auto& [id, value] : variables) panel.sim().set_module_var(id, value);
    panel.update(1);
    if (panel.windows().size() != 1) throw std::runtime_error("expected one window");
    return to_image(draw_window(panel, panel.windows()[0], scale, DrawOptions{}).get());
}

// ---- the comparison ----------------------------------------------------------------

constexpr int tile_px = 16;
// A tile differs when its pixels differ by more than this on average (0 to 255, the
// largest channel difference of each pixel) ...
constexpr double tile_mean_limit = 4.0;
// ... or when more than this many of its pixels differ strongly.
constexpr int strong_difference = 64;
constexpr int tile_strong_pixels_limit = 8;

struct Tile {
    int x = 0;  // top-left corner, pixels
    int y = 0;
    double mean = 0;
    int strong_pixels = 0;
};

struct Comparison {
    std::string size_mismatch;  // empty when the pictures have one size
    std::vector<Tile> differing;
    Tile worst;  // the tile with the largest mean difference

    [[nodiscard]] bool alike() const { return size_mismatch.empty() && differing.empty(); }
};

int pixel_difference(std::uint32_t a, std::uint32_t b) {
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int channel_a = static_cast<int>((a >> shift) & 0xffu);
        const int channel_b = static_cast<int>((b >> shift) & 0xffu);
        largest = std::max(largest, std::abs(channel_a - channel_b));
    }
    return largest;
}

Comparison compare(const Image& expected, const Image& actual) {
    Comparison result;
    if (expected.width != actual.width || expected.height != actual.height) {
        std::ostringstream text;
        text << "expected " << expected.width << "x" << expected.height << " pixels, got "
             << actual.width << "x" << actual.height;
        result.size_mismatch = text.str();
        return result;
    }
    for (int top = 0; top < expected.height; top += tile_px) {
        for (int left = 0; left < expected.width; left += tile_px) {
            Tile tile{left, top};
            long sum = 0;
            int count = 0;
            for (int y = top; y < std::min(top + tile_px, expected.height); ++y) {
                for (int x = left; x < std::min(left + tile_px, expected.width); ++x) {
                    const auto at = static_cast<std::size_t>(y) * expected.width + x;
                    const int difference = pixel_difference(expected.pixels[at], actual.pixels[at]);
                    sum += difference;
                    ++count;
                    if (difference > strong_difference) ++tile.strong_pixels;
                }
            }
            tile.mean = static_cast<double>(sum) / count;
            if (tile.mean > result.worst.mean) result.worst = tile;
            if (tile.mean > tile_mean_limit || tile.strong_pixels > tile_strong_pixels_limit) {
                result.differing.push_back(tile);
            }
        }
    }
    return result;
}

std::string describe(const Comparison& comparison) {
    if (!comparison.size_mismatch.empty()) return comparison.size_mismatch;
    std::ostringstream text;
    text << comparison.differing.size() << " tiles of " << tile_px << "x" << tile_px
         << " pixels differ; worst at (" << comparison.worst.x << ", " << comparison.worst.y
         << "): mean " << comparison.worst.mean << ", strongly differing pixels "
         << comparison.worst.strong_pixels;
    return text.str();
}

// ---- the golden picture ------------------------------------------------------------

const std::filesystem::path speed_instruments = pictures / "speed_instruments.cfg";

constexpr ModuleVariable airspeed_kt{61, 320};
constexpr ModuleVariable mach{64, 0.92 * 20480};
constexpr ModuleVariable static_pressure{348, 700 * 16};  // 700 mbar
constexpr ModuleVariable fixed_values[] = {airspeed_kt, mach, static_pressure};

TEST(GoldenSnapshot, SpeedInstrumentsAtFixedValues) {
    const Image actual = render_panel(speed_instruments, fixed_values);
    const std::filesystem::path golden = pictures / "speed_instruments.golden.png";
    if (std::getenv("ORVEX_UPDATE_GOLDEN") != nullptr) {
        ASSERT_TRUE(write_png(actual, golden));
    }
    const std::optional<Image> expected = read_png(golden);
    ASSERT_TRUE(expected) << "no golden picture at " << golden
                          << " (ORVEX_UPDATE_GOLDEN=1 writes it)";
    const Comparison comparison = compare(*expected, actual);
    const std::filesystem::path written =
        std::filesystem::temp_directory_path() / "speed_instruments.actual.png";
    if (!comparison.alike()) write_png(actual, written);
    EXPECT_TRUE(comparison.alike())
        << describe(comparison) << "; this run's picture is " << written;
}

// ---- what the comparison catches and lets through -----------------------------------

TEST(GoldenComparison, IdenticalRendersAgree) {
    const Image first = render_panel(speed_instruments, fixed_values);
    const Comparison comparison = compare(first, render_panel(speed_instruments, fixed_values));
    EXPECT_TRUE(comparison.alike()) << describe(comparison);
    EXPECT_EQ(comparison.worst.mean, 0.0);
}

// Near 320 kt the airspeed needle turns one degree per 1.85 kt of module variable 61, which
// no other needle of the picture reads.
constexpr double knots_per_degree = 1.85;

struct TurnCase {
    double scale_px_per_mm;
    double degrees;
};
// At 1 px/mm the airspeed needle reaches 40 pixels from its pivot, no further than the
// module's shortest pointer (the altimeter's 10,000 ft hand) at the golden picture's scale.
constexpr TurnCase turn_cases[] = {{scale_px_per_mm, 1.0}, {scale_px_per_mm, 0.5}, {1.0, 1.0}};

TEST(GoldenComparison, OneNeedleTurnedByADegreeDiffersInItsGaugeOnly) {
    for (const auto& [scale, degrees] : turn_cases) {
        SCOPED_TRACE(testing::Message() << degrees << " degree(s) at " << scale << " px/mm");
        const Image before = render_panel(speed_instruments, fixed_values, scale);
        const ModuleVariable turned[] = {
            {airspeed_kt.id, airspeed_kt.value + degrees * knots_per_degree},
            mach,
            static_pressure};
        const Comparison comparison =
            compare(before, render_panel(speed_instruments, turned, scale));
        EXPECT_FALSE(comparison.alike()) << describe(comparison);
        // The Airspeed is the left-hand third of the window.
        for (const Tile& tile : comparison.differing) {
            EXPECT_LT(tile.x, before.width / 3) << "tile at " << tile.x << ", " << tile.y;
        }
    }
}

}  // namespace
}  // namespace orvex
