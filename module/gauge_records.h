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

#endif
