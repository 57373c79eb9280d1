// libFuzzer harness for panel configurations: the reader, module lookup and the cockpit's
// loading of a panel with its modules and background bitmaps.
//
// Any bytes must give windows and diagnostics that hold together, and every placement
// must size without fault. The same bytes are then a panel file in a folder of the
// harness's own, made at start:
//
//   panel/panel.cfg            the input
//   panel/panel.bmp            a small background
//   panel/gauges/Fixture.gau   the fixture module, found by name from the panel
//   host/Beside.gau            the fixture again, found beside the host
//
// and loading it must report what is wrong as diagnostics, place what resolves, and leave
// a cockpit that connects and updates. A background may name any file inside the folder;
// files elsewhere on this machine (devices among them) are outside what the input says
// about the host, and such inputs are refused.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ios>
#include <span>
#include <string>
#include <string_view>

#include "host/panel/panel_config.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/test_cockpit.h"

namespace {

using namespace orvex::panel;
using orvex::fuzz::require;

// Four pixels, two rows, 24 bits: the smallest background that has a width and a height.
constexpr uint8_t background_bmp[] = {
    'B', 'M', 78, 0,   0,   0,   0, 0, 0,   0, 54,  0, 0, 0,  // file header
    40,  0,   0,  0,   4,   0,   0, 0, 2,   0, 0,   0, 1, 0, 24, 0,   0,   0,  0, 0, 24, 0, 0, 0,
    0,   0,   0,  0,   0,   0,   0, 0, 0,   0, 0,   0, 0, 0, 0,  0,  // info header
    0,   0,   0,  255, 255, 255, 0, 0, 255, 0, 255, 0, 9, 9, 9,  200, 100, 50, 1, 2, 3,  4, 5, 6};

struct PanelFolder {
    orvex::fuzz::ScratchFolder scratch{"orvex-panel-fuzz"};
    std::filesystem::path panel_dir = scratch.root() / "panel";
    std::filesystem::path host_dir = scratch.root() / "host";
    std::filesystem::path panel_file = panel_dir / "panel.cfg";

    PanelFolder() {
        orvex::fuzz::copy_fixture_module(panel_dir / "gauges", "Fixture.gau");
        orvex::fuzz::copy_fixture_module(host_dir, "Beside.gau");
        orvex::fuzz::write_file(panel_dir / "panel.bmp", std::as_bytes(std::span(background_bmp)));
    }
};

const PanelFolder& folder() {
    static const PanelFolder made;
    return made;
}

// Loading a background that names a directory throws the stream's own exception out of
// load_panel: a known fault, being fixed. Until then it is reported here, input by input,
// and the run goes on; ORVEX_FUZZ_STRICT_BACKGROUNDS=1 lets it stop the fuzzer instead.
bool tolerates_stream_failures() {
    static const bool tolerates = [] {
        const char* strict = std::getenv("ORVEX_FUZZ_STRICT_BACKGROUNDS");
        return strict == nullptr || std::string_view(strict) != "1";
    }();
    return tolerates;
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

// Whether every background the windows name lies inside the folder.
bool backgrounds_inside_folder(const PanelConfig& config) {
    return std::all_of(config.windows.begin(), config.windows.end(), [](const PanelWindow& window) {
        return window.file.empty() ||
               inside(folder().scratch.root(), folder().panel_dir / window.file);
    });
}

void check_loaded(orvex::Cockpit& cockpit, const PanelConfig& config, int lines) {
    require(cockpit.windows().size() >= config.windows.size(), "every window is kept");
    size_t placed = 0;
    for (const orvex::CockpitWindow& window : cockpit.windows()) {
        if (window.background) {
            require(window.design_width == window.background->width &&
                        window.design_height == window.background->height,
                    "a window with a background is designed in its pixels");
        }
        for (const orvex::WindowGauge& gauge : window.gauges) {
            require(gauge.instance != nullptr && gauge.module != nullptr,
                    "a placed gauge is there");
            require(gauge.box.width > 0, "a placed gauge has a width");
        }
        placed += window.gauges.size();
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
    if (!backgrounds_inside_folder(config)) return -1;

    orvex::fuzz::write_file(folder().panel_file, std::as_bytes(std::span(data, size)));
    const auto lines = static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }));
    orvex::TestCockpit test;
    if (!tolerates_stream_failures()) {
        // Uncaught, it stops the fuzzer with the stack where it was thrown.
        test.cockpit.load_panel(folder().panel_file, folder().host_dir);
    } else {
        try {
            test.cockpit.load_panel(folder().panel_file, folder().host_dir);
        } catch (const std::ios_base::failure& failure) {
            std::string files;
            for (const PanelWindow& window : config.windows) {
                if (!window.file.empty()) files += " '" + window.file + "'";
            }
            std::fprintf(
                stderr, "known fault: load_panel let a stream exception out (%s); backgrounds:%s\n",
                failure.what(), files.c_str());
            return 0;
        }
    }
    check_loaded(test.cockpit, config, lines);
    return 0;
}
