// The cockpit's small square buttons that open, close and toggle the panel windows: three
// that send a fixed key event, fourteen that run the commands of their parameter string,
// and that command language itself.
#include <string.h>

#include "module/catalogue.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/panel_commands.h"
#include "module/sim_numbers.h"

// Macros build each button as a static gauge header tied to one picture and one mouse list, and a
// single parameter string drives the programmable ones in two passes. Before installation the
// gauge callback takes the picture, the help id and a one-time close from it; on a click the mouse
// callback runs its window and view commands as key events. Both passes share the letter search
// and the number parsers but look for different letters, so each passes over the other's commands.
// The fixed buttons have no gauge callback and ignore the string.
void GAUGE_CALLBACK toggle_button_gauge_cb(GAUGEHDR* gauge, int32_t service_id,
                                           uintptr_t extra_data);
int32_t GAUGE_CALLBACK toggle_button_mouse(CLICK_RECORD* click, uint32_t mouse_flags);

// ---- the buttons ---------------------------------------------------------------------

// One button: its header, its picture at (0,0) and its mouse list. The click box leaves a
// 3-pixel rim round the 13-pixel face.
#define BUTTON_MOUSE_CHILD_EVENT(event_id) \
    MOUSE_CHILD_EVENT(3, 3, 13, 13, CURSOR_HAND, MOUSE_LEFT_SINGLE, event_id)
// The callback stands where the fixed buttons have an event id, so the click reaches the button's
// own parameter string.
#define BUTTON_MOUSE_CHILD_COMMANDS \
    MOUSE_CHILD_CALLBACK(3, 3, 13, 13, CURSOR_HAND, MOUSE_LEFT_SINGLE, toggle_button_mouse)

// The header points to the element list and the picture points back to the header, so the list is
// declared first and defined last. The variable arguments must begin with a MOUSE_PARENT, because
// the 'h' command writes its help id into entry 0 of the mouse list. The name also becomes the
// gauge_name string, so renaming a button changes the name it carries for the host.
#define PANEL_BUTTON(name, bitmap, flags, callback, ...)                   \
    namespace {                                                            \
    extern ELEMENT_HEADER* name##_list_0[];                                \
    MOUSERECT name##_mouse[] = {__VA_ARGS__, MOUSE_PARENT_END, MOUSE_END}; \
    }                                                                      \
    GAUGEHDR name = {                                                      \
        .gauge_header_version = GAUGE_HEADER_VERSION,                      \
        .gauge_name = #name,                                               \
        .elements_list = name##_list_0,                                    \
        .size_x_mm = 19,                                                   \
        .size_y_mm = 0,                                                    \
        .mouse_rect = name##_mouse,                                        \
        .gauge_callback = callback,                                        \
        .user_data = 0,                                                    \
        .parameters = nullptr,                                             \
    };                                                                     \
    namespace {                                                            \
    ELEMENT_STATIC_IMAGE_REC name##_picture = {                            \
        .header = {.kind = ELEMENT_STATIC_IMAGE,                           \
                   .resource_id = bitmap,                                  \
                   .position = {0, 0},                                     \
                   .gauge = &name,                                         \
                   .image_flags = flags},                                  \
    };                                                                     \
    ELEMENT_HEADER* name##_list_0[] = {&name##_picture.header, nullptr};   \
    }

// The two sets differ only in IMAGE_USE_LUMINOUS.
constexpr uint32_t lit_button = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t plain_button = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

// The fixed buttons: the host sends their event.
PANEL_BUTTON(Map_Toggle, 70, lit_button, nullptr, MOUSE_PARENT(0, 0, 0, 0, 0xAB8F),
             BUTTON_MOUSE_CHILD_EVENT(key_event::toggle_map))
PANEL_BUTTON(Kneeboard_Toggle, 60, lit_button, nullptr, MOUSE_PARENT(0, 0, 0, 0, 0xAB93),
             BUTTON_MOUSE_CHILD_EVENT(key_event::toggle_kneeboard))
