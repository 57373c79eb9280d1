// Loading a panel configuration into running gauges.
#include "host/panel/panel_runtime.h"

#include <fstream>
#include <iterator>

namespace orvex {

// Builds a running panel from its file and then drives it. The constructor loads the
// configuration, drops gauges their modules do not offer, then sets up each window's background,
// scale and gauges, collecting problems in diagnostics_. Modules come from module_for, which keeps
// one LoadedModule per path in modules_; placed gauges hold plain pointers into it, so modules_
// must outlive them. After construction, connect() reaches every gauge instance once per call, and
// update() steps the shared simulation and then the gauges.
PanelRuntime::PanelRuntime(const std::filesystem::path& panel_file,
                           const std::filesystem::path& host_dir)
    : services_(sim_) {
    panel::PanelConfig config = panel::load_panel_config(panel_file);
    const std::filesystem::path panel_dir = panel_file.parent_path();
    // The check loads modules through module_for, so the placement loop below finds them already
    // in modules_.
    panel::drop_unknown_gauges(config, panel_dir, host_dir,
                               [this](const std::filesystem::path& path, std::string_view gauge) {
                                   return module_for(path)->module.find_gauge(gauge) != nullptr;
                               });
    // Copied only after drop_unknown_gauges has worked on config, so that whatever it adds to the
    // list is included.
    diagnostics_ = config.diagnostics;
    const auto report = [&](int line, std::string message) {
        diagnostics_.push_back({config.file, line, std::move(message)});
    };

    for (panel::PanelWindow& window_config : config.windows) {
        RunningWindow window;
        window.config = window_config;
        std::optional<panel::PixelSize> background_px;
        if (!window_config.file.empty()) {
            const std::filesystem::path file = panel_dir / window_config.file;
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            try {
                if (!in && bytes.empty()) throw HostError("cannot read " + file.string());
                window.background = decode_bmp(std::as_bytes(std::span(bytes)), file.string());
                background_px = panel::PixelSize{window.background->width, window.background->height};
            } catch (const HostError& error) {
                report(window_config.section_line, error.what());
            }
        }
        const double units_per_mm = panel::design_units_per_mm(window_config, background_px);
        // A decoded background sets the extent in pixels. Otherwise the size in millimetres is
        // scaled, a missing height being three quarters of the width: 200 mm at 2 units per mm
        // gives 400 by 300.
        if (background_px) {
            window.design_width = background_px->width_px;
            window.design_height = background_px->height_px;
        } else if (window_config.size_mm) {
            window.design_width = window_config.size_mm->width_mm * units_per_mm;
            window.design_height =
                window_config.size_mm->height_mm.value_or(window_config.size_mm->width_mm * 0.75) *
                units_per_mm;
        }

        std::map<std::string, int> placed_count;
        for (const panel::GaugePlacement& placement : window_config.gauges) {
            LoadedModule* module = module_for(placement.module_path);
            GAUGEHDR* header = module->module.find_gauge(placement.gauge);
            if (header == nullptr) continue;  // drop_unknown_gauges has said so
            const ELEMENT_HEADER* root =
                header->elements_list != nullptr ? header->elements_list[0] : nullptr;
            const std::optional<BitmapSize> root_size =
                root != nullptr ? module->bitmaps.size(root->resource_id) : std::nullopt;
            const auto box = panel::place_gauge(
                placement, units_per_mm, header->size_x_mm,
                root_size ? panel::PixelSize{root_size->width, root_size->height}
                          : panel::PixelSize{});
            // A gauge that cannot be placed is skipped before it is counted, so it uses up no
            // number in the names below.
            if (const auto* why = std::get_if<std::string>(&box)) {
                report(placement.line, placement.gauge + ": " + *why);
                continue;
            }
            // Counting restarts in each window: the first "Alt" keeps its name and the second
            // becomes "Alt#2".
            const int count = ++placed_count[placement.gauge];
            const std::string name =
                count == 1 ? placement.gauge : placement.gauge + "#" + std::to_string(count);
            // The address holds while more modules load, because each LoadedModule sits in its own
            // allocation and no entry is erased from modules_.
            ModuleBitmaps* bitmaps = &module->bitmaps;
            window.gauges.push_back(
                {std::make_unique<GaugeInstance>(
                     header, name, placement.parameters, module->module.handle(), sim_,
                     [bitmaps](int32_t id) { return bitmaps->size(id); }),
                 module, std::get<panel::GaugeBox>(box)});
            if (window.design_width <= 0) {
                window.design_width = std::max(window.design_width,
                                               std::get<panel::GaugeBox>(box).x +
                                                   std::get<panel::GaugeBox>(box).width);
            }
        }
        windows_.push_back(std::move(window));
    }
}

// Members are destroyed in reverse order of declaration, after this body, so modules_, services_
// and sim_ all still exist while the gauges go.
PanelRuntime::~PanelRuntime() {
    // Every gauge is removed (service 12) while its module is still loaded.
    for (RunningWindow& window : windows_) window.gauges.clear();
}

// The key is the path as spelled, so two spellings of one file make two entries. The returned
// pointer stays valid as long as the runtime.
LoadedModule* PanelRuntime::module_for(const std::filesystem::path& path) {
    auto found = modules_.find(path);
    if (found == modules_.end()) {
        GaugeModule module(path, services_.table());
        // Fetched before the move below, after which module no longer owns what it loaded.
        const MODULE_RESOURCE_DIRECTORY* directory = module.resources();
        auto loaded = std::make_unique<LoadedModule>(
            LoadedModule{std::move(module), ModuleBitmaps(directory, path.filename().string())});
        // Stored only once fully built, so a load that throws leaves no half-made entry behind.
        found = modules_.emplace(path, std::move(loaded)).first;
    }
    return found->second.get();
}

void PanelRuntime::connect() {
    for (RunningWindow& window : windows_) {
        for (PlacedGauge& gauge : window.gauges) gauge.instance->connect();
    }
}

void PanelRuntime::update(int count, double rate_hz) {
    for (int i = 0; i < count; ++i) {
        // The simulation moves first, so gauges update against the new state. A count of 36 at 18
        // Hz advances two seconds; rate_hz must not be zero.
        sim_.step(1.0 / rate_hz);
        for (RunningWindow& window : windows_) {
            for (PlacedGauge& gauge : window.gauges) gauge.instance->update();
        }
    }
}

}  // namespace orvex
