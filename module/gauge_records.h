/* The records a gauge module and its panel host share: headers, elements, mouse lists,
 * tooltips, callbacks and the panel-service table, in the simulator's published layout.
 * Plain C so both sides and both builds read them. The 32-bit Windows build lays every
 * record out byte for byte as the simulator reads it (packed to 4 bytes, host-owned fields
 * included, 0 in the file); the 64-bit Linux build keeps the same fields in the same order
 * with the compiler's natural alignment. 32-bit words stay 32-bit on every build. */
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

/* The simulator packs every record to 4 bytes: a double inside a record sits on a 4-byte
 * boundary, not the 8 the compiler would choose. */
#if defined(_WIN32) && !defined(_WIN64)
#pragma pack(push, 4)
#endif

typedef struct GAUGEHDR GAUGEHDR;
typedef struct ELEMENT_HEADER ELEMENT_HEADER;
typedef struct MOUSERECT MOUSERECT;

/* A slot that names one simulation variable and receives its value. The host's value is a
 * union of 8 bytes; every variable this module reads is a number, so the slot holds the
 * union's double. */
typedef struct MODULE_VAR {
    int32_t id;       /* variable number, 0 = none */
    void* var_ptr;    /* host-owned */
    int32_t var_type; /* host-owned */
    double var_value; /* current value */
    double var_old;   /* previous value */
} MODULE_VAR;

/* A needle calibration point: the needle points at (x, y) for value. */
typedef struct NONLINEARITY {
    int32_t x; /* the point, in gauge pixels */
    int32_t y;
    double value;
    double degrees; /* always 0 in a declaration; the host computes the angle */
} NONLINEARITY;

/* One failure record; a list ends with key 0. */
typedef struct FAILURE_RECORD {
    int32_t key;
    int32_t action;
    void* reserved;
} FAILURE_RECORD;

typedef struct PIXPOINT {
    int32_t x;
    int32_t y;
} PIXPOINT;

/* Four pointers the host keeps its pictures of an element in. */
typedef struct IMAGE_SET {
    void* images[4];
} IMAGE_SET;

typedef struct GAUGE_GUID {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
} GAUGE_GUID;

/* Fields common to every element kind, first in every element record. */
struct ELEMENT_HEADER {
    int32_t kind;        /* ELEMENT_KIND */
    int32_t resource_id; /* bitmap id; -1 for strings */
    PIXPOINT position;
    PIXPOINT previous_position;       /* host-owned */
    PIXPOINT second_point;            /* needle: pivot in bitmap; sprite: texture centre */
    GAUGEHDR* gauge;                  /* owning gauge header */
    ELEMENT_HEADER* previous_element; /* host-owned */
    ELEMENT_HEADER** children;        /* null-terminated element list, or null */
    FAILURE_RECORD* failures;         /* list ending with key 0, or null */
    uint32_t image_flags;
    uint32_t instrument_flags; /* special instrumentation */
    uint32_t reserved;
};

typedef struct ELEMENT_STATIC_IMAGE_REC ELEMENT_STATIC_IMAGE_REC;
typedef struct ELEMENT_NEEDLE_REC ELEMENT_NEEDLE_REC;
typedef struct ELEMENT_STRING_REC ELEMENT_STRING_REC;
typedef struct ELEMENT_SLIDER_REC ELEMENT_SLIDER_REC;
typedef struct ELEMENT_ICON_REC ELEMENT_ICON_REC;
typedef struct ELEMENT_MOVING_IMAGE_REC ELEMENT_MOVING_IMAGE_REC;
typedef struct ELEMENT_SPRITE_REC ELEMENT_SPRITE_REC;

/* Element callbacks: the result replaces the source value. Each sits in its record's
 * update-callback slot. */
typedef double(GAUGE_CALLBACK* NEEDLE_CALLBACK)(ELEMENT_NEEDLE_REC* needle);
typedef double(GAUGE_CALLBACK* STRING_CALLBACK)(ELEMENT_STRING_REC* string);
typedef double(GAUGE_CALLBACK* SLIDER_CALLBACK)(ELEMENT_SLIDER_REC* slider);
typedef double(GAUGE_CALLBACK* ICON_CALLBACK)(ELEMENT_ICON_REC* icon);
typedef double(GAUGE_CALLBACK* MOVING_IMAGE_CALLBACK)(ELEMENT_MOVING_IMAGE_REC* moving);
typedef double(GAUGE_CALLBACK* SPRITE_CALLBACK)(ELEMENT_SPRITE_REC* sprite);

/* Every field past the ones a declaration fills is host-owned (0 in the file): the host
 * keeps its work there, so each record must be whole or the host would write over the
 * next one. */

