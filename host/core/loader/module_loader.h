// A gauge module as the cockpit holds it: loaded through the platform's loader, checked
// that it is one, and handed the panel services.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/cockpit/host_error.h"
#include "host/seams/interfaces/module_library.h"
#include "module/gauge_records.h"

namespace orvex {

// What a gauge's header says, in the host's terms (texts UTF-8).
struct GaugeHeaderSummary {
    std::string name;
    double width_mm = 0;
    uint32_t user_data = 0;
    std::optional<int32_t> root_bitmap;
    std::optional<uint32_t> help_id;
    // The font and colour (0x00BBGGRR) of its first string element, if it has one.
    std::optional<std::string> font;
    std::optional<uint32_t> text_colour;
};

class GaugeModule {
public:
    // Loads the module and fills its ImportTable with services. Throws HostError naming
    // the file for each way it can fail to be a gauge module.
    GaugeModule(const std::filesystem::path& path, ModuleLoader& loader, PANEL_SERVICES* services);
    ~GaugeModule();
    GaugeModule(GaugeModule&& other) noexcept;
    GaugeModule& operator=(GaugeModule&& other) noexcept;
    GaugeModule(const GaugeModule&) = delete;
    GaugeModule& operator=(const GaugeModule&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // The module's instance handle, as the gauges receive it with service 2.
    [[nodiscard]] void* handle() const { return library_ ? library_->handle() : nullptr; }
    [[nodiscard]] const GAUGESLINKAGE& linkage() const { return *linkage_; }
    // The gauge list up to its closing null, in catalogue order.
    [[nodiscard]] const std::vector<GAUGEHDR*>& gauges() const { return gauges_; }
    // The first header of that name, or null.
    [[nodiscard]] GAUGEHDR* find_gauge(std::string_view name) const;
    // The gauges' names in catalogue order.
    [[nodiscard]] std::vector<std::string> gauge_names() const;
    // The first header of that name, summed up; nullopt when there is none.
    [[nodiscard]] std::optional<GaugeHeaderSummary> summary(std::string_view name) const;
    [[nodiscard]] const ResourceReader& resources() const { return library_->resources(); }

private:
    void release() noexcept;

    std::filesystem::path path_;
    std::unique_ptr<ModuleLibrary> library_;
    GAUGESLINKAGE* linkage_ = nullptr;
    GAUGESIMPORT* imports_ = nullptr;
    std::vector<GAUGEHDR*> gauges_;
};

// The module file the host ships beside itself.
std::filesystem::path default_module_path();

}  // namespace orvex
