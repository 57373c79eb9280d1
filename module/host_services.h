// The host's panel services as the gauges call them, and the host-window lookup.
#ifndef ORVEX_MODULE_HOST_SERVICES_H
#define ORVEX_MODULE_HOST_SERVICES_H

#include "module/gauge_records.h"

void panel_window_toggle(uint32_t window_id);
void trigger_key_event(uint32_t event_id, uint32_t value);
void lookup_var(MODULE_VAR* var);
// The variable's value now, through a private record set up and refreshed for this one read
// (for a callback that needs a variable other than its element's own source).
double read_module_var(int32_t id);
int32_t check_named_variable(const char* name);
double get_named_variable_value(int32_t id);
void set_named_variable_value(int32_t id, double value);
double execute_calculator_code(const char* code);
// The same into a variable of the caller's, as the host writes it (a host that gives no value
// leaves it as it was).
void execute_calculator_code(const char* code, double* result);

// Which simulator runs us (1 to 4), from the executable's base name.
int detect_host();
int detect_host_from_path(const char* executable_path);
// The simulator's main window, or null.
void* find_host_window();

#endif
