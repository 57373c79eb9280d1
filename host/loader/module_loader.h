// Loads a gauge module, checks that it is one, and hands it the panel services.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "module/gauge_records.h"
#include "platform/posix/resource_directory.h"

namespace orvex {

// A failure that names what it concerns (file, line, gauge) in its message.
class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GaugeModule {
public:
    // Maps the module and fills its ImportTable with services.
    GaugeModule(const std::filesystem::path& path, PANEL_SERVICES* services);
    ~GaugeModule();
    GaugeModule(GaugeModule&& other) noexcept;
    GaugeModule& operator=(GaugeModule&& other) noexcept;
    GaugeModule(const GaugeModule&) = delete;
    GaugeModule& operator=(const GaugeModule&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // The module's instance handle, as the gauges receive it with service 2.
    [[nodiscard]] void* handle() const { return handle_; }
    [[nodiscard]] const GAUGESLINKAGE& linkage() const { return *linkage_; }
    // The gauge list up to its closing null, in catalogue order.
    [[nodiscard]] const std::vector<GAUGEHDR*>& gauges() const { return gauges_; }
    // The first header of that name, or null.
    [[nodiscard]] GAUGEHDR* find_gauge(std::string_view name) const;
    // The embedded resource directory, or null when the module has none.
    [[nodiscard]] const MODULE_RESOURCE_DIRECTORY* resources() const { return resources_; }

private:
    void release() noexcept;

    std::filesystem::path path_;
    void* handle_ = nullptr;
    GAUGESLINKAGE* linkage_ = nullptr;
    GAUGESIMPORT* imports_ = nullptr;
    const MODULE_RESOURCE_DIRECTORY* resources_ = nullptr;
    std::vector<GAUGEHDR*> gauges_;
};

// The module file the host ships beside itself.
std::filesystem::path default_module_path();

}  // namespace orvex