PANEL_BUTTON(ATC_Toggle, 80, lit_button, nullptr, MOUSE_PARENT(0, 0, 0, 0, 0xAB94),
             BUTTON_MOUSE_CHILD_EVENT(key_event::toggle_atc))

// The programmable buttons: a help id or a tooltip text, and the commands of their string.
#define COMMAND_BUTTON_HELP(name, bitmap, flags, help_id)                                        \
    PANEL_BUTTON(name, bitmap, flags, toggle_button_gauge_cb, MOUSE_PARENT(0, 0, 0, 0, help_id), \
                 BUTTON_MOUSE_CHILD_COMMANDS)
#define COMMAND_BUTTON_TOOLTIP(name, bitmap, flags, text)                                  \
    PANEL_BUTTON(name, bitmap, flags, toggle_button_gauge_cb, MOUSE_PARENT(0, 0, 0, 0, 0), \
                 MOUSE_TOOLTIP_TEXT(text, 0, nullptr), BUTTON_MOUSE_CHILD_COMMANDS)

PANEL_BUTTON(Invisible_Toggle, 150, plain_button, toggle_button_gauge_cb,
             MOUSE_PARENT(0, 0, 0, 0, 0), BUTTON_MOUSE_CHILD_COMMANDS)
COMMAND_BUTTON_HELP(Radios_Toggle, 100, lit_button, 0xAB86)
COMMAND_BUTTON_HELP(GPS_Toggle, 110, lit_button, 0xAB87)
COMMAND_BUTTON_HELP(Throttle_Toggle, 120, lit_button, 0xAB88)
COMMAND_BUTTON_HELP(Compass_Toggle, 130, lit_button, 0xAB89)
COMMAND_BUTTON_TOOLTIP(Close_Subpanel, 140, lit_button, "Close the subpanel")
COMMAND_BUTTON_TOOLTIP(Landing_View_Toggle, 160, lit_button, "Display the main panel Landing view")
COMMAND_BUTTON_TOOLTIP(Electricity_Toggle, 170, lit_button, "Display/Hide the electricity subpanel")
COMMAND_BUTTON_HELP(Fuel_Zoom, 180, lit_button, 0xAB8A)
COMMAND_BUTTON_TOOLTIP(Autopilot_Toggle, 190, lit_button, "Display/Hide the autopilot")
COMMAND_BUTTON_TOOLTIP(IFR_Panel_Toggle, 200, lit_button, "Display the main panel IFR view")
COMMAND_BUTTON_TOOLTIP(VFR_Panel_Toggle, 210, lit_button, "Display the main panel VFR view")
COMMAND_BUTTON_TOOLTIP(Nav_Instruments_Toggle, 220, plain_button,
                       "Display the enlarged main instruments")
COMMAND_BUTTON_HELP(Clock_Toggle, 230, lit_button, 0xAB96)

// ---- the command language ------------------------------------------------------------

