// What a gauge's declaration is made of, as plain values: its element records in drawing
// order, and outlines of its elements and of its mouse list for a panel designer or a
// gauge developer to read (the bench's `elements` and `mouse`).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/cockpit/element_view.h"
#include "host/core/instance/gauge_instance.h"
#include "host/core/module_file/module_bitmaps.h"
#include "module/gauge_records.h"

namespace orvex {

// Deep chains are legal but a cycle in a module's lists must not hang the host.
inline constexpr int max_element_depth = 64;

struct ElementRecord {
    ELEMENT_HEADER* element = nullptr;
    int level = 0;  // 0 at the root
    ElementKind kind = ElementKind::static_image;
};

// Root first, each element's children after it (the order every view of them keeps); a
// list deeper than max_element_depth is left out below that depth.
[[nodiscard]] std::vector<ElementRecord> element_records(const GAUGEHDR& header);

// The cursor a mouse record's word asks for, and its name: "none", "up", "down", "hand".
[[nodiscard]] MouseCursor cursor_of(int32_t cursor_word);
[[nodiscard]] std::string_view cursor_name(MouseCursor cursor);

// One element as declared. `box` is where the element's picture lies on the gauge, in
// gauge pixels: the bitmap at its position (an icon's first, a moving image's window, a
// sprite's mask), a string's text box; unknown when the bitmap is not in the module. A
// needle has no box (it turns): its pivot on the gauge and in its bitmap, and its size.
struct ElementOutline {
    int level = 0;
    ElementKind kind = ElementKind::static_image;
    int32_t bitmap = -1;  // as declared: an icon's first, a moving image's strip, a texture
    std::optional<int32_t> second_bitmap;  // a moving image's window, a sprite's mask
    int32_t icons = 0;                     // an icon's number of bitmaps
    Point at;                              // the position; a needle's pivot
    Point bitmap_pivot;                    // a needle's
    std::optional<BitmapSize> size;        // of the picture at `at`
    uint32_t flags = 0;                    // image flags, without the host's drawn mark
};
[[nodiscard]] std::vector<ElementOutline> element_outlines(const GAUGEHDR& header,
                                                           ModuleBitmaps* bitmaps);

// One record of a mouse list, the closing ones left out: `level` is how many parents are
// open around it (a tooltip's is its parent's children's).
enum class MouseRecordKind { parent, child, tooltip };
struct MouseOutline {
    int level = 0;
    MouseRecordKind kind = MouseRecordKind::parent;
    int32_t x = 0;  // the box in gauge pixels; 0, 0, 0, 0 is the whole gauge
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    MouseCursor cursor = MouseCursor::none;  // a child's
    uint32_t help_id = 0;                    // a parent's help id, a tooltip's host text
    uint32_t flags = 0;                      // a child's mouse flags
    uint32_t event = 0;                      // a child's key event (0: none)
    bool callback = false;                   // a child's mouse callback
    std::optional<std::string> text;         // a tooltip's text, UTF-8 as written
    uint32_t arguments = 0;                  // and its number of arguments
};
[[nodiscard]] std::vector<MouseOutline> mouse_outline(const GAUGEHDR& header);

}  // namespace orvex
