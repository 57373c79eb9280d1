// The registration placard: the aircraft's registration, its font and its colour, all
// from the gauge's parameter string.
#include <string.h>

#include "module/catalogue.h"
#include "module/declare.h"
#include "module/panel_commands.h"
#include "module/sim_numbers.h"

// Builds a gauge that shows a short text over a background image, both set up from one parameter
// string. The tables link the gauge to the image, the image to its child text element, and both
// elements back to the gauge. The gauge callback acts on the pre-install service: it follows those
// links to the text element and overwrites its font and colour. The string callback reads the same
// parameters again each time it runs and writes the characters into the element's buffer. With no
// parameters, the table values and the default text stand.
void GAUGE_CALLBACK registration_gauge_cb(GAUGEHDR* gauge, int32_t service_id,
                                          uintptr_t extra_data);
double GAUGE_CALLBACK registration_text_cb(ELEMENT_STRING_REC* string);

namespace {
// Declared ahead because the gauge and its elements point at each other.
extern ELEMENT_HEADER* registration_list_0[];
extern MOUSERECT registration_mouse[];
}  // namespace

// ---- Registration --------------------------------------------------------------------

GAUGEHDR Registration = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Registration",
    .elements_list = registration_list_0,
    .size_x_mm = 150,
    .size_y_mm = 0,
    .mouse_rect = registration_mouse,
    .gauge_callback = registration_gauge_cb,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

extern ELEMENT_HEADER* registration_list_1[];

ELEMENT_STATIC_IMAGE_REC registration_placard = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 40,
               .position = {0, 0},
               .gauge = &Registration,
               .children = registration_list_1,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* registration_list_0[] = {&registration_placard.header, nullptr};

ELEMENT_STRING_REC registration_text = {
    .header = {.kind = ELEMENT_STRING,
               .resource_id = -1,
               .position = {0, 0},
               .gauge = &Registration,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {{.id = module_var::none}, {.id = module_var::none}, {.id = module_var::none}},
    .string = nullptr,
    .box_width = 150,
    .box_height = 25,
    .fg_color = 0xFFFFFF,
    .bg_color = 0x000000,
    .hilite_color = 0x5C5C5C,
    .font_name = "Arial",
    .font_weight = 400,
    .font_charset = 1,
    .draw_text_format = 0x25,
    .max_chars = 7,
    .callback = registration_text_cb,
};
ELEMENT_HEADER* registration_list_1[] = {&registration_text.header, nullptr};

MOUSERECT registration_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_PARENT_END,
    MOUSE_END,
};

// Shown when the parameters are missing or do not begin with 't'.
const char default_registration[] = "N700QT";

// One part of the text colour: the number after its letter, above 255 (or negative, read
// as unsigned) held at 255.
uint32_t colour_part(const char* letter) {
    // A letter with no digits after it reads as 0, so a bare 'r' removes the red instead of
    // keeping it.
    const uint32_t value = static_cast<uint32_t>(read_leading_int(letter + 1));
    return value > 255u ? 255u : value;
}

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

// The style commands follow the first space; a font name runs to the end of the string,
// so the colour letters are looked for only before it.
void GAUGE_CALLBACK registration_gauge_cb(GAUGEHDR* gauge, int32_t service_id, uintptr_t) {
    if (service_id != PANEL_SERVICE_PRE_INSTALL || gauge == nullptr) return;
    const char* params = gauge->parameters;
    if (params == nullptr || params[0] == '\0') return;
    if (gauge->elements_list == nullptr || gauge->elements_list[0] == nullptr) return;
    ELEMENT_HEADER* placard = gauge->elements_list[0];
    if (placard->children == nullptr || placard->children[0] == nullptr) return;
    auto* text = reinterpret_cast<ELEMENT_STRING_REC*>(placard->children[0]);

    const char* space = find_keyword(params, ' ');
    if (space == nullptr) return;
    const char* style = space + 1;
    const char* style_end = nullptr;
    const char* font = find_keyword(style, 'f');
    if (font != nullptr) {
        // The face goes into the element's inline name, cut to its 31 characters.
        strncpy(text->font_name, font + 1, sizeof text->font_name - 1);
        text->font_name[sizeof text->font_name - 1] = '\0';
        style_end = font;
    }

    uint32_t red = text->fg_color & 0xFFu;
    uint32_t green = (text->fg_color >> 8) & 0xFFu;
    uint32_t blue = (text->fg_color >> 16) & 0xFFu;
    if (const char* r = find_keyword_before(style, style_end, 'r')) red = colour_part(r);
    if (const char* g = find_keyword_before(style, style_end, 'g')) green = colour_part(g);
    if (const char* b = find_keyword_before(style, style_end, 'b')) blue = colour_part(b);
    text->fg_color = red + 256u * green + 65536u * blue;
}

// The text after a leading 't' up to the first space, at most the element's characters,
// underscores shown as spaces.
double GAUGE_CALLBACK registration_text_cb(ELEMENT_STRING_REC* string) {
    if (string == nullptr || string->string == nullptr || string->max_chars == 0) return 0.0;
    const char* params =
        string->header.gauge != nullptr ? string->header.gauge->parameters : nullptr;
    const char* source = default_registration;
    if (params != nullptr && find_keyword(params, 't') == params) source = params + 1;

    char* buffer = string->string;
    const size_t room = static_cast<size_t>(string->max_chars);
    strncpy(buffer, source, room);
    buffer[room] = '\0';
    if (char* space = const_cast<char*>(find_keyword(buffer, ' '))) *space = '\0';
    while (char* underscore = const_cast<char*>(find_keyword(buffer, '_'))) *underscore = ' ';
    return string->source_var[0].var_value;
}
