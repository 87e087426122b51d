/*
 * Decides what the supplier form shows, fills its lists, checks and completes what is typed, and
 * prints or exports the suppliers. supplierSwitches is worked out first from the installation, the
 * suite's host and the columns of the database; supplierLists then takes those switches to choose
 * the optional lists, and some of them are handed on to checkSupplier in a SupplierSave. Nothing
 * is kept here between calls: the session brings the database, and the form's values come in as
 * arguments. A refusal ends the action, whereas a query run under tolerate is reported and the
 * work goes on or stops quietly.
 */
#include "purchasing/setup/suppliers.h"

#include "core/errors.h"
#include "core/installations.h"
#include "core/reports.h"
#include "core/session.h"
#include "db/catalogue.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "output/workbook.h"
#include "purchasing/consignment/consignment_quirks.h"

namespace nivar {
namespace {

// Tested with startsAs, so the beginning of the installation's code decides, while the other
// installation switches of the supplier form go through fnc_eselcliente.
NIVAR_QUIRK(ownSupplierCaptions, "0032");
/// Installations whose supplier shows its assigned code ("Código Asignado") beside its own.
NIVAR_QUIRK(assignsSupplierCodes, "0226");
// Either installation alone is enough; 0045 also has the consignment tax account, which is a
// separate switch.
NIVAR_QUIRK(transfersByOwnId, "0355", "0045");
// This installation gets the transfer bank only where `asctasbanc` has the column `ccodbancas` as
// well.
NIVAR_QUIRK(transferBanks, "0498");
/// Installations whose supplier keeps a debit-note account (`ccuentnota`), where the table has the column.
NIVAR_QUIRK(debitNoteAccount, "0336");

/// Suite hosts, by the first characters of their code, whose supplier's due date follows its term.
NIVAR_QUIRK(dueDateFromTermHosts, "E002");
/// Suite hosts, by the first characters of their code (so E03900 too), whose supplier names its attention.
NIVAR_QUIRK(attentionHosts, "E039");
/// Suite hosts, by the first characters of their code, whose supplier may be foreign.
NIVAR_QUIRK(foreignHosts, "E03900");
/// Suite hosts, by the first characters of their code, whose supplier's account may be changed.
NIVAR_QUIRK(accountChangeHosts, "0002");

/// A host switch: the suite's host code, by its first characters; outside the suite's shell, never.
bool hostIs(const Session& session, const Quirk& hosts) {
    return session.mirvol && session.startsAs(hosts);
}

Table listOf(Session& session, const QString& select) {
    return session.db.query(select);
}

} // namespace

// Works out every switch afresh from the session. Where a field depends on both an installation or
// host and a column, both must hold, so that the form does not bind a column that this database
// lacks.
SupplierSwitches supplierSwitches(Session& session) {
    Catalogue& catalogue = session.catalogue;
    SupplierSwitches on;
    on.cliente = session.installation().trimmed();
    // The alert fields follow the database alone: no installation or host is asked for.
    on.prp_cgenalertf = catalogue.fnc_activocampotabla("cpprovedor", "cgenalertf");
    on.ownCaptions = session.startsAs(ownSupplierCaptions);
    on.assignedCode = session.fnc_eselcliente(assignsSupplierCodes);
    on.transferId = session.fnc_eselcliente(transfersByOwnId);
    on.dueDateFromTerm = hostIs(session, dueDateFromTermHosts);
    on.attention = hostIs(session, attentionHosts);
    on.foreign = hostIs(session, foreignHosts);
    on.consignmentTax = session.fnc_eselcliente(consignmentTax);
    on.prp_kolvimera =
        hostIs(session, accountChangeHosts) && catalogue.fnc_existecampotabla("cpprovedor", "cmodcuenta");
    on.prp_codbanco =
        catalogue.fnc_existecampotabla("asctasbanc", "ccodbancas") && session.fnc_eselcliente(transferBanks);
    on.prp_ccuentnota =
        catalogue.fnc_existecampotabla("cpprovedor", "ccuentnota") && session.fnc_eselcliente(debitNoteAccount);
    // One switch governs two fields, so a database with just one of the two columns shows neither.
    on.prp_newfields = catalogue.fnc_existecampotabla("cpprovedor", "cesprovcon") &&
                       catalogue.fnc_existecampotabla("cpprovedor", "ctiporegim");
    return on;
}

// The lists a supplier cannot do without are read first, each checked before the next query, so
// the user is told of one missing list at a time. Each select names the shown text first and the
// stored code second, and the pairs depend on that order.
SupplierLists supplierLists(Session& session, const SupplierSwitches& switches) {
    SupplierLists lists;
    lists.types = listOf(session, "select cdescripci, ctipoprove from cptipoprov order by cdescripci");
    refuseIf(lists.types.empty(), "No están definidos los tipos de proveedores");
    lists.banks = listOf(session, "select cnombbanca, ccodibanca from bainstbanc order by cnombbanca");
    refuseIf(lists.banks.empty(), "No están definidos los bancos que utilizará el sistema");
    lists.entryTypes =
        listOf(session, "select cdesasien, ctipasient from cotipasien where cutilconta = 'S' order by cdesasien");
    refuseIf(lists.entryTypes.empty(), "No están definidos los tipos de asiento que utilizará el sistema");
    lists.frequencies = listOf(session, "select cnombtipop, ctipoplani from astipoplan order by nnumerdias");
    refuseIf(lists.frequencies.empty(), "No están definidas las frecuencias de pago o tipos de planillas");
    lists.currencies = listOf(session, "select cdescmoned, ccodmoneda from comoneda order by cdescmoned");
    refuseIf(lists.currencies.empty(), "No existen monedas definidas");
    // A failure here is reported and leaves accountTypes empty instead of closing the form.
    // checkSupplier asks for an account type only from a new supplier that has a bank account.
    tolerate(session, [&] {
        lists.accountTypes = session.db.orSay({"{error}", Icon::Stop})
                                 .query("select cdesctipob, ctipoctaba from astipoctas order by ctipoctaba")
                                 .sorted({"cdesctipob"});
    });
    // The row added by the union gives a supplier without benefit an empty code to store, and it
    // keeps the list from being empty, so no refusal follows. The order by 1 places it
    // alphabetically among the names, not at the top.
    lists.benefits = listOf(session, "select 'NO APLICA' as cdescbenef, '' as ccodibenef union all "
                                     "select cdescbenef, ccodibenef from asbenefaso order by 1");
    // With the switch off the query is not run and charges stays empty.
    if (switches.attention)
        lists.charges = listOf(session, "select 'Ninguno' as cnombcargo, '' as ccodicargo union all "
                                        "select cnombcargo, ccodicargo from cpotrocarg order by 1");
    if (switches.prp_codbanco)
        tolerate(session, [&] {
            // Ordering by the code puts the "Seleccione" entry, code "000", ahead of the higher
            // codes. transferBankOf falls back on the first entry, and checkSupplier refuses
            // "000", so a supplier left on it cannot be saved while the bank is in use.
            lists.transferBanks =
                session.db.orSay({"Inconsistencia al consultar los bancos para transferencias.", Icon::Stop})
                    .query("select 'Seleccione' as cdescripba, '000' as ccodigoban union all "
                           "select cdescripba, ccodigoban from babancostr order by 2");
        });
    return lists;
}

// The answer, not the typed text, is the code to keep: "25" comes back as "0025". A code longer
// than four characters is neither cut nor refused, so "12345" stays as it is.
QString checkedSupplierCode(Session& session, const QString& typed) {
    const QString code = typed.trimmed();
    refuseIf(code.isEmpty(), "El código de proveedor es incorrecto");
    const QString padded = code.rightJustified(4, '0');
    // The look-up uses the padded code, since "25" and "0025" mean the same supplier and the table
    // would hold the second.
    const bool taken =
        session.db.orSay("Error al consultar el código del Proveedor").has("cpprovedor", {{"ccodprovee", padded}});
    refuseIf(taken, "El código de Proveedor ya existe, Favor Verificar.");
    return padded;
}

// The order of the checks is the order in which the user meets them, because the first refusal
// ends the function. Texts are trimmed before each test, so a field of blanks counts as empty.
void checkSupplier(const Row& supplier, const SupplierSave& save) {
    const QString code = supplier.text("ccodprovee").trimmed();
    // Only a new supplier's code is checked. "0000" is what checkedSupplierCode makes of a typed
    // "0", so it counts as no code.
    if (save.isNew)
        refuseIf(code.isEmpty() || code == "0000", "Debe incluir el código del proveedor", "ccodprovee");
    refuseIf(supplier.text("ccompania").trimmed().isEmpty(), "Debe incluir el nombre de la compañía del proveedor",
             "ccompania");
    refuseIf(supplier.text("ctipoprove").trimmed().isEmpty(), "Debe incluir el tipo de proveedor", "ctipoprove");
    refuseIf(save.modificaCuenta && supplier.text("ccuentacon").trimmed().isEmpty(),
             save.isNew ? "Debe incluir la cuenta contable del proveedor "
                        : "Debe incluir la cuenta contable del proveedor.",
             "ccuentacon");
    // The account type matters only once a bank account is given, and only for a new supplier: an
    // existing one can still be saved without it.
    if (save.isNew)
        refuseIf(!supplier.text("cctabancar").trimmed().isEmpty() && supplier.text("ctipoctaba").trimmed().isEmpty(),
                 "Debe incluir el tipo de cuenta bancaria", "ctipoctaba");
    // "000" is the code of the "Seleccione" entry in supplierLists. The field named here is not
    // the column's name, unlike in the other refusals.
    refuseIf(save.prp_codbanco && supplier.optional("ccodbancas").text().trimmed() == "000",
             "Debe seleccionar el código del banco.", "cmb_ccodbancas");
}

// Every row comes unticked, with nseleccion false; operationTypesOfSupplier gives the codes that
// the supplier has.
Table supplierOperationTypes(Session& session) {
    return session.db.orSay({"No fue posible consultar los tipos de operaciones.", Icon::Information, "CONTROL"})
        .query("select false as nseleccion, ccodoperac, cdesoperac from trtipopera where ctipformul = 'D-153' "
               "order by ccodoperac");
}

QStringList operationTypesOfSupplier(Session& session, const QString& ccodprovee) {
    QStringList codes;
    const Table rows =
        session.db
            .orSay({"No fue posible consultar los tipos de operaciones seleccionadas.", Icon::Information, "CONTROL"})
            .query("select ccodoperac from cptipopera where ccodprovee = :code order by ccodoperac",
                   {{"code", ccodprovee.trimmed()}});
    for (const Row& row : rows)
        codes += row.text("ccodoperac");
    return codes;
}

// Deletes all the supplier's types and inserts the given ones, so an empty list leaves the
// supplier with none. The code is trimmed once and used for both steps, so that the new rows are
// found by the same code that the delete looks for.
void saveSupplierOperationTypes(Session& session, const QString& ccodprovee, const QStringList& types) {
    const QString code = ccodprovee.trimmed();
    const auto control = [](const QString& text) { return Message(text, Icon::Warning, "CONTROL"); };
    try {
        // The optional lets the transaction be opened inside explaining, which gives a failed
        // start its own message, while the transaction itself lives until the end of the try
        // block.
        std::optional<Transaction> transaction;
        explaining(control("No fue posible iniciar la transacción."), [&] { transaction.emplace(session.db); });
        session.db.run("delete from cptipopera where ccodprovee = :code", {{"code", code}});
        std::vector<Values> rows;
        for (const QString& type : types)
            rows.push_back({{"ccodprovee", code}, {"ccodoperac", type}});
        if (!rows.empty())
            session.db.insertAll("cptipopera", rows);
        explaining(control("No fue posible finalizar el proceso."), [&] { transaction->commit(); });
    } catch (DbError& error) {
        // A delete or insert that failed is told by the central handler alone, unless its rollback failed too.
        if (!error.explanation && session.db.lastRollbackFailed())
            error.explanation = control("No fue posible revertir el proceso.");
        throw;
    }
}

QString transferBankOf(Session& session, const QString& ccodprovee, const Table& banks) {
    // With an empty list, as when the tolerated query in supplierLists failed, this fallback is an
    // empty text.
    const QString first = banks.empty() ? QString() : banks.front().text("ccodigoban");
    const QString code = ccodprovee.trimmed();
    if (code.isEmpty())
        return first;
    const Value stored = session.db.orSay({"Inconsistencia al consultar los bancos para transferencias.", Icon::Stop})
                             .value("select ccodbancas from cpprovedor where ccodprovee = :code", {{"code", code}});
    const QString bank = stored.text().trimmed();
    for (const Row& row : banks) {
        // Both sides are compared without blanks, but the list's own text is answered, so that it
        // equals the entry to select. The test for an empty bank keeps a supplier without one from
        // matching an entry whose code is blank.
        if (!bank.isEmpty() && row.text("ccodigoban").trimmed() == bank)
            return row.text("ccodigoban");
    }
    return first;
}

QString busca_cuenta(Session& session, const QString& account) {
    // Only trailing blanks are dropped, matching the rtrim on the older suite's column. A leading
    // blank stays and is part of the account looked for.
    QString wanted = account;
    while (wanted.endsWith(' '))
        wanted.chop(1);
    // The two charts differ in table and in column names, but both queries take posting accounts
    // only. A database error is turned into an answer just for the older suite; in the other chart
    // it passes to the caller.
    if (session.onOlderSuite()) {
        try {
            return session.db
                .value("select descrip from " + session.olderSuite("ezco0101") +
                           " where rtrim(cuenta) = :account and nivelmov = 'S'",
                       {{"account", wanted}})
                .text()
                .trimmed();
        } catch (const DbError& failure) {
            session.user.tell(stop(failure.description));
            return "Se produjo una inconsistencia buscando cuenta";
        }
    }
    return session.db
        .value("select cdescripci from cocatalogo where ccuentacon = :account and cauxiliarc = 'S'",
               {{"account", wanted}})
        .text()
        .trimmed();
}

QString costAccountAsStored(const QString& account) {
    QString code = account;
    // Leading blanks go before the cut, so that they do not use up any of the 20 characters.
    while (code.startsWith(' '))
        code.remove(0, 1);
    // Texts are kept without trailing blanks, so the column's width of 20 is a limit, not a padding: a padded
    // account would no longer equal its row of the chart.
    return code.left(20).trimmed();
}

void logSupplierAlert(Session& session, const QString& ccodprovee) {
    if (session.catalogue.fnc_existeusp("USP_Ins_CxP_BitAlertaEmProv_Filter"))
        session.db.call("USP_Ins_CxP_BitAlertaEmProv_Filter", {ccodprovee.trimmed(), session.vpbc_codusuario});
}

// Accepts 0 to 999. A value outside, such as -5 or 1200, becomes 1 and is answered at once, before
// the limit date is looked at.
std::optional<Message> leaveNoticeDays(AlertFields& alert) {
    if (alert.ndiasaviso < 0 || alert.ndiasaviso > 999) {
        alert.ndiasaviso = 1;
        return Message("La cantidad de días ingresados es incorrecta. Por favor verifique.");
    }
    // Notice days need a limit date to count from, so without a valid one they go back to 0. Zero
    // days pass with or without a date.
    if (alert.ndiasaviso > 0 && !alert.dfechlimit.isValid()) {
        alert.ndiasaviso = 0;
        return Message("No es permitido ingresar días de aviso cuando la fecha límite no esta configurada. Por "
                       "favor verifique.");
    }
    return std::nullopt;
}

// With a work date of 10 March and 20 March stored, leaving 15 March sets cgenalertf to "S", an
// emptied date sets it to "N", and 5 March is raised to 10 March with a message and leaves
// cgenalertf alone.
std::optional<Message> leaveLimitDate(AlertFields& alert, const QDate& stored, const QDate& workDate) {
    // Kept before the date changes: once dfechlimit is raised to the work date, the comparison
    // would no longer show that a message is due.
    const bool early = alert.dfechlimit.isValid() && alert.dfechlimit < workDate;
    // A stored date that was not touched is left alone even when it has passed, though the message
    // is still answered. With no stored date the rules run each time, so an empty field settles on
    // "N".
    if (alert.dfechlimit != stored || !stored.isValid()) {
        if (!alert.dfechlimit.isValid())
            alert.cgenalertf = "N";
        else if (early)
            alert.dfechlimit = workDate;
        else
            alert.cgenalertf = "S";
    }
    if (early)
        return Message("La fecha límite de emisión no puede ser menor a la del sistema. Por favor verifique.");
    return std::nullopt;
}

Lookup supplierLookup() {
    return {.title = "Buscar proveedor",
            .source = "cpprovedor",
            .columns = {{"ccodprovee", "Código del proveedor", 120}, {"ccompania", "Descripción del proveedor", 350}}};
}

} // namespace nivar

