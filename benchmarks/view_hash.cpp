// The views, revisions and needle angles of the whole default cockpit over 3000 updates of
// the built-in flight, hashed (FNV-1a over every field as it stands): two builds that show
// the same print the same hash.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <type_traits>
#include <variant>

#include "tests/support/test_cockpit.h"

namespace {

// A running hash in which each byte is mixed in by xor, then multiply, with the product wrapping
// at 64 bits. The result depends on the order of the calls, so changing the order or the set of
// fields added changes every hash.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    // Hashes the bit pattern, not the value, so 0.0 and -0.0 count as different.
    void add(double v) {
        const uint64_t b = std::bit_cast<uint64_t>(v);
        bytes(&b, sizeof b);
    }
    void add(int64_t v) { bytes(&v, sizeof v); }
    // The length goes first so that neighbouring strings cannot run together: "ab" then "c"
    // differs from "a" then "bc".
    void add(const std::string& s) {
        add(static_cast<int64_t>(s.size()));
        bytes(s.data(), s.size());
    }
    // The presence flag keeps an empty optional (0) apart from one that holds zero (1, then 0).
    template <class T>
    void add(const std::optional<T>& o) {
        add(static_cast<int64_t>(o.has_value()));
        if (o) add_any(*o);
    }
    // Picks the overload by type. Integers, bools and enums are widened to int64_t, since a plain
    // add(v) would be ambiguous between double and int64_t for many of them.
    template <class T>
    void add_any(const T& v) {
        if constexpr (std::is_same_v<T, orvex::Rgb>) {
            add(int64_t{v.r});
            add(int64_t{v.g});
            add(int64_t{v.b});
        } else if constexpr (std::is_floating_point_v<T>) {
            add(static_cast<double>(v));
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            add(static_cast<int64_t>(v));
        } else {
            add(v);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int updates = argc > 1 ? std::stoi(argv[1]) : 3000;
    orvex::TestCockpit test;
    test.cockpit.load_panel(std::filesystem::path(ORVEX_SOURCE_DIR) / "panels/default/panel.cfg",
                            orvex::default_module_path().parent_path());
    test.cockpit.sim().set_running(true);
    test.cockpit.connect();
    Fnv fnv;
    size_t elements = 0;
    for (int u = 0; u < updates; ++u) {
        test.cockpit.update(1);
        // Reset at each update, so the count printed is that of the last update and not a sum.
        elements = 0;
        for (const auto& gauge : test.cockpit.instances()) {
            for (const orvex::ElementView& view : gauge->view()) {
                ++elements;
                fnv.add_any(view.level);
                fnv.add_any(view.flags);
                fnv.add_any(view.drawn);
                fnv.add_any(view.light);
                fnv.add_any(view.black_transparent);
                fnv.add_any(view.smooth);
                fnv.add_any(view.revision);
                // The index tells apart two kinds of content whose fields happen to hold equal
                // values.
                fnv.add_any(view.shows.index());
                std::visit(
                    [&fnv](const auto& shown) {
                        // Feeds the fields to the hash one by one, in the order fields() gives
                        // them.
                        std::apply([&fnv](const auto&... field) { (fnv.add_any(field), ...); },
                                   shown.fields());
                    },
                    view.shows);
            }
        }
    }
    std::printf("view hash over %d updates of %zu gauges, %zu elements: %016llx\n", updates,
                test.cockpit.instances().size(), elements, static_cast<unsigned long long>(fnv.h));
}
