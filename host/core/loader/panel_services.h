// The panel-service table the host hands to a module through its ImportTable.
#pragma once

#include "host/core/sim/simulation.h"
#include "module/gauge_records.h"

namespace orvex {

// The table's services reach this simulation while the binding lives. The table's
// services carry no argument that could say which simulation is meant, so only one
// binding (one cockpit) per process is served at a time: the latest made. Callbacks run
// on one thread.
class PanelServicesBinding {
public:
    explicit PanelServicesBinding(Simulation& sim);
    ~PanelServicesBinding();
    PanelServicesBinding(const PanelServicesBinding&) = delete;
    PanelServicesBinding& operator=(const PanelServicesBinding&) = delete;

    [[nodiscard]] PANEL_SERVICES* table();

private:
    Simulation* previous_;
};

}  // namespace orvex
