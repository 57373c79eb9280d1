// What the harnesses share: a check that stops the fuzzer on a broken property, and a
// folder of the harness's own that holds only what the harness put there.
#pragma once

#include <stdlib.h>  // mkdtemp

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace orvex::fuzz {

inline void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

inline void write_file(const std::filesystem::path& file, std::span<const std::byte> bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    require(static_cast<bool>(out), "the harness writes its folder");
}

// A fresh directory under the system's temporary one, removed when the process ends
// normally (a crash leaves it for a look).
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view name) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        require(mkdtemp(pattern.data()) != nullptr, "the harness makes its folder");
        root_ = std::filesystem::path(pattern).lexically_normal();
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

#ifdef ORVEX_FIXTURE_MODULE
// The fixture module, copied into dir under name.
inline void copy_fixture_module(const std::filesystem::path& dir, std::string_view name) {
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(ORVEX_FIXTURE_MODULE, dir / name,
                               std::filesystem::copy_options::overwrite_existing);
}
#endif

}  // namespace orvex::fuzz
