// The files a panel configuration names: gauge modules and window backgrounds. A name in
// a panel is a path inside a folder the host chose (the panel's folder, its gauges
// folder, the host's own folder), never one that leads out of it, and only plain files of
// a sane size are read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::panel {

// The largest background file read: a bitmap of 4096 x 4096 pixels at 32 bits is 64 MiB,
// and no panel needs more.
inline constexpr std::uintmax_t max_background_file_bytes = 64u * 1024u * 1024u;

// A name from a panel file that must stay inside the folder it is looked up in: parts
// separated by '\' or '/', each a plain name (not empty, not "." or ".."), no leading
// separator, no drive colon, no control character.
bool is_confined_name(std::string_view name);

// A module name: a confined name, such as "Orvex_Instr" or "orvex\Orvex_Instr".
bool is_safe_module_name(std::string_view module_name);

// The module file for a name: NAME.gau (or NAME as written when it already ends in .gau)
// in the panel's gauge folder <panel_dir>/gauges, subfolders included, then beside the
// host in host_dir. Each part is matched exactly, else ignoring case, since classic panels
// were written for a file system that ignores case. Only regular files count; an unsafe
// name finds nothing.
std::optional<std::filesystem::path> find_module(const std::filesystem::path& panel_dir,
                                                 const std::filesystem::path& host_dir,
                                                 std::string_view module_name);
// The module file for a name beside the host only, as find_module looks there.
std::optional<std::filesystem::path> find_module_beside_host(const std::filesystem::path& host_dir,
                                                             std::string_view module_name);

// Whether the file starts as a Windows module does ("MZ"); false when it cannot be read.
bool is_windows_module_file(const std::filesystem::path& file);

// The file a window's background key names, inside panel_dir: each part matched exactly,
// else ignoring case, and, with symbolic links followed, still inside panel_dir. Throws
// orvex::HostError saying why not (an absolute or escaping name, nothing by that name, a
// link that leads outside).
std::filesystem::path find_panel_file(const std::filesystem::path& panel_dir,
                                      std::string_view name);

// The bytes of a regular file of at most max_bytes. Throws orvex::HostError saying why
// not: a folder, a device or pipe, too large, unreadable. The message never quotes the
// file's contents.
std::string read_regular_file(const std::filesystem::path& file, std::uintmax_t max_bytes);

}  // namespace orvex::panel
