/* The records a gauge module and its panel host share: headers, elements, mouse lists,
 * tooltips, callbacks and the panel-service table. Plain C so both sides and both builds
 * (Linux shared object, 32-bit Windows DLL) read the same layout. 32-bit words stay
 * 32-bit on every build; pointers are pointers. */
#ifndef ORVEX_GAUGE_RECORDS_H
#define ORVEX_GAUGE_RECORDS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Every callback type carries this calling convention. */
#if defined(_WIN32) && !defined(_WIN64)
#define GAUGE_CALLBACK __stdcall
#else
#define GAUGE_CALLBACK
#endif

/* ---- constants ------------------------------------------------------------------ */

enum {
    GAUGE_HEADER_VERSION = 800,
    MODULE_IDENTIFIER = 0x13,
    MODULE_VERSION = 0x900,
    PANEL_SERVICES_IDENTIFIER = 0x0F,
    GAUGE_LIST_CAPACITY = 85 /* 84 catalogue positions and the closing null */
};

/* Element kinds. */
typedef enum ELEMENT_KIND {
    ELEMENT_STATIC_IMAGE = 0,
    ELEMENT_NEEDLE = 1,
    ELEMENT_STRING = 2,
    ELEMENT_SLIDER = 3,
    ELEMENT_ICON = 4,
    ELEMENT_MOVING_IMAGE = 5,
    ELEMENT_SPRITE = 6
} ELEMENT_KIND;

/* Image flags. */
#define IMAGE_USE_TRANSPARENCY 0x00000001u
#define IMAGE_USE_ERASE 0x00000002u
#define IMAGE_USE_BRIGHT 0x00000004u
#define IMAGE_BILINEAR_COLOR 0x00000080u
#define IMAGE_USE_LUMINOUS 0x00004000u
#define IMAGE_HIDDEN 0x40000000u
#define IMAGE_ON_SCREEN 0x80000000u /* the host's "already drawn" mark */

/* Special-instrumentation flags. */
#define INSTRUMENT_HEADING_SELECTOR 0x00000002u

/* Mouse event flags. */
#define MOUSE_LEFT_SINGLE 0x20000000u
#define MOUSE_LEFT_RELEASE 0x00200000u
#define MOUSE_RIGHT_SINGLE 0x80000000u
#define MOUSE_RIGHT_RELEASE 0x00800000u

/* Mouse record kinds. */
typedef enum MOUSE_RECORD_KIND {
    MOUSE_RECORD_END_OF_LIST = 0,
    MOUSE_RECORD_PARENT = 1,
    MOUSE_RECORD_CHILD = 2,
    MOUSE_RECORD_PARENT_END = 3,
    MOUSE_RECORD_TOOLTIP = 4
} MOUSE_RECORD_KIND;

/* Cursors. */
#define CURSOR_NONE (-1)
#define CURSOR_UPARROW 1
#define CURSOR_DOWNARROW 2
#define CURSOR_HAND 5

/* Gauge callback service ids. */
#define PANEL_SERVICE_PRE_INSTALL 2
#define PANEL_SERVICE_PRE_UPDATE 6
#define PANEL_SERVICE_PRE_KILL 12
#define PANEL_SERVICE_CONNECT_TO_WINDOW 14

/* Failure actions. */
#define FAIL_ACTION_NONE 0
#define FAIL_ACTION_FREEZE 1
#define FAIL_ACTION_ZERO 2
#define FAIL_ACTION_NO_DRAW 3

/* String text format: centred horizontally and vertically, single line. */
#define STRING_FORMAT_CENTRED_SINGLE_LINE 0x25u
#define STRING_CHARSET_DEFAULT 1

/* ---- records --------------------------------------------------------------------- */

typedef struct GAUGEHDR GAUGEHDR;
typedef struct ELEMENT_HEADER ELEMENT_HEADER;
typedef struct MOUSERECT MOUSERECT;

