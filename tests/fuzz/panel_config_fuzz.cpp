// libFuzzer harness for panel configurations: the reader, module lookup and the cockpit's
// loading of a panel with its modules and background bitmaps.
//
// Any bytes must give windows and diagnostics that hold together, and every placement
// must size without fault. The same bytes are then a panel file in a folder of the
// harness's own, made at start:
//
//   panel/panel.cfg                 the input
//   panel/panel.bmp                 a small background
//   panel/inner.bmp                 a link to it
//   panel/dir.bmp, panel/pipe.bmp   a folder and a named pipe
//   panel/zero.bmp, panel/out.bmp   links to a device and out of the panel's folder
//   panel/big.bmp                   a sparse file larger than any background read
//   panel/gauges/Fixture.gau        the fixture module, found by name from the panel
//   panel/gauges/sub/Nested.gau     the fixture in a subfolder
//   host/Beside.gau                 the fixture again, found beside the host
//
// Loading it must report what is wrong as diagnostics, place what resolves, and leave a
// cockpit that connects and updates. A background may name anything at all: the cockpit
// reads only plain files of a sane size inside the panel's folder, so none of the traps
// above may hang, flood or stop it (a hang shows as libFuzzer's timeout).
#include <sys/stat.h>  // mkfifo

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "host/core/panel/panel_config.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/test_cockpit.h"

namespace {

using namespace orvex::panel;
namespace panel = orvex::panel;
using orvex::fuzz::require;

// Four pixels, two rows, 24 bits: the smallest background that has a width and a height.
constexpr uint8_t background_bmp[] = {
    'B', 'M', 78, 0,   0,   0,   0, 0, 0,   0, 54,  0, 0, 0,  // file header
    40,  0,   0,  0,   4,   0,   0, 0, 2,   0, 0,   0, 1, 0, 24, 0,
    0,   0,   0,  0,   24,  0,   0, 0,                               // info header
    0,   0,   0,  0,   0,   0,   0, 0, 0,   0, 0,   0, 0, 0, 0,  0,  // (its rest)
    0,   0,   0,  255, 255, 255, 0, 0, 255, 0, 255, 0,               // bottom row
    9,   9,   9,  200, 100, 50,  1, 2, 3,   4, 5,   6};              // top row

struct PanelFolder {
    orvex::fuzz::ScratchFolder scratch{"orvex-panel-fuzz"};
    std::filesystem::path panel_dir = scratch.root() / "panel";
    std::filesystem::path host_dir = scratch.root() / "host";
    std::filesystem::path panel_file = panel_dir / "panel.cfg";

