/*
 * Checks subsidy types and their assignment to associates, and supplies the searches, names,
 * reports and print layouts for both. The two lookups of a single row, `associate` and
 * `subsidyType`, serve the strict functions, which refuse when nothing is found, as well as
 * `subsidyNames`, which returns blanks instead. Each report is tied to its layout by a shared name
 * and by the column names of its query, so a change to one has to be made in the other.
 */
#include "registers/setup/subsidies.h"

#include "base/texts.h"
#include "core/session_core.h"

namespace nivar::setup {
namespace {

using namespace banded;

/// The installation whose way of working subsidies do not fit.
NIVAR_QUIRK(withoutSubsidies, "0044");

Table reportRows(Session& session, const char* select) {
    return session.db.orSay("Error al consultar los datos para imprimir el reporte.").query(select);
}

// Takes the statements from the caller, who thereby decides how a failed query is reported: with a
// message of its own, or inside an `attempt`.
std::optional<Row> associate(const Statements& db, const QString& cidasociad) {
    return db.row("select cnombrecom from asmaestras where cidasociad = :id", {{"id", cidasociad}});
}

std::optional<Row> subsidyType(const Statements& db, const QString& ccodsubven) {
    return db.find("fasubvenci", {{"ccodsubven", ccodsubven}});
}

// The columns are those selected by `subsidyTypesReport`, and the footer explains the letters of
// `ctipoperac`. A new letter needs a word there and, if it requires further fields, a rule in
// `checkSubsidyType`.
Layout subsidyTypes() {
    return {.names = {"faresubven"},
            .title = "Tipos de subvención",
            .columns = {column("ccodsubven", "Código"), column("cdessubven", "Descripción"),
                        column("ctipoperac", "Aplicación").centered(), column("ccuentacon", "Cuenta contable"),
                        integer("nnumeveces", "Veces")},
            .footer = {rule(), paragraph("Aplicación: A acumulado, N número de veces, P porcentual.").muted()}};
}
// Prints the rows of `subsidyAssignmentsReport`, with a total of `nmtosubven`.
Layout subsidyAssignments() {
    return {.names = {"faresubaso"},
            .title = "Asignación de subvenciones",
            .columns = {column("cidasociad", "Identificación"), column("cnombrecom", "Nombre"),
                        column("ccodsubven", "Código"), column("cdessubven", "Subvención"),
                        amount("nmtosubven", "Monto").total()}};
}
} // namespace

void requireSubsidies(Session& session) {
    refuseIf(session.fnc_eselcliente(withoutSubsidies),
             {"Estimado Cliente: \n"
              "Esta opción ha sido desarrollada a la medida, pueda que no sea compatible con \n"
              "su metodología, sin embargo si desea más información favor  enviar un mail a: \n\n\n" +
                  QString(31, ' ') + session.settings.text("supplier/support_email"),
              Icon::Information, "Mensaje del Sistema"});
}

Lookup subsidyTypeLookup() {
    return {.title = "Buscar Tipo de Subvención",
            .source = "fasubvenci",
            .columns = {{"ccodsubven", "Código de Subvención", 120}, {"cdessubven", "Descripción", 375}}};
}

// What is required depends on `ctipoperac`. "N" needs a number of times, "P" needs both
// percentages above 0, and "A" needs neither. A "P" type with `nporcinter` 5 and `nporccontr` 0,
// for example, passes the first percentage rule and is refused at the second. The code is checked
// only for a new type.
void checkSubsidyType(const Row& type, bool isNew) {
    refuseIf(isNew && type.number("ccodsubven") == 0, "Debe incluir el código del tipo de movimiento", "ccodsubven");
    refuseIf(type["cdessubven"].isEmpty(), "Debe incluir la descripción del tipo de movimiento", "cdessubven");
    refuseIf(same(type.text("ctipoperac"), "N") && type.number("nnumeveces") == 0,
             "Debe incluir el numero de veces que aplica la subvención", "nnumeveces");
    if (same(type.text("ctipoperac"), "P")) {
        refuseIf(type.number("nporcinter") <= 0, "El pocentaje a aplicar a al cliente interno debe ser mayor a 0",
                 "nporcinter");
        refuseIf(type.number("nporccontr") <= 0, "El pocentaje a aplicar a al contratista debe ser mayor a 0",
                 "nporccontr");
    }
}

// A single row in `fasubasoci` with this code is enough to refuse. Nothing is deleted here; the
// caller does that after this returns.
void refuseIfSubsidyAssigned(Session& session, const QString& ccodsubven) {
    refuseIf(session.db.has("fasubasoci", {{"ccodsubven", ccodsubven}}),
             "No se puede eliminar el código de subvención ya fue asignado a los asociado.");
}

Report subsidyTypesReport(Session& session) {
    return {"faresubven", reportRows(session, R"(select ccodsubven, cdessubven, ctipoperac, ccuentacon, nnumeveces
                                                 from fasubvenci order by ccodsubven)")};
}

Lookup subsidyCandidatesLookup() {
    return {.title = "Buscar Clientes/Asociados",
            .source = "asmaestras",
            .columns = {{"cidasociad", "Identificación", 120}, {"cnombrecom", "Nombre", 375}}};
}

Lookup subsidisedAssociatesLookup() {
    // Keeps the columns of the candidates' search and replaces only the source, whose join leaves
    // out associates without a subsidy. Joining with `using` lets `cidasociad` stand without a
    // table name.
    Lookup lookup = subsidyCandidatesLookup();
    lookup.source = "fasubasoci join asmaestras using (cidasociad)";
    return lookup;
}

QString subsidisedAssociateName(Session& session, const QString& cidasociad) {
    const auto found = associate(session.db.orSay("Error al consultar el maestros de Asociados."), cidasociad);
    // The refusal leaves the function, so the row can be read below without another test.
    refuseIf(!found, "El código del asociado no existe.");
    return found->text("cnombrecom");
}

QString subsidyDescription(Session& session, const QString& ccodsubven) {
    const auto found = subsidyType(session.db.orSay("Error al consultar las Subvenciones."), ccodsubven);
    refuseIf(!found, "El código de subvención no existe.");
    return found->text("cdessubven");
}

Row subsidyNames(Session& session, const Row& assignment) {
    std::optional<Row> person, type;
    // Each name is read in an attempt of its own, so a failure with the associate does not cost
    // the description of the type, nor the reverse.
    session.db.attempt([&] { person = associate(session.db, assignment.text("cidasociad")); });
    session.db.attempt([&] { type = subsidyType(session.db, assignment.text("ccodsubven")); });
    return {{"cnombrecom", person.value_or(Row()).optional("cnombrecom")},
            {"cdessubven", type.value_or(Row()).optional("cdessubven")}};
}

// The associate is required only for a new assignment, the subsidy code in both cases. Zero is
// refused before negative amounts, so 0 is reported as a missing amount and -5 as one that must be
// above zero.
void checkSubsidyAssignment(const Row& assignment, bool isNew) {
    const Decimal amount = assignment.number("nmtosubven");
    refuseIf(isNew && assignment["cidasociad"].isEmpty(), "Debe incluir el código del asociado.", "cidasociad");
    refuseIf(assignment.number("ccodsubven") == 0, "Debe incluir el código de subvención.", "ccodsubven");
    refuseIf(amount == 0, isNew ? "Debe incluir el monto de subvención." : "Debe incluir el monto de subvención",
             "nmtosubven");
    refuseIf(amount < 0, "Monto de subvención debe ser mayor a cero.", "nmtosubven");
}

Report subsidyAssignmentsReport(Session& session) {
    // Both joins are inner: an assignment whose associate or type no longer exists is not printed.
    return {"faresubaso", reportRows(session, R"(select cidasociad, cnombrecom, ccodsubven, cdessubven, nmtosubven
                                                 from fasubasoci join asmaestras using (cidasociad)
                                                 join fasubvenci using (ccodsubven)
                                                 order by cidasociad, ccodsubven)")};
}

std::vector<Layout> subsidyLayouts() {
    return {subsidyTypes(), subsidyAssignments()};
}

} // namespace nivar::setup