/* A slot that names one simulation variable and receives its value. */
typedef struct MODULE_VAR {
    int32_t id;                /* variable number, 0 = none */
    uint32_t host_words[2];    /* the host's own */
    double var_value;          /* current value */
    double var_old;            /* previous value */
} MODULE_VAR;

/* A needle calibration point: the needle points at (x, y) for value. */
typedef struct NONLINEARITY {
    int32_t x;
    int32_t y;
    double value;
    double degrees; /* always 0 in a declaration; the host computes the angle */
} NONLINEARITY;

/* One failure record; a list ends with key 0. */
typedef struct FAILURE_RECORD {
    int32_t key;
    int32_t action;
    int32_t reserved;
} FAILURE_RECORD;

typedef struct PIXPOINT {
    int32_t x;
    int32_t y;
} PIXPOINT;

/* Fields common to every element kind, first in every element record. */
struct ELEMENT_HEADER {
    int32_t kind;                   /* ELEMENT_KIND */
    int32_t resource_id;            /* bitmap id; -1 for strings */
    PIXPOINT position;
    PIXPOINT previous_position;     /* host-owned */
    PIXPOINT second_point;          /* needle: pivot in bitmap; sprite: texture centre */
    GAUGEHDR* gauge;                /* owning gauge header */
    ELEMENT_HEADER* previous_element; /* host-owned */
    ELEMENT_HEADER** children;      /* null-terminated element list, or null */
    FAILURE_RECORD* failures;       /* list ending with key 0, or null */
    uint32_t image_flags;
    uint32_t instrument_flags;
    uint32_t reserved;
};

typedef struct ELEMENT_STATIC_IMAGE_REC ELEMENT_STATIC_IMAGE_REC;
typedef struct ELEMENT_NEEDLE_REC ELEMENT_NEEDLE_REC;
typedef struct ELEMENT_STRING_REC ELEMENT_STRING_REC;
typedef struct ELEMENT_SLIDER_REC ELEMENT_SLIDER_REC;
typedef struct ELEMENT_ICON_REC ELEMENT_ICON_REC;
typedef struct ELEMENT_MOVING_IMAGE_REC ELEMENT_MOVING_IMAGE_REC;
typedef struct ELEMENT_SPRITE_REC ELEMENT_SPRITE_REC;

/* Element callbacks: the result replaces the source value. */
typedef double(GAUGE_CALLBACK* NEEDLE_CALLBACK)(ELEMENT_NEEDLE_REC* needle);
typedef double(GAUGE_CALLBACK* STRING_CALLBACK)(ELEMENT_STRING_REC* string);
typedef double(GAUGE_CALLBACK* SLIDER_CALLBACK)(ELEMENT_SLIDER_REC* slider);
typedef double(GAUGE_CALLBACK* ICON_CALLBACK)(ELEMENT_ICON_REC* icon);
typedef double(GAUGE_CALLBACK* MOVING_IMAGE_CALLBACK)(ELEMENT_MOVING_IMAGE_REC* moving);
typedef double(GAUGE_CALLBACK* SPRITE_CALLBACK)(ELEMENT_SPRITE_REC* sprite);

struct ELEMENT_STATIC_IMAGE_REC {
    ELEMENT_HEADER header;
};

struct ELEMENT_NEEDLE_REC {
    ELEMENT_HEADER header;
    MODULE_VAR source_var;
    NONLINEARITY* nonlinearity;
    int32_t nonlinearity_count;
    double max_degrees_per_tick;    /* 0 = no limit */
    NEEDLE_CALLBACK callback;
};

struct ELEMENT_STRING_REC {
    ELEMENT_HEADER header;
    MODULE_VAR source_var[3];
    char* string;                   /* host-allocated buffer of max_chars + 1 bytes */
    int32_t box_width;
    int32_t box_height;
    uint32_t fg_color;              /* 0x00BBGGRR */
    uint32_t bg_color;
    uint32_t hilite_color;
    const char* font_face;
    int32_t font_weight;            /* 400 or 700 */
    int32_t font_charset;
    uint32_t draw_text_format;
    int32_t max_chars;
    STRING_CALLBACK callback;
};

