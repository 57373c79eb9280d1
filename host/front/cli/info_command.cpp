#include "host/front/cli/info_command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include "host/core/cockpit/cockpit.h"
#include "host/core/module_file/module_file.h"
#include "host/core/module_file/module_resources.h"
#include "host/core/module_file/pe_file.h"
#include "host/core/panel/panel_files.h"
#if !defined(_WIN32)
#include "host/seams/posix/elf_file.h"  // info reads Linux modules from their bytes
#endif

namespace orvex::cli {

namespace {

// A gauge of the module's catalogue, as `info` shows it.
struct InfoGauge {
    std::string name;
    double width_mm = 0;
    std::optional<int32_t> root_bitmap;
};

// A length in millimetres to a tenth, without a trailing ".0", whatever the locale.
std::string millimetres(double mm) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, std::round(mm * 10) / 10,
                                         std::chars_format::fixed, 1);
    std::string shown(text, ec == std::errc() ? end : text);
    if (shown.ends_with(".0")) shown.resize(shown.size() - 2);
    return shown;
}

// "100 x 109.7 mm": the declared width, and the height the root bitmap's aspect gives it
// (a gauge is drawn that way when the panel gives only its width).
using InfoResources = std::vector<std::pair<std::string, orvex::ModuleResource>>;

std::string gauge_size(const InfoGauge& gauge, const InfoResources& resources) {
    const std::string width = millimetres(gauge.width_mm);
    if (!gauge.root_bitmap) return width + " mm wide (no root bitmap gives its height)";
    const auto bitmap = std::find_if(resources.begin(), resources.end(), [&](const auto& entry) {
        return entry.second.type_id == orvex::resource_type_bitmap &&
               entry.second.id == static_cast<uint32_t>(*gauge.root_bitmap);
    });
    const std::string root = "BITMAP " + std::to_string(*gauge.root_bitmap);
    if (bitmap == resources.end()) {
        return width + " mm wide (its root bitmap, " + root + ", is not in the module)";
    }
    try {
        const auto [width_px, height_px] = orvex::bmp_size(bitmap->second.bytes, root);
        // Placed in millimetres with neither side given: the panel's own sizing.
        const auto box = orvex::panel::place_gauge(orvex::panel::GaugePlacement{}, 1.0,
                                                   gauge.width_mm, {width_px, height_px});
        if (const auto* why = std::get_if<std::string>(&box)) throw orvex::HostError(*why);
        return width + " x " + millimetres(std::get<orvex::panel::GaugeBox>(box).height) + " mm";
    } catch (const orvex::HostError& error) {
        return width + " mm wide (" + error.what() + ")";
    }
}

// What `info` prints of a module however it was read: version blocks, gauges (name and
// size; a gauge the catalogue lists again, once, with its other positions) and
// resources, each resource under its label.
void print_info(const std::string& path, const InfoResources& resources,
                const std::vector<InfoGauge>& gauges) {
    std::cout << "module " << path << '\n';
    for (const auto& [label, resource] : resources) {
        if (resource.type_id != orvex::resource_type_version) continue;
        const auto version = orvex::parse_version_block(resource.bytes, label);
        std::cout << "version " << orvex::version_text(version.fixed_file_version) << " (file "
                  << version.file_version << ", product " << version.product_version << ")\n";
        for (const auto& [key, value] : version.strings) {
            std::cout << "  " << key << ": " << value << '\n';
        }
    }
    // Positions by name: the host places a gauge by its name, the first position's.
    std::map<std::string, std::vector<size_t>, std::less<>> positions;
    for (size_t i = 0; i < gauges.size(); ++i) positions[gauges[i].name].push_back(i + 1);
    std::cout << "gauges " << positions.size() << '\n';
    for (size_t i = 0; i < gauges.size(); ++i) {
        const std::vector<size_t>& at = positions[gauges[i].name];
        if (at.front() != i + 1) continue;
        std::cout << "  " << (i + 1) << ' ' << gauges[i].name << ' '
                  << gauge_size(gauges[i], resources);
        for (size_t k = 1; k < at.size(); ++k) {
            std::cout << (k == 1 ? " (also at " : ", ") << at[k] << (k + 1 == at.size() ? ")" : "");
        }
        std::cout << '\n';
    }
    std::cout << "resources " << resources.size() << '\n';
    for (const auto& [label, resource] : resources) {
        std::cout << "  " << label << " language " << resource.language << ' '
                  << resource.bytes.size() << " bytes\n";
    }
}

// What a module holds, read from its bytes without running any of it: a Windows module
// (PE) on any system, and on Linux a Linux one (ELF). On Windows the loader takes every
// module, after checking its headers as bytes.
}  // namespace

int run_info(HostSeams& seams, const std::string& module_path) {
    std::vector<std::pair<std::string, orvex::ModuleResource>> resources;
    std::vector<InfoGauge> gauges;
    std::vector<std::byte> bytes;
    if (!seams.loader->takes_windows_modules()) {
        std::error_code ec;
        if (!std::filesystem::exists(module_path, ec)) {
            throw orvex::HostError(orvex::module_context(module_path) + ": no such file");
        }
        if (std::filesystem::is_directory(module_path, ec)) {
            throw orvex::HostError(orvex::module_context(module_path) +
                                   ": is a directory, not a gauge module");
        }
        bytes = orvex::read_module_file(module_path);
    }
    if (orvex::looks_like_pe(bytes)) {
        const orvex::PeFile file(bytes, orvex::module_context(module_path));
        for (const orvex::PeGauge& gauge : orvex::read_pe_gauge_list(file)) {
            gauges.push_back({gauge.name, static_cast<double>(gauge.width_mm), gauge.root_bitmap});
        }
        for (const orvex::PeResource& resource : file.resources()) {
            resources.emplace_back(resource.label(), resource.resource);
        }
        print_info(module_path, resources, gauges);
        return 0;
    }
#if !defined(_WIN32)
    const orvex::ElfFile file(bytes, orvex::module_context(module_path));
    for (const orvex::ElfGauge& gauge : orvex::read_elf_gauge_list(file)) {
        gauges.push_back({gauge.name, static_cast<double>(gauge.width_mm), gauge.root_bitmap});
    }
    for (const orvex::ModuleResource& resource : orvex::read_elf_resources(file)) {
        resources.emplace_back(resource.label(), resource);
    }
    print_info(module_path, resources, gauges);
    return 0;
#else
    orvex::Cockpit cockpit(*seams.loader, *seams.sound);
    const orvex::GaugeModule& module = cockpit.module(module_path).module;
    for (const auto& resource : module.resources().list()) {
        resources.emplace_back(resource.label(), resource);
    }
    for (const std::string& name : module.gauge_names()) {
        const auto summary = module.summary(name);
        gauges.push_back({name, summary->width_mm, summary->root_bitmap});
    }
    print_info(module.path().string(), resources, gauges);
    return 0;
#endif
}

}  // namespace orvex::cli
