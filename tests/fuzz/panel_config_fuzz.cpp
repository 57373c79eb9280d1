// libFuzzer harness for the panel configuration reader: any bytes must give windows and
// diagnostics that hold together, and every placement must size without fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/panel/panel_config.h"

namespace {

using namespace orvex::panel;

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PanelConfig config = parse_panel_config(text, "fuzz.cfg");

    // No line beyond the text's own line count (each line end adds at most one).
    const auto lines = static_cast<int>(std::count_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }));
    for (const Diagnostic& diagnostic : config.diagnostics) {
        require(diagnostic.line >= 0 && diagnostic.line <= lines + 1);
        require(!to_string(diagnostic).empty());
    }
    for (std::size_t i = 0; i < config.windows.size(); ++i) {
        const PanelWindow& window = config.windows[i];
        // Windows count from 00 without gaps in what is kept, skipped ones aside.
        require(i == 0 || window.number > config.windows[i - 1].number);
        require(!window.position || (*window.position >= 0 && *window.position <= 8));
        const double units_per_mm = design_units_per_mm(window, PixelSize{1024, 768});
        for (std::size_t g = 0; g < window.gauges.size(); ++g) {
            const GaugePlacement& placement = window.gauges[g];
            require(g == 0 || placement.number > window.gauges[g - 1].number);
            require(is_safe_module_name(placement.module) && !placement.gauge.empty());
            require(!placement.width || *placement.width > 0);
            require(!placement.height || *placement.height > 0);
            const auto box = place_gauge(placement, units_per_mm, 100, PixelSize{200, 150});
            require(std::holds_alternative<GaugeBox>(box));
        }
    }
    return 0;
}
