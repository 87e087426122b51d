/*
 * Seeds, completes and checks the single row of invoicing parameters and reads the lists that its
 * form offers. Completing is meant to come before checking: it clears what a switched-off option
 * or another installation leaves behind, which the checks would otherwise refuse. The checks stop
 * at the first rule that fails. Two further steps belong to the save itself, comparing the
 * counters with the stored row and rebuilding the clients view. Many rules apply at one
 * installation only, or depend on a column or procedure that the catalogue is asked for first.
 */
#include "registers/setup/parameters.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "registers/setup/lists.h"

namespace nivar::setup {
namespace {

/// Installations whose first row already replicates credits.
NIVAR_QUIRK(replicatesFromTheStart, "0450", "0476");
/// The installation that keeps a view of the clients that may be invoiced.
NIVAR_QUIRK(keepsClientsView, "0441");

const Message errorText{"{error}", Icon::Stop};

Message warning(const QString& text) {
    return {text, Icon::Warning, "Mensaje del Sistema"};
}

bool ticked(const Row& parameters, const char* flag) {
    return parameters.optional(flag).yes();
}

/// The switch is on and the text that it needs is missing.
bool lacks(const Row& parameters, const char* flag, const char* text) {
    // A text column that the row does not have is not reported as missing, so a database without
    // that column can still be saved.
    return ticked(parameters, flag) && parameters.has(text) && parameters[text].isEmpty();
}

// Equal dates collapse into one in the set, so four columns with one repeated date leave a size of
// 3 and are refused. The order of the dates is not checked.
void checkBonusPeriods(const Row& parameters) {
    QSet<QDate> days;
    for (const char* column : {"cperiodop1", "cperiodop2", "cperiodop3", "cperiodop4"})
        days += parameters.date(column);
    refuseIf(days.size() < 4, "LOS PERIODOS NO PUEDEN SER IGUALES");
}

// Merges a failed read with an empty result. A function that must tell them apart, such as
// `cargar_movimientos`, calls `optionalList` itself.
Table listOf(Session& session, const Sql& select, const Message& failure = {}) {
    return optionalList(session, select, failure).value_or(Table());
}

} // namespace

void ensureInvoicingParameters(Session& session) {
    // There is no condition, so any row at all ends the function and stored parameters are not
    // overwritten. In a new row `cusdbrepcr` starts on at 0450 and 0476 only; 0483 may replicate
    // as well but starts with it off.
    if (session.db.has("faparametr", {}))
        return;
    // Every other column starts with the table's default.
    const Values row{{"nnumdocume", 1},
                     {"crefinannd", "N"},
                     {"cutibodped", "N"},
                     {"csolboleta", "N"},
                     {"cusdbrepcr", yesNo(session.fnc_eselcliente(replicatesFromTheStart))}};
    session.db.insert("faparametr", row);
}

void warnOfMissingParameters(Session& session) {
    const std::pair<const Quirk*, QString> needed[]{
        {&adjustsEntries, "cajusteasi"}, {&adjustsEntries, "ccuentacon"}, {&numbersLaboratoryOrders, "ncodiorden"}};
    // Each column is asked for only at the installation that needs it, and each missing one gives
    // its own message. Nothing is refused, so the form can go on.
    for (const auto& [quirk, column] : needed) {
        if (session.fnc_eselcliente(*quirk) && !session.catalogue.fnc_existecampotabla("faparametr", column))
            session.user.tell("Debe correr scripts para añadir nuevo campo " + column +
                              " a la tabla de parámetros de facturación");
    }
}

// The installation is tested first, so the catalogue is not asked elsewhere. The column and the
// procedure must both exist; `checkInvoicingParameters` demands the charges account only when all
// three hold.
bool prp_calccargos(Session& session) {
    return session.fnc_eselcliente(addsInvoiceCharges) &&
           session.catalogue.fnc_existecampotabla("faparametr", "ccobcarcxc") &&
           session.catalogue.fnc_existeusp("USP_Sel_Raziz_CalcuCargosFact_Filter");
}

void completeInvoicingParameters(Session& session, Row& parameters) {
    for (const char* column : {"creppagare", "cbasedatos", "cidasociad", "cemailpedi", "crutaimpre", "ccodrefere",
                               "crutaxmlss", "crutxmldes", "crutxmlres"}) {
        // Setting a column that the row lacks is avoided here, because not every database has all
        // of these.
        if (parameters.has(column))
            parameters.set(column, parameters.text(column).trimmed());
    }
    // Leaves two possible values: anything but PM30, an empty text included, becomes RT80. The
    // checks on the connection and the path rely on this.
    if (!same(parameters.text("cinterfase"), "PM30"))
        parameters.set("cinterfase", "RT80");
    // A file name left over from when the option was on is dropped, so it is not stored with the
    // option off.
    if (!parameters.yes("cemitepaga"))
        parameters.set("creppagare", "");
    if (!session.fnc_eselcliente(consolidatesStock))
        parameters.set("ccuentclie", "N");
    // The amount is reset only where charges exist; at other installations the column is left as
    // it was.
    if (session.fnc_eselcliente(addsInvoiceCharges) && !parameters.yes("ccobracarg"))
        parameters.set("nmtorefcar", 0);
    // The switch, the database and the account are cleared together. A row with the switch still
    // on and no database would otherwise be refused by `checkInvoicingParameters` at an
    // installation that does not replicate.
    if (!session.fnc_eselcliente(replicatesCredits)) {
        parameters.set("cusdbrepcr", "N");
        parameters.set("cdbreplcre", "");
        parameters.set("cctarepcre", "");
    }
}

void checkInvoicingParameters(Session& session, const Row& parameters) {
    // With RT80 both columns may stay empty.
    if (same(parameters.text("cinterfase"), "PM30")) {
        refuseIf(parameters["cconexpm30"].isEmpty(), "Debe incluir la conexión con las tablas de Mirvol 30");
        refuseIf(parameters["crutamirvo"].isEmpty(), "Debe incluir la ruta de las tablas de Mirvol 30");
    }
    refuseIf(lacks(parameters, "cemitepaga", "creppagare"), "Debe incluir el nombre del archivo para el pagare",
             "creppagare");
    refuseIf(lacks(parameters, "cajusteasi", "ccuentacon"),
             warning("Debe indicar la cuenta contable para el ajuste de los asientos"));
    refuseIf(lacks(parameters, "cconsolida", "cbasedatos"), warning("Debe indicar El nombre de la base de datos"),
             "cbasedatos");
    // Kept as a function of two plain flags, so the same rule can be applied without a whole row.
    refuseBothConsolidationRoles(ticked(parameters, "cconsolida"), ticked(parameters, "cconsolidP"));
    refuseIf(lacks(parameters, "cusdbrepcr", "cdbreplcre"),
             warning("Debe indicar el nombre de la base de datos para replicar los créditos"), "cdbreplcre");
    refuseIf(lacks(parameters, "cusdbrepcr", "cctarepcre"),
             {"La Cuenta Contable para replicar créditos es Incorrecta", Icon::Information, "Mensaje"}, "cctarepcre");
    // Without `prp_calccargos` a ticked `ccobcarcxc` is ignored, since the charges cannot be set
    // up there.
    refuseIf(prp_calccargos(session) && lacks(parameters, "ccobcarcxc", "cctacarcxc"),
             {"La cuenta contable para aplicar los cargos es incorrecta.", Icon::Information, "Mensaj del sistema"});
    if (session.fnc_eselcliente(grantsBonusPeriods))
        checkBonusPeriods(parameters);
}

void refuseBothConsolidationRoles(bool consults, bool isMain) {
    refuseIf(consults && isMain,
             warning("No se Debe de asignar los dos valores:Consulta Consolidada de Existencia y "
                     "Es la Base Principal de Consolidación de Existencias"),
             "cconsolidP");
}

void refuseIfCountersMoved(Session& session, const Row& loaded) {
    // The row is read with a lock, so that no posting can advance a counter between this
    // comparison and the end of the save's transaction. Outside a transaction the comparison would
    // protect nothing.
    const std::optional<Row> stored = session.db.row(dialect::locked("select * from faparametr"));
    for (const char* counter :
         {"nnumdocume", "nnumpedido", "nconsautor", "nconseparq", "ncodiorden", "nnumfaclot", "nnumpedrep"}) {
        // If `nnumdocume` was 120 when the form read it and a posting has made it 121, saving the
        // old row would put 120 back and the number could be given out twice. With no stored row
        // there is nothing to compare and the check passes.
        refuseIf(stored && stored->optional(counter) != loaded.optional(counter),
                 "Otra estación de trabajo avanzó un consecutivo y los cambios no fueron guardados.\n"
                 "Use Revertir para leer los parámetros de nuevo.");
    }
}

void rebuildClientsView(Session& session, const Row& parameters) {
    const QString routine = "USP_GEN_Raziz_ModificaVista_Filter";
    // Where the installation or the procedure does not match, nothing is done and nothing is
    // reported.
    if (session.fnc_eselcliente(keepsClientsView) && session.catalogue.fnc_existeusp(routine)) {
        session.db.orSay({"Inconsistencia al crear vista de clientes de facturación", Icon::Stop})
            .call(routine, {yesNo(parameters.yes("cvalidasoc"))});
    }
}

// Only the last seven digits count: two for the year, two for the month and three for the running
// number. With a work date in May 2024, 2405012 is padded to 000000002405012 and cut to 2405012,
// which gives year 24, month 05 and number 012. Typing 2404012 is refused for its month.
Decimal datedOrderNumber(Session& session, const Decimal& typed) {
    const QString digits = zeroPadded(Value(typed).integer(), 15).right(7);
    const QString year = session.workDate().toString("yy");
    const QString month = session.workDate().toString("MM");
    refuseIf(digits.left(2) != year, {"El año tiene que ser " + year, Icon::Stop});
    refuseIf(digits.mid(2, 2) != month, {"El mes tiene que ser " + month, Icon::Stop});
    // The running part starts at 001, so 2405000 is refused even when year and month are right.
    refuseIf(digits.right(3) == "000", {"Los dígitos 13, 14 y 15 son el consecutivo del pedido", Icon::Stop});

    // Padded again to fifteen digits, because orders are looked up and compared by this text.
    const QString number = zeroPadded(digits, 15);
    const Statements db = session.db.orSay(errorText);
    refuseIf(db.has("faencapedi", {{"cnumpedido", number}}),
             {"Ese número de pedido ya existe en nuestro sistema", Icon::Stop, "Mensaje del Sistema"});
    // The greatest number is compared as text, which agrees with the numeric order only while both
    // sides are padded to the same width.
    const QString greatest = db.value("select max(cnumpedido) from faencapedi").text();
    // An equal number was refused just above, so only a greater one is left to find. A single
    // later order is enough to block the typed number.
    refuseIf(greatest > number, {"Hay números de pedidos superior a este, ocasionara problemas en lo adelante\n"
                                 "INDIQUE UN CODIGO SUPERIOR A " +
                                     greatest,
                                 Icon::Stop, " Mensaje del sistema"});
    // Seven digits at most, so the number fits in an int.
    return digits.toInt();
}

Table cargar_conceptos(Session& session) {
    return listOf(session, R"(select cdetaconce, ccodconcep from crconcepto
                              where ccodconcep in (select ccodconcep from caaboxconc where ccodtipabo = '0012')
                              order by 1)");
}

InvoicingMovementTypes cargar_movimientos(Session& session) {
    const auto ofKind = [](const char* kind) {
        return Sql("select cdesmovimi, ccodmovinv from intipmovin where ctipoperad = :kind order by 1",
                   {{"kind", Value(kind)}});
    };
    // Kept optional here, because a failed read has already been reported and must not also be
    // announced as a lack of movement types.
    const std::optional<Table> entries = optionalList(session, ofKind("E"));
    if (entries && entries->empty())
        session.user.tell("No existen tipos de movimiento de entrada de inventario definidos");
    // The exits are not read at all in this case.
    if (!entries || entries->empty())
        return {};
    // If only the exits fail to load, the entries are still returned, with an empty second list.
    return {*entries, listOf(session, ofKind("S"))};
}

Table cargar_tipoasiento(Session& session) {
    const std::optional<Table> types = cargar_tiposasientos(session);
    // Only a read that worked can say that no types are defined.
    if (types && types->empty())
        session.user.tell("No están definidos los tipos de asiento que utilizará el sistema");
    return types.value_or(Table());
}

Table cargar_movprod(Session& session) {
    return listOf(session, "select cnombretip, ccodmovimi from detipmovim where coperadora = '+' order by 2",
                  errorText);
}

Table met_tipomovi(Session& session) {
    return listOf(
        session, "select cnombretip, ccodmovimi from detipmovim where coperadora = '+' and cutilconse = 'S' order by 2",
        errorText);
}

Table cargar_productos(Session& session) {
    // The alias keeps the column's own name, so the rows are read as those of `cargarproductos`
    // are.
    return listOf(session, "select upper(cdesdeducc) as cdesdeducc, ccoddeducc from decdeducci order by 1", errorText);
}

Table cargarproductos(Session& session) {
    return listOf(session, R"(select cdesdeducc, ccoddeducc from decdeducci
                              where caceegreso = 'S' and caceingres = 'S' and cutilfactu = 'S' order by 2)");
}

Lookup consolidatedClientsLookup(Session& session, const QString& database) {
    // The clients table is the one in the given database, not the session's own, and the title
    // names that database so the user can see which is searched.
    return {.title = "Buscar Cuenta clientes consolidado:" + database,
            .source = session.catalogue.tableIn(database, "ccclientes"),
            .columns = {{"cidcliente", "Cuenta", 120}, {"cdecliente", "Cliente", 350}, {"cinactivo", "Estado", 60}}};
}

Lookup wholeChartLookup(const QString& title) {
    return {.title = title,
            .source = "cocatalogo",
            .columns = {{"ccuentacon", "Cuenta Contable", 120}, {"cdescripci", "Descripción", 350}}};
}

} // namespace nivar::setup
