// The cockpit: modules, instances, panel windows and the update loop.
#include "host/core/cockpit.h"

#include <fstream>
#include <iterator>

namespace orvex {

Cockpit::Cockpit(ModuleLoader& loader, SoundRouter& sound, double update_rate_hz)
    : loader_(loader), sound_(sound), update_rate_hz_(update_rate_hz), services_(sim_) {}

Cockpit::~Cockpit() { clear(); }

// Windows go first because their gauges point at instances and modules. Modules go last because an
// instance uses its module's header, callback and bitmaps until it is destroyed. Diagnostics not
// yet taken stay.
void Cockpit::clear() {
    windows_.clear();
    // Removal in reverse placing order, each instance's service 12 while the module lives.
    while (!instances_.empty()) instances_.pop_back();
    modules_.clear();
}

LoadedModule& Cockpit::module(const std::filesystem::path& path) {
    auto found = modules_.find(path);
    if (found == modules_.end()) {
        GaugeModule module(path, loader_, services_.table());
        const ResourceReader& resources = module.resources();
        // Held through a unique_ptr so that the module keeps its address: instances and windows
        // keep pointers into it, which must survive later additions to modules_.
        auto loaded = std::make_unique<LoadedModule>(
            LoadedModule{std::move(module), ModuleBitmaps(resources, path.filename().string())});
        found = modules_.emplace(path, std::move(loaded)).first;
    }
    return *found->second;
}

GaugeInstance& Cockpit::place(LoadedModule& module, std::string_view gauge,
                              std::string parameters) {
    GAUGEHDR* header = module.module.find_gauge(gauge);
    if (header == nullptr) {
        throw HostError("module '" + module.module.path().string() + "' has no gauge '" +
                        std::string(gauge) + "'");
    }
    // The first free name: "GAUGE", then "GAUGE#2", ... (a removed instance's name is free).
    std::string name(gauge);
    // With "ADF" and "ADF#3" placed, a further ADF finds "ADF" taken, then tries "ADF#2", which is
    // free, and stops there.
    for (int count = 2; find(name) != nullptr; ++count) {
        name = std::string(gauge) + "#" + std::to_string(count);
    }
    // Instances stand in placing order, which connect and update follow and clear reverses. Each
    // is owned through a pointer, so the addresses windows keep stay good while the vector grows.
    instances_.push_back(std::make_unique<GaugeInstance>(
        header, std::move(name), std::move(parameters),
        InstanceContext{sim_, sound_, &module.bitmaps, module.module.handle()}));
    return *instances_.back();
}

GaugeInstance* Cockpit::find(std::string_view instance_name) const {
    for (const auto& placed : instances_) {
        if (placed->name() == instance_name) return placed.get();
    }
    return nullptr;
}

void Cockpit::destroy(std::string_view instance_name) {
    for (auto it = instances_.begin(); it != instances_.end(); ++it) {
        if ((*it)->name() != instance_name) continue;
        for (CockpitWindow& window : windows_) {
            // The windows keep plain pointers, so they let go of the instance while it still
            // exists; erasing it first would leave them dangling.
            std::erase_if(window.gauges,
                          [&](const WindowGauge& gauge) { return gauge.instance == it->get(); });
        }
        instances_.erase(it);
        // The erase has invalidated the loop's iterator, so the function has to leave here.
        return;
    }
    throw HostError("no placed gauge '" + std::string(instance_name) + "'");
}

void Cockpit::connect() {
    for (const auto& placed : instances_) placed->connect();
}

void Cockpit::update(int count) {
    // The rate must be above 0. At 18 updates a second each step is about 0.056 s, and 36 updates
    // move the clock on by 2 s.
    const double dt_s = 1.0 / update_rate_hz_;
    for (int i = 0; i < count; ++i) {
        clock_s_ += dt_s;
        // The simulation steps before the gauges, so each gauge is updated with the state of this
        // step and not of the one before.
        sim_.step(dt_s);
        for (const auto& placed : instances_) placed->update();
    }
}

std::vector<panel::Diagnostic> Cockpit::take_diagnostics() {
    for (auto& [path, module] : modules_) {
        for (std::string& problem : module->bitmaps.take_problems()) {
            diagnostics_.push_back({path.string(), 0, std::move(problem)});
        }
    }
    return std::exchange(diagnostics_, {});
}

void Cockpit::load_panel(const std::filesystem::path& panel_file,
                         const std::filesystem::path& host_dir) {
    panel::PanelConfig config = panel::load_panel_config(panel_file);
    const std::filesystem::path panel_dir = panel_file.parent_path();
    // The check loads the modules it asks about through module(), so the placing loop below finds
    // them already cached. It runs before the diagnostics are copied, so that they include what it
    // dropped.
    panel::drop_unknown_gauges(config, panel_dir, host_dir,
                               [this](const std::filesystem::path& path, std::string_view gauge) {
                                   return module(path).module.find_gauge(gauge) != nullptr;
                               });
    diagnostics_.insert(diagnostics_.end(), config.diagnostics.begin(), config.diagnostics.end());
    const auto report = [&](int line, std::string message) {
        diagnostics_.push_back({config.file, line, std::move(message)});
    };

    for (panel::PanelWindow& window_config : config.windows) {
        CockpitWindow window;
        window.config = window_config;
        std::optional<panel::PixelSize> background_px;
        if (!window_config.file.empty()) {
            const std::filesystem::path file = panel_dir / window_config.file;
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            try {
                // Reading through buffer iterators leaves the stream's state alone, so !in tells
                // that opening failed. A file that opens but is empty goes on to decode_bmp
                // instead.
                if (!in && bytes.empty()) throw HostError("cannot read " + file.string());
                window.background = decode_bmp(std::as_bytes(std::span(bytes)), file.string());
                background_px =
                    panel::PixelSize{window.background->width, window.background->height};
            } catch (const HostError& error) {
                report(window_config.section_line, error.what());
            }
        }
        const double units_per_mm = panel::design_units_per_mm(window_config, background_px);
        if (background_px) {
            window.design_width = background_px->width_px;
            window.design_height = background_px->height_px;
        } else if (window_config.size_mm) {
            window.design_width = window_config.size_mm->width_mm * units_per_mm;
            // Without a height the window is taken as 4:3: a width of 400 mm gives 300 mm, then
            // both are turned into design units.
            window.design_height =
                window_config.size_mm->height_mm.value_or(window_config.size_mm->width_mm * 0.75) *
                units_per_mm;
        }

        for (const panel::GaugePlacement& placement : window_config.gauges) {
            LoadedModule& loaded = module(placement.module_path);
            GAUGEHDR* header = loaded.module.find_gauge(placement.gauge);
            if (header == nullptr) continue;  // drop_unknown_gauges has said so
            const ELEMENT_HEADER* root =
                header->elements_list != nullptr ? header->elements_list[0] : nullptr;
            const std::optional<BitmapSize> root_size =
                root != nullptr ? loaded.bitmaps.size(root->resource_id) : std::nullopt;
            const auto box = panel::place_gauge(
                placement, units_per_mm, header->size_x_mm,
                root_size ? panel::PixelSize{root_size->width, root_size->height}
                          : panel::PixelSize{});
            // place_gauge returns either a box or the reason it has none; a gauge without a box is
            // reported and skipped, so no instance is made for it.
            if (const auto* why = std::get_if<std::string>(&box)) {
                report(placement.line, placement.gauge + ": " + *why);
                continue;
            }
            const panel::GaugeBox& placed_box = std::get<panel::GaugeBox>(box);
            GaugeInstance& instance = place(loaded, placement.gauge, placement.parameters);
            window.gauges.push_back({&instance, &loaded, placed_box});
            if (window.design_width <= 0) {
                window.design_width =
                    std::max(window.design_width, placed_box.x + placed_box.width);
            }
        }
        windows_.push_back(std::move(window));
    }
}

}  // namespace orvex
