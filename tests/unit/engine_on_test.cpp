// Engine_On's tank capacities at connect: US gallons of fuel to kilograms, and a capacity
// the host reports as 0 or less keeping the last one taken.
#include <gtest/gtest.h>

#include "host/core/loader/panel_services.h"
#include "host/core/sim/simulation.h"
#include "module/catalogue.h"
#include "module/cockpit_state.h"

extern "C" GAUGESIMPORT ImportTable;

namespace orvex {
namespace {

struct Tank {
    int32_t gallons_var;
    double* capacity_kg;
};

TEST(EngineOnCapacities, GallonsBecomeKilogramsAndNoneKeepsTheLast) {
    Simulation sim;
    PanelServicesBinding services(sim);
    PANEL_SERVICES* const previous = ImportTable.panels;
    ImportTable.panels = services.table();
    const Tank tanks[] = {{292, &g_wing_tank_1_capacity_kg},
                          {298, &g_wing_tank_2_capacity_kg},
                          {294, &g_fuselage_tank_1_capacity_kg},
                          {300, &g_fuselage_tank_2_capacity_kg}};
    for (const Tank& tank : tanks) {
        SCOPED_TRACE(tank.gallons_var);
        for (const Tank& other : tanks) sim.set_module_var(other.gallons_var, 0);
        *tank.capacity_kg = 0;
        sim.set_module_var(tank.gallons_var, 100);
        Engine_On.gauge_callback(&Engine_On, PANEL_SERVICE_CONNECT_TO_WINDOW, 0);
        EXPECT_NEAR(*tank.capacity_kg, 303.912, 1e-9);
        // A tank reported empty of capacity, or negative, leaves the last capacity.
        for (const double gallons : {0.0, -5.0}) {
            sim.set_module_var(tank.gallons_var, gallons);
            Engine_On.gauge_callback(&Engine_On, PANEL_SERVICE_CONNECT_TO_WINDOW, 0);
            EXPECT_NEAR(*tank.capacity_kg, 303.912, 1e-9);
        }
        sim.set_module_var(tank.gallons_var, 0.5);
        Engine_On.gauge_callback(&Engine_On, PANEL_SERVICE_CONNECT_TO_WINDOW, 0);
        EXPECT_NEAR(*tank.capacity_kg, 0.5 * 6.7 * 0.4536, 1e-12);
        // Gallons x 6.7 x 0.4536 in that order, to the last bit (3 gallons tells the
        // order apart from a folded 6.7 x 0.4536).
        sim.set_module_var(tank.gallons_var, 3);
        Engine_On.gauge_callback(&Engine_On, PANEL_SERVICE_CONNECT_TO_WINDOW, 0);
        EXPECT_EQ(*tank.capacity_kg, 3.0 * 6.7 * 0.4536);
    }
    ImportTable.panels = previous;
}

}  // namespace
}  // namespace orvex
