// What a placed gauge's elements hold from update to update, laid out flat and resolved
// when the gauge is placed: one compact state per element in drawing order (its record,
// kind, the slots of its variables, the numbers its view is made of), what only needles,
// strings and moving images need in arrays of their own, and the view of every element.
#pragma once

#include <cstdint>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/core/cockpit/element_view.h"
#include "host/core/module_file/module_bitmaps.h"
#include "host/core/sim/simulation.h"
#include "module/gauge_records.h"

namespace orvex {

class ElementStates {
public:
    // The gauge's elements, root first; each view made from the records as they are.
    ElementStates(const GAUGEHDR& header, Simulation& sim, ModuleBitmaps* bitmaps);

    // Every element evaluated in drawing order (variables read into the records,
    // callbacks called, failures applied), then every drawn element marked on screen and
    // its view written again where what it is made of moved; a view that changed moves
    // its revision.
    void update();

    [[nodiscard]] std::span<const ElementView> views() const { return views_; }
    // The root element's record; null for a gauge without elements.
    [[nodiscard]] const ELEMENT_HEADER* root() const {
        return states_.empty() ? nullptr : states_.front().element;
    }

private:
    // Where a variable an element reads lives: found at placement for the number its
    // record names, again only when the record names another.
    struct VarSlot {
        int32_t id = 0;
        const double* value = nullptr;
    };
    // The numbers an element's view is made of besides its record, as the last update
    // left them: what freezing keeps, what the turn limit starts from, and, compared bit
    // for bit with the update before, whether the view must be written again.
    struct Numbers {
        double value = 0;
        double x = 0;
        double y = 0;
        double rotation = 0;
        double angle_deg = 0;  // needle, continuous (clockwise from up)
        double dx = 0;         // slider: value x scale; moving image: strip offset
        double dy = 0;
        int32_t icon = -1;
    };
    // The record's fields that every view but a string's and a sprite's is made of, as
    // the last written view had them (the image flags without the host's drawn mark).
    struct Seen {
        uint32_t flags = 0;
        int32_t resource_id = 0;
        PIXPOINT position{};
        PIXPOINT second_point{};
    };
    // What every update reads of every element first, together in the first cache line.
    struct Evaluation {
        ELEMENT_HEADER* element = nullptr;
        Seen seen;
        uint32_t side = 0;  // its entry in its kind's own array
        int level = 0;
        ElementKind kind = ElementKind::static_image;
        bool drawn = true;
        bool updated = false;
        bool moved = false;  // the last evaluation changed `shown`, `drawn` or a string's text
        Numbers shown;
        VarSlot slots[3];  // the element's variables, in record order
    };
    // A needle's table entry directions, worked out again only for another table or pivot
    // (a table is the module's declaration, read once); and the direction the table gave
    // the last value, given again while the value stays the same to the bit.
    struct NeedleTable {
        const NONLINEARITY* table = nullptr;
        uint32_t count = 0;
        PIXPOINT pivot{};
        std::vector<double> angles;
        bool last_known = false;
        uint64_t last_value_bits = 0;
        double last_angle_deg = 0;
    };
    // The fields of a string's record its view is made of besides Seen's, as the last
    // written view had them.
    struct StringSeen {
        int32_t box_width = 0;
        int32_t box_height = 0;
        int32_t font_weight = 0;
        uint32_t fg_color = 0;
        uint32_t bg_color = 0;
        std::array<char, STRING_FONT_NAME_BYTES> font_name{};
        bool operator==(const StringSeen&) const = default;
    };
    // A string element's own: the buffer its callback writes, the text made of it.
    struct StringState {
        std::vector<char> buffer;
        std::string text;
        std::string raw_text;  // the bytes `text` was made from
        bool raw_text_valid = false;
        std::string font_face;  // the face's bytes its view was made from
        StringSeen seen;
    };
    // The fields of a sprite's record its view is made of besides Seen's, as the last
    // written view had them (the numbers by their bits).
    struct SpriteSeen {
        uint64_t scale_x = 0;
        uint64_t scale_y = 0;
        uint64_t scale_0 = 0;
        uint32_t texture_scale_x = 0;
        uint32_t texture_scale_y = 0;
        bool operator==(const SpriteSeen&) const = default;
    };
    // A moving image's strip and window sizes, looked up again only for another strip.
    struct MovingSizes {
        bool known = false;
        int32_t strip_id = 0;
        std::optional<BitmapSize> strip;
        std::optional<BitmapSize> window;
    };
    // A failure's effect on one value an element shows.
    struct Failure {
        bool freeze = false;
        bool zero = false;
        [[nodiscard]] double operator()(double computed, double last) const {
            if (freeze) return last;
            if (zero) return 0.0;
            return computed;
        }
    };

    [[nodiscard]] static Seen seen_of(const ELEMENT_HEADER& element);
    [[nodiscard]] static bool still_seen(const ELEMENT_HEADER& element, const Seen& seen);
    // Whether the fields of a string's or a sprite's record its view is made of besides
    // Seen's moved since it was written (they are then kept as they are); false for the
    // other kinds, which have none.
    bool own_fields_moved(const Evaluation& state);
    void refresh(MODULE_VAR& var, VarSlot& slot);
    [[nodiscard]] int32_t failure_action(const ELEMENT_HEADER& element) const;
    void evaluate(Evaluation& state, bool any_failure);
    // Each kind's own evaluation; true when a number the element shows (or a string's
    // text) moved.
    bool evaluate_needle(Evaluation& state, Failure failure);
    bool evaluate_string(Evaluation& state, Failure failure);
    bool evaluate_slider(Evaluation& state, Failure failure);
    bool evaluate_icon(Evaluation& state, Failure failure);
    bool evaluate_moving(Evaluation& state, Failure failure);
    bool evaluate_sprite(Evaluation& state, Failure failure);
    [[nodiscard]] const MovingSizes& moving_sizes(const Evaluation& state);
    // Writes every field of the element's view but its revision over `view`; true when
    // any changed (numbers by their bits).
    bool write_view(const Evaluation& state, ElementView& view);
    bool write_string_view(const Evaluation& state, ElementView& view);
    // The same for a view whose Seen fields stand: only those the evaluation gives.
    bool write_numbers(const Evaluation& state, ElementView& view);

    Simulation& sim_;
    ModuleBitmaps* bitmaps_;
    std::vector<Evaluation> states_;
    std::vector<ElementView> views_;
    std::vector<NeedleTable> needles_;  // by Evaluation::side
    std::vector<StringState> strings_;  // by Evaluation::side
    std::vector<MovingSizes> movings_;  // by Evaluation::side
    std::vector<SpriteSeen> sprites_;   // by Evaluation::side
};

}  // namespace orvex