struct ELEMENT_STATIC_IMAGE_REC {
    ELEMENT_HEADER header;
    IMAGE_SET image_data;
    void* save_buffer;
    void* hdc;
    void* hbmp;
    void* reserved1;
    void* reserved2;
};

struct ELEMENT_NEEDLE_REC {
    ELEMENT_HEADER header;
    MODULE_VAR source_var;
    void* source_var_cb;
    void* display_value_fn;
    void* angle_fn;
    void* lag_fn;
    PIXPOINT reference;
    NONLINEARITY* nonlinearity; /* the calibration table, no terminator */
    uint32_t nonlinearity_count;
    int32_t max_degrees_per_tick; /* 0 = no limit */
    double readout_goal;
    double theta_goal;
    double theta;
    PIXPOINT reference_old;
    PIXPOINT o0;
    PIXPOINT o1;
    PIXPOINT o2;
    PIXPOINT o3;
    IMAGE_SET needle_data;
    void* texture_data;
    uint32_t texture_handle;
    void* save_buffer;
    PIXPOINT save_position;
    NEEDLE_CALLBACK callback; /* update callback */
    PIXPOINT save_size;
};

/* A face name longer than the inline field holds is cut to its 31 characters. */
#define STRING_FONT_NAME_BYTES 32

struct ELEMENT_STRING_REC {
    ELEMENT_HEADER header;
    MODULE_VAR source_var[3];
    double save_var[3];
    void* source_var_cb[3];
    void* source_fn;
    char* string; /* host-allocated buffer of max_chars + 1 bytes */
    char* string_old;
    int32_t box_width; /* the image size: the text box */
    int32_t box_height;
    void* string_data;
    void* save_buffer;
    uint32_t fg_color; /* 0x00BBGGRR */
    uint32_t bg_color;
    uint32_t hilite_color;
    void* hdc;
    void* hfont;
    void* reserved1;
    void* hbmp;
    void* reserved2;
    void* hbrush;
    void* reserved3;
    char font_name[STRING_FONT_NAME_BYTES]; /* the face, null-terminated */
    int32_t font_weight;                    /* 400 or 700 */
    uint8_t font_charset;
    uint32_t draw_text_format;
    uint16_t max_chars; /* maximum string length */
    uint16_t char_width;
    int16_t sel_str;
    int16_t sel_end;
    void* seq;
    int32_t save_global_seq;
    int32_t char_height;
    STRING_CALLBACK callback; /* update callback */
    int32_t use_user_color;
    uint32_t user_color;
};

struct ELEMENT_SLIDER_REC {
    ELEMENT_HEADER header;
    MODULE_VAR source_var_x;
    void* source_var_x_cb;
    double scale_x;
    void* lag_fn_x;
    MODULE_VAR source_var_y;
    void* source_var_y_cb;
    double scale_y;
    void* lag_fn_y;
    IMAGE_SET slider_data;
    void* save_buffer;
    SLIDER_CALLBACK callback_x; /* update callbacks */
    SLIDER_CALLBACK callback_y;
    double previous_x;
    double previous_y;
};

struct ELEMENT_ICON_REC {
    ELEMENT_HEADER header;
    MODULE_VAR source_var;
    void* source_var_cb;
    int32_t switch_type;  /* 0: the value selects the icon directly */
    int32_t switch_count; /* 0 */
    double scale;
    int32_t offset;
    int32_t num_icons; /* number of icons */
    int32_t cur_icon;
    int32_t dst_icon;
    void* picon_data;
    void* save_buffer;
    ICON_CALLBACK callback; /* update callback */
    int32_t reserved1;
};

struct ELEMENT_MOVING_IMAGE_REC {
    ELEMENT_HEADER header;
    MODULE_VAR source_var_x;
    void* source_var_x_cb;
    double min_x;
    double max_x;
    void* lag_x;
    MODULE_VAR source_var_y;
    void* source_var_y_cb;
    double min_y;
    double max_y;
    void* lag_y;
    double scale_x;
    double scale_y;
    double offset_x;
    double offset_y;
    PIXPOINT save_position;
    IMAGE_SET image_data;
    IMAGE_SET local_mask_data;
    void* mask_data;
    void* save_buffer;
    MOVING_IMAGE_CALLBACK callback_x; /* update callbacks */
    MOVING_IMAGE_CALLBACK callback_y;
    double previous_x;
    double previous_y;
};