    PanelFolder() {
        namespace fs = std::filesystem;
        orvex::fuzz::copy_fixture_module(panel_dir / "gauges", "Fixture.gau");
        orvex::fuzz::copy_fixture_module(panel_dir / "gauges" / "sub", "Nested.gau");
        orvex::fuzz::copy_fixture_module(host_dir, "Beside.gau");
        orvex::fuzz::write_file(panel_dir / "panel.bmp", std::as_bytes(std::span(background_bmp)));
        fs::create_symlink("panel.bmp", panel_dir / "inner.bmp");
        fs::create_directory(panel_dir / "dir.bmp");
        require(mkfifo((panel_dir / "pipe.bmp").c_str(), 0600) == 0, "the harness makes a pipe");
        fs::create_symlink("/dev/zero", panel_dir / "zero.bmp");
        fs::create_symlink("../host/Beside.gau", panel_dir / "out.bmp");
        orvex::fuzz::write_file(panel_dir / "big.bmp", {});
        fs::resize_file(panel_dir / "big.bmp", panel::max_background_file_bytes + 1);
    }
};

const PanelFolder& folder() {
    static const PanelFolder made;
    return made;
}

// Whether path lies inside dir, both made absolute and normalised.
bool inside(const std::filesystem::path& dir, const std::filesystem::path& path) {
    const std::filesystem::path relative =
        std::filesystem::absolute(path).lexically_normal().lexically_relative(
            std::filesystem::absolute(dir).lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

void check_config(std::string_view text, const PanelConfig& config) {
    // No line beyond the text's own line count (each line end adds at most one).
    const auto lines = static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }));
    for (const Diagnostic& diagnostic : config.diagnostics) {
        require(diagnostic.line >= 0 && diagnostic.line <= lines + 1, "a diagnostic names a line");
        require(!to_string(diagnostic).empty(), "a diagnostic prints");
    }
    for (size_t i = 0; i < config.windows.size(); ++i) {
        const PanelWindow& window = config.windows[i];
        // Windows in number order, each number once.
        require(i == 0 || window.number > config.windows[i - 1].number, "windows in order");
        require(!window.position || (*window.position >= 0 && *window.position <= 8),
                "a position is a screen cell");
        const double units_per_mm = design_units_per_mm(window, PixelSize{1024, 768});
        for (size_t g = 0; g < window.gauges.size(); ++g) {
            const GaugePlacement& placement = window.gauges[g];
            require(g == 0 || placement.number > window.gauges[g - 1].number, "gauges in order");
            require(is_safe_module_name(placement.module) && !placement.gauge.empty(),
                    "a kept placement names a module file and a gauge");
            require(!placement.width || *placement.width > 0, "a given width is positive");
            require(!placement.height || *placement.height > 0, "a given height is positive");
            const auto box = place_gauge(placement, units_per_mm, 100, PixelSize{200, 150});
            require(std::holds_alternative<GaugeBox>(box),
                    "a placement with a default width sizes");

            // Lookup finds only regular files, in the panel's gauges folder or beside the host.
            if (const auto found =
                    find_module(folder().panel_dir, folder().host_dir, placement.module)) {
                require(std::filesystem::is_regular_file(*found), "a found module is a file");
                require(inside(folder().panel_dir / "gauges", *found) ||
                            found->parent_path().lexically_normal() ==
                                folder().host_dir.lexically_normal(),
                        "a found module lies where modules are looked for");
            }
        }
    }
}

// The window's placed gauges, each of which must be there and have a width.
size_t placed_gauges(const orvex::Cockpit& cockpit, const orvex::CockpitWindow& window) {
    for (const orvex::WindowGauge& gauge : window.gauges) {
        require(cockpit.instance(gauge.instance) != nullptr && gauge.module != nullptr,
                "a placed gauge is there");
        require(gauge.box.width > 0, "a placed gauge has a width");
    }
    return window.gauges.size();
}

void check_loaded(orvex::Cockpit& cockpit, const PanelConfig& config, int lines) {
    require(cockpit.windows().size() == config.windows.size() &&
                cockpit.virtual_cockpits().size() == config.virtual_cockpits.size(),
            "every window and virtual cockpit is kept");
    size_t placed = 0;
    for (const orvex::CockpitWindow& window : cockpit.windows()) {
        // (A virtual cockpit is designed in its size_mm or pixel_size where it gives them.)
        if (window.background) {
            require(window.design_width == window.background->width &&
                        window.design_height == window.background->height,
                    "a window with a background is designed in its pixels");
        }
        placed += placed_gauges(cockpit, window);
    }
    for (const orvex::CockpitWindow& window : cockpit.virtual_cockpits()) {
        placed += placed_gauges(cockpit, window);
    }
    require(cockpit.instances().size() == placed, "every instance sits in a window");
    for (const Diagnostic& diagnostic : cockpit.take_diagnostics()) {
        require(diagnostic.line >= 0 && diagnostic.line <= lines + 1,
                "a load diagnostic names a line");
        require(!diagnostic.file.empty(), "a load diagnostic names its file");
    }
    cockpit.connect();
    cockpit.update(2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PanelConfig config = parse_panel_config(text, folder().panel_file.string());
    check_config(text, config);

    orvex::fuzz::write_file(folder().panel_file, std::as_bytes(std::span(data, size)));
    const auto lines = static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }));
    orvex::TestCockpit test;
    test.cockpit.load_panel(folder().panel_file, folder().host_dir);
    check_loaded(test.cockpit, config, lines);
    return 0;
}
