// QR symbols through libqrencode, drawn for the terminal and as SVG.
#include "host/front/serve/qr_code.h"

#include <qrencode.h>

#include <memory>

namespace orvex::serve {

// Gives nullopt when the library can't encode the text, for instance when it is too long for a
// symbol; text after an embedded NUL is dropped, since the library reads a C string.
std::optional<QrSymbol> qr_symbol(std::string_view text) {
    const std::string copy(text);  // the library wants a terminated string
    // Version 0 lets the library pick the smallest symbol that fits; the deleter frees it on each
    // return path.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(copy.c_str(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code || code->width <= 0) return std::nullopt;
    QrSymbol symbol;
    symbol.width = code->width;
    const size_t count = size_t(code->width) * size_t(code->width);
    symbol.dark.resize(count);
    // Each byte's lowest bit is the module: dark when set.
    for (size_t i = 0; i < count; ++i) symbol.dark[i] = (code->data[i] & 1) != 0;
    return symbol;
}

std::string qr_terminal(const QrSymbol& symbol) {
    const int quiet = qr_quiet_modules;
    const int side = symbol.width + 2 * quiet;
    // Border coordinates fall outside the symbol, so at() must answer false there for the quiet
    // zone to come out light.
    const auto light = [&](int x, int y) { return !symbol.at(x - quiet, y - quiet); };
    std::string out;
    for (int y = 0; y < side; y += 2) {
        for (int x = 0; x < side; ++x) {
            const bool top = light(x, y);
            // The side is odd (21 modules plus two equal borders, say), so the last row has no
            // partner and its lower half stays blank.
            const bool bottom = y + 1 < side ? light(x, y + 1) : false;
            // Light modules are printed as ink and dark ones left as background, which reads
            // correctly on a dark terminal.
            out += top && bottom ? "\u2588" : top ? "\u2580" : bottom ? "\u2584" : " ";
        }
        out += '\n';
    }
    return out;
}

std::string qr_svg(const QrSymbol& symbol, int module_px) {
    const int quiet = qr_quiet_modules;
    const int side = (symbol.width + 2 * quiet) * module_px;
    std::string path;
    for (int y = 0; y < symbol.width; ++y) {
        for (int x = 0; x < symbol.width; ++x) {
            if (!symbol.at(x, y)) continue;
            // Each dark module is a closed square: with module_px 4 it is drawn as h4v4h-4z from
            // its top left corner.
            path += "M" + std::to_string((x + quiet) * module_px) + " " +
                    std::to_string((y + quiet) * module_px) + "h" + std::to_string(module_px) +
                    "v" + std::to_string(module_px) + "h-" + std::to_string(module_px) + "z";
        }
    }
    const std::string s = std::to_string(side);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s + "\" height=\"" + s +
           "\" viewBox=\"0 0 " + s + " " + s + "\" shape-rendering=\"crispEdges\"><rect width=\"" +
           s + "\" height=\"" + s + "\" fill=\"#fff\"/><path fill=\"#000\" d=\"" + path +
           "\"/></svg>";
}

}  // namespace orvex::serve