namespace {

// A name and the number it stands for; both tables are searched from the top and the first name
// that begins the text wins.
struct NamedNumber {
    const char* name;
    int32_t number;
};

// In the order they are tried: ANNUNCIATOR_PANEL before ANNUNCIATOR2_PANEL.
constexpr NamedNumber panel_names[] = {
    {"MAIN_PANEL", 0},          {"RADIO_STACK_PANEL", 50},    {"COMPASS_PANEL", 75},
    {"ANNUNCIATOR_PANEL", 125}, {"ANNUNCIATOR2_PANEL", 150},  {"COLLECTIVE_PANEL", 200},
    {"THROTTLE_PANEL", 10},     {"MINI_CONTROLS_PANEL", 100}, {"IFR_MAIN_PANEL", 175},
    {"GPS_PANEL", 225},         {"OVERHEAD_PANEL", 250},
};

// The same ids as the built-in help of the matching buttons, so a string can give one button
// another's help by name.
constexpr NamedNumber help_names[] = {
    {"TOGGLE_RADIO_WINDOW", 0xAB86},    {"TOGGLE_GPS_WINDOW", 0xAB87},
    {"TOGGLE_THROTTLE_WINDOW", 0xAB88}, {"TOGGLE_COMPASS_WINDOW", 0xAB89},
    {"TOGGLE_FUEL_WINDOW", 0xAB8A},     {"TOGGLE_COLLECTIVE_WINDOW", 0xAB8B},
};

// Help ids below this are no help texts.
constexpr int32_t first_help_id = 0xA000;

// Button pictures that 'b' may choose: 100, 110, ... 230.
constexpr int32_t first_button_bitmap = 100;
constexpr int32_t last_button_bitmap = 230;

// Only the prefix's length is compared, so further commands may follow a name directly: "GPS_PANEL
// t10" still matches GPS_PANEL. A text shorter than the prefix fails at its terminator.
bool begins_with(const char* text, const char* prefix) {
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

// The characters isspace accepts in the C locale, tested directly so that neither the locale nor a
// negative char matters.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_comment(char c) { return c == '/' || c == '#' || c == '\''; }

bool has_text(const char* text) { return text != nullptr && text[0] != '\0'; }

// Every command of one letter, from the start of text on, each sending event with the
// panel its argument names.
void send_each_panel_command(const char* text, char letter, uint32_t event) {
    // The search resumes at the argument, not behind it. "o50 o75" sends 50 and then 75, while
    // "o50 /o75" stops at the comment character after 50. Panel names are in capitals, so none of
    // them holds a command letter.
    for (const char* at = find_keyword(text, letter); at != nullptr;
         at = find_keyword(at, letter)) {
        // Without this step the next search would find the same letter again and never end.
        ++at;
        const int32_t ident = parse_panel_ident(at);
        // A letter at the very end of the text gives -1 and sends nothing, as does a negative
        // number.
        if (ident >= 0) trigger_key_event(event, static_cast<uint32_t>(ident));
    }
}

void send_view_steps(uint32_t event, int64_t count) {
    // A count of 500 sends 16 events.
    if (count > max_panel_view_steps) count = max_panel_view_steps;
    for (int64_t i = 0; i < count; ++i) trigger_key_event(event, 0);
}

// 'b' picks one of the button pictures; a value that is none of them leaves the help
// alone too.
void apply_picture_and_help(GAUGEHDR* gauge, const char* params) {
    const char* picture = find_keyword(params, 'b');
    if (picture != nullptr) {
        // Leaving here skips the help as well, since a gauge without a first element has no
        // picture to change.
        if (gauge->elements_list == nullptr || gauge->elements_list[0] == nullptr) return;
        const int32_t bitmap = read_leading_int(picture + 1);
        // With b120 the picture changes; b125 fails the remainder test and b240 the upper limit.
        if (bitmap % 10 != 0 || bitmap < first_button_bitmap || bitmap > last_button_bitmap) {
            return;
        }
        gauge->elements_list[0]->resource_id = bitmap;
    }
    const char* help = find_keyword(params, 'h');
    if (help != nullptr && gauge->mouse_rect != nullptr) {
        // Entry 0 is the parent area that carries the button's help. An unknown name or too small
        // a number writes 0 and so removes the built-in id.
        gauge->mouse_rect[0].help_id = parse_help_ident(help + 1);
    }
}

}  // namespace

// The end is exclusive. The wanted letter is tested before the comment characters, and a null text
// gives null, so callers can pass an unset parameter string.
const char* find_keyword_before(const char* text, const char* end, char letter) {
    if (text == nullptr) return nullptr;
    for (const char* at = text; *at != '\0' && (end == nullptr || at < end); ++at) {
        if (*at == letter) return at;
        if (is_comment(*at)) return nullptr;
    }
    return nullptr;
}

const char* find_keyword(const char* text, char letter) {
    return find_keyword_before(text, nullptr, letter);
}

// Parsing stops at the first character that is no digit, so "50 t10" gives 50.
int32_t read_leading_int(const char* text) {
    if (text == nullptr) return 0;
    while (is_blank(*text)) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    // Accumulated toward the sign's limit, which it never passes.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    // Holding the value at the limit after each digit keeps the next multiplication by ten far
    // inside 64 bits, however long the number is.
    int64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        if (magnitude > limit) magnitude = limit;
    }
    // The negative limit is one larger, so "-99999999999" becomes exactly -2147483648.
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

// A name must start at the first character and match in case, while a number may follow blanks.
// Text that is neither reads as 0, the main panel's number: "OVERHEAD" lacks "_PANEL" and gives 0.
// Negative numbers pass through, and the callers drop them.
int32_t parse_panel_ident(const char* text) {
    if (!has_text(text)) return -1;
    for (const NamedNumber& panel : panel_names) {
        if (begins_with(text, panel.name)) return panel.number;
    }
    return read_leading_int(text);
}

// Numbers are decimal: "43910" gives 0xAB86, but "0xAB86" stops at the x, reads as 0 and gives no
// help.
uint32_t parse_help_ident(const char* text) {
    if (!has_text(text)) return 0;
    for (const NamedNumber& help : help_names) {
        if (begins_with(text, help.name)) return static_cast<uint32_t>(help.number);
    }
    const int32_t number = read_leading_int(text);
    return number >= first_help_id ? static_cast<uint32_t>(number) : 0u;
}

// Opens, then closes, then toggles, then the step, whatever their order in the text.
int32_t run_panel_commands(const char* text) {
    // For "p-2 t10 o225" the events are open 225, toggle 10 and then two steps back.
    if (!has_text(text)) return 0;
    send_each_panel_command(text, 'o', key_event::panel_window_open);
    send_each_panel_command(text, 'c', key_event::panel_window_close);
    send_each_panel_command(text, 't', key_event::panel_window_toggle);
    // Only the first 'p' counts, unlike the window commands, which may repeat.
    const char* step = find_keyword(text, 'p');
    if (step != nullptr) {
        // Held in 64 bits so that negating -2147483648 below cannot overflow.
        const int64_t count = read_leading_int(step + 1);
        // A 'p' without a digit also reads as 0 and goes back to the first view.
        if (count == 0) {
            trigger_key_event(key_event::panel_view_reset, 0);
        } else if (count > 0) {
            send_view_steps(key_event::panel_view_next, count);
        } else {
            send_view_steps(key_event::panel_view_previous, -count);
        }
    }
    // This reports text, not commands sent: a string holding only "b120" also gives 1 and keeps
    // the click from toggling the main panel.
    return 1;
}

// ---- callbacks -----------------------------------------------------------------------

// Picture and help change the declaration before the host installs it, so every instance
// shows them. The 'a' close runs once per declaration: user_data marks it done.
void GAUGE_CALLBACK toggle_button_gauge_cb(GAUGEHDR* gauge, int32_t service_id, uintptr_t) {
    // Any other service leaves the declaration untouched.
    if (gauge == nullptr || service_id != PANEL_SERVICE_PRE_INSTALL) return;
    const char* params = gauge->parameters;
    if (has_text(params)) apply_picture_and_help(gauge, params);
    if (gauge->user_data == 0) {
        // Only the first 'a' is used.
        const char* close = has_text(params) ? find_keyword(params, 'a') : nullptr;
        if (close != nullptr) {
            const int32_t ident = parse_panel_ident(close + 1);
            if (ident >= 0) {
                trigger_key_event(key_event::panel_window_close, static_cast<uint32_t>(ident));
            }
        }
        // Set even when no close was found, so a later pass over the same declaration does not
        // look for one again.
        gauge->user_data = 1;
    }
}

// A button without commands toggles the main panel.
int32_t GAUGE_CALLBACK toggle_button_mouse(CLICK_RECORD* click, uint32_t) {
    // A missing click record or gauge counts as no commands and ends in the toggle below.
    const GAUGEHDR* gauge = click != nullptr ? click->gauge : nullptr;
    const int32_t ran = gauge != nullptr ? run_panel_commands(gauge->parameters) : 0;
    // This calls the host's toggle service directly instead of sending the toggle key event; 0 is
    // the number of MAIN_PANEL.
    if (ran == 0) panel_window_toggle(0);
    return 0;
}
