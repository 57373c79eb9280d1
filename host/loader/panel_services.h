// The panel-service table the host hands to a module through its ImportTable.
#pragma once

#include "host/sim/simulation.h"
#include "module/gauge_records.h"

namespace orvex {

// The table's services reach this simulation while the binding lives. Callbacks run on
// one thread, so one active binding per process is all a host needs.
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
