#!/usr/bin/env bash
# Keeps the rooms of the tree apart: fails, naming file and line, on an #include that
# crosses a boundary. A file's room is its folder's path prefix. The module and the host
# meet only through the records header and the platform layer; the cockpit core needs no
# drawing and no operating system; front ends read the core's view, not the module's records.
# One pass of awk over git's list of include lines, so it runs in a fraction of a second.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

git grep -n --untracked -E '^[[:space:]]*#[[:space:]]*include' \
    -- '*.h' '*.hpp' '*.c' '*.cpp' |
awk '
# The room of a path: the longest prefix that names one.
function room_of(path) {
    if (path == "module/gauge_records.h" || path == "module/sim_numbers.h") return "records"
    if (path == "platform/platform.h") return "platform_api"
    if (path ~ /^(module|gauges)\//) return "module"
    if (path ~ /^platform\//) return "platform"
    if (path ~ /^geometry\//) return "geometry"
    if (path ~ /^host\/seams\/interfaces\//) return "seam_api"
    if (path ~ /^host\/seams\/posix\//) return "host_posix"
    if (path ~ /^host\/seams\/win32\//) return "host_win32"
    if (path ~ /^host\/core\//) return "core"
    if (path ~ /^host\/front\/(bench|common|draw|render)\//) return "front"
    if (path ~ /^host\/front\/serve\//) return "serve"
    if (path ~ /^host\/front\/cli\//) return "cli"
    if (path ~ /^resources\//) return "resources"
    return "other"
}
# May a file of room FROM include a header of room TO?
function allowed(from, to) {
    if (from == to || from == "other") return 1  # tests, benchmarks and tools reach anything
    if (to == "records" || to == "platform_api") return from != "front" && from != "serve"
    if (from == "module" || from == "platform" || from == "geometry") return 0
    # The seam interfaces belong to the core: it calls them, they speak its types.
    if (from == "core" || from == "seam_api") return to == "core" || to == "seam_api" || to == "geometry"
    if (from == "host_posix") return to == "core" || to == "seam_api" || to == "platform"
    if (from == "host_win32") return to == "core" || to == "seam_api"
    if (from == "front") return to == "core" || to == "seam_api" || to == "geometry"
    # The live cockpit: a front end over the core that draws through the shared plan.
    if (from == "serve") return to == "core" || to == "seam_api" || to == "front"
    if (from == "cli") return to != "module" && to != "platform" && to != "resources"
    if (from == "resources") return to == "module" || to == "geometry" || to == "platform"
    return 0
}
# System headers that only a seam implementation or a front end may use.
function system_only(header) {
    return header ~ /^(dlfcn\.h|unistd\.h|fcntl\.h|io\.h|windows\.h|dsound\.h|mmsystem\.h|sys\/.*|pthread\.h|AL\/.*|poll\.h|arpa\/.*|netinet\/.*|netdb\.h|winsock2\.h|ws2tcpip\.h)$/ ||
           header ~ /^(cairo.*|pango\/.*|png\.h)$/
}
{
    # FILE:LINE:TEXT
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2)
    header = text
    sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]/, "", header)
    sub(/[>"].*$/, "", header)
    from = room_of(file)
    if (text ~ /#[[:space:]]*include[[:space:]]*"/) {
        to = room_of(header)
        if (to == "other" || allowed(from, to)) next
        printf "%s:%s: a %s file includes %s (%s)\n", file, line, from, header, to
    } else {
        if ((from != "core" && from != "geometry" && from != "seam_api") || !system_only(header)) next
        printf "%s:%s: a %s file includes <%s>\n", file, line, from, header
    }
    crossings++
}
END {
    if (crossings) { printf "%d include(s) cross a boundary\n", crossings; exit 1 }
    print "includes keep to their rooms"
}'