namespace nivar {
namespace {

// Installations whose workbook has a thirteenth column, "Observaciones".
NIVAR_QUIRK(workbookObservations, "0362");

// The column names must match those that the query in printSuppliers selects; `cdescripci` there
// is the name of the supplier's type.
Layout supplierListing() {
    using namespace banded;
    return {.names = {"cpreprovee"},
            .title = "Proveedores",
            .paper = landscape,
            .columns = {column("ccodprovee", "Código"), column("ccompania", "Compañía"), column("cdescripci", "Tipo"),
                        column("ccontacto", "Contacto"), column("ctelefono", "Teléfono"), column("cfax", "Fax"),
                        column("cemail", "Email"), column("ccuentacon", "Cuenta contable"),
                        amount("nlimitcred", "Límite de crédito"), integer("npriorpago", "Prioridad")}};
}

Layout alertReport() {
    using namespace banded;
    return {.names = {"cprealprov"},
            .title = "Alerta de emisión de facturas de proveedores",
            .columns = {column("ccodprovee", "Código"), column("ccompania", "Proveedor"),
                        date("dfechlimit", "Fecha límite"), integer("ndiasaviso", "Días de aviso"),
                        integer("ndiasresta", "Días restantes")}};
}

} // namespace

// The inner join brings the type's name, so a supplier is listed only while its type exists in
// `cptipoprov`.
void printSuppliers(Session& session) {
    printListing(session,
                 {"cpreprovee", session.db.query("select p.ccodprovee, p.ccompania, p.ccontacto, p.ctelefono, p.cfax, "
                                                 "p.cemail, p.ccuentacon, p.nlimitcred, p.npriorpago, t.cdescripci "
                                                 "from cpprovedor p join cptipoprov t on t.ctipoprove = p.ctipoprove "
                                                 "order by p.ccodprovee")});
}

void printSupplierAlerts(Session& session) {
    printListing(session,
                 {"cprealprov", session.db.call("USP_Sel_CxP_AlertaEmisProve_Filter", {session.vpbc_codusuario, "N"})});
}

void supplierWorkbook(Session& session, const QString& ccodprovee) {
    Table suppliers;
    // When the procedure fails, the user has been told and no workbook is built or shown.
    if (!tolerate(session, [&] {
            suppliers = session.db.orSay({"No fue posible consultar los proveedores.", Icon::Information, "CONTROL"})
                            .call("usp_info_proveedores", {ccodprovee.trimmed()});
        }))
        return;
    const bool observations = session.fnc_eselcliente(workbookObservations);
    // The last column bounds the styles, fills and widths below, so it must equal the number of
    // headings and of entries in columns.
    const int last = observations ? 13 : 12;
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    sheet.name = "Reporte de Proveedores";
    const auto title = [&](int row, int column, const Value& text, int size) {
        sheet.write(row, column, text);
        sheet.font({row, column}, "Arial", size, true);
        sheet.restyle({row, column}, [](CellStyle& style) { style.colour = 0x833C0C; });
    };
    title(2, 1, session.values().vpbc_nomempresa, 15);
    title(3, 1, "Núcleo de Cuentas por Pagar", 15);
    title(2, 9, "Preparado por: ", 12);
    title(2, 10, session.vpbc_nomusuario.trimmed(), 12);
    title(3, 9, "Fecha: ", 12);
    title(3, 10, session.workDate().toString("dd/MM/yyyy"), 12);
    sheet.writeLabels(5, 1,
                      QString("Proveedor|Cédula Juridica|Código|Tipo|Cuenta Contable|Banco|Cuenta Banco|Dirección|"
                              "Teléfono|Fax|Email|Contacto") +
                          (observations ? "|Observaciones" : ""));
    sheet.restyle({5, 1, 5, last}, [](CellStyle& style) {
        style.bold = true;
        style.colour = sheetWhite;
        style.fill = paletteColour(49);
    });
    // In the order of the headings written above; a column added or moved in one must be added or
    // moved in the other.
    QStringList columns{"ccompania",  "cnumcedula", "ccodprovee", "cdescripci", "ccuentacon", "cdescbanco",
                        "cctabancar", "cdireccion", "ctelefono",  "cfax",       "cemail",     "ccontacto"};
    if (observations)
        columns += "observacion";
    int row = 5;
    for (const Row& supplier : suppliers) {
        ++row;
        std::vector<Value> cells;
        for (const QString& column : columns)
            cells.push_back(supplier.text(column).trimmed());
        sheet.writeRow(row, 1, cells);
        // The text format keeps codes and accounts as they are written, so that "0025" does not
        // turn into the number 25.
        sheet.numberFormat({row, 1, row, last}, "@");
        // Data starts at row 6, so rows 6, 8, 10 and so on are filled.
        if ((row - 6) % 2 == 0)
            sheet.fill({row, 1, row, last}, paletteColour(37));
        sheet.restyle({row, 1}, [](CellStyle& style) { style.left = CellStyle::Line::Thin; });
        // For three suppliers this shows 33, 66 and 100. The division is reached only inside the
        // loop, so an empty table does not divide by zero.
        session.user.notice("Creando archivo adjunto..." + QString::number((row - 5) * 100 / suppliers.size()) + " %");
    }
    session.user.notice({});
    // Fitted to everything that the columns hold, the headings and the title cells among it.
    sheet.setWidth(1, 15.29);
    // Without suppliers row is still 5, and the maximum keeps the range reaching row 6. The range
    // starts at column 2, leaving the first column's width as set; column 7 gets its fixed width
    // afterwards because the fitting would replace it.
    sheet.autoFit({1, 2, std::max(row, 6), last});
    sheet.setWidth(7, 16.29);
    showWorkbook(session, workbook, "Reporte de Proveedores");
}

std::vector<Layout> supplierLayouts() {
    return {supplierListing(), alertReport()};
}

} // namespace nivar
