// Every panel service call goes through the table the host stored in ImportTable.
#include "module/host_services.h"

#include <cstring>

#include "platform/platform.h"

// Thin wrappers forward each request to one fixed slot of the host's table, while a separate pair
// of functions tells the simulators apart by the name of their executable. The table pointer is
// read anew on each call and not tested, so ImportTable must be filled before a wrapper runs. The
// window lookup builds on the detection, which needs no table.
extern "C" GAUGESIMPORT ImportTable;

namespace {

const PANEL_SLOT& slot(int index) { return ImportTable.panels->slot[index]; }

}  // namespace

void panel_window_toggle(uint32_t window_id) {
    slot(PANEL_SLOT_PANEL_WINDOW_TOGGLE).panel_window_toggle(window_id);
}

void trigger_key_event(uint32_t event_id, uint32_t value) {
    slot(PANEL_SLOT_TRIGGER_KEY_EVENT).trigger_key_event(event_id, value);
}

void lookup_var(MODULE_VAR* var) { slot(PANEL_SLOT_LOOKUP_VAR).lookup_var(var); }

double read_module_var(int32_t id) {
    MODULE_VAR var = {};
    var.id = id;
    lookup_var(&var);
    return var.var_value;
}

int32_t check_named_variable(const char* name) {
    return slot(PANEL_SLOT_CHECK_NAMED_VARIABLE).check_named_variable(name);
}

double get_named_variable_value(int32_t id) {
    return slot(PANEL_SLOT_GET_NAMED_VARIABLE_VALUE).get_named_variable_value(id);
}

void set_named_variable_value(int32_t id, double value) {
    slot(PANEL_SLOT_SET_NAMED_VARIABLE_VALUE).set_named_variable_value(id, value);
}

void execute_calculator_code(const char* code, double* result) {
    slot(PANEL_SLOT_EXECUTE_CALCULATOR_CODE)
        .execute_calculator_code(code, result, nullptr, nullptr);
}

double execute_calculator_code(const char* code) {
    double value = 0.0;
    execute_calculator_code(code, &value);
    return value;
}

int detect_host_from_path(const char* executable_path) {
    // Base name: past the drive and directory, up to the extension.
    const char* base = executable_path;
    for (const char* p = executable_path; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
    }
    size_t length = std::strlen(base);
    // The search starts at the base name, so a dot in a directory name cuts nothing; without a dot
    // the whole name counts.
    if (const char* dot = std::strrchr(base, '.'); dot != nullptr) {
        length = static_cast<size_t>(dot - base);
    }
    const auto at = [&](size_t index, char wanted) {
        return index < length && base[index] == wanted;
    };
    // This test comes before the 'C' test because CFS2.exe passes both: it must give 4, while
    // CFS.exe falls through to 2.
    if (at(3, '2')) return 4;
    if (at(0, 'C')) return 2;
    if (at(2, '2')) return 3;
    return 1;
}

int detect_host() {
    char path[4096];
    // On failure the empty path fails every letter test, so the result is 1.
    if (platform_executable_path(path, sizeof path) == 0) path[0] = '\0';
    return detect_host_from_path(path);
}

void* find_host_window() {
    const int host = detect_host();
    return platform_find_top_level_window(host == 2 || host == 4 ? "MSCFSMAIN" : "FS98MAIN");
}
