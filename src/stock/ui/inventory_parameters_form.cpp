/*
 * Describes the maintenance form of the inventory parameters, kept in the table inparametr, as
 * four tabs. Each tab is built by a function that returns its fields, bound to the table's columns
 * by name; the generic Maintenance does the rest from that description. Two of the functions need
 * the session, one to read the lists it offers and one to ask which installation is running. The
 * values are only entered here, not applied.
 */
#include "core/session_core.h"
#include "stock/setup/inventory_parameters.h"
#include "stock/ui/stock_forms.h"

namespace nivar {
namespace {

/// Installations that number their transfers and transfer requests here.
NIVAR_QUIRK(numbersTransfers, "0294");
/// Installations that keep their purchasing manager's address here.
NIVAR_QUIRK(namesPurchasingManager, "E039");

// A ten-digit number that is raised to `least` when the user leaves the field: with a least of 1,
// a typed 0 becomes 1 and 25 stays. The lambda copies the column and the limit because it runs
// long after this call has returned. std::max needs both sides of one type, hence the Decimal
// around the int.
FieldSpec counter(const QString& column, const QString& label, int least) {
    return numero(column, label, "9999999999").onLeave([=](Form& form) {
        form[column].set(std::max(form[column].number(), Decimal(least)));
    });
}

// Each parameter is offered only the movements of its direction. A cancellation takes the opposite
// one to what it undoes: purchases enter, so theirs comes from the exits, and requisitions leave,
// so theirs comes from the entries.
Item movementsPage(Session& session) {
    // Read once here and shared by all the lists of the page.
    const InventoryParameterLists lists = inventoryParameterLists(session);
    const auto list = [](const char* column, const char* label, const Table& rows) {
        return combos(column, label, choicesOf(rows)).width(34);
    };
    return Down{Group("Tipos de movimiento",
                      Fields{list("ccodmovinv", "Movimiento compras a proveedores", lists.entries),
                             list("ccodmovanu", "Movimiento por anulación / devolución compras", lists.exits),
                             list("cmovirequi", "Movimiento de salida por requisiciones", lists.exits),
                             list("cmovimanul", "Movimiento para la anulación de requisiciones", lists.entries),
                             list("centrafisi", "Movimiento de entrada por toma física", lists.entries),
                             list("csalidfisi", "Movimiento de salida por toma física", lists.exits)}),
                Group("Tipos de asiento",
                      Fields{list("ctipasireq", "Tipo de asiento para requisiciones / ajustes", lists.entryTypes),
                             list("ctipasintb", "Tipo de asiento para movimientos interbodegas", lists.entryTypes)})};
}

Item numbersPage(const Session& session) {
    // Gives an empty Item where the installation is not among those named, so that the field is
    // not on the page at all, rather than shown disabled.
    const auto only = [&](const Quirk& installations, const FieldSpec& field) {
        return session.fnc_eselcliente(installations) ? Item(field) : Item();
    };
    // The transfer counters may go down to 0, the other counters not below 1. The physical
    // inventory's number is shown but cannot be typed, so it has no minimum to enforce.
    return Fields{counter("nconsrequi", "Consecutivo de requisiciones", 1),
                  optgroup("cidrequisi", "Identificador de requisiciones",
                           {{"Identificador de Usuario", "U"}, {"Identificador de Empleado", "E"}}),
                  numero("nconfisico", "Consecutivo Inventario Físico", "9999999999").readOnly(),
                  only(numbersTransfers, counter("nconcsolmi", "Consecutivo Solic Mov Interbodega", 0)),
                  only(numbersTransfers, counter("nconcmovin", "Consecutivo Mov Interbodega", 0)),
                  linadivision(),
                  counter("ncantmeses", "Cantidad de meses para cálculo de rotación", 1),
                  counter("ncantfacto", "Factor para anualizar cálculo de rotación", 1),
                  only(namesPurchasingManager, campo("cemailasoc", "Email Encargado de Compras")),
                  linadivision(),
                  hint("9=Números    A=Solo letras (A..Z)    N=Números/Letras    X=Cualquier Caracter")};
}

Item optionsPage() {
    // The letter is what gets stored, the text only what is shown. StockPosting makes cost layers
    // for products valued "C", "F" or "L" and not for "P", so a caption can be reworded freely but
    // a letter cannot be changed here alone.
    const Choices valuations{{"Ninguno", ""},
                             {"Promedio Ponderado o Móvil", "P"},
                             {"Primero que entra primero que sale", "F"},
                             {"Último que entra primero que sale", "L"},
                             {"Ultimo Costo", "C"}};
    // The first argument of each check box is its column; named() gives the control a name of its
    // own. Changing the first changes which parameter is saved.
    return Down{
        Group("Costos",
              Down{combos("ctipvaluac", "Tipo de valuación del inventario por defecto", valuations),
                   check_si_no("cultcostco", "Para promedio móvil el costo de ventas es el de la última compra.")
                       .named("Check_si_no1")}),
        Group(
            "Controles",
            Fields{
                check_si_no("cinifiscero", "Iniciar tomas físicas en cero").named("chkInciarCero"),
                check_si_no("creqnumser", "Requiere Número de Serie").named("chk_reqNumSerie"),
                check_si_no("cvalutcenc", "Utiliza centro de costos definidos en el mantenimiento")
                    .named("Chkcvalutcenc"),
                check_si_no("cbodegacos", "Utiliza Bodega por Centro de Costos").named("Chkcbodegacos"),
                check_si_no("cutisoltra", "Utiliza solicitud de traslado.")
                    .named("chkUtiSoli")
                    .tip(
                        "Indica si los Movimientos Interbodega requieren que se realice la solicitud y la validación por usuario."),
                check_si_no("cusaconsec", "Utiliza consecutivo por Centro de Costo.")
                    .named("chkUtiConsecu")
                    .tip("Indica si utiliza consecutivo por centro de costo para las requisiciones."),
                check_si_no("cvalminimo", "Validar Mínimo de los Artículos")
                    .named("chkcvalminimo")
                    .tip("Validar Existencia mínima de los Artículos")})};
}

Item roundingPage() {
    // Only the digit is stored, so captions and their order can change without touching saved
    // settings, while renumbering would give existing ones another meaning.
    const Choices modes{
        {"Sin redondeos", "1"},
        {"Redondondear centecimales, ej. 4.23 = 4.25. En este caso el último decimal siempre será igual a 0 ó 5,", "2"},
        {"Redondondear decimales, 4.23 = 4.50. El centecimal será 0, y el decimal 5 (de .01 a .50) ó 0 (>=.51)", "3"},
        {"Sin decimales, redondea los decimales, ejemplo 4.23 = 4 y 4.67 = 5", "4"},
        {"Redondear unidades, ej. 23.86 = 25,  27.42 = 30, se eliminan los decimales. Las unidades serán 5 ó 0", "5"},
        {"Redondear decenas, ej. 185 = 200, 142 = 150, las decenas serán igual a 5 ó 0", "6"},
        {"Redondear unidades terminadas en 3,4,5,6 = 5, 7,8,9 = 0 hacia arriba, 0,1,2 = 0 hacia abajo. Las unidades serán 5 ó 0",
         "7"},
        {"Redondear unidades hacia atras, ej. 423.85  = 420,  27.42 = 25, las unidades serán 5 ó 0.", "8"}};
    // The eight modes exclude one another. Rounding the unit price first is a separate column, so
    // it can be combined with whichever mode is chosen.
    return Down{
        Group("Tipos de redondeos de los precios de ventas.", optgroup("cdecimales", {}, modes).vertical()),
        check_si_no("credoprecu", "Redondear precio unitario, antes de usar los redondeos de los precios de ventas.")
            .named("chkRedondearPrecioUnitario")};
}

} // namespace

// The pages are built, and their lists read, when this function runs; ensureInventoryParameters()
// is called later, when the form opens. The handler takes the session from the form it is given
// and so captures nothing that could go out of scope.
Maintenance inventoryParametersForm(Session& session) {
    return {.caption = "Parámetros de Inventario",
            .tabla = "inparametr",
            .body = Tabs{{"Movimientos", movementsPage(session)},
                         {"Consecutivos", numbersPage(session)},
                         {"Opciones", optionsPage()},
                         {"Redondeos", roundingPage()}},
            .opened = [](Form& form) { ensureInventoryParameters(form.session); }};
}

} // namespace nivar
