#!/usr/bin/env bash
# Keeps the rooms of the tree apart: fails, naming file and line, on an #include that
# crosses a boundary. The module and the host meet only through the records header and
# the platform layer; the cockpit core needs no drawing and no operating system; front
# ends read the core's view, not the module's records.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# room_of PATH: the room a file or an included header belongs to.
room_of() {
    case "$1" in
        # The contract both sides share: the records and the simulator's numbers.
        module/gauge_records.h | module/sim_numbers.h) echo records ;;
        platform/platform.h) echo platform_api ;;
        module/* | systems/* | gauges/*) echo module ;;
        platform/*) echo platform ;;
        geometry/*) echo geometry ;;
        host/posix/*) echo host_posix ;;
        host/win32/*) echo host_win32 ;;
        host/script/* | host/draw/*) echo front ;;
        host/serve/*) echo serve ;;
        host/cli/*) echo cli ;;
        host/*) echo core ;;
        resources/*) echo resources ;;
        *) echo other ;;
    esac
}

# allowed FROM TO: may a file of room FROM include a header of room TO?
allowed() {
    local from=$1 to=$2
    [ "$from" = "$to" ] && return 0
    case "$from:$to" in
        *:records | *:platform_api) [ "$from:$to" != front:records ] && [ "$from:$to" != serve:records ] ;;
        module:*) return 1 ;;
        platform:*) return 1 ;;
        geometry:*) return 1 ;;
        core:geometry) return 0 ;;
        core:*) return 1 ;;
        host_posix:core | host_posix:platform) return 0 ;;
        host_posix:*) return 1 ;;
        host_win32:core) return 0 ;;
        host_win32:*) return 1 ;;
        front:core | front:geometry) return 0 ;;
        front:*) return 1 ;;
        # The live cockpit: a front end over the core that draws through the shared plan.
        serve:core | serve:front) return 0 ;;
        serve:*) return 1 ;;
        cli:core | cli:front | cli:serve | cli:host_posix | cli:host_win32) return 0 ;;
        cli:*) return 1 ;;
        resources:module | resources:geometry | resources:platform) return 0 ;;
        resources:*) return 1 ;;
        *) return 0 ;;  # tests, benchmarks and tools may reach anything
    esac
}

# System headers that only a seam's implementation or a front end may use.
platform_header='^(dlfcn\.h|unistd\.h|fcntl\.h|io\.h|windows\.h|dsound\.h|mmsystem\.h|sys/.*|pthread\.h|AL/.*|poll\.h|arpa/.*|netinet/.*|netdb\.h|winsock2\.h|ws2tcpip\.h)$'
drawing_header='^(cairo.*|pango/.*|png\.h|httplib\.h)$'

crossings=0
while IFS= read -r file; do
    [ -f "$file" ] || continue
    from=$(room_of "$file")
    while IFS=: read -r line text; do
        header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$text")
        if [[ $text =~ \" ]]; then
            to=$(room_of "$header")
            [ "$to" = other ] && continue
            allowed "$from" "$to" && continue
            echo "$file:$line: a $from file includes $header ($to)"
        else
            case "$from" in
                core | geometry)
                    if [[ $header =~ $platform_header || $header =~ $drawing_header ]]; then
                        echo "$file:$line: a $from file includes <$header>"
                    else
                        continue
                    fi
                    ;;
                *) continue ;;
            esac
        fi
        crossings=$((crossings + 1))
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.hpp' '*.c' '*.cpp')

if ((crossings)); then
    echo "$crossings include(s) cross a boundary"
    exit 1
fi
echo "includes keep to their rooms"
