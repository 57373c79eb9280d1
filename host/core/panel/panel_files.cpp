// Finding and reading the files a panel names, inside the folders the host chose.
#include "host/core/panel/panel_files.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>
#include <vector>

#include "host/core/cockpit/host_error.h"
#include "host/core/text/ascii.h"

namespace orvex::panel {

namespace {

namespace fs = std::filesystem;

// Turns the names written in a panel into files on disk and reads files under a size limit. A name
// is checked as text first, then split at either slash and walked one folder at a time from a
// root, so each part can fall back to a match that ignores case. Module lookups answer with an
// optional path, while the background lookup and the reader throw a HostError whose text is a
// fragment such as "is a folder, not a file", leaving the caller to say which name it concerns. No
// state is kept between calls.
constexpr std::string_view separators = "/\\";
constexpr std::size_t read_chunk_bytes = 64 * 1024;

// The parts of a name between separators, empty ones included.
std::vector<std::string_view> parts_of(std::string_view name) {
    // The views borrow the characters of name, which must outlive them. There is always at least
    // one part: "a\b" gives "a" and "b", "/a" gives an empty part and "a", and an empty name gives
    // one empty part. is_confined_name relies on those empty parts to refuse leading, trailing and
    // doubled separators.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = name.find_first_of(separators, start);
        parts.push_back(name.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

bool is_regular(const fs::path& path) {
    // The error_code overload keeps a missing or inaccessible path from throwing; it simply reads
    // as no match.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool is_directory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool exists(const fs::path& path) {
    std::error_code ec;
    // The entry itself is asked about, not what a link points to, so a link whose target is gone
    // still counts as present.
    return fs::exists(fs::symlink_status(path, ec));
}

// The entry of dir named name: exact case first, else the first case-insensitive match
// in name order (so the choice does not depend on the directory's listing order).
std::optional<fs::path> entry_named(const fs::path& dir, std::string_view name,
                                    bool (*wanted)(const fs::path&)) {
    // The name must be one part of an already confined name, because joining a rooted name with /
    // would discard dir. The exact match has to satisfy wanted too, so a folder spelled exactly
    // like the wanted file does not end the search.
    if (const auto exact = dir / name; wanted(exact)) return exact;
    std::optional<fs::path> found;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        // Names compare bytewise, capitals first: asked for "panel.bmp" with "Panel.BMP" and
        // "PANEL.bmp" present, the second wins because 'A' sorts before 'a'.
        if (ascii_iequals(candidate, name) && wanted(it->path()) &&
            (!found || candidate < found->filename().string())) {
            found = it->path();
        }
    }
    return found;
}

// Walks the folders of parts from root; the last part must satisfy wanted.
std::optional<fs::path> walk(const fs::path& root, const std::vector<std::string_view>& parts,
                             bool (*wanted)(const fs::path&)) {
    fs::path at = root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        // For "orvex\Orvex_Instr.gau" the first part must be a folder and only the second is put
        // to wanted. The match made at each level is final; a sibling folder differing in case is
        // not tried afterwards.
        auto next = entry_named(at, parts[i], last ? wanted : is_directory);
        if (!next) return std::nullopt;
        at = std::move(*next);
    }
    return at;
}

// An empty path cannot be listed, so it stands for the current folder, which also gives messages
// something to quote.
fs::path here(const fs::path& dir) { return dir.empty() ? fs::path(".") : dir; }

// Whether path, with every link resolved, lies inside root (also resolved).
bool lies_inside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    // Both sides are resolved before comparing, since a link or a relative root would make the
    // written paths incomparable. A path that cannot be resolved counts as outside.
    const fs::path real_root = fs::weakly_canonical(root, ec);
    if (ec) return false;
    const fs::path real_path = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto r = real_root.begin();
    auto p = real_path.begin();
    for (; r != real_root.end(); ++r, ++p) {
        // A trailing separator of the root reads as an empty last part.
        if (r->empty()) continue;
        // Whole parts are compared rather than characters, so "/p/panel2/x" does not pass as lying
        // inside "/p/panel".
        if (p == real_path.end() || *r != *p) return false;
    }
    return p != real_path.end();
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

}  // namespace

bool is_confined_name(std::string_view name) {
    if (name.empty()) return false;
    if (std::any_of(name.begin(), name.end(), [](char c) {
            // Where char is signed, bytes from 0x80 up are negative and would fall under the
            // control-character test, refusing every accented name.
            const auto byte = static_cast<unsigned char>(c);
            return c == ':' || byte < 0x20 || byte == 0x7f;
        })) {
        return false;
    }
    const std::vector<std::string_view> parts = parts_of(name);
    // Only whole parts are refused, so "a..b" is accepted while "a/../b", "a//b" and "a/" are not.
    return std::none_of(parts.begin(), parts.end(), [](std::string_view part) {
        return part.empty() || part == "." || part == "..";
    });
}

bool is_safe_module_name(std::string_view module_name) { return is_confined_name(module_name); }

namespace {

// A module name's parts, the last one the file name (NAME.gau) kept in `file_name`;
// nullopt for an unsafe name.
std::optional<std::vector<std::string_view>> module_parts(std::string_view module_name,
                                                          std::string& file_name) {
    if (!is_safe_module_name(module_name)) return std::nullopt;
    constexpr std::string_view extension = ".gau";
    std::vector<std::string_view> parts = parts_of(module_name);
    const std::string_view last = parts.back();
    // The length must exceed the extension's, so a bare ".gau" is treated as a name without one
    // and becomes ".gau.gau". "X.GAU" is kept as written.
    const bool has_extension =
        last.size() > extension.size() &&
        ascii_iequals(last.substr(last.size() - extension.size()), extension);
    file_name = std::string(last) + (has_extension ? "" : std::string(extension));
    // The last view now points into the caller's file_name, which must stay alive and unchanged as
    // long as the parts are used. "orvex\Orvex_Instr" yields "orvex" and "Orvex_Instr.gau".
    parts.back() = file_name;
    return parts;
}

}  // namespace

std::optional<fs::path> find_module(const fs::path& panel_dir, const fs::path& host_dir,
                                    std::string_view module_name) {
    std::string file_name;
    const auto parts = module_parts(module_name, file_name);
    if (!parts) return std::nullopt;
    // The panel's own module takes precedence over one of the same name beside the host. Either a
    // missing gauges folder or a module not found in it leads on to the host's folder.
    if (const auto gauges = entry_named(here(panel_dir), "gauges", is_directory)) {
        if (auto found = walk(*gauges, *parts, is_regular)) return found;
    }
    return walk(here(host_dir), *parts, is_regular);
}

std::optional<fs::path> find_module_beside_host(const fs::path& host_dir,
                                                std::string_view module_name) {
    std::string file_name;
    const auto parts = module_parts(module_name, file_name);
    if (!parts) return std::nullopt;
    return walk(here(host_dir), *parts, is_regular);
}

bool is_windows_module_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[2] = {};
    // A file that cannot be opened or holds fewer than two bytes fails the read, which makes the
    // answer false.
    return in.read(magic, sizeof magic) && magic[0] == 'M' && magic[1] == 'Z';
}