struct ELEMENT_SLIDER_REC {
    ELEMENT_HEADER header;
    MODULE_VAR source_var_x;
    double scale_x;
    MODULE_VAR source_var_y;
    double scale_y;
    SLIDER_CALLBACK callback_x;
    SLIDER_CALLBACK callback_y;
};

struct ELEMENT_ICON_REC {
    ELEMENT_HEADER header;
    MODULE_VAR source_var;
    double scale;
    int32_t switch_type;            /* 0: the value selects the icon directly */
    int32_t switch_count;           /* number of icons */
    int32_t offset;
    ICON_CALLBACK callback;
};

struct ELEMENT_MOVING_IMAGE_REC {
    ELEMENT_HEADER header;
    MODULE_VAR source_var_x;
    double min_x;
    double max_x;
    MODULE_VAR source_var_y;
    double min_y;
    double max_y;
    MOVING_IMAGE_CALLBACK callback_x;
    MOVING_IMAGE_CALLBACK callback_y;
};

struct ELEMENT_SPRITE_REC {
    ELEMENT_HEADER header;
    MODULE_VAR source_var_x;
    double scale_x;
    MODULE_VAR source_var_y;
    double scale_y;
    MODULE_VAR source_var_0;        /* rotation */
    double scale_0;
    float texture_scale_x;
    float texture_scale_y;
    SPRITE_CALLBACK callback_x;
    SPRITE_CALLBACK callback_y;
    SPRITE_CALLBACK callback_0;
};

/* What a mouse callback is given. */
typedef struct CLICK_RECORD {
    int32_t x;                      /* relative to the child box */
    int32_t y;
    GAUGEHDR* gauge;
    MOUSERECT* rect;
} CLICK_RECORD;

typedef int32_t(GAUGE_CALLBACK* MOUSE_CALLBACK)(CLICK_RECORD* click, uint32_t mouse_flags);

/* Tooltip argument callbacks: number, identifier, text, variable slot, gauge. */
typedef double(GAUGE_CALLBACK* TOOLTIP_NUMERIC_CALLBACK)(double number, uint32_t id,
                                                         const char* text, MODULE_VAR* var,
                                                         GAUGEHDR* gauge);
typedef const char*(GAUGE_CALLBACK* TOOLTIP_STRING_CALLBACK)(double number, uint32_t id,
                                                             const char* text,
                                                             MODULE_VAR* var,
                                                             GAUGEHDR* gauge);

typedef struct TOOLTIP_ARG {
    MODULE_VAR source_var;
    double scale;
    uint32_t host_words[2];         /* the host's own */
    TOOLTIP_NUMERIC_CALLBACK numeric_callback;
    uint32_t id;
    TOOLTIP_STRING_CALLBACK string_callback;
} TOOLTIP_ARG;

/* A mouse child's callback word, or a tooltip record's text pointer. */
typedef union MOUSE_CALLBACK_WORD {
    MOUSE_CALLBACK callback;
    const char* tooltip_text;
} MOUSE_CALLBACK_WORD;

struct MOUSERECT {
    int32_t kind;                   /* MOUSE_RECORD_KIND */
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t cursor;
    uint32_t help_id;               /* tooltip records: host tooltip text number */
    uint32_t mouse_flags;
    uint32_t event_id;              /* tooltip records: number of arguments */
    MOUSE_CALLBACK_WORD callback;
    const TOOLTIP_ARG* tooltip_args;
};

typedef void(GAUGE_CALLBACK* GAUGE_SERVICE_CALLBACK)(GAUGEHDR* gauge, int32_t service_id,
                                                     uintptr_t extra_data);

