/*
 * Reads a whole module file into memory, taking its size first so that an oversized file is
 * refused before memory is set aside, and reports a failed read as a HostError that begins with
 * the module's printable path.
 */
#include "host/core/module_file/module_file.h"

#include <fstream>

#include "host/core/cockpit/host_error.h"
#include "host/core/text/printable.h"

namespace orvex {

std::string module_context(const std::filesystem::path& path) {
    return "module '" + printable(path.string()) + "'";
}

std::vector<std::byte> read_module_file(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) throw HostError(module_context(path) + ": cannot be read (" + ec.message() + ")");
    if (size > max_module_file_bytes) {
        throw HostError(module_context(path) + ": larger than " +
                        std::to_string(max_module_file_bytes) + " bytes");
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::byte> bytes(static_cast<size_t>(size));
    // A file that shrank since its size was taken fails here instead of coming back padded with
    // zeros.
    if (!in ||
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        throw HostError(module_context(path) + ": cannot be read");
    }
    return bytes;
}

}  // namespace orvex
