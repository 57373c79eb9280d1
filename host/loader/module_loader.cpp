// Module loading with dlopen: every way a file can fail to be a gauge module gets its
// own message naming the file.
#include "host/loader/module_loader.h"

#include <dlfcn.h>

#include <cstring>
#include <utility>

#include "host/text/cp1252.h"
#include "platform/platform.h"

namespace orvex {

namespace {

// Maps a shared library, checks that it exports what a gauge module must, and owns the mapping
// until destruction. The constructor goes from the file checks through dlopen and the two required
// symbols to the gauge list, and a module that passes them all receives the services table and
// then its module_init call. A check that fails once the library is mapped calls release() before
// it throws, because C++ runs no destructor for an object whose constructor threw. A move leaves
// the source with a null handle, so a mapping is closed by one object.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

GaugeModule::GaugeModule(const std::filesystem::path& path, PANEL_SERVICES* services)
    : path_(path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        throw HostError("module " + quoted(path) + ": no such file");
    }
    if (std::filesystem::is_directory(path, ec)) {
        throw HostError("module " + quoted(path) + ": is a directory, not a gauge module");
    }
    // A relative name without a slash would make dlopen search the library path.
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // RTLD_NOW makes an unresolved function fail here, with this file named, rather than at its
    // first call. RTLD_LOCAL keeps the module's symbols from satisfying lookups by libraries
    // loaded later.
    handle_ = dlopen((ec ? path : absolute).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        throw HostError("module " + quoted(path) + ": cannot be loaded as a shared library (" +
                        (reason != nullptr ? reason : "unknown reason") + ")");
    }
    linkage_ = static_cast<GAUGESLINKAGE*>(dlsym(handle_, "Linkage"));
    imports_ = static_cast<GAUGESIMPORT*>(dlsym(handle_, "ImportTable"));
    if (linkage_ == nullptr || imports_ == nullptr) {
        // Worked out before release(), which sets both pointers to null.
        const std::string missing = linkage_ == nullptr && imports_ == nullptr
                                        ? "'Linkage' and 'ImportTable'"
                                        : linkage_ == nullptr ? "'Linkage'" : "'ImportTable'";
        release();
        throw HostError("module " + quoted(path) + ": not a gauge module (it exports no " +
                        missing + ")");
    }
    if (imports_->panels_id != PANEL_SERVICES_IDENTIFIER) {
        release();
        throw HostError("module " + quoted(path) +
                        ": not a gauge module (its ImportTable asks for no panel services)");
    }
    // The capacity bound ends the walk when all slots are filled and no null closes the list.
    for (size_t i = 0; i < GAUGE_LIST_CAPACITY && linkage_->gauge_header_ptr[i] != nullptr; ++i) {
        GAUGEHDR* header = linkage_->gauge_header_ptr[i];
        // find_gauge() converts names without a null test, so a nameless gauge is refused here;
        // index 0 is reported as position 1.
        if (header->gauge_name == nullptr) {
            const std::string position = std::to_string(i + 1);
            release();
            throw HostError("module " + quoted(path) + ": gauge at position " + position +
                            " has no name");
        }
        gauges_.push_back(header);
    }
    resources_ =
        static_cast<const MODULE_RESOURCE_DIRECTORY*>(dlsym(handle_, "ResourceDirectory"));
    // The table goes in before module_init so that the module can call services from there.
    // release() also takes a non-null panels as its sign that module_deinit is due.
    imports_->panels = services;
    if (linkage_->module_init != nullptr) linkage_->module_init();
}

GaugeModule::~GaugeModule() { release(); }

GaugeModule::GaugeModule(GaugeModule&& other) noexcept
    : path_(std::move(other.path_)),
      handle_(std::exchange(other.handle_, nullptr)),
      linkage_(std::exchange(other.linkage_, nullptr)),
      imports_(std::exchange(other.imports_, nullptr)),
      resources_(std::exchange(other.resources_, nullptr)),
      gauges_(std::move(other.gauges_)) {}

GaugeModule& GaugeModule::operator=(GaugeModule&& other) noexcept {
    // Without this test, self-assignment would unload the module that is meant to be kept.
    if (this != &other) {
        release();
        path_ = std::move(other.path_);
        handle_ = std::exchange(other.handle_, nullptr);
        linkage_ = std::exchange(other.linkage_, nullptr);
        imports_ = std::exchange(other.imports_, nullptr);
        resources_ = std::exchange(other.resources_, nullptr);
        gauges_ = std::move(other.gauges_);
    }
    return *this;
}

// module_deinit has to run while its code is still mapped. After dlclose the linkage, imports,
// resources and headers would all dangle, so they are dropped together, and the null handle makes
// a second call do nothing.
void GaugeModule::release() noexcept {
    if (handle_ == nullptr) return;
    if (linkage_ != nullptr && imports_ != nullptr && imports_->panels != nullptr &&
        linkage_->module_deinit != nullptr) {
        linkage_->module_deinit();
    }
    dlclose(handle_);
    handle_ = nullptr;
    linkage_ = nullptr;
    imports_ = nullptr;
    resources_ = nullptr;
    gauges_.clear();
}

GAUGEHDR* GaugeModule::find_gauge(std::string_view name) const {
    for (GAUGEHDR* header : gauges_) {
        if (cp1252_to_utf8(header->gauge_name) == name) return header;
    }
    return nullptr;
}

std::filesystem::path default_module_path() {
    char buffer[4096];
    // Without the executable's path the bare name is returned, which GaugeModule resolves against
    // the current directory.
    if (platform_executable_path(buffer, sizeof buffer) == 0) return "Orvex_Instr.gau";
    return std::filesystem::path(buffer).parent_path() / "Orvex_Instr.gau";
}

}  // namespace orvex
