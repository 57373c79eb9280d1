// A panel configuration brought to life: its modules loaded, its gauges placed in their
// windows, the simulation they read, and the update loop.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/gauge/gauge_instance.h"
#include "host/loader/host_window.h"
#include "host/loader/module_loader.h"
#include "host/loader/panel_services.h"
#include "host/panel/panel_config.h"
#include "host/resources/module_bitmaps.h"
#include "host/sim/simulation.h"

namespace orvex {

struct LoadedModule {
    GaugeModule module;
    ModuleBitmaps bitmaps;
};

struct PlacedGauge {
    std::unique_ptr<GaugeInstance> instance;
    LoadedModule* module = nullptr;
    panel::GaugeBox box;  // in the window's design units
};

struct RunningWindow {
    panel::PanelWindow config;
    double design_width = 0;   // the window's extent in design units
    double design_height = 0;
    std::optional<RgbaImage> background;
    std::vector<PlacedGauge> gauges;
};

class PanelRuntime {
public:
    // Loads the panel: every problem with a line is reported in diagnostics() and costs
    // only that gauge; a missing or unreadable file throws HostError.
    PanelRuntime(const std::filesystem::path& panel_file, const std::filesystem::path& host_dir);
    ~PanelRuntime();
    PanelRuntime(const PanelRuntime&) = delete;
    PanelRuntime& operator=(const PanelRuntime&) = delete;

    [[nodiscard]] Simulation& sim() { return sim_; }
    [[nodiscard]] std::vector<RunningWindow>& windows() { return windows_; }
    [[nodiscard]] const std::vector<panel::Diagnostic>& diagnostics() const { return diagnostics_; }

    void connect();
    void update(int count, double rate_hz);

private:
    LoadedModule* module_for(const std::filesystem::path& path);

    Simulation sim_;
    HostWindow window_;
    PanelServicesBinding services_;
    std::map<std::filesystem::path, std::unique_ptr<LoadedModule>> modules_;
    std::vector<RunningWindow> windows_;
    std::vector<panel::Diagnostic> diagnostics_;
};

}  // namespace orvex