struct GAUGEHDR {
    uint32_t gauge_header_version;  /* 800 */
    const char* gauge_name;
    ELEMENT_HEADER** elements_list; /* root element list */
    int32_t size_x_mm;              /* default width */
    int32_t size_y_mm;              /* default height, 0 */
    MOUSERECT* mouse_rect;
    GAUGE_SERVICE_CALLBACK gauge_callback;
    uint32_t user_data;
    char* parameters;               /* the panel's parameter string, set by the host */
    /* the host's own */
    void* host_context;
    uint32_t host_flags;
};

/* ---- the panel-service table ------------------------------------------------------- */

typedef int32_t(GAUGE_CALLBACK* PANEL_WINDOW_TOGGLE_FN)(uint32_t window_id);
typedef int32_t(GAUGE_CALLBACK* TRIGGER_KEY_EVENT_FN)(uint32_t event_id, uint32_t value);
typedef void(GAUGE_CALLBACK* LOOKUP_VAR_FN)(MODULE_VAR* var);
typedef int32_t(GAUGE_CALLBACK* CHECK_NAMED_VARIABLE_FN)(const char* name);
typedef double(GAUGE_CALLBACK* GET_NAMED_VARIABLE_VALUE_FN)(int32_t id);
typedef void(GAUGE_CALLBACK* SET_NAMED_VARIABLE_VALUE_FN)(int32_t id, double value);
typedef int32_t(GAUGE_CALLBACK* EXECUTE_CALCULATOR_CODE_FN)(const char* code, double* fvalue,
                                                            int32_t* ivalue,
                                                            const char** svalue);

/* A service documented at byte offset N of the 32-bit table sits in slot N/4. */
#define PANEL_SLOT_PANEL_WINDOW_TOGGLE (0x8c / 4)
#define PANEL_SLOT_TRIGGER_KEY_EVENT (0x90 / 4)
#define PANEL_SLOT_LOOKUP_VAR (0xa0 / 4)
#define PANEL_SLOT_CHECK_NAMED_VARIABLE (0xcc / 4)
#define PANEL_SLOT_GET_NAMED_VARIABLE_VALUE (0xd4 / 4)
#define PANEL_SLOT_SET_NAMED_VARIABLE_VALUE (0xdc / 4)
#define PANEL_SLOT_EXECUTE_CALCULATOR_CODE (0x114 / 4)
#define PANEL_SERVICE_SLOTS 72

typedef union PANEL_SLOT {
    void* unused;
    PANEL_WINDOW_TOGGLE_FN panel_window_toggle;
    TRIGGER_KEY_EVENT_FN trigger_key_event;
    LOOKUP_VAR_FN lookup_var;
    CHECK_NAMED_VARIABLE_FN check_named_variable;
    GET_NAMED_VARIABLE_VALUE_FN get_named_variable_value;
    SET_NAMED_VARIABLE_VALUE_FN set_named_variable_value;
    EXECUTE_CALCULATOR_CODE_FN execute_calculator_code;
} PANEL_SLOT;

typedef struct PANEL_SERVICES {
    PANEL_SLOT slot[PANEL_SERVICE_SLOTS];
} PANEL_SERVICES;

/* ---- the two exports --------------------------------------------------------------- */

typedef void(GAUGE_CALLBACK* MODULE_ENTRY_FN)(void);

typedef struct GAUGESLINKAGE {
    uint32_t module_id;             /* 0x13 */
    MODULE_ENTRY_FN module_init;
    MODULE_ENTRY_FN module_deinit;
    uint32_t flags;
    uint32_t status;
    uint32_t module_version;        /* 0x900 */
    GAUGEHDR* gauge_header_ptr[GAUGE_LIST_CAPACITY];
} GAUGESLINKAGE;

typedef struct GAUGESIMPORT {
    uint32_t panels_id;             /* 0x0F */
    PANEL_SERVICES* panels;         /* filled by the host */
    uint32_t end_id;                /* 0 */
    void* end_ptr;                  /* null */
} GAUGESIMPORT;

#ifdef __cplusplus
} /* extern "C" */
#endif

