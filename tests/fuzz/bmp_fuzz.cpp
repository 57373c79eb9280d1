// libFuzzer harness for the bitmap decoder, which reads bytes a module or a panel's
// background file supplies: either a picture that holds together comes out, or a HostError
// that names the bitmap. Black-as-transparent is then applied as image flag 0x1 asks.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "host/core/cockpit/host_error.h"
#include "host/core/module_file/module_resources.h"
#include "tests/fuzz/fuzz_support.h"

using orvex::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr std::string_view context = "fuzz.bmp";
    orvex::RgbaImage image;
    try {
        image = orvex::decode_bmp(std::as_bytes(std::span(data, size)), context);
    } catch (const orvex::HostError& error) {
        require(std::string_view(error.what()).starts_with("fuzz.bmp: "),
                "a decoding error names the bitmap");
        return 0;
    }
    require(image.width > 0 && image.height > 0, "a decoded picture has pixels");
    const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    require(image.pixels.size() == pixels * 4, "four bytes for every pixel");
    // Eight bits a pixel at the least: every pixel comes from a byte of the input.
    require(pixels <= size, "no more pixels than input bytes");

    orvex::RgbaImage keyed = image;
    orvex::make_black_transparent(keyed);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        const bool black =
            image.pixels[i] == 0 && image.pixels[i + 1] == 0 && image.pixels[i + 2] == 0;
        for (size_t c = 0; c < 3; ++c)
            require(keyed.pixels[i + c] == image.pixels[i + c], "colour kept");
        require(keyed.pixels[i + 3] == (black ? 0 : image.pixels[i + 3]),
                "only pure black turns transparent");
    }
    return 0;
}
