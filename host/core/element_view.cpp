// Names of the element kinds, and comparing what two views show.
#include "host/core/element_view.h"

#include <bit>
#include <cstring>

namespace orvex {

namespace {

// Decides whether two element views show the same thing, and gives each element kind its printed
// name. same_view compares the plain members and the variant's index, then same_shows compares the
// two fields() tuples member by member through the same() overloads. Doubles go by their bits
// there, so 0.0 and -0.0 count as different.
bool same(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
template <class T>
bool same(const T& a, const T& b) {
    return a == b;
}
// Rgb has no operator==, so the optionals cannot be compared directly; two empty ones are equal.
bool same(const std::optional<Rgb>& a, const std::optional<Rgb>& b) {
    return a.has_value() == b.has_value() && (!a || a->fields() == b->fields());
}

template <class Tuple, size_t... I>
bool same_fields(const Tuple& a, const Tuple& b, std::index_sequence<I...>) {
    return (same(std::get<I>(a), std::get<I>(b)) && ...);
}

template <class View>
bool same_shows(const View& a, const View& b) {
    const auto fa = a.fields();
    const auto fb = b.fields();
    return same_fields(fa, fb, std::make_index_sequence<std::tuple_size_v<decltype(fa)>>{});
}

}  // namespace

std::string_view kind_name(ElementKind kind) {
    switch (kind) {
        case ElementKind::static_image: return "static";
        case ElementKind::needle: return "needle";
        case ElementKind::string: return "string";
        case ElementKind::slider: return "slider";
        case ElementKind::icon: return "icon";
        case ElementKind::moving: return "moving";
        case ElementKind::sprite: return "sprite";
    }
    return "static";
}

bool same_view(const ElementView& a, const ElementView& b) {
    // The index must be compared before the visit, since std::get below throws when b holds
    // another kind.
    if (a.level != b.level || a.flags != b.flags || a.drawn != b.drawn || a.light != b.light ||
        a.black_transparent != b.black_transparent || a.smooth != b.smooth ||
        a.shows.index() != b.shows.index()) {
        return false;
    }
    return std::visit(
        [&b](const auto& shown) {
            return same_shows(shown, std::get<std::decay_t<decltype(shown)>>(b.shows));
        },
        a.shows);
}

}  // namespace orvex