fs::path find_panel_file(const fs::path& panel_dir, std::string_view name) {
    if (!is_confined_name(name)) {
        // The order of the throws below picks the message when several apply: "/../x" is reported
        // as absolute, not as climbing. "C:x" also counts as absolute because of its colon, and
        // names such as "." or "a//b" get the general message.
        const bool absolute = name.starts_with('/') || name.starts_with('\\') ||
                              name.find(':') != std::string_view::npos;
        const std::vector<std::string_view> parts = parts_of(name);
        const bool climbs = std::find(parts.begin(), parts.end(), "..") != parts.end();
        if (name.empty()) throw HostError("names no file");
        if (absolute) throw HostError("is an absolute path; a panel's files lie in its folder");
        if (climbs) throw HostError("leads out of the panel's folder ('..')");
        throw HostError("is not a file name in the panel's folder");
    }
    const fs::path root = here(panel_dir);
    // Any kind of entry is accepted here, so a folder or device by that name is not reported as
    // missing; read_regular_file refuses it with its own reason.
    const auto found = walk(root, parts_of(name), exists);
    if (!found) throw HostError("no such file in " + quoted(root));
    // The name check sees only text, and walk follows folder links, so the resolved place has to
    // be checked separately.
    if (!lies_inside(root, *found)) {
        throw HostError("leads outside the panel's folder through a symbolic link");
    }
    return *found;
}

std::string read_regular_file(const fs::path& file, std::uintmax_t max_bytes) {
    std::error_code ec;
    // The type is settled before opening, because merely opening a pipe can block until something
    // writes to it.
    const fs::file_status status = fs::status(file, ec);
    if (ec) throw HostError("cannot be read (" + ec.message() + ")");
    if (fs::is_directory(status)) throw HostError("is a folder, not a file");
    if (!fs::is_regular_file(status)) {
        throw HostError("is not a regular file (a device, a pipe or a socket)");
    }
    // The limit is shown in whole mebibytes: 67108864 bytes reads "64 MiB".
    const std::string limit = std::to_string(max_bytes / (1024 * 1024)) + " MiB";
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) throw HostError("cannot be read (" + ec.message() + ")");
    if (size > max_bytes) throw HostError("is larger than " + limit);

    std::ifstream in(file, std::ios::binary);
    if (!in) throw HostError("cannot be opened");
    std::string bytes;
    try {
        bytes.reserve(static_cast<std::size_t>(size));
        // Read what is there, never more than the limit: the file may change meanwhile.
        std::array<char, read_chunk_bytes> chunk{};
        // The last read usually comes up short and fails, yet its bytes count, hence the gcount
        // test. A file of 100000 bytes arrives as 65536, then 34464 with the stream failed, then
        // nothing.
        while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
            const auto got = static_cast<std::size_t>(in.gcount());
            // bytes never exceeds max_bytes, so the subtraction cannot wrap, whereas adding got to
            // the size could overflow for a huge limit.
            if (got > max_bytes - bytes.size()) throw HostError("is larger than " + limit);
            bytes.append(chunk.data(), got);
        }
    } catch (const std::ios_base::failure& error) {
        throw HostError(std::string("cannot be read (") + error.what() + ")");
    }
    // Reaching the end sets only the end and fail flags; bad means the reading itself broke, and a
    // truncated result must not be returned.
    if (in.bad()) throw HostError("cannot be read (read error)");
    return bytes;
}

}  // namespace orvex::panel