struct ELEMENT_SPRITE_REC {
    ELEMENT_HEADER header;
    MODULE_VAR source_var_x;
    void* source_var_x_cb;
    double scale_x;
    MODULE_VAR source_var_y;
    void* source_var_y_cb;
    double scale_y;
    MODULE_VAR source_var_0; /* rotation */
    void* source_var_0_cb;
    double scale_0;
    float texture_scale_x;
    float texture_scale_y;
    PIXPOINT reference;
    PIXPOINT reference_old;
    PIXPOINT o0;
    PIXPOINT o1;
    PIXPOINT o2;
    PIXPOINT o3;
    PIXPOINT os0;
    PIXPOINT os1;
    PIXPOINT os2;
    PIXPOINT os3;
    IMAGE_SET sprite_data;
    void* texture_data;
    uint32_t texture_handle;
    IMAGE_SET local_mask_data;
    void* mask_data;
    void* save_buffer;
    SPRITE_CALLBACK callback_x; /* update callbacks */
    SPRITE_CALLBACK callback_y;
    SPRITE_CALLBACK callback_0;
    double previous_x;
    double previous_y;
    double previous_0;
};

/* What a mouse callback is given (the host's mouse-callback record). */
typedef struct CLICK_RECORD {
    int32_t x; /* relative to the child box */
    int32_t y;
    GAUGEHDR* gauge; /* the user-data word: the gauge's header */
    MOUSERECT* rect; /* the child clicked */
    PIXPOINT screen_point;
    void* reserved;
} CLICK_RECORD;

typedef int32_t(GAUGE_CALLBACK* MOUSE_CALLBACK)(CLICK_RECORD* click, uint32_t mouse_flags);

/* Tooltip argument callbacks: number, identifier, text, variable slot, gauge. */
typedef double(GAUGE_CALLBACK* TOOLTIP_NUMERIC_CALLBACK)(double number, uint32_t id,
                                                         const char* text, MODULE_VAR* var,
                                                         GAUGEHDR* gauge);
typedef const char*(GAUGE_CALLBACK* TOOLTIP_STRING_CALLBACK)(double number, uint32_t id,
                                                             const char* text, MODULE_VAR* var,
                                                             GAUGEHDR* gauge);

/* One tooltip argument (the host's mouse argument). */
typedef struct TOOLTIP_ARG {
    MODULE_VAR source_var;
    double scale;
    void* numeric_table;
    uint32_t numeric_table_size;
    void* id_table;
    uint32_t id_table_size;
    void* string_table;
    uint32_t string_table_size;
    TOOLTIP_NUMERIC_CALLBACK numeric_callback;
    void* id_callback; /* the identifier word; 0 in this module */
    TOOLTIP_STRING_CALLBACK string_callback;
} TOOLTIP_ARG;

/* A mouse child's callback word, or a tooltip record's text pointer. */
typedef union MOUSE_CALLBACK_WORD {
    MOUSE_CALLBACK callback;
    const char* tooltip_text;
} MOUSE_CALLBACK_WORD;

struct MOUSERECT {
    int32_t kind; /* MOUSE_RECORD_KIND */
    int32_t x;    /* the relative box: x, y, width, height */
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t cursor;
    uint32_t help_id; /* tooltip records: host tooltip text number */
    uint32_t mouse_flags;
    uint32_t event_id;               /* tooltip records: number of arguments */
    MOUSE_CALLBACK_WORD callback;    /* mouse function; tooltip records: the text */
    const TOOLTIP_ARG* tooltip_args; /* api data */
};

typedef void(GAUGE_CALLBACK* GAUGE_SERVICE_CALLBACK)(GAUGEHDR* gauge, int32_t service_id,
                                                     uintptr_t extra_data);
/* The routines of older gauge header versions; a version-800 module leaves them null. */
typedef void(GAUGE_CALLBACK* LEGACY_GAUGE_ROUTINE)(void);

struct GAUGEHDR {
    uint32_t gauge_header_version; /* 800 */
    const char* gauge_name;
    ELEMENT_HEADER** elements_list; /* root element list */
    LEGACY_GAUGE_ROUTINE query_routine;
    LEGACY_GAUGE_ROUTINE install_routine;
    LEGACY_GAUGE_ROUTINE initialize_routine;
    LEGACY_GAUGE_ROUTINE update_routine;
    LEGACY_GAUGE_ROUTINE generate_routine;
    LEGACY_GAUGE_ROUTINE draw_routine;
    LEGACY_GAUGE_ROUTINE kill_routine;
    void* reserved1;
    uint32_t size_x_mm; /* default width */
    uint32_t size_y_mm; /* default height, 0 */
    float x_adjust;
    float y_adjust;
    void* reserved2;
    void* reserved3;
    PIXPOINT position;
    void* reserved4;
    MOUSERECT* mouse_rect;
    GAUGE_SERVICE_CALLBACK gauge_callback;
    uint32_t user_data;
    char* parameters; /* the panel's parameter string, set by the host */
    char* usage;
    int32_t reserved5;
    void* reserved6;
    PIXPOINT size;
    double user_area[10];
    uint32_t flags;
    void* reserved7;
    GAUGE_GUID guid;
    uint32_t key_id;
    void* serialize_size_callback;
    void* serialize_callback;
    void* deserialize_callback;
    void* event_size_callback;
    void* process_event_callback;
    PIXPOINT original_position;
};

