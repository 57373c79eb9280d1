// Loading a module with dlopen; its resources are the directory it exports. The main
// window the module looks for is an entry in the platform library's window registry.
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "host/core/cockpit/host_error.h"
#include "host/seams/posix/elf_file.h"
#include "host/seams/posix/exported_resources.h"
#include "host/seams/posix/posix_seams.h"
#include "host/core/module_file/module_file.h"
#include "platform/platform.h"

namespace orvex {

namespace {

// The pages of a loaded module that hold only what its file holds: those of its segments
// mapped without write access, whole pages only (one shared with a writable segment is
// left out). Such a page given back with MADV_DONTNEED is read from the file again when
// next touched. The kernel maps a module's file pages in whole page-cache folios (up to
// 2 MiB at a touch), so bitmaps only read once would otherwise stay resident whole.
class ReadOnlyPages {
public:
    explicit ReadOnlyPages(void* handle) {
        link_map* map = nullptr;
        if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return;
        page_bytes_ = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
        base_ = map->l_addr;
        dl_iterate_phdr(&ReadOnlyPages::add_segments, this);
    }

    void release(std::span<const std::byte> bytes) const {
        if (bytes.empty()) return;
        const auto at = reinterpret_cast<uintptr_t>(bytes.data());
        const uintptr_t begin = at & ~(page_bytes_ - 1);
        const uintptr_t end = page_up(at + bytes.size());
        for (const Range& range : ranges_) {
            const uintptr_t from = std::max(begin, range.begin);
            const uintptr_t to = std::min(end, range.end);
            if (from < to) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
        }
    }

private:
    struct Range {
        uintptr_t begin;
        uintptr_t end;
    };

    [[nodiscard]] uintptr_t page_up(uintptr_t at) const {
        return (at + page_bytes_ - 1) & ~(page_bytes_ - 1);
    }

    static int add_segments(dl_phdr_info* info, size_t /*size*/, void* data) {
        auto* self = static_cast<ReadOnlyPages*>(data);
        if (info->dlpi_addr != self->base_ || self->page_bytes_ == 0) return 0;
        for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
            const ElfW(Phdr)& segment = info->dlpi_phdr[i];
            if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0) continue;
            const uintptr_t at = info->dlpi_addr + segment.p_vaddr;
            const Range range{self->page_up(at),
                              (at + segment.p_filesz) & ~(self->page_bytes_ - 1)};
            if (range.begin < range.end) self->ranges_.push_back(range);
        }
        return 1;  // the module's own headers found: no further object is looked at
    }

    uintptr_t page_bytes_ = 0;
    ElfW(Addr) base_ = 0;
    std::vector<Range> ranges_;
};

class ExportedResources final : public ResourceReader {
public:
    ExportedResources(const MODULE_RESOURCE_DIRECTORY* directory, void* handle)
        : directory_(directory), pages_(handle) {}

    std::vector<ModuleResource> list() const override { return list_resources(directory_); }
    std::optional<ModuleResource> find(uint32_t type_id, uint32_t id) const override {
        return find_resource(directory_, type_id, id);
    }
    void release(std::span<const std::byte> bytes) const override { pages_.release(bytes); }

private:
    const MODULE_RESOURCE_DIRECTORY* directory_;
    ReadOnlyPages pages_;
};

class DlopenLibrary final : public ModuleLibrary {
public:
    explicit DlopenLibrary(void* handle)
        : handle_(handle),
          resources_(
              static_cast<const MODULE_RESOURCE_DIRECTORY*>(dlsym(handle, "ResourceDirectory")),
              handle) {}
    ~DlopenLibrary() override { dlclose(handle_); }

    void* symbol(const char* name) const override { return dlsym(handle_, name); }
    void* handle() const override { return handle_; }
    const ResourceReader& resources() const override { return resources_; }

private:
    void* handle_;
    ExportedResources resources_;
};

// Linux has no window system the module could search: the platform library keeps a
// registry of classes, and the address of a token stands for the window.
class RegisteredWindow final : public MainWindow {
public:
    explicit RegisteredWindow(std::string_view window_class) : class_(window_class) {
        platform_register_top_level_window(class_.c_str(), &token_);
    }
    ~RegisteredWindow() override { platform_unregister_top_level_window(class_.c_str()); }

    const std::string& window_class() const override { return class_; }

private:
    std::string class_;
    int token_ = 0;
};

// A module file mapped for reading, as read_module_file reads it (and refused as it is),
// without copying it: the check reads its headers and tables, not the whole file.
class MappedModuleFile {
public:
    explicit MappedModuleFile(const std::filesystem::path& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            throw HostError(module_context(path) + ": cannot be read (" + std::strerror(errno) +
                            ")");
        }
        struct stat info {};
        const bool stated = ::fstat(fd, &info) == 0;
        const int stat_errno = errno;
        if (!stated || !S_ISREG(info.st_mode)) {
            ::close(fd);
            throw HostError(
                module_context(path) + ": cannot be read (" +
                (stated ? std::string("not a regular file") : std::strerror(stat_errno)) + ")");
        }
        const auto size = static_cast<std::uintmax_t>(info.st_size);
        if (size > max_module_file_bytes) {
            ::close(fd);
            throw HostError(module_context(path) + ": larger than " +
                            std::to_string(max_module_file_bytes) + " bytes");
        }
        if (size > 0) {
            void* mapped =
                ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped == MAP_FAILED) {
                const int map_errno = errno;
                ::close(fd);
                throw HostError(module_context(path) + ": cannot be read (" +
                                std::strerror(map_errno) + ")");
            }
            data_ = mapped;
            size_ = static_cast<size_t>(size);
        }
        ::close(fd);
    }
    ~MappedModuleFile() {
        if (data_ != nullptr) ::munmap(data_, size_);
    }
    MappedModuleFile(const MappedModuleFile&) = delete;
    MappedModuleFile& operator=(const MappedModuleFile&) = delete;

    [[nodiscard]] std::span<const std::byte> bytes() const {
        return {static_cast<const std::byte*>(data_), size_};
    }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

class DlopenLoader final : public ModuleLoader {
public:
    bool takes_windows_modules() const override { return false; }

    std::unique_ptr<MainWindow> open_main_window(std::string_view window_class) override {
        return std::make_unique<RegisteredWindow>(window_class);
    }

    std::unique_ptr<ModuleLibrary> open(const std::filesystem::path& path) override {
        // Checked first as a file: dlopen maps what the headers say, and a file cut short
        // would end the process with SIGBUS at the first touch of a page it lacks.
        {
            const MappedModuleFile file(path);
            const ElfFile checked(file.bytes(), module_context(path));
        }
        // A relative name without a slash would make dlopen search the library path.
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
        void* handle = dlopen((ec ? path : absolute).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* reason = dlerror();
            throw HostError("module '" + path.string() +
                            "': cannot be loaded as a shared library (" +
                            (reason != nullptr ? reason : "unknown reason") + ")");
        }
        return std::make_unique<DlopenLibrary>(handle);
    }
};

}  // namespace

std::unique_ptr<ModuleLoader> make_dlopen_loader() { return std::make_unique<DlopenLoader>(); }

}  // namespace orvex
