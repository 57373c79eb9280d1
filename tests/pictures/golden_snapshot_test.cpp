// The speed instruments at fixed values, drawn and compared with a reviewed picture so that
// unintended visual changes are seen. ORVEX_UPDATE_GOLDEN=1 rewrites the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "host/draw/snapshot.h"
#include "host/panel/panel_runtime.h"

namespace orvex {
namespace {

const std::filesystem::path pictures = std::filesystem::path(ORVEX_SOURCE_DIR) / "tests/pictures";

TEST(GoldenSnapshot, SpeedInstrumentsAtFixedValues) {
    PanelRuntime panel(pictures / "speed_instruments.cfg",
                       std::filesystem::path(ORVEX_MODULE_PATH).parent_path());
    ASSERT_TRUE(panel.diagnostics().empty()) << panel::to_string(panel.diagnostics().front());
    panel.sim().set_module_var(61, 320);             // knots
    panel.sim().set_module_var(64, 0.92 * 20480);    // Mach 0.92
    panel.sim().set_module_var(348, 700 * 16);       // 700 mbar
    panel.update(1, 18);
    ASSERT_EQ(panel.windows().size(), 1u);
    const Surface actual = draw_window(panel.windows()[0], 3.0, DrawOptions{});

    const std::filesystem::path golden = pictures / "speed_instruments.golden.png";
    if (std::getenv("ORVEX_UPDATE_GOLDEN") != nullptr) {
        ASSERT_EQ(cairo_surface_write_to_png(actual.get(), golden.c_str()), CAIRO_STATUS_SUCCESS);
    }
    const Surface expected(cairo_image_surface_create_from_png(golden.c_str()));
    ASSERT_EQ(cairo_surface_status(expected.get()), CAIRO_STATUS_SUCCESS)
        << "no golden picture at " << golden << " (ORVEX_UPDATE_GOLDEN=1 writes it)";
    const int width = cairo_image_surface_get_width(actual.get());
    const int height = cairo_image_surface_get_height(actual.get());
    ASSERT_EQ(cairo_image_surface_get_width(expected.get()), width);
    ASSERT_EQ(cairo_image_surface_get_height(expected.get()), height);

    // A small tolerance for font rasterisation; a needle moved by a degree is not small.
    const auto* a = cairo_image_surface_get_data(actual.get());
    const auto* e = cairo_image_surface_get_data(expected.get());
    const int stride_a = cairo_image_surface_get_stride(actual.get());
    const int stride_e = cairo_image_surface_get_stride(expected.get());
    long differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int channel = 0; channel < 4; ++channel) {
                const int at_a = y * stride_a + x * 4 + channel;
                const int at_e = y * stride_e + x * 4 + channel;
                if (std::abs(a[at_a] - e[at_e]) > 48) {
                    ++differing;
                    break;
                }
            }
        }
    }
    const std::filesystem::path written =
        std::filesystem::temp_directory_path() / "speed_instruments.actual.png";
    if (differing > 0) cairo_surface_write_to_png(actual.get(), written.c_str());
    EXPECT_LE(differing, static_cast<long>(width) * height / 1000)
        << "pixels differing from the golden picture: " << differing
                                       << "; this run's picture is " << written;
}

}  // namespace
}  // namespace orvex