/* ---- the panel-service table ------------------------------------------------------- */

typedef int32_t(GAUGE_CALLBACK* PANEL_WINDOW_TOGGLE_FN)(uint32_t window_id);
typedef int32_t(GAUGE_CALLBACK* TRIGGER_KEY_EVENT_FN)(uint32_t event_id, uint32_t value);
typedef void(GAUGE_CALLBACK* LOOKUP_VAR_FN)(MODULE_VAR* var);
typedef int32_t(GAUGE_CALLBACK* CHECK_NAMED_VARIABLE_FN)(const char* name);
typedef double(GAUGE_CALLBACK* GET_NAMED_VARIABLE_VALUE_FN)(int32_t id);
typedef void(GAUGE_CALLBACK* SET_NAMED_VARIABLE_VALUE_FN)(int32_t id, double value);
typedef int32_t(GAUGE_CALLBACK* EXECUTE_CALCULATOR_CODE_FN)(const char* code, double* fvalue,
                                                            int32_t* ivalue, const char** svalue);

/* A service documented at byte offset N of the 32-bit table sits in slot N/4. The table
 * is 86 words: a module header of six, then the services. */
#define PANEL_SLOT_PANEL_WINDOW_TOGGLE (0x8c / 4)
#define PANEL_SLOT_TRIGGER_KEY_EVENT (0x90 / 4)
#define PANEL_SLOT_LOOKUP_VAR (0xa0 / 4)
#define PANEL_SLOT_CHECK_NAMED_VARIABLE (0xcc / 4)
#define PANEL_SLOT_GET_NAMED_VARIABLE_VALUE (0xd4 / 4)
#define PANEL_SLOT_SET_NAMED_VARIABLE_VALUE (0xdc / 4)
#define PANEL_SLOT_EXECUTE_CALCULATOR_CODE (0x114 / 4)
#define PANEL_SERVICE_SLOTS 86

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

/* The host's panels table. */
typedef struct PANEL_SERVICES {
    PANEL_SLOT slot[PANEL_SERVICE_SLOTS];
} PANEL_SERVICES;

/* ---- the two exports --------------------------------------------------------------- */

typedef void(GAUGE_CALLBACK* MODULE_ENTRY_FN)(void);

typedef struct GAUGESLINKAGE {
    uint32_t module_id; /* 0x13 */
    MODULE_ENTRY_FN module_init;
    MODULE_ENTRY_FN module_deinit;
    uint32_t flags;
    uint32_t priority;
    uint32_t module_version; /* 0x900 */
    GAUGEHDR* gauge_header_ptr[GAUGE_LIST_CAPACITY];
} GAUGESLINKAGE;

typedef struct GAUGESIMPORT {
    uint32_t panels_id;     /* 0x0F */
    PANEL_SERVICES* panels; /* filled by the host */
    uint32_t end_id;        /* 0 */
    void* end_ptr;          /* null */
} GAUGESIMPORT;

