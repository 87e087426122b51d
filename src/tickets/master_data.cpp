/*
 * Supports the set-up of the bus ticket tables for carriers, routes, schedules and customers with
 * lookups, print-outs, checks before saving and, except for customers, a refusal to delete what is
 * in use. Small shared helpers do the work, and the public functions supply table names, column
 * names and texts. The print functions and masterDataLayouts are tied together by layout names,
 * which must agree. Nothing is kept between calls.
 */
#include "tickets/master_data.h"

#include "core/reports.h"
#include "core/session_core.h"

namespace nivar::tickets {
namespace {

const char* const systemTitle = "Mensaje del sistema";

Lookup codeAndName(const QString& title, const QString& table, const QString& code, const QString& name,
                   const QString& codeHeading, const QString& nameHeading) {
    return {.title = title, .source = table, .columns = {{code, codeHeading, 120}, {name, nameHeading, 350}}};
}

// For routes this runs "select * from fprutas order by cidruta". Because every column is fetched,
// a layout can show another column of its table without a change here. An empty table is refused
// before any printing starts.
void printTable(Session& session, const QString& layout, const QString& table, const QString& code) {
    Table rows;
    rows = session.db.query("select * from " + table + " order by " + code);
    refuseIf(rows.empty(), "No existen datos para imprimir");
    param_impresion(session, {layout, rows});
}

// One matching row is enough: the search stops at the first table that has the code, and the later
// ones are not queried.
bool named(Session& session, const QString& column, const QString& code, const QStringList& tables) {
    for (const QString& table : tables) {
        if (session.db.has(table, {{column, code}}))
            return true;
    }
    return false;
}

} // namespace

Lookup carrierLookup() {
    return codeAndName("Buscar Empresas", "fpemptrans", "cidempresa", "cdeempresa", "Código de la Empresa",
                       "Descripción de la Empresa");
}

Lookup routeLookup() {
    return codeAndName("Buscar rutas", "fprutas", "cidruta", "cderuta", "Código de la ruta", "Descripción de la ruta");
}

Lookup scheduleLookup() {
    return codeAndName("Buscar Horarios", "fphorarios", "cidhorario", "cdehorario", "Código del horario",
                       "Descripción del horario");
}

Lookup ticketCustomerLookup() {
    return codeAndName("Buscar Clientes", "fpclientes", "cidcliente", "cdecliente", "Código del cliente",
                       "Descripción del cliente");
}

void printCarriers(Session& session) {
    printTable(session, "fpreempres", "fpemptrans", "cidempresa");
}

void printRoutes(Session& session) {
    printTable(session, "fprerutas", "fprutas", "cidruta");
}

void printSchedules(Session& session) {
    printTable(session, "fprehorari", "fphorarios", "cidhorario");
}

void printTicketCustomers(Session& session) {
    printTable(session, "fpreclient", "fpclientes", "cidcliente");
}

// The names are those that the print functions above pass to printTable, so a name has to be
// changed in both places. The columns must exist in the table printed under that name.
std::vector<Layout> masterDataLayouts() {
    using namespace banded;
    return {
        {.names = {"fpreempres"},
         .title = "Empresas transportistas",
         .columns = {column("cidempresa", "Código"), column("cdeempresa", "Empresa"),
                     column("ccuentacon", "Cuenta por pagar")},
         .footer = {rule(), paragraph("Empresas: {count}").muted()}},
        {.names = {"fprerutas"},
         .title = "Rutas de viaje",
         .columns = {column("cidruta", "Código"), column("cderuta", "Ruta"), column("cidempresa", "Empresa"),
                     amount("nprecioaso", "Precio asociados"), amount("npreciotro", "Precio no asociados"),
                     amount("npreciocos", "Costo"), column("ccuentacon", "Cuenta de ingresos")},
         .footer = {rule(), paragraph("Rutas: {count}").muted()}},
        {.names = {"fprehorari"},
         .title = "Horarios de entrada y salida",
         .columns = {column("cidhorario", "Código"), column("cdehorario", "Horario"), column("choraentra", "Entrada"),
                     column("chorasale", "Salida")},
         .footer = {rule(), paragraph("Horarios: {count}").muted()}},
        {.names = {"fpreclient"},
         .title = "Clientes no asociados",
         .columns = {column("cidcliente", "Identificación"), column("cdecliente", "Nombre"),
                     column("cinstdepto", "Departamento")},
         .footer = {rule(), paragraph("Clientes: {count}").muted()}},
    };
}

// The description is the first column although the rows are sorted by code, which matters to a
// caller that reads by position.
Table cargar_empresas(Session& session) {
    return session.db.orSay({"{error}", Icon::Stop})
        .query("select cdeempresa, cidempresa from fpemptrans order by cidempresa");
}

// Sorting by code after the name gives departments with equal names a fixed order.
Table cargar_dpto(Session& session) {
    return session.db.orSay({"{error}", Icon::Stop})
        .query("select cnombdepto, cinstdepto from asdepartam order by cnombdepto, cinstdepto");
}

// Turns what was typed into the five characters "HH:MM" that horacorrecta expects. It only shapes
// the text and checks no range, so "99:99" comes back unchanged. An empty input becomes "00:00".
QString normalisedHour(const QString& typed) {
    // The box's mask holds the colon; what the user left blank around it may come back as blanks or not at all.
    QString text = typed.trimmed();
    // Without a colon, one or two characters are taken as hours and otherwise the last two are the
    // minutes: "8" becomes "8:" and in the end "08:00", while "830" becomes "8:30" and then
    // "08:30".
    if (!text.contains(':'))
        text = text.size() <= 2 ? text + ':' : text.left(text.size() - 2) + ':' + text.right(2);
    const QString hours = text.section(':', 0, 0).trimmed();
    const QString minutes = text.section(':', 1).trimmed();
    // Surplus digits are cut from the end before padding, so hours of "123" give "12".
    const auto twoDigits = [](const QString& digits) { return digits.left(2).rightJustified(2, '0'); };
    // Hours are filled up on the left but minutes on the right, as if the last digit had not been
    // typed yet: "9:3" gives "09:30", not "09:03".
    return twoDigits(hours) + ':' + twoDigits(minutes.leftJustified(2, '0'));
}

// Answers 1 for a valid hour, -1 for wrong hours and -2 for wrong minutes; hours are tested first,
// so "25:70" gives -1. The parts are taken by position, which needs two digits for the hours: from
// "8:30" it would take "8:", and toInt turns that into 0, as it does with any text that is not a
// number.
int horacorrecta(const QString& hour) {
    const int hours = hour.left(2).trimmed().toInt();
    const int minutes = hour.right(2).trimmed().toInt();
    if (hours < 0 || hours > 23)
        return -1;
    if (minutes < 0 || minutes > 59)
        return -2;
    return 1;
}

void checkCarrier(bool isNew, const Row& carrier) {
    refuseIf(isNew && carrier["cidempresa"].isEmpty(), "Debe incluir el código de la empresa", "cidempresa");
    refuseIf(carrier["cdeempresa"].isEmpty(), "Debe incluir la descripción de la empresa", "cdeempresa");
}

// The checks run in this order and the first that fails ends the save, so the user sees one
// message at a time.
void checkRoute(bool isNew, const Row& route) {
    const auto check = [](bool wrong, const char* text, const char* field) { refuseIf(wrong, stop(text), field); };
    check(isNew && route["cidruta"].isEmpty(), "Debe incluir el código de la ruta", "cidruta");
    check(route["cderuta"].isEmpty(), "Debe incluir la descripción de la ruta", "cderuta");
    check(route["cidempresa"].isEmpty(), "Debe seleccionar la empresa transportista.", "cidempresa");
    // A sale price of 0 is refused, whereas a cost of 0 is accepted further down.
    check(route.number("nprecioaso") <= 0, "El precio de venta para asociados debe ser mayor a cero.", "nprecioaso");
    check(route.number("npreciotro") <= 0, "El precio de venta para no asociados debe ser mayor a cero.", "npreciotro");
    check(route.number("npreciocos") < 0, "El precio de costo debe ser mayor o igual a cero.", "npreciocos");
    // Read through optional() because the row need not carry this column.
    check(route.optional("npasajeros").number() < 0, "El número de pasajeros debe ser mayor o igual a cero.",
          "npasajeros");
}

void checkSchedule(bool isNew, const Row& schedule) {
    refuseIf(isNew && schedule["cidhorario"].isEmpty(), "Debe incluir el código del horario", "cidhorario");
    refuseIf(schedule["cdehorario"].isEmpty(), "Debe incluir la descripción del horario", "cdehorario");
    // Both error codes are negative, so the sign is enough and one message covers hours and
    // minutes. The two times are not compared with each other: a schedule from 22:00 to 05:00
    // passes.
    refuseIf(horacorrecta(schedule.text("choraentra")) < 0,
             stop("La hora de entrada es incorrecta, recuerde que la hora debe se de 0 a 23 y los minutos de 0 a 59",
                  "Horarios"));
    refuseIf(horacorrecta(schedule.text("chorasale")) < 0,
             stop("La hora de salida es incorrecta, recuerde que la hora debe se de 0 a 23 y los minutos de 0 a 59",
                  "Horarios"));
}

void checkTicketCustomer(bool isNew, const Row& customer) {
    refuseIf(isNew && customer["cidcliente"].isEmpty(), "Debe incluir el código del cliente", "cidcliente");
    refuseIf(customer["cdecliente"].isEmpty(), "Debe incluir el nombre del cliente", "cdecliente");
    // The department is required on every save, but the refusal names its field only for a new
    // customer; for an existing one the field name is empty.
    refuseIf(customer["cinstdepto"].isEmpty(),
             stop("Debe incluir el departamento a que pertenece el cliente.", "Clientes (No asociados)"),
             isNew ? "cinstdepto" : "");
}

// Routes count as use too, so a carrier without a single ticket cannot be deleted while a route
// still names it.
void refuseIfCarrierInUse(Session& session, const QString& cidempresa) {
    refuseIf(named(session, "cidempresa", cidempresa, {"fprutas", "fpdocument", "fphdocumen"}),
             {"No se puede eliminar la empresa transportista ya que existen rutas o tiquetes relacionados",
              Icon::Warning, systemTitle});
}

void refuseIfRouteInUse(Session& session, const QString& cidruta) {
    refuseIf(named(session, "cidruta", cidruta, {"fpdocument", "fphdocumen"}),
             {"No se puede eliminar la ruta ya que existen tiquetes relacionados", Icon::Warning, systemTitle});
}

// Schedules are searched in the detail tables, unlike carriers and routes, which are searched in
// the document tables.
void refuseIfScheduleInUse(Session& session, const QString& cidhorario) {
    refuseIf(named(session, "cidhorario", cidhorario, {"fpdetadocu", "fphdetadoc"}),
             {"No se puede eliminar el horario ya que existen tiquetes relacionados", Icon::Warning, systemTitle});
}

} // namespace nivar::tickets
