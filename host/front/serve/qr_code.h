// QR codes of the live cockpit's addresses, for a tablet's camera: drawn in the terminal
// with block characters and as SVG for the page the host serves to its own computer. The
// symbols come from libqrencode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::serve {

// A symbol's modules, row by row, true for dark; `width` a side.
struct QrSymbol {
    int width = 0;
    std::vector<bool> dark;
    [[nodiscard]] bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < width &&
               dark[size_t(y) * size_t(width) + size_t(x)];
    }
};

// The symbol of a text (an address), error correction level M; nullopt when the text does
// not fit in one.
std::optional<QrSymbol> qr_symbol(std::string_view text);

// The quiet zone around a symbol, in modules, as readers ask for.
inline constexpr int qr_quiet_modules = 4;

// The symbol as lines of a terminal, two rows of modules a line in half blocks, light
// modules drawn (a dark terminal shows them bright), the quiet zone included.
std::string qr_terminal(const QrSymbol& symbol);

// The symbol as an SVG picture, `module_px` pixels a module, the quiet zone included.
std::string qr_svg(const QrSymbol& symbol, int module_px);

}  // namespace orvex::serve