#if defined(_WIN32) && !defined(_WIN64)
#pragma pack(pop)
#endif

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
 * A 32-bit host reads these records byte for byte, at the sizes and offsets of its
 * published interface: every record's size and every field's offset is checked here, so a
 * field out of place fails the Windows build rather than a simulator. */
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
#define GAUGE_RECORD_FIELD(record, field, offset, bytes)       \
    GAUGE_RECORD_AT(record, field, offset);                    \
    GAUGE_RECORD_CHECK(sizeof(((record*)0)->field) == (bytes), \
                       #record "." #field " is " #bytes " bytes")

GAUGE_RECORD_SIZE(IMAGE_SET, 16);
GAUGE_RECORD_SIZE(GAUGE_GUID, 16);
GAUGE_RECORD_SIZE(MOUSE_CALLBACK_WORD, 4);

GAUGE_RECORD_SIZE(MODULE_VAR, 28);
GAUGE_RECORD_FIELD(MODULE_VAR, id, 0, 4);
GAUGE_RECORD_FIELD(MODULE_VAR, var_ptr, 4, 4);
GAUGE_RECORD_FIELD(MODULE_VAR, var_type, 8, 4);
GAUGE_RECORD_FIELD(MODULE_VAR, var_value, 12, 8);
GAUGE_RECORD_FIELD(MODULE_VAR, var_old, 20, 8);

GAUGE_RECORD_SIZE(NONLINEARITY, 24);
GAUGE_RECORD_FIELD(NONLINEARITY, x, 0, 4);
GAUGE_RECORD_FIELD(NONLINEARITY, y, 4, 4);
GAUGE_RECORD_FIELD(NONLINEARITY, value, 8, 8);
GAUGE_RECORD_FIELD(NONLINEARITY, degrees, 16, 8);

GAUGE_RECORD_SIZE(FAILURE_RECORD, 12);
GAUGE_RECORD_FIELD(FAILURE_RECORD, key, 0, 4);
GAUGE_RECORD_FIELD(FAILURE_RECORD, action, 4, 4);
GAUGE_RECORD_FIELD(FAILURE_RECORD, reserved, 8, 4);

GAUGE_RECORD_SIZE(PIXPOINT, 8);
GAUGE_RECORD_FIELD(PIXPOINT, x, 0, 4);
GAUGE_RECORD_FIELD(PIXPOINT, y, 4, 4);

GAUGE_RECORD_SIZE(GAUGEHDR, 252);
GAUGE_RECORD_FIELD(GAUGEHDR, gauge_header_version, 0, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, gauge_name, 4, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, elements_list, 8, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, query_routine, 12, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, install_routine, 16, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, initialize_routine, 20, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, update_routine, 24, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, generate_routine, 28, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, draw_routine, 32, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, kill_routine, 36, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, reserved1, 40, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, size_x_mm, 44, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, size_y_mm, 48, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, x_adjust, 52, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, y_adjust, 56, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, reserved2, 60, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, reserved3, 64, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, position, 68, 8);
GAUGE_RECORD_FIELD(GAUGEHDR, reserved4, 76, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, mouse_rect, 80, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, gauge_callback, 84, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, user_data, 88, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, parameters, 92, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, usage, 96, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, reserved5, 100, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, reserved6, 104, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, size, 108, 8);
GAUGE_RECORD_FIELD(GAUGEHDR, user_area, 116, 80);
GAUGE_RECORD_FIELD(GAUGEHDR, flags, 196, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, reserved7, 200, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, guid, 204, 16);
GAUGE_RECORD_FIELD(GAUGEHDR, key_id, 220, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, serialize_size_callback, 224, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, serialize_callback, 228, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, deserialize_callback, 232, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, event_size_callback, 236, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, process_event_callback, 240, 4);
GAUGE_RECORD_FIELD(GAUGEHDR, original_position, 244, 8);

GAUGE_RECORD_SIZE(ELEMENT_HEADER, 60);
GAUGE_RECORD_FIELD(ELEMENT_HEADER, kind, 0, 4);
GAUGE_RECORD_FIELD(ELEMENT_HEADER, resource_id, 4, 4);
GAUGE_RECORD_FIELD(ELEMENT_HEADER, position, 8, 8);
GAUGE_RECORD_FIELD(ELEMENT_HEADER, previous_position, 16, 8);
GAUGE_RECORD_FIELD(ELEMENT_HEADER, second_point, 24, 8);
GAUGE_RECORD_FIELD(ELEMENT_HEADER, gauge, 32, 4);
GAUGE_RECORD_FIELD(ELEMENT_HEADER, previous_element, 36, 4);
GAUGE_RECORD_FIELD(ELEMENT_HEADER, children, 40, 4);
GAUGE_RECORD_FIELD(ELEMENT_HEADER, failures, 44, 4);
GAUGE_RECORD_FIELD(ELEMENT_HEADER, image_flags, 48, 4);
GAUGE_RECORD_FIELD(ELEMENT_HEADER, instrument_flags, 52, 4);
GAUGE_RECORD_FIELD(ELEMENT_HEADER, reserved, 56, 4);

GAUGE_RECORD_SIZE(ELEMENT_STATIC_IMAGE_REC, 96);
GAUGE_RECORD_FIELD(ELEMENT_STATIC_IMAGE_REC, header, 0, 60);
GAUGE_RECORD_FIELD(ELEMENT_STATIC_IMAGE_REC, image_data, 60, 16);
GAUGE_RECORD_FIELD(ELEMENT_STATIC_IMAGE_REC, save_buffer, 76, 4);
GAUGE_RECORD_FIELD(ELEMENT_STATIC_IMAGE_REC, hdc, 80, 4);
GAUGE_RECORD_FIELD(ELEMENT_STATIC_IMAGE_REC, hbmp, 84, 4);
GAUGE_RECORD_FIELD(ELEMENT_STATIC_IMAGE_REC, reserved1, 88, 4);
GAUGE_RECORD_FIELD(ELEMENT_STATIC_IMAGE_REC, reserved2, 92, 4);

GAUGE_RECORD_SIZE(ELEMENT_NEEDLE_REC, 236);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, header, 0, 60);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, source_var, 60, 28);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, source_var_cb, 88, 4);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, display_value_fn, 92, 4);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, angle_fn, 96, 4);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, lag_fn, 100, 4);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, reference, 104, 8);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, nonlinearity, 112, 4);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, nonlinearity_count, 116, 4);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, max_degrees_per_tick, 120, 4);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, readout_goal, 124, 8);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, theta_goal, 132, 8);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, theta, 140, 8);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, reference_old, 148, 8);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, o0, 156, 8);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, o1, 164, 8);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, o2, 172, 8);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, o3, 180, 8);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, needle_data, 188, 16);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, texture_data, 204, 4);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, texture_handle, 208, 4);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, save_buffer, 212, 4);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, save_position, 216, 8);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, callback, 224, 4);
GAUGE_RECORD_FIELD(ELEMENT_NEEDLE_REC, save_size, 228, 8);

