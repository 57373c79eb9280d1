// Walking the gauge declarations.
#include "resources/painter/declarations.h"

#include <functional>
#include <string_view>

#include "resources/painter/painter_error.h"

// Answers questions about the gauges' element trees, all by way of walk, which hands elements to a
// callback depth first, parent before children. element_of keeps the first match of kind and
// bitmap, and the typed lookups cast that match to its full record. bitmaps_named_by walks the
// gauges listed in a linkage and turns element kinds into bitmap ids with the roles that suit
// them. The lookups and table_of return references and views into the declarations themselves, not
// copies.
extern "C" GAUGESLINKAGE Linkage;

namespace orvex::painter {

namespace {

constexpr int max_chain_depth = 64;  // a declared chain is at most 16 deep; this stops cycles

using Visit = std::function<void(ELEMENT_HEADER& element, int level)>;

// A null list means an element without children and ends the descent. The lists themselves are
// arrays of pointers closed by a null entry.
void walk(ELEMENT_HEADER** list, int level, const std::string& gauge, const Visit& visit) {
    if (list == nullptr) return;
    // Checked on entry, before anything at this level is visited: levels 0 to 64 pass and 65
    // throws, so a cycle ends in an error and not in stack overflow.
    if (level > max_chain_depth) {
        throw PainterError("gauge " + gauge + ": element chain deeper than " +
                           std::to_string(max_chain_depth) + " levels");
    }
    for (ELEMENT_HEADER** entry = list; *entry != nullptr; ++entry) {
        visit(**entry, level);
        walk((*entry)->children, level + 1, gauge, visit);
    }
}

// Icon states a gauge declares but never selects, which the module does not carry: the
// chronograph's setting knob declares a third image.
struct AbsentIconState {
    std::string_view gauge;
    int32_t id;
};
// The ids are those of the missing state itself, the icon's base id plus the state's index, not
// the base id.
constexpr AbsentIconState absent_icon_states[] = {{"Breguet_Timer", 472},
                                                  {"Breguet_Timer_Small", 472}};

bool is_absent_icon_state(std::string_view gauge, int32_t id) {
    for (const AbsentIconState& absent : absent_icon_states) {
        if (absent.gauge == gauge && absent.id == id) return true;
    }
    return false;
}

std::string name_of(const GAUGEHDR& gauge) {
    return gauge.gauge_name != nullptr ? gauge.gauge_name : "(unnamed)";
}

}  // namespace

// walk has no early exit, so the visit runs on after a match; the null test is what keeps the
// first one.
const ELEMENT_HEADER& element_of(const GAUGEHDR& gauge, int32_t kind, int32_t bitmap_id) {
    const std::string name = name_of(gauge);
    const ELEMENT_HEADER* found = nullptr;
    walk(gauge.elements_list, 0, name, [&](ELEMENT_HEADER& element, int) {
        if (found == nullptr && element.kind == kind && element.resource_id == bitmap_id) {
            found = &element;
        }
    });
    if (found == nullptr) {
        throw PainterError("gauge " + name + " declares no element of kind " +
                           std::to_string(kind) + " with bitmap " + std::to_string(bitmap_id));
    }
    return *found;
}

// The cast counts on the header standing at the start of the record, and on element_of having
// matched the kind, since the kind tells which record the header belongs to.
const ELEMENT_NEEDLE_REC& needle_of(const GAUGEHDR& gauge, int32_t bitmap_id) {
    return reinterpret_cast<const ELEMENT_NEEDLE_REC&>(
        element_of(gauge, ELEMENT_NEEDLE, bitmap_id));
}

const ELEMENT_MOVING_IMAGE_REC& moving_image_of(const GAUGEHDR& gauge, int32_t bitmap_id) {
    return reinterpret_cast<const ELEMENT_MOVING_IMAGE_REC&>(
        element_of(gauge, ELEMENT_MOVING_IMAGE, bitmap_id));
}

const ELEMENT_SPRITE_REC& sprite_of(const GAUGEHDR& gauge, int32_t bitmap_id) {
    return reinterpret_cast<const ELEMENT_SPRITE_REC&>(
        element_of(gauge, ELEMENT_SPRITE, bitmap_id));
}

// A missing table and one with a count of zero both give an empty span.
std::span<const NONLINEARITY> table_of(const ELEMENT_NEEDLE_REC& needle) {
    if (needle.nonlinearity == nullptr || needle.nonlinearity_count == 0) return {};
    return {needle.nonlinearity, static_cast<size_t>(needle.nonlinearity_count)};
}

std::vector<NamedBitmap> bitmaps_named_by(const GAUGESLINKAGE& linkage) {
    // A bitmap named by several elements gets an entry for each use, since level and roles may
    // differ between them.
    std::vector<NamedBitmap> named;
    // The list ends at its first null entry or, when full, at its capacity; the index is tested
    // first so that no entry past the end is read.
    for (size_t i = 0; i < GAUGE_LIST_CAPACITY && linkage.gauge_header_ptr[i] != nullptr; ++i) {
        const GAUGEHDR& gauge = *linkage.gauge_header_ptr[i];
        const std::string name = name_of(gauge);
        walk(gauge.elements_list, 0, name, [&](ELEMENT_HEADER& element, int level) {
            const auto add = [&](int32_t id, std::vector<Role> roles) {
                named.push_back({name, level, id, std::move(roles)});
            };
            const int32_t id = element.resource_id;
            switch (element.kind) {
                case ELEMENT_STATIC_IMAGE: add(id, {Role::face, Role::cover, Role::image}); break;
                case ELEMENT_NEEDLE: add(id, {Role::needle}); break;
                case ELEMENT_SLIDER: add(id, {Role::slider}); break;
                case ELEMENT_ICON: {
                    const auto& icon = reinterpret_cast<const ELEMENT_ICON_REC&>(element);
                    // An icon state may be a whole picture that a static image shows as well
                    // (the gunsight's switched-off head is its bitmap and its icon 0).
                    for (int32_t n = 0; n < icon.num_icons; ++n) {
                        // Skips just this state; the icon's other states are still listed. An icon
                        // with base id 100 and three states names 100, 101 and 102.
                        if (is_absent_icon_state(name, id + n)) continue;
                        add(id + n, {Role::icon, Role::image});
                    }
                    break;
                }
                // The element holds only the strip's id; the window is taken to be the next id up,
                // as the mask is for a sprite below.
                case ELEMENT_MOVING_IMAGE:
                    add(id, {Role::strip});
                    add(id + 1, {Role::window});
                    break;
                case ELEMENT_SPRITE:
                    add(id, {Role::texture});
                    add(id + 1, {Role::mask});
                    break;
                default: break;  // strings have no bitmap
            }
        });
    }
    return named;
}

const GAUGESLINKAGE& module_linkage() { return Linkage; }

}  // namespace orvex::painter
