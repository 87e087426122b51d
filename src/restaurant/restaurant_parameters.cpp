/*
 * Decides what the restaurant parameters form offers on this database, and checks and completes
 * the row that it saves. The switches are read from the catalogue once, in their constructor, and
 * then handed to the check and to the caption, which do not ask the catalogue again. The check
 * throws on a bad value, while the completion changes the row in place.
 */
#include "restaurant/restaurant_parameters.h"
#include "restaurant/restaurant_quirks.h"

#include "core/installations.h"
#include "core/session_core.h"

namespace nivar {
namespace {

const char* const caption = "Parámetros";

} // namespace

RestaurantParameterSwitches::RestaurantParameterSwitches(Session& session) {
    Catalogue& catalogue = session.catalogue;
    prp_ccodtipdoc = catalogue.fnc_existecampotabla("faparasoda", "ccodtipdoc");
    prp_mostrarboton = catalogue.fnc_existecampotabla("facuentsub", "cseparasub");
    prp_prodinvbot = catalogue.fnc_existecampotabla("faparasoda", "cprodinvbo");
    prp_cutisuperv = session.catalogue.fnc_activocampotabla("faparasoda", "cutisuperv") &&
                     catalogue.fnc_existeusp("Usp_Sel_Restaurante_GetSupervisRest_Filter");
    prp_cexivtarec = session.catalogue.fnc_activocampotabla("faparasoda", "cexivtarec") &&
                     catalogue.fnc_existeusp("Usp_Sel_Restaurante_GetCostProRecet_Filter");
    prp_cctarepcre = catalogue.fnc_existecampotabla("faparasoda", "cctarepcre");
    // The replication columns are read only where `cctarepcre` exists, and the database's name is
    // kept only while `cusdbrepcr` is "S". In the other cases prp_cdbreplcre stays empty.
    if (prp_cctarepcre) {
        const std::optional<Row> replication =
            session.db.row("select cusdbrepcr, cdbreplcre from faparametr order by cusdbrepcr");
        if (replication && replication->text("cusdbrepcr") == "S")
            prp_cdbreplcre = replication->text("cdbreplcre");
    }
    // Each of these two needs both the column and the routine that goes with it, so a database
    // that has just one of them leaves the switch off.
    prp_cimpurecet = session.catalogue.fnc_activocampotabla("faparasoda", "nimpurecet") &&
                     catalogue.fnc_existefnc("Fun_Restaurante_Getnimpurecet");
    prp_cimpuxrece = session.catalogue.fnc_activocampotabla("farecetas", "nimpuestos") &&
                     catalogue.fnc_existeusp("Usp_Sel_Restaurante_GetImpPorReceta_Filter");
}

bool ensureRestaurantParameters(Session& session) {
    // Every column's default is the default row's; one statement, so that two first openings make one row.
    return session.db.run(
               "insert into faparasoda (cservicios) select '1' where not exists (select 1 from faparasoda)") > 0;
}

void checkRestaurantParameters(Session& session, const RestaurantParameterSwitches& switches, const Row& row) {
    // Pairs each message with the column at fault. refuseIf throws, so the first failing rule
    // hides the later ones and their order decides what the user reads.
    const auto refuse = [](bool condition, const char* text, const char* field) {
        refuseIf(condition, stop(text, caption), field);
    };
    const QString service = row.text("cservicios"), tax = row.text("cimpuestos");
    // Options "2" and "3" need a rate above zero: "2" with 0 is refused, while "1" with 0 passes.
    // The sales tax below follows the same rule.
    refuse((service == "2" || service == "3") && row.number("nservicios") <= 0,
           "Debe definir el impuesto de servicios.", "nservicios");
    refuse((tax == "2" || tax == "3") && row.number("nimpuestos") <= 0, "Debe definir el impuesto de ventas.",
           "nimpuestos");
    refuse(row.number("nporcsubsi") < 0, "El Porcentaje del Subsidio no puede ser menor que 0", "nporcsubsi");
    refuse(row.number("nmntosubsi") < 0, "El Monto del Subsidio no puede ser menor que 0", "nmntosubsi");
    refuse(session.fnc_eselcliente(prepaysWithSavings) && row.text("cvalidprod") == "S" &&
               row.text("ccoddeducc").isEmpty(),
           "Debe eligir el producto que utilizará como prepago", "ccoddeducc");
    refuse(switches.prp_ccodtipdoc && (service == "2" || service == "3") && row.text("ccodtipdoc").isEmpty(),
           "Debe definir el tipo de documento para el impuesto de servicios.", "ccodtipdoc");
}

void completeRestaurantParameters(Session& session, Row& row) {
    if (row.text("cvalidispo") != "S")
        row.set("cvalidispo", "N");
    if (row.text("cproximida") != "S") {
        // The port is read before the loop, which overwrites it. With COM3 chosen, the loop leaves
        // COM1, and the installations of prepaysWithSavings then get COM3 back while keeping the
        // loop's other defaults.
        const QString port = row.text("cpuerto");
        for (const auto& [column, value] : Values{{"cpuerto", "COM1"},
                                                  {"cbaudrate", "9600"},
                                                  {"cdatabit", "8"},
                                                  {"cstopbit", "1"},
                                                  {"cparidad", "N"},
                                                  {"ctimeout", "1000"}})
            row.set(column, value);
        if (session.fnc_eselcliente(prepaysWithSavings))
            row.set("cpuerto", port);
    }
}

QString byProductCaption(const RestaurantParameterSwitches& switches, const Decimal& nimpurecet) {
    // With a tax per recipe, a general rate of 13 gives "Según Producto" and a rate of 0 gives
    // "Según Producto y receta". Where prp_cimpurecet is off, the rate is ignored even if it is
    // above zero.
    if (switches.prp_cimpuxrece && !(switches.prp_cimpurecet && nimpurecet > 0))
        return "Según Producto y receta";
    return "Según Producto";
}

} // namespace nivar
