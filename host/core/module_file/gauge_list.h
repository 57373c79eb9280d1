// A gauge module's gauge list read from its file without running it, for the ELF and the
// PE reader alike: each walks the same records through its own addresses and layout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/core/cockpit/host_error.h"
#include "host/core/module_file/module_file.h"
#include "host/core/text/cp1252.h"
#include "module/gauge_records.h"

namespace orvex {

// Where the words the gauge list is walked by lie in the records of the module's build.
struct GaugeListLayout {
    uint64_t pointer_bytes = 0;
    uint64_t linkage_gauge_list_at = 0;      // in GAUGESLINKAGE
    uint64_t import_table_panels_id_at = 0;  // in GAUGESIMPORT
    uint64_t header_name_at = 0;             // in GAUGEHDR
    uint64_t header_width_at = 0;
    uint64_t header_elements_at = 0;
    uint64_t element_resource_id_at = 0;  // in ELEMENT_HEADER
};

inline constexpr uint64_t max_gauge_name_bytes = 4096;

// Why a module is no gauge module when it lacks one or both of the two exports.
inline std::string missing_exports_refusal(bool has_linkage, bool has_import_table) {
    return std::string("not a gauge module (it exports no ") +
           (!has_linkage && !has_import_table ? "'Linkage' and 'ImportTable'"
            : !has_linkage                    ? "'Linkage'"
                                              : "'ImportTable'") +
           ")";
}
inline constexpr std::string_view no_panel_services_refusal =
    "not a gauge module (its ImportTable asks for no panel services)";

// The reads the ELF and the PE image share; each adds its own `pointer(at)`.
template <class File>
struct ModuleFileReads {
    const File& file;
    uint32_t u32(uint64_t at) const { return file.u32_at(at); }
    std::string text(uint64_t at, uint64_t max_bytes) const {
        return file.c_string_at(at, max_bytes);
    }
    [[noreturn]] void fail(const std::string& message) const {
        throw HostError(file.context() + ": " + message);
    }
};

// Refuses a module that lacks the Linkage or the ImportTable export.
template <class Image>
void require_gauge_exports(const Image& image, bool has_linkage, bool has_import_table) {
    if (!has_linkage || !has_import_table) {
        image.fail(missing_exports_refusal(has_linkage, has_import_table));
    }
}

// The headers in catalogue order up to the closing null, from the Linkage at `linkage`, once
// the ImportTable at `import_table` asks for panel services, through the image's reads:
// `pointer(at)` the address the pointer stored at `at` leads to (nullopt for a null one),
// `u32(at)`, `text(at, max_bytes)`, and `fail(message)`, which throws. A gauge without a name is
// refused.
template <class Image>
std::vector<ModuleGauge> walk_gauge_list(const Image& image, uint64_t linkage,
                                         uint64_t import_table, const GaugeListLayout& layout) {
    if (image.u32(import_table + layout.import_table_panels_id_at) != PANEL_SERVICES_IDENTIFIER) {
        image.fail(std::string(no_panel_services_refusal));
    }
    std::vector<ModuleGauge> gauges;
    for (uint64_t i = 0; i < GAUGE_LIST_CAPACITY; ++i) {
        const std::optional<uint64_t> header =
            image.pointer(linkage + layout.linkage_gauge_list_at + i * layout.pointer_bytes);
        if (!header) break;
        const std::optional<uint64_t> name = image.pointer(*header + layout.header_name_at);
        if (!name) image.fail("gauge at position " + std::to_string(i + 1) + " has no name");
        ModuleGauge gauge;
        gauge.name = cp1252_to_utf8(image.text(*name, max_gauge_name_bytes));
        gauge.width_mm = static_cast<int32_t>(image.u32(*header + layout.header_width_at));
        // The root element's bitmap gives the gauge its aspect.
        if (const auto list = image.pointer(*header + layout.header_elements_at)) {
            if (const auto root = image.pointer(*list)) {
                gauge.root_bitmap =
                    static_cast<int32_t>(image.u32(*root + layout.element_resource_id_at));
            }
        }
        gauges.push_back(std::move(gauge));
    }
    return gauges;
}

}  // namespace orvex
