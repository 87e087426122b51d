/*
 * Lays out the rental tab, where the tick chkmantenimiento opens the maintenance date and the
 * number of days for typing.
 */
#include "catalog/ui/product_form.h"

namespace nivar {

TabPage productRentalsPage(ProductForm&) {
    // The condition finds the tick by its column name, not by "Check_si_no1". The tick is unbound
    // and starts at "N", so both fields start closed.
    const Condition maintained = [](Form& form) { return form["chkmantenimiento"].yes(); };
    return {
        "Alquileres",
        Fields{check_si_no("cutilalqui", "Utiliza Alquiler").named("cutillquiler"),
               combos("cestadoalq", "Estado del Equipo",
                      {{"Disponible ", "D"}, {"Mantenimiento", "M"}, {"Alquilado", "A"}})
                   .named("Combos1")
                   .readOnly(),
               check_si_no("chkmantenimiento", "Utiliza Mantenimiento").named("Check_si_no1").unbound().initially("N"),
               fecha("dfechamant", "Fecha del Próximo Mantenimiento").named("fechamant").enabledIf(maintained),
               numero("ndiasmante", "Días para próximo mantenimiento", "9999999999")
                   .notNegative()
                   .tip("Días para renovar fecha del próximo mantenimiento")
                   .enabledIf(maintained)}};
}

} // namespace nivar