GAUGE_RECORD_SIZE(ELEMENT_STRING_REC, 324);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, header, 0, 60);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, source_var, 60, 84);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, save_var, 144, 24);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, source_var_cb, 168, 12);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, source_fn, 180, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, string, 184, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, string_old, 188, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, box_width, 192, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, box_height, 196, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, string_data, 200, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, save_buffer, 204, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, fg_color, 208, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, bg_color, 212, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, hilite_color, 216, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, hdc, 220, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, hfont, 224, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, reserved1, 228, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, hbmp, 232, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, reserved2, 236, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, hbrush, 240, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, reserved3, 244, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, font_name, 248, 32);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, font_weight, 280, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, font_charset, 284, 1);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, draw_text_format, 288, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, max_chars, 292, 2);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, char_width, 294, 2);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, sel_str, 296, 2);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, sel_end, 298, 2);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, seq, 300, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, save_global_seq, 304, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, char_height, 308, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, callback, 312, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, use_user_color, 316, 4);
GAUGE_RECORD_FIELD(ELEMENT_STRING_REC, user_color, 320, 4);

GAUGE_RECORD_SIZE(ELEMENT_SLIDER_REC, 192);
GAUGE_RECORD_FIELD(ELEMENT_SLIDER_REC, header, 0, 60);
GAUGE_RECORD_FIELD(ELEMENT_SLIDER_REC, source_var_x, 60, 28);
GAUGE_RECORD_FIELD(ELEMENT_SLIDER_REC, source_var_x_cb, 88, 4);
GAUGE_RECORD_FIELD(ELEMENT_SLIDER_REC, scale_x, 92, 8);
GAUGE_RECORD_FIELD(ELEMENT_SLIDER_REC, lag_fn_x, 100, 4);
GAUGE_RECORD_FIELD(ELEMENT_SLIDER_REC, source_var_y, 104, 28);
GAUGE_RECORD_FIELD(ELEMENT_SLIDER_REC, source_var_y_cb, 132, 4);
GAUGE_RECORD_FIELD(ELEMENT_SLIDER_REC, scale_y, 136, 8);
GAUGE_RECORD_FIELD(ELEMENT_SLIDER_REC, lag_fn_y, 144, 4);
GAUGE_RECORD_FIELD(ELEMENT_SLIDER_REC, slider_data, 148, 16);
GAUGE_RECORD_FIELD(ELEMENT_SLIDER_REC, save_buffer, 164, 4);
GAUGE_RECORD_FIELD(ELEMENT_SLIDER_REC, callback_x, 168, 4);
GAUGE_RECORD_FIELD(ELEMENT_SLIDER_REC, callback_y, 172, 4);
GAUGE_RECORD_FIELD(ELEMENT_SLIDER_REC, previous_x, 176, 8);
GAUGE_RECORD_FIELD(ELEMENT_SLIDER_REC, previous_y, 184, 8);

