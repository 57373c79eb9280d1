// A gauge's declaration walked: element records in drawing order and the outlines.
#include "host/core/instance/gauge_outline.h"

#include "host/core/text/cp1252.h"

namespace orvex {

namespace {

// Flattens a gauge's element tree and its mouse list into plain values. element_records walks the
// tree through collect, which tags each element with its depth and its kind; element_outlines goes
// over that flat list and fills in the fields each kind uses. mouse_outline reads the mouse
// records separately and tracks nesting with a counter. No state is kept between calls, but
// element records point into the gauge's declaration, which must outlive them.
ElementKind kind_of(const ELEMENT_HEADER& element) {
    switch (element.kind) {
        case ELEMENT_NEEDLE: return ElementKind::needle;
        case ELEMENT_STRING: return ElementKind::string;
        case ELEMENT_SLIDER: return ElementKind::slider;
        case ELEMENT_ICON: return ElementKind::icon;
        case ELEMENT_MOVING_IMAGE: return ElementKind::moving;
        case ELEMENT_SPRITE: return ElementKind::sprite;
        default: return ElementKind::static_image;
    }
}

// A list is an array of pointers closed by a null one; a null list means no children. Elements at
// depth 64 are still recorded, but the call for their children, at depth 65, returns before
// reading anything.
void collect(ELEMENT_HEADER** list, int depth, std::vector<ElementRecord>& out) {
    if (list == nullptr || depth > max_element_depth) return;
    for (ELEMENT_HEADER** entry = list; *entry != nullptr; ++entry) {
        out.push_back({*entry, depth, kind_of(**entry)});
        collect((*entry)->children, depth + 1, out);
    }
}

}  // namespace

std::vector<ElementRecord> element_records(const GAUGEHDR& header) {
    std::vector<ElementRecord> records;
    collect(header.elements_list, 0, records);
    return records;
}

MouseCursor cursor_of(int32_t cursor_word) {
    switch (cursor_word) {
        case CURSOR_UPARROW: return MouseCursor::up_arrow;
        case CURSOR_DOWNARROW: return MouseCursor::down_arrow;
        case CURSOR_HAND: return MouseCursor::hand;
        default: return MouseCursor::none;
    }
}

std::string_view cursor_name(MouseCursor cursor) {
    switch (cursor) {
        case MouseCursor::up_arrow: return "up";
        case MouseCursor::down_arrow: return "down";
        case MouseCursor::hand: return "hand";
        case MouseCursor::none: break;
    }
    return "none";
}

std::vector<ElementOutline> element_outlines(const GAUGEHDR& header, ModuleBitmaps* bitmaps) {
    // With no bitmaps given, sizes looked up here are unknown, yet the outlines are still made.
    const auto size_of = [bitmaps](int32_t id) -> std::optional<BitmapSize> {
        return bitmaps != nullptr ? bitmaps->size(id) : std::nullopt;
    };
    std::vector<ElementOutline> outlines;
    for (const ElementRecord& record : element_records(header)) {
        const ELEMENT_HEADER& element = *record.element;
        ElementOutline outline;
        outline.level = record.level;
        outline.kind = record.kind;
        outline.bitmap = element.resource_id;
        outline.at = {static_cast<double>(element.position.x),
                      static_cast<double>(element.position.y)};
        // The drawn mark shares this word with the declared flags, so it is masked out: the
        // outline must not change once the gauge has been drawn.
        outline.flags = element.image_flags & ~IMAGE_ON_SCREEN;
        switch (record.kind) {
            case ElementKind::string: {
                // The cast rests on the element's own kind word, which kind_of has already
                // matched. The size comes from the declared text box, so it is known even without
                // bitmaps.
                const auto& string = reinterpret_cast<const ELEMENT_STRING_REC&>(element);
                outline.size = BitmapSize{string.box_width, string.box_height};
                break;
            }
            case ElementKind::needle:
                outline.bitmap_pivot = {static_cast<double>(element.second_point.x),
                                        static_cast<double>(element.second_point.y)};
                outline.size = size_of(element.resource_id);
                break;
            case ElementKind::icon:
                outline.icons = reinterpret_cast<const ELEMENT_ICON_REC&>(element).num_icons;
                outline.size = size_of(element.resource_id);
                break;
            case ElementKind::moving:
            case ElementKind::sprite:
                // The window or the mask lies at the position; the strip or texture moves.
                outline.second_bitmap = element.resource_id + 1;
                // With resource_id 20, bitmap stays 20, second_bitmap is 21 and the size is that
                // of 21, the picture that keeps still.
                outline.size = size_of(element.resource_id + 1);
                break;
            case ElementKind::static_image:
            case ElementKind::slider: outline.size = size_of(element.resource_id); break;
        }
        outlines.push_back(outline);
    }
    return outlines;
}

std::vector<MouseOutline> mouse_outline(const GAUGEHDR& header) {
    std::vector<MouseOutline> outlines;
    if (header.mouse_rect == nullptr) return outlines;
    int open = 0;  // parents open
    // The list carries no count, so the walk relies on its end-of-list record.
    for (const MOUSERECT* record = header.mouse_rect; record->kind != MOUSE_RECORD_END_OF_LIST;
         ++record) {
        MouseOutline outline;
        // Taken before a parent raises the counter: an outermost parent gets level 0, its children
        // and tooltip 1, and a record after its end 0 again.
        outline.level = open;
        outline.x = record->x;
        outline.y = record->y;
        outline.width = record->width;
        outline.height = record->height;
        switch (record->kind) {
            case MOUSE_RECORD_PARENT:
                outline.kind = MouseRecordKind::parent;
                outline.help_id = record->help_id;
                ++open;
                break;
            case MOUSE_RECORD_CHILD:
                outline.kind = MouseRecordKind::child;
                outline.cursor = cursor_of(record->cursor);
                outline.flags = record->mouse_flags;
                outline.event = record->event_id;
                // A key event takes precedence: a child with both an event and a callback is
                // outlined with the event alone.
                outline.callback = record->event_id == 0 && record->callback.callback != nullptr;
                break;
            case MOUSE_RECORD_TOOLTIP:
                outline.kind = MouseRecordKind::tooltip;
                outline.help_id = record->help_id;
                if (record->callback.tooltip_text != nullptr) {
                    outline.text = cp1252_to_utf8(record->callback.tooltip_text);
                    // In a tooltip record the event_id field holds the argument count, read only
                    // when the record has its own text.
                    outline.arguments = record->event_id;
                }
                break;
            case MOUSE_RECORD_PARENT_END:
                // A surplus end record leaves the level at 0 instead of making it negative.
                if (open > 0) --open;
                continue;
            default: continue;  // a kind no host knows: nothing to show of it
        }
        outlines.push_back(std::move(outline));
    }
    return outlines;
}

}  // namespace orvex
