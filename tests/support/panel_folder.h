// A panel folder made by a test, under the test's temporary directory: panel files,
// small bitmaps and module copies written where the test asks, all removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::testing_support {

struct Rgb8 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

// A 24-bit BMP file of one colour: the smallest honest background.
inline std::string solid_bmp(int width, int height, Rgb8 colour) {
    const int row_bytes = (width * 3 + 3) / 4 * 4;
    const auto size = static_cast<uint32_t>(54 + row_bytes * height);
    std::string out;
    const auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xff);
    };
    out += "BM";
    put(size, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    put(static_cast<uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(static_cast<uint32_t>(row_bytes * height), 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            out += static_cast<char>(colour.b);
            out += static_cast<char>(colour.g);
            out += static_cast<char>(colour.r);
        }
        out.append(static_cast<size_t>(row_bytes - width * 3), '\0');
    }
    return out;
}

// An 8-bit paletted BMP file, as panel backgrounds of the classic simulator mostly are:
// a dark grey panel with a lighter frame, so that a drawn background can be told apart.
inline std::string paletted_bmp(int width, int height) {
    const int row_bytes = (width + 3) / 4 * 4;
    constexpr uint32_t palette_bytes = 256 * 4;
    const auto pixels_at = static_cast<uint32_t>(54 + palette_bytes);
    std::string out;
    const auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xff);
    };
    out += "BM";
    put(pixels_at + static_cast<uint32_t>(row_bytes * height), 4);
    put(0, 4);
    put(pixels_at, 4);
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    put(static_cast<uint32_t>(height), 4);
    put(1, 2);
    put(8, 2);
    put(0, 4);
    put(static_cast<uint32_t>(row_bytes * height), 4);
    put(2835, 4);
    put(2835, 4);
    put(256, 4);
    put(0, 4);
    for (uint32_t level = 0; level < 256; ++level) put(level * 0x010101u, 4);  // greys
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const bool frame = row < 2 || col < 2 || row >= height - 2 || col >= width - 2;
            out += static_cast<char>(frame ? 0x90 : 0x30 + (col * 16 / width));
        }
        out.append(static_cast<size_t>(row_bytes - width), '\0');
    }
    return out;
}

class PanelFolder {
public:
    // Per process and test: other builds may run the same tests at the same time.
    PanelFolder()
        : root_(std::filesystem::path(::testing::TempDir()) /
                ("orvex_panel_folder_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(dir());
        std::filesystem::create_directories(host());
    }
    ~PanelFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    PanelFolder(const PanelFolder&) = delete;
    PanelFolder& operator=(const PanelFolder&) = delete;

    [[nodiscard]] std::filesystem::path root() const { return root_; }
    [[nodiscard]] std::filesystem::path dir() const { return root_ / "panel"; }
    [[nodiscard]] std::filesystem::path host() const { return root_ / "host"; }
    [[nodiscard]] std::filesystem::path panel_file() const { return dir() / "panel.cfg"; }

    // Writes bytes to a path relative to the panel folder, making its folders.
    std::filesystem::path write(const std::filesystem::path& relative,
                                std::string_view bytes) const {
        const std::filesystem::path path = dir() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path write_panel(std::string_view text) const {
        return write("panel.cfg", text);
    }
    // A copy of a module file at a path relative to the panel folder.
    std::filesystem::path copy_module(const std::filesystem::path& module,
                                      const std::filesystem::path& relative) const {
        const std::filesystem::path path = dir() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::copy_file(module, path, std::filesystem::copy_options::overwrite_existing);
        return path;
    }

private:
    std::filesystem::path root_;
};

}  // namespace orvex::testing_support