GAUGE_RECORD_SIZE(ELEMENT_ICON_REC, 140);
GAUGE_RECORD_FIELD(ELEMENT_ICON_REC, header, 0, 60);
GAUGE_RECORD_FIELD(ELEMENT_ICON_REC, source_var, 60, 28);
GAUGE_RECORD_FIELD(ELEMENT_ICON_REC, source_var_cb, 88, 4);
GAUGE_RECORD_FIELD(ELEMENT_ICON_REC, switch_type, 92, 4);
GAUGE_RECORD_FIELD(ELEMENT_ICON_REC, switch_count, 96, 4);
GAUGE_RECORD_FIELD(ELEMENT_ICON_REC, scale, 100, 8);
GAUGE_RECORD_FIELD(ELEMENT_ICON_REC, offset, 108, 4);
GAUGE_RECORD_FIELD(ELEMENT_ICON_REC, num_icons, 112, 4);
GAUGE_RECORD_FIELD(ELEMENT_ICON_REC, cur_icon, 116, 4);
GAUGE_RECORD_FIELD(ELEMENT_ICON_REC, dst_icon, 120, 4);
GAUGE_RECORD_FIELD(ELEMENT_ICON_REC, picon_data, 124, 4);
GAUGE_RECORD_FIELD(ELEMENT_ICON_REC, save_buffer, 128, 4);
GAUGE_RECORD_FIELD(ELEMENT_ICON_REC, callback, 132, 4);
GAUGE_RECORD_FIELD(ELEMENT_ICON_REC, reserved1, 136, 4);

GAUGE_RECORD_SIZE(ELEMENT_MOVING_IMAGE_REC, 268);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, header, 0, 60);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, source_var_x, 60, 28);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, source_var_x_cb, 88, 4);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, min_x, 92, 8);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, max_x, 100, 8);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, lag_x, 108, 4);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, source_var_y, 112, 28);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, source_var_y_cb, 140, 4);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, min_y, 144, 8);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, max_y, 152, 8);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, lag_y, 160, 4);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, scale_x, 164, 8);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, scale_y, 172, 8);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, offset_x, 180, 8);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, offset_y, 188, 8);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, save_position, 196, 8);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, image_data, 204, 16);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, local_mask_data, 220, 16);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, mask_data, 236, 4);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, save_buffer, 240, 4);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, callback_x, 244, 4);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, callback_y, 248, 4);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, previous_x, 252, 8);
GAUGE_RECORD_FIELD(ELEMENT_MOVING_IMAGE_REC, previous_y, 260, 8);

GAUGE_RECORD_SIZE(ELEMENT_SPRITE_REC, 352);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, header, 0, 60);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, source_var_x, 60, 28);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, source_var_x_cb, 88, 4);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, scale_x, 92, 8);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, source_var_y, 100, 28);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, source_var_y_cb, 128, 4);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, scale_y, 132, 8);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, source_var_0, 140, 28);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, source_var_0_cb, 168, 4);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, scale_0, 172, 8);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, texture_scale_x, 180, 4);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, texture_scale_y, 184, 4);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, reference, 188, 8);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, reference_old, 196, 8);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, o0, 204, 8);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, o1, 212, 8);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, o2, 220, 8);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, o3, 228, 8);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, os0, 236, 8);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, os1, 244, 8);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, os2, 252, 8);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, os3, 260, 8);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, sprite_data, 268, 16);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, texture_data, 284, 4);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, texture_handle, 288, 4);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, local_mask_data, 292, 16);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, mask_data, 308, 4);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, save_buffer, 312, 4);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, callback_x, 316, 4);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, callback_y, 320, 4);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, callback_0, 324, 4);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, previous_x, 328, 8);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, previous_y, 336, 8);
GAUGE_RECORD_FIELD(ELEMENT_SPRITE_REC, previous_0, 344, 8);

GAUGE_RECORD_SIZE(MOUSERECT, 44);
GAUGE_RECORD_FIELD(MOUSERECT, kind, 0, 4);
GAUGE_RECORD_FIELD(MOUSERECT, x, 4, 4);
GAUGE_RECORD_FIELD(MOUSERECT, y, 8, 4);
GAUGE_RECORD_FIELD(MOUSERECT, width, 12, 4);
GAUGE_RECORD_FIELD(MOUSERECT, height, 16, 4);
GAUGE_RECORD_FIELD(MOUSERECT, cursor, 20, 4);
GAUGE_RECORD_FIELD(MOUSERECT, help_id, 24, 4);
GAUGE_RECORD_FIELD(MOUSERECT, mouse_flags, 28, 4);
GAUGE_RECORD_FIELD(MOUSERECT, event_id, 32, 4);
GAUGE_RECORD_FIELD(MOUSERECT, callback, 36, 4);
GAUGE_RECORD_FIELD(MOUSERECT, tooltip_args, 40, 4);

