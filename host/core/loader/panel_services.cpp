// The seven panel services the module calls, forwarding to the bound simulation.
#include "host/core/loader/panel_services.h"

#include <exception>
#include <string_view>

#include "host/core/sim/calculator.h"

namespace orvex {

namespace {

Simulation* bound_sim = nullptr;

int32_t GAUGE_CALLBACK service_panel_window_toggle(uint32_t window_id) {
    if (bound_sim == nullptr) return 0;
    bound_sim->toggle_window(window_id);
    return 1;
}

int32_t GAUGE_CALLBACK service_trigger_key_event(uint32_t event_id, uint32_t value) {
    if (bound_sim != nullptr) bound_sim->send_key_event(event_id, value);
    return 0;
}

void GAUGE_CALLBACK service_lookup_var(MODULE_VAR* var) {
    if (var == nullptr) return;
    var->var_old = var->var_value;
    var->var_value = bound_sim == nullptr ? 0.0 : bound_sim->module_var(var->id);
}

int32_t GAUGE_CALLBACK service_check_named_variable(const char* name) {
    if (bound_sim == nullptr || name == nullptr) return 0;
    return bound_sim->check_named_variable(name);
}

double GAUGE_CALLBACK service_get_named_variable_value(int32_t id) {
    return bound_sim == nullptr ? 0.0 : bound_sim->named_value(id);
}

void GAUGE_CALLBACK service_set_named_variable_value(int32_t id, double value) {
    if (bound_sim != nullptr) bound_sim->set_named_value(id, value);
}

int32_t GAUGE_CALLBACK service_execute_calculator_code(const char* code, double* fvalue,
                                                       int32_t* ivalue, const char** svalue) {
    if (code == nullptr) return 0;
    Simulation::Calculated result;
    if (bound_sim != nullptr) {
        // Nothing may escape into the module: out of memory is a failed expression.
        try {
            result = bound_sim->calculate(code);
        } catch (const std::exception&) {
            result = {0.0, false};
        }
    } else {
        // Without a simulation every variable reads 0.
        const CalculatorResult evaluated = evaluate_calculator(code, {});
        result = {evaluated.value, evaluated.ok};
    }
    if (fvalue != nullptr) *fvalue = result.value;
    if (ivalue != nullptr) *ivalue = static_cast<int32_t>(result.value);
    if (svalue != nullptr) *svalue = nullptr;
    return result.ok ? 1 : 0;
}

PANEL_SERVICES make_table() {
    PANEL_SERVICES table{};
    table.slot[PANEL_SLOT_PANEL_WINDOW_TOGGLE].panel_window_toggle = service_panel_window_toggle;
    table.slot[PANEL_SLOT_TRIGGER_KEY_EVENT].trigger_key_event = service_trigger_key_event;
    table.slot[PANEL_SLOT_LOOKUP_VAR].lookup_var = service_lookup_var;
    table.slot[PANEL_SLOT_CHECK_NAMED_VARIABLE].check_named_variable = service_check_named_variable;
    table.slot[PANEL_SLOT_GET_NAMED_VARIABLE_VALUE].get_named_variable_value =
        service_get_named_variable_value;
    table.slot[PANEL_SLOT_SET_NAMED_VARIABLE_VALUE].set_named_variable_value =
        service_set_named_variable_value;
    table.slot[PANEL_SLOT_EXECUTE_CALCULATOR_CODE].execute_calculator_code =
        service_execute_calculator_code;
    return table;
}

PANEL_SERVICES services_table = make_table();

}  // namespace

PanelServicesBinding::PanelServicesBinding(Simulation& sim) : previous_(bound_sim) {
    bound_sim = &sim;
}

PanelServicesBinding::~PanelServicesBinding() { bound_sim = previous_; }

PANEL_SERVICES* PanelServicesBinding::table() { return &services_table; }

}  // namespace orvex
