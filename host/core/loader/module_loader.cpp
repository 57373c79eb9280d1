// Checking that a loaded file is a gauge module: every way it can fail gets its own
// message naming the file.
#include "host/core/loader/module_loader.h"

#include <cstring>
#include <string>
#include <utility>

#include "host/core/text/cp1252.h"
#include "platform/platform.h"

namespace orvex {

namespace {

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

GaugeModule::GaugeModule(const std::filesystem::path& path, ModuleLoader& loader,
                         PANEL_SERVICES* services)
    : path_(path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        throw HostError("module " + quoted(path) + ": no such file");
    }
    if (std::filesystem::is_directory(path, ec)) {
        throw HostError("module " + quoted(path) + ": is a directory, not a gauge module");
    }
    library_ = loader.open(path);
    linkage_ = static_cast<GAUGESLINKAGE*>(library_->symbol("Linkage"));
    imports_ = static_cast<GAUGESIMPORT*>(library_->symbol("ImportTable"));
    if (linkage_ == nullptr || imports_ == nullptr) {
        const std::string missing = linkage_ == nullptr && imports_ == nullptr
                                        ? "'Linkage' and 'ImportTable'"
                                    : linkage_ == nullptr ? "'Linkage'"
                                                          : "'ImportTable'";
        release();
        throw HostError("module " + quoted(path) + ": not a gauge module (it exports no " +
                        missing + ")");
    }
    if (imports_->panels_id != PANEL_SERVICES_IDENTIFIER) {
        release();
        throw HostError("module " + quoted(path) +
                        ": not a gauge module (its ImportTable asks for no panel services)");
    }
    for (size_t i = 0; i < GAUGE_LIST_CAPACITY && linkage_->gauge_header_ptr[i] != nullptr; ++i) {
        GAUGEHDR* header = linkage_->gauge_header_ptr[i];
        if (header->gauge_name == nullptr) {
            const std::string position = std::to_string(i + 1);
            release();
            throw HostError("module " + quoted(path) + ": gauge at position " + position +
                            " has no name");
        }
        gauges_.push_back(header);
    }
    imports_->panels = services;
    if (linkage_->module_init != nullptr) linkage_->module_init();
}

GaugeModule::~GaugeModule() { release(); }

GaugeModule::GaugeModule(GaugeModule&& other) noexcept
    : path_(std::move(other.path_)),
      library_(std::move(other.library_)),
      linkage_(std::exchange(other.linkage_, nullptr)),
      imports_(std::exchange(other.imports_, nullptr)),
      gauges_(std::move(other.gauges_)) {}

GaugeModule& GaugeModule::operator=(GaugeModule&& other) noexcept {
    if (this != &other) {
        release();
        path_ = std::move(other.path_);
        library_ = std::move(other.library_);
        linkage_ = std::exchange(other.linkage_, nullptr);
        imports_ = std::exchange(other.imports_, nullptr);
        gauges_ = std::move(other.gauges_);
    }
    return *this;
}

void GaugeModule::release() noexcept {
    if (!library_) return;
    if (linkage_ != nullptr && imports_ != nullptr && imports_->panels != nullptr &&
        linkage_->module_deinit != nullptr) {
        linkage_->module_deinit();
    }
    library_.reset();
    linkage_ = nullptr;
    imports_ = nullptr;
    gauges_.clear();
}

GAUGEHDR* GaugeModule::find_gauge(std::string_view name) const {
    for (GAUGEHDR* header : gauges_) {
        if (cp1252_to_utf8(header->gauge_name) == name) return header;
    }
    return nullptr;
}

std::vector<std::string> GaugeModule::gauge_names() const {
    std::vector<std::string> names;
    names.reserve(gauges_.size());
    for (const GAUGEHDR* header : gauges_) names.push_back(cp1252_to_utf8(header->gauge_name));
    return names;
}

std::optional<GaugeHeaderSummary> GaugeModule::summary(std::string_view name) const {
    const GAUGEHDR* header = find_gauge(name);
    if (header == nullptr) return std::nullopt;
    GaugeHeaderSummary summary;
    summary.name = cp1252_to_utf8(header->gauge_name);
    summary.width_mm = header->size_x_mm;
    summary.user_data = header->user_data;
    if (header->elements_list != nullptr && header->elements_list[0] != nullptr) {
        summary.root_bitmap = header->elements_list[0]->resource_id;
    }
    if (header->mouse_rect != nullptr && header->mouse_rect[0].help_id != 0) {
        summary.help_id = header->mouse_rect[0].help_id;
    }
    // The first string element down the chain of first children.
    for (ELEMENT_HEADER** list = header->elements_list; list != nullptr && *list != nullptr;) {
        const ELEMENT_HEADER* element = *list;
        if (element->kind == ELEMENT_STRING) {
            const auto* string = reinterpret_cast<const ELEMENT_STRING_REC*>(element);
            // The face is inline, at most its field's bytes; an empty one names no font.
            const size_t face_bytes = strnlen(string->font_name, sizeof string->font_name);
            if (face_bytes > 0) {
                summary.font = cp1252_to_utf8(std::string_view(string->font_name, face_bytes));
                summary.text_colour = string->fg_color;
            }
            break;
        }
        list = element->children;
    }
    return summary;
}

std::filesystem::path default_module_path() {
    char buffer[4096];
    if (platform_executable_path(buffer, sizeof buffer) == 0) return "Orvex_Instr.gau";
    return std::filesystem::path(buffer).parent_path() / "Orvex_Instr.gau";
}

}  // namespace orvex