GAUGE_RECORD_SIZE(CLICK_RECORD, 28);
GAUGE_RECORD_FIELD(CLICK_RECORD, x, 0, 4);
GAUGE_RECORD_FIELD(CLICK_RECORD, y, 4, 4);
GAUGE_RECORD_FIELD(CLICK_RECORD, gauge, 8, 4);
GAUGE_RECORD_FIELD(CLICK_RECORD, rect, 12, 4);
GAUGE_RECORD_FIELD(CLICK_RECORD, screen_point, 16, 8);
GAUGE_RECORD_FIELD(CLICK_RECORD, reserved, 24, 4);

GAUGE_RECORD_SIZE(TOOLTIP_ARG, 72);
GAUGE_RECORD_FIELD(TOOLTIP_ARG, source_var, 0, 28);
GAUGE_RECORD_FIELD(TOOLTIP_ARG, scale, 28, 8);
GAUGE_RECORD_FIELD(TOOLTIP_ARG, numeric_table, 36, 4);
GAUGE_RECORD_FIELD(TOOLTIP_ARG, numeric_table_size, 40, 4);
GAUGE_RECORD_FIELD(TOOLTIP_ARG, id_table, 44, 4);
GAUGE_RECORD_FIELD(TOOLTIP_ARG, id_table_size, 48, 4);
GAUGE_RECORD_FIELD(TOOLTIP_ARG, string_table, 52, 4);
GAUGE_RECORD_FIELD(TOOLTIP_ARG, string_table_size, 56, 4);
GAUGE_RECORD_FIELD(TOOLTIP_ARG, numeric_callback, 60, 4);
GAUGE_RECORD_FIELD(TOOLTIP_ARG, id_callback, 64, 4);
GAUGE_RECORD_FIELD(TOOLTIP_ARG, string_callback, 68, 4);

/* The panels table, each service this module calls at its offset. */
GAUGE_RECORD_SIZE(PANEL_SLOT, 4);
GAUGE_RECORD_SIZE(PANEL_SERVICES, 344);
GAUGE_RECORD_AT(PANEL_SERVICES, slot[PANEL_SLOT_PANEL_WINDOW_TOGGLE], 140);
GAUGE_RECORD_AT(PANEL_SERVICES, slot[PANEL_SLOT_TRIGGER_KEY_EVENT], 144);
GAUGE_RECORD_AT(PANEL_SERVICES, slot[PANEL_SLOT_LOOKUP_VAR], 160);
GAUGE_RECORD_AT(PANEL_SERVICES, slot[PANEL_SLOT_CHECK_NAMED_VARIABLE], 204);
GAUGE_RECORD_AT(PANEL_SERVICES, slot[PANEL_SLOT_GET_NAMED_VARIABLE_VALUE], 212);
GAUGE_RECORD_AT(PANEL_SERVICES, slot[PANEL_SLOT_SET_NAMED_VARIABLE_VALUE], 220);
GAUGE_RECORD_AT(PANEL_SERVICES, slot[PANEL_SLOT_EXECUTE_CALCULATOR_CODE], 276);

/* The documented head of 28 bytes; the gauge list runs on to its closing null. */
GAUGE_RECORD_SIZE(GAUGESLINKAGE, 24 + 4 * GAUGE_LIST_CAPACITY);
GAUGE_RECORD_FIELD(GAUGESLINKAGE, module_id, 0, 4);
GAUGE_RECORD_FIELD(GAUGESLINKAGE, module_init, 4, 4);
GAUGE_RECORD_FIELD(GAUGESLINKAGE, module_deinit, 8, 4);
GAUGE_RECORD_FIELD(GAUGESLINKAGE, flags, 12, 4);
GAUGE_RECORD_FIELD(GAUGESLINKAGE, priority, 16, 4);
GAUGE_RECORD_FIELD(GAUGESLINKAGE, module_version, 20, 4);
GAUGE_RECORD_FIELD(GAUGESLINKAGE, gauge_header_ptr[0], 24, 4);

/* Four 32-bit words: the panel-services entry and the closing null entry. */
GAUGE_RECORD_SIZE(GAUGESIMPORT, 16);
GAUGE_RECORD_FIELD(GAUGESIMPORT, panels_id, 0, 4);
GAUGE_RECORD_FIELD(GAUGESIMPORT, panels, 4, 4);
GAUGE_RECORD_FIELD(GAUGESIMPORT, end_id, 8, 4);
GAUGE_RECORD_FIELD(GAUGESIMPORT, end_ptr, 12, 4);
#undef GAUGE_RECORD_FIELD
#undef GAUGE_RECORD_AT
#undef GAUGE_RECORD_SIZE
#undef GAUGE_RECORD_CHECK
#endif

#endif
