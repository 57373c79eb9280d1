// Shorthands for the mouse-list records every gauge declares.
#ifndef ORVEX_MODULE_DECLARE_H
#define ORVEX_MODULE_DECLARE_H

#include "module/gauge_records.h"

// A parent box (0,0,0,0 = the whole gauge) with an optional help id.
#define MOUSE_PARENT(x, y, w, h, help_id) \
    { MOUSE_RECORD_PARENT, x, y, w, h, CURSOR_NONE, help_id, 0, 0, {nullptr}, nullptr }
#define MOUSE_PARENT_END \
    { MOUSE_RECORD_PARENT_END, 0, 0, 0, 0, CURSOR_NONE, 0, 0, 0, {nullptr}, nullptr }
#define MOUSE_END \
    { MOUSE_RECORD_END_OF_LIST, 0, 0, 0, 0, CURSOR_NONE, 0, 0, 0, {nullptr}, nullptr }

// A tooltip with a text and arguments, or one that shows the host's text number.
#define MOUSE_TOOLTIP_TEXT(text, arg_count, args) \
    { MOUSE_RECORD_TOOLTIP, 0, 0, 0, 0, CURSOR_NONE, 0, 0, arg_count, {.tooltip_text = text}, args }
#define MOUSE_TOOLTIP_HOST_TEXT(number) \
    { MOUSE_RECORD_TOOLTIP, 0, 0, 0, 0, CURSOR_NONE, number, 0, 0, {nullptr}, nullptr }

// A child that has the host send a key event, or that calls a mouse callback.
#define MOUSE_CHILD_EVENT(x, y, w, h, cursor, flags, event_id) \
    { MOUSE_RECORD_CHILD, x, y, w, h, cursor, 0, flags, event_id, {nullptr}, nullptr }
#define MOUSE_CHILD_CALLBACK(x, y, w, h, cursor, flags, function) \
    { MOUSE_RECORD_CHILD, x, y, w, h, cursor, 0, flags, 0, {function}, nullptr }

// A tooltip argument served by one callback.
#define TOOLTIP_ARG_NUMERIC(function) \
    { .numeric_callback = function }
#define TOOLTIP_ARG_STRING(function) \
    { .string_callback = function }

// A gauge header as this module declares every one: version 800, no legacy routines, a
// default width only, user data 0, the rest the host's.
#define GAUGE_HEADER(name, width_mm, elements, mouse, callback) \
    GAUGEHDR name = {                                           \
        .gauge_header_version = GAUGE_HEADER_VERSION,           \
        .gauge_name = #name,                                    \
        .elements_list = elements,                              \
        .size_x_mm = width_mm,                                  \
        .size_y_mm = 0,                                         \
        .mouse_rect = mouse,                                    \
        .gauge_callback = callback,                             \
        .user_data = 0,                                         \
        .parameters = nullptr,                                  \
    }

#endif