#ifdef __cplusplus
static_assert(offsetof(PANEL_SERVICES, slot) == 0, "slots start the table");
static_assert(sizeof(PANEL_SLOT) == sizeof(void*), "one pointer per slot");
static_assert(PANEL_SLOT_TRIGGER_KEY_EVENT == 36, "trigger_key_event sits in slot 36");
static_assert(PANEL_SLOT_EXECUTE_CALCULATOR_CODE < PANEL_SERVICE_SLOTS, "table holds every slot");
#endif

/* ---- the 32-bit Windows layout ----------------------------------------------------------
 * A 32-bit host reads these records byte for byte: pointers are 4 bytes and a double sits on
 * an 8-byte boundary inside a record, as the platform's C compilers (MSVC, MinGW) lay them
 * out. A changed field fails the Windows build here rather than in a host. */
#if defined(_WIN32) && !defined(_WIN64)
#ifdef __cplusplus
#define GAUGE_RECORD_CHECK(condition, message) static_assert(condition, message)
#else
#define GAUGE_RECORD_CHECK(condition, message) _Static_assert(condition, message)
#endif
#define GAUGE_RECORD_SIZE(record, bytes) \
    GAUGE_RECORD_CHECK(sizeof(record) == (bytes), #record " is " #bytes " bytes")
#define GAUGE_RECORD_AT(record, field, offset) \
    GAUGE_RECORD_CHECK(offsetof(record, field) == (offset), #record "." #field " at " #offset)

GAUGE_RECORD_SIZE(MODULE_VAR, 32);
GAUGE_RECORD_AT(MODULE_VAR, id, 0);
GAUGE_RECORD_AT(MODULE_VAR, host_words, 4);
GAUGE_RECORD_AT(MODULE_VAR, var_value, 16);
GAUGE_RECORD_AT(MODULE_VAR, var_old, 24);

GAUGE_RECORD_SIZE(NONLINEARITY, 24);
GAUGE_RECORD_AT(NONLINEARITY, x, 0);
GAUGE_RECORD_AT(NONLINEARITY, y, 4);
GAUGE_RECORD_AT(NONLINEARITY, value, 8);
GAUGE_RECORD_AT(NONLINEARITY, degrees, 16);

GAUGE_RECORD_SIZE(FAILURE_RECORD, 12);
GAUGE_RECORD_AT(FAILURE_RECORD, key, 0);
GAUGE_RECORD_AT(FAILURE_RECORD, action, 4);
GAUGE_RECORD_AT(FAILURE_RECORD, reserved, 8);

GAUGE_RECORD_SIZE(PIXPOINT, 8);
GAUGE_RECORD_AT(PIXPOINT, x, 0);
GAUGE_RECORD_AT(PIXPOINT, y, 4);

GAUGE_RECORD_SIZE(ELEMENT_HEADER, 60);
GAUGE_RECORD_AT(ELEMENT_HEADER, kind, 0);
GAUGE_RECORD_AT(ELEMENT_HEADER, resource_id, 4);
GAUGE_RECORD_AT(ELEMENT_HEADER, position, 8);
GAUGE_RECORD_AT(ELEMENT_HEADER, previous_position, 16);
GAUGE_RECORD_AT(ELEMENT_HEADER, second_point, 24);
GAUGE_RECORD_AT(ELEMENT_HEADER, gauge, 32);
GAUGE_RECORD_AT(ELEMENT_HEADER, previous_element, 36);
GAUGE_RECORD_AT(ELEMENT_HEADER, children, 40);
GAUGE_RECORD_AT(ELEMENT_HEADER, failures, 44);
GAUGE_RECORD_AT(ELEMENT_HEADER, image_flags, 48);
GAUGE_RECORD_AT(ELEMENT_HEADER, instrument_flags, 52);
GAUGE_RECORD_AT(ELEMENT_HEADER, reserved, 56);

GAUGE_RECORD_SIZE(ELEMENT_STATIC_IMAGE_REC, 60);
GAUGE_RECORD_AT(ELEMENT_STATIC_IMAGE_REC, header, 0);

GAUGE_RECORD_SIZE(ELEMENT_NEEDLE_REC, 120);
GAUGE_RECORD_AT(ELEMENT_NEEDLE_REC, header, 0);
GAUGE_RECORD_AT(ELEMENT_NEEDLE_REC, source_var, 64);
GAUGE_RECORD_AT(ELEMENT_NEEDLE_REC, nonlinearity, 96);
GAUGE_RECORD_AT(ELEMENT_NEEDLE_REC, nonlinearity_count, 100);
GAUGE_RECORD_AT(ELEMENT_NEEDLE_REC, max_degrees_per_tick, 104);
GAUGE_RECORD_AT(ELEMENT_NEEDLE_REC, callback, 112);

GAUGE_RECORD_SIZE(ELEMENT_STRING_REC, 208);
GAUGE_RECORD_AT(ELEMENT_STRING_REC, header, 0);
GAUGE_RECORD_AT(ELEMENT_STRING_REC, source_var, 64);
GAUGE_RECORD_AT(ELEMENT_STRING_REC, string, 160);
GAUGE_RECORD_AT(ELEMENT_STRING_REC, box_width, 164);
GAUGE_RECORD_AT(ELEMENT_STRING_REC, box_height, 168);
GAUGE_RECORD_AT(ELEMENT_STRING_REC, fg_color, 172);
GAUGE_RECORD_AT(ELEMENT_STRING_REC, bg_color, 176);
GAUGE_RECORD_AT(ELEMENT_STRING_REC, hilite_color, 180);
GAUGE_RECORD_AT(ELEMENT_STRING_REC, font_face, 184);
GAUGE_RECORD_AT(ELEMENT_STRING_REC, font_weight, 188);
GAUGE_RECORD_AT(ELEMENT_STRING_REC, font_charset, 192);
GAUGE_RECORD_AT(ELEMENT_STRING_REC, draw_text_format, 196);
GAUGE_RECORD_AT(ELEMENT_STRING_REC, max_chars, 200);
GAUGE_RECORD_AT(ELEMENT_STRING_REC, callback, 204);

GAUGE_RECORD_SIZE(ELEMENT_SLIDER_REC, 152);
GAUGE_RECORD_AT(ELEMENT_SLIDER_REC, header, 0);
GAUGE_RECORD_AT(ELEMENT_SLIDER_REC, source_var_x, 64);
GAUGE_RECORD_AT(ELEMENT_SLIDER_REC, scale_x, 96);
GAUGE_RECORD_AT(ELEMENT_SLIDER_REC, source_var_y, 104);
GAUGE_RECORD_AT(ELEMENT_SLIDER_REC, scale_y, 136);
GAUGE_RECORD_AT(ELEMENT_SLIDER_REC, callback_x, 144);
GAUGE_RECORD_AT(ELEMENT_SLIDER_REC, callback_y, 148);

GAUGE_RECORD_SIZE(ELEMENT_ICON_REC, 120);
GAUGE_RECORD_AT(ELEMENT_ICON_REC, header, 0);
GAUGE_RECORD_AT(ELEMENT_ICON_REC, source_var, 64);
GAUGE_RECORD_AT(ELEMENT_ICON_REC, scale, 96);
GAUGE_RECORD_AT(ELEMENT_ICON_REC, switch_type, 104);
GAUGE_RECORD_AT(ELEMENT_ICON_REC, switch_count, 108);
GAUGE_RECORD_AT(ELEMENT_ICON_REC, offset, 112);
GAUGE_RECORD_AT(ELEMENT_ICON_REC, callback, 116);

GAUGE_RECORD_SIZE(ELEMENT_MOVING_IMAGE_REC, 168);
GAUGE_RECORD_AT(ELEMENT_MOVING_IMAGE_REC, header, 0);
GAUGE_RECORD_AT(ELEMENT_MOVING_IMAGE_REC, source_var_x, 64);
GAUGE_RECORD_AT(ELEMENT_MOVING_IMAGE_REC, min_x, 96);
GAUGE_RECORD_AT(ELEMENT_MOVING_IMAGE_REC, max_x, 104);
GAUGE_RECORD_AT(ELEMENT_MOVING_IMAGE_REC, source_var_y, 112);
GAUGE_RECORD_AT(ELEMENT_MOVING_IMAGE_REC, min_y, 144);
GAUGE_RECORD_AT(ELEMENT_MOVING_IMAGE_REC, max_y, 152);
GAUGE_RECORD_AT(ELEMENT_MOVING_IMAGE_REC, callback_x, 160);
GAUGE_RECORD_AT(ELEMENT_MOVING_IMAGE_REC, callback_y, 164);

GAUGE_RECORD_SIZE(ELEMENT_SPRITE_REC, 208);
GAUGE_RECORD_AT(ELEMENT_SPRITE_REC, header, 0);
GAUGE_RECORD_AT(ELEMENT_SPRITE_REC, source_var_x, 64);
GAUGE_RECORD_AT(ELEMENT_SPRITE_REC, scale_x, 96);
GAUGE_RECORD_AT(ELEMENT_SPRITE_REC, source_var_y, 104);
GAUGE_RECORD_AT(ELEMENT_SPRITE_REC, scale_y, 136);
GAUGE_RECORD_AT(ELEMENT_SPRITE_REC, source_var_0, 144);
GAUGE_RECORD_AT(ELEMENT_SPRITE_REC, scale_0, 176);
GAUGE_RECORD_AT(ELEMENT_SPRITE_REC, texture_scale_x, 184);
GAUGE_RECORD_AT(ELEMENT_SPRITE_REC, texture_scale_y, 188);
GAUGE_RECORD_AT(ELEMENT_SPRITE_REC, callback_x, 192);
GAUGE_RECORD_AT(ELEMENT_SPRITE_REC, callback_y, 196);
GAUGE_RECORD_AT(ELEMENT_SPRITE_REC, callback_0, 200);

GAUGE_RECORD_SIZE(CLICK_RECORD, 16);
GAUGE_RECORD_AT(CLICK_RECORD, x, 0);
GAUGE_RECORD_AT(CLICK_RECORD, y, 4);
GAUGE_RECORD_AT(CLICK_RECORD, gauge, 8);
GAUGE_RECORD_AT(CLICK_RECORD, rect, 12);

GAUGE_RECORD_SIZE(TOOLTIP_ARG, 64);
GAUGE_RECORD_AT(TOOLTIP_ARG, source_var, 0);
GAUGE_RECORD_AT(TOOLTIP_ARG, scale, 32);
GAUGE_RECORD_AT(TOOLTIP_ARG, host_words, 40);
GAUGE_RECORD_AT(TOOLTIP_ARG, numeric_callback, 48);
GAUGE_RECORD_AT(TOOLTIP_ARG, id, 52);
GAUGE_RECORD_AT(TOOLTIP_ARG, string_callback, 56);

GAUGE_RECORD_SIZE(MOUSE_CALLBACK_WORD, 4);

/* Eleven 32-bit words. */
GAUGE_RECORD_SIZE(MOUSERECT, 44);
GAUGE_RECORD_AT(MOUSERECT, kind, 0);
GAUGE_RECORD_AT(MOUSERECT, x, 4);
GAUGE_RECORD_AT(MOUSERECT, y, 8);
GAUGE_RECORD_AT(MOUSERECT, width, 12);
GAUGE_RECORD_AT(MOUSERECT, height, 16);
GAUGE_RECORD_AT(MOUSERECT, cursor, 20);
GAUGE_RECORD_AT(MOUSERECT, help_id, 24);
GAUGE_RECORD_AT(MOUSERECT, mouse_flags, 28);
GAUGE_RECORD_AT(MOUSERECT, event_id, 32);
GAUGE_RECORD_AT(MOUSERECT, callback, 36);
GAUGE_RECORD_AT(MOUSERECT, tooltip_args, 40);

GAUGE_RECORD_SIZE(GAUGEHDR, 44);
GAUGE_RECORD_AT(GAUGEHDR, gauge_header_version, 0);
GAUGE_RECORD_AT(GAUGEHDR, gauge_name, 4);
GAUGE_RECORD_AT(GAUGEHDR, elements_list, 8);
GAUGE_RECORD_AT(GAUGEHDR, size_x_mm, 12);
GAUGE_RECORD_AT(GAUGEHDR, size_y_mm, 16);
GAUGE_RECORD_AT(GAUGEHDR, mouse_rect, 20);
GAUGE_RECORD_AT(GAUGEHDR, gauge_callback, 24);
GAUGE_RECORD_AT(GAUGEHDR, user_data, 28);
GAUGE_RECORD_AT(GAUGEHDR, parameters, 32);
GAUGE_RECORD_AT(GAUGEHDR, host_context, 36);
GAUGE_RECORD_AT(GAUGEHDR, host_flags, 40);

/* Each service at its documented byte offset of the table. */
GAUGE_RECORD_SIZE(PANEL_SLOT, 4);
GAUGE_RECORD_SIZE(PANEL_SERVICES, 4 * PANEL_SERVICE_SLOTS);
GAUGE_RECORD_AT(PANEL_SERVICES, slot[PANEL_SLOT_PANEL_WINDOW_TOGGLE], 0x8c);
GAUGE_RECORD_AT(PANEL_SERVICES, slot[PANEL_SLOT_TRIGGER_KEY_EVENT], 0x90);
GAUGE_RECORD_AT(PANEL_SERVICES, slot[PANEL_SLOT_LOOKUP_VAR], 0xa0);
GAUGE_RECORD_AT(PANEL_SERVICES, slot[PANEL_SLOT_CHECK_NAMED_VARIABLE], 0xcc);
GAUGE_RECORD_AT(PANEL_SERVICES, slot[PANEL_SLOT_GET_NAMED_VARIABLE_VALUE], 0xd4);
GAUGE_RECORD_AT(PANEL_SERVICES, slot[PANEL_SLOT_SET_NAMED_VARIABLE_VALUE], 0xdc);
GAUGE_RECORD_AT(PANEL_SERVICES, slot[PANEL_SLOT_EXECUTE_CALCULATOR_CODE], 0x114);

GAUGE_RECORD_SIZE(GAUGESLINKAGE, 24 + 4 * GAUGE_LIST_CAPACITY);
GAUGE_RECORD_AT(GAUGESLINKAGE, module_id, 0);
GAUGE_RECORD_AT(GAUGESLINKAGE, module_init, 4);
GAUGE_RECORD_AT(GAUGESLINKAGE, module_deinit, 8);
GAUGE_RECORD_AT(GAUGESLINKAGE, flags, 12);
GAUGE_RECORD_AT(GAUGESLINKAGE, status, 16);
GAUGE_RECORD_AT(GAUGESLINKAGE, module_version, 20);
GAUGE_RECORD_AT(GAUGESLINKAGE, gauge_header_ptr, 24);

/* Four 32-bit words. */
GAUGE_RECORD_SIZE(GAUGESIMPORT, 16);
GAUGE_RECORD_AT(GAUGESIMPORT, panels_id, 0);
GAUGE_RECORD_AT(GAUGESIMPORT, panels, 4);
GAUGE_RECORD_AT(GAUGESIMPORT, end_id, 8);
GAUGE_RECORD_AT(GAUGESIMPORT, end_ptr, 12);

#undef GAUGE_RECORD_AT
#undef GAUGE_RECORD_SIZE
#undef GAUGE_RECORD_CHECK
#endif

#endif
