/*
 * Records which supplier tickets an invoice's stock-managed quantities, its "rights", are
 * exchanged for, and prints and voids that record. For a new authorisation, cargar_factura fills
 * the invoice fields, validar_item screens one more ticket against those already held, validar
 * checks the whole, and salvar writes header and tickets together. A nidautor of 0 marks an
 * authorisation not yet stored, and salvar chooses between insert and update by it;
 * cargar_autorizacion brings a stored one back with its identity set. The state in cestadauto
 * starts at "N", moves through "I" to "R" with printing, and becomes "A" on a void, which frees
 * the invoice for another authorisation. The functions that write state or data read the posting
 * right inside their own transaction, before the first write.
 */
#include "orders/ticket_authorisation.h"

#include "core/errors.h"
#include "core/history.h"
#include "core/posting_step.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "sales/saved_invoice.h"

namespace nivar {
namespace {

using namespace banded;

const QString formCaption = "Autorización de Boletos";
const Message alreadyAuthorised = stop("La factura ya tiene una autorización de boletos.");

// Gives the refusals below one look: the Stop icon under the caption "Error", whatever the text.
Message error(const QString& text) {
    return {text, Icon::Stop, "Error"};
}

/// The descriptions of the invoice's stock-managed products with the rights each bought, from its current lines or,
/// when it has moved, its history lines.
Table rightsOf(Session& session, qint64 nconsdocum, bool history) {
    // Grouping is by the line's description, not by product code, so two lines of 2 and 3 with the
    // same description come back as one row of 5. Lines whose product has cmaneexist other than
    // 'S' drop out in the join, so an invoice made only of those gives an empty table. The table
    // name is put into the text from two literals; the invoice number is bound.
    return session.db.orSay(error("{error}"))
        .query(QString("select l.cdescprodu, sum(l.ncantidad) as ncantidad from %1 l join inproducto p on "
                       "p.cnumproduc = l.cnumproduc where l.nconsdocum = :invoice and p.cmaneexist = 'S' "
                       "group by l.cdescprodu order by l.cdescprodu")
                   .arg(history ? "fahdetadoc" : "fadetadocu"),
               {{"invoice", nconsdocum}});
}

/// `getperiodos`: the descriptions of the invoice's stock-managed products, distinct, joined with ", ".
QString getperiodos(Session& session, qint64 nconsdocum) {
    // The current lines are tried first and the history only when they give nothing, because the
    // caller passes no hint of where the invoice is. An invoice without stock-managed lines costs
    // both queries and gives an empty string.
    Table rows = rightsOf(session, nconsdocum, false);
    if (rows.empty())
        rows = rightsOf(session, nconsdocum, true);
    return rows.texts("cdescprodu").join(", ");
}

// The columns that an insert and an update both write, and so the ones a later save can change.
// The ticket count is taken from the vector, which keeps it equal to the detail rows salvar writes
// in the same transaction. The user is replaced on each save, and longer texts are cut without a
// message: 260 characters of cobservaci are stored as the first 250.
Values headerColumns(const TicketAuthorisation& a, const QString& user) {
    return {{"cobservaci", a.cobservaci.left(250)},
            {"creservaci", a.creservaci.left(100)},
            {"ccodigousu", user},
            {"nimpuestos", a.nimpuestos.rounded(2)},
            {"nimpuesato", a.nimpuesato.rounded(2)},
            {"nimpuesusa", a.nimpuesusa.rounded(2)},
            {"nseguroato", a.nseguroato.rounded(2)},
            {"ntiquetes", qint64(a.tickets.size())}};
}

// Qt sets the time to midnight when the date is valid and the time is not. An empty date stays a
// null QDateTime instead of turning into some default day.
QDateTime atMidnight(QDate day) {
    return day.isValid() ? QDateTime(day, QTime()) : QDateTime();
}

// The name "fareautori" has to equal the one authorisationReport puts in its Report. The
// placeholders are column names of that report's query, apart from vlcc_imp and vlcc_periodo,
// which it supplies as values; renaming an alias there means changing it here too.
Layout authorisationLayout() {
    return {.names = {"fareautori"},
            .title = "Autorización de boletos",
            .ownHeading = true,
            .header = {letterhead(), caption("Autorización de boletos {nconsautor}"),
                       paragraph("{vlcc_imp}").bold().right(),
                       beside({facts({{"Proveedor", "{ccodprovee} {ccompania}"},
                                      {"Factura", "{cnumdocume}"},
                                      {"Fecha facturación", "{dfechacrea}"},
                                      {"Reservación", "{creservaci}"},
                                      {"Periodo", "{vlcc_periodo}"}}),
                               facts({{"Fecha", "{dfechautor}"},
                                      {"Tipo de cambio", "{ntipocambi}"},
                                      {"Monto local", "{nmontonaci}"},
                                      {"Monto extranjero", "{nmontoextr}"},
                                      {"Total de derechos", "{nderechos}"}})})},
            .columns = {column("cnombre", "Nombre"), column("cruta", "Ruta"), date("dfechasali", "Salida"),
                        date("dfecharegr", "Regreso"), amount("ncantidad", "Derechos").total(),
                        column("cnumboleto", "No de Boleto")},
            .total = "Total de derechos",
            .footer = {totals({{"Impuestos ICT", "{nimpuestos}"},
                               {"Impuestos ATO", "{nimpuesato}"},
                               {"Impuestos IUSA", "{nimpuesusa}"},
                               {"Seguro de ATO", "{nseguroato}"},
                               {"Tiquetes", "{ntiquetes}"}}),
                       paragraph("{cobservaci}"), gap(8), signatures({"Autorizado por {ccodigousu}", "Proveedor"})}};
}

} // namespace

AuthorisationCurrencies cargar_monedas(Session& session) {
    // Both joins are inner, so a currency code in the parameters that has no row in comoneda also
    // yields no row and meets the same refusal as missing parameters. A missing description does
    // not refuse: coalesce turns it into an empty name.
    const std::optional<Row> row =
        session.db.orSay(error("{error}"))
            .row("select p.cmonelocal, coalesce(l.cdescmoned, '') as localname, p.cmonerefer, "
                 "coalesce(r.cdescmoned, '') as referencename from coparametr p "
                 "join comoneda l on l.ccodmoneda = p.cmonelocal join comoneda r on r.ccodmoneda = p.cmonerefer "
                 "order by 1");
    refuseIf(!row, stop("Deben de definirse las monedas de referencia local y extranjera en los parámetros contables.",
                        "Error de configuración"));
    return {row->text("cmonelocal"), row->text("localname"), row->text("cmonerefer"), row->text("referencename")};
}

Lookup authorisationSuppliers() {
    return {.title = "Buscar proveedor",
            .source = "cpprovedor",
            .columns = {{"ccodprovee", "Código del proveedor", 120}, {"ccompania", "Descripción del proveedor", 300}},
            .filter = "cactivopro = 'S'"};
}

// The invoice table and its payment table must switch together, or the payments would be sought in
// the other period. Payments are tested with exists rather than joined, so an invoice with two
// "05" payments to the supplier is listed once. The last condition repeats the test salvar makes
// under its lock; the list may be out of date by the time of the save.
Lookup authorisableInvoices(const QString& ccodprovee, bool history) {
    const QString invoices = history ? "fahdocumen" : "fadocument";
    const QString payments = history ? "fahpagodoc" : "fapagodocu";
    return {.title = "Buscar facturas",
            .source = Sql(invoices + " d"),
            .columns = {{"d.cnumdocume", "No. factura", 130},
                        {"d.cnombrecli", "Nombre del Cliente", 250},
                        {"d.cidasociad", "ID del Cliente", 110},
                        {"d.dfechacrea", "Fecha", 100},
                        {"d.nconsdocum", "Consecutivo", 100}},
            .filter = Sql("d.cstatdocum <> 'A' and exists (select 1 from " + payments +
                              " p where p.nconsdocum = d.nconsdocum and p.ccodformpa = '05' and p.ccodigolin = "
                              ":supplier) and not exists (select 1 from faencautor a where a.nconsdocum = "
                              "d.nconsdocum and a.cestadauto <> 'A')",
                          {{"supplier", ccodprovee}}),
            .initialOrder = 1};
}

// Voided authorisations are listed as well, since there is no filter on the state. An invoice
// authorised again after a void has two rows with the same nconsautor, so nidautor is what tells
// them apart and what cargar_autorizacion needs.
Lookup authorisationLookup() {
    return {.title = "Buscar Autorizacion",
            .source = "faencautor a join cpprovedor p on p.ccodprovee = a.ccodprovee",
            .columns = {{"a.ccodprovee", "Código del proveedor", 120},
                        {"p.ccompania", "Nombre", 280},
                        {"a.nconsautor", "Consecutivo", 130},
                        {"a.nidautor", ""}}};
}

// The date must match exactly; there is no falling back to an earlier day's rate. A day without a
// rate therefore ends as the zero that validar refuses.
Decimal cargar_tipocambio(Session& session, const AuthorisationCurrencies& currencies, QDate day) {
    return session.db.orSay(error("{error}"))
        .value("select ntipocamve from cotipocambio where ccodmoneda = :c and dfechatipo = :d",
               {{"c", currencies.reference}, {"d", day}})
        .number();
}

// Expects nconsdocum to be set already and overwrites the invoice's fields in place; supplier,
// taxes, texts and tickets are left alone. The date has to be read before the rate, which is
// looked up by it.
void cargar_factura(Session& session, TicketAuthorisation& a, const AuthorisationCurrencies& currencies) {
    std::optional<SavedInvoice> invoice;
    explaining(error("{error}"), [&] { invoice = loadSavedInvoice(session, a.nconsdocum); });
    refuseIf(!invoice, error("La factura no existe."));
    a.cnumdocume = invoice->header.text("cnumdocume");
    a.dfechacrea = invoice->header.date("dfechacrea");
    a.nmontonaci = invoice->header.number("nmontotota");
    // The rate is rounded before it divides, so the foreign amount agrees with the rate that is
    // shown and stored: 515.456 becomes 515.46, and a total of 51546 gives 100.00. The zero test
    // comes after the rounding because a tiny rate such as 0.004 also rounds to zero and would
    // otherwise be a divisor.
    a.ntipocambi = cargar_tipocambio(session, currencies, a.dfechacrea).rounded(2);
    a.nmontoextr = a.ntipocambi.isZero() ? Decimal() : (a.nmontonaci / a.ntipocambi).rounded(2);
    // Here the loaded invoice tells which lines to read, so unlike getperiodos there is no second
    // attempt.
    const Table rights = rightsOf(session, a.nconsdocum, invoice->fromHistory());
    a.nderechos = rights.sum("ncantidad").rounded(2);
    // Keeps just the first description in alphabetical order, and front() needs the test for an
    // empty table. The printed period is built separately by getperiodos and lists them all.
    a.cperiodo = rights.empty() ? QString() : rights.front().text("cdescprodu").left(100);
}

// The ticket is the candidate and must not be in the list yet, or its rights would be counted
// twice.
void validar_item(const TicketAuthorisation& a, const AuthorisedTicket& ticket) {
    if (!a.tickets.empty()) {
        Decimal taken;
        for (const AuthorisedTicket& each : a.tickets)
            taken += each.ncantidad;
        // With 10 rights and tickets of 6 and 3 held, one of 1 reaches exactly 10 and passes,
        // while one of 2 makes 11 and is refused.
        refuseIf(taken + ticket.ncantidad > a.nderechos, error("El número de derechos no puede exceder lo facturado"));
        // The size is the count before adding: with 14 held the fifteenth is let in, with 15 the
        // next is refused.
        refuseIf(a.tickets.size() >= 15, error("El número máximo de boletos por autorizacion es 15"));
    }
    refuseIf(ticket.cnombre.trimmed().isEmpty(), error("Debe incluir el nombre del beficiario del boleto."), "cnombre");
    refuseIf(ticket.cruta.trimmed().isEmpty(), error("Debe incluir la ruta"), "cruta");
    refuseIf(ticket.ncantidad <= 0, error("Debe seleccionar la cantidad de derechos."), "ncantidad");
}

// salvar does not call this, so a caller has to run it first. The refusals come in a fixed order
// and the first that applies is the one the user sees.
void validar(const TicketAuthorisation& a) {
    refuseIf(a.tickets.empty(), error("Debe incluir el detalle de los boletos"));
    Decimal taken;
    for (const AuthorisedTicket& each : a.tickets)
        taken += each.ncantidad;
    // The match is exact, so the invoice's rights are given out whole in one authorisation: for 10
    // rights, tickets adding up to 9 are refused just as 11 are. An invoice with no rights cannot
    // pass with tickets that validar_item accepted, as those are above zero.
    refuseIf(taken != a.nderechos, error("La cantidad de derechso de los boletos no coincide con la facturada."));
    refuseIf(a.ccodprovee.isEmpty(), error("Debe seleccionar el proveedor."), "ccodprovee");
    refuseIf(a.nconsdocum == 0, error("Debe seleccionar la factura."), "ccodprovee");
    // Stops an authorisation whose invoice day had no rate, for which cargar_factura left the
    // foreign amount at zero.
    refuseIf(a.ntipocambi.isZero(), error("El tipo de cambio es incorrecto."));
    refuseIf(a.nmontonaci.isZero(), error("El monto de la factura es incorrecto."));
    refuseIf(a.creservaci.trimmed().isEmpty(), error("Debe incluir la reservación."), "creservaci");
}

// Takes the authorisation as const, so the new identity reaches the caller only as the result. A
// caller that keeps 0 and saves again takes the insert path and is refused, because the invoice
// then has an authorisation.
qint64 salvar(Session& session, const TicketAuthorisation& a, const std::optional<PostingRight>& right) {
    const QString headerLine = "No fue posible guardar el encabezado de la autorización";
    const Message headerFailed = stop(" No fue posible actualizar el encabezado de la autorización.");
    qint64 id = a.nidautor;
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    // An update needs neither lock nor test, since it does not change which invoice the
    // authorisation belongs to.
    if (id == 0) {
        // The invoice is held until the commit, so that a second workstation authorising it waits and then sees
        // this authorisation.
        const Statements db = session.db.orSay(headerFailed);
        // The invoice may be in either table, so both are asked; the one without it has no row to
        // hold. The results are dropped because the lock is what is wanted.
        for (const char* invoices : {"fadocument", "fahdocumen"}) {
            db.query(dialect::locked(
                Sql(QString("select nconsdocum from %1 where nconsdocum = :invoice order by 1").arg(invoices),
                    {{"invoice", a.nconsdocum}})));
        }
        // Must follow the lock: tested earlier, two workstations could both find nothing and both
        // insert. Voided rows do not count, so an invoice can be authorised again after a void.
        refuseIf(db.exists("select 1 from faencautor where nconsdocum = :invoice and cestadauto <> 'A'",
                           {{"invoice", a.nconsdocum}}),
                 alreadyAuthorised);
    }
    step(headerLine, [&] {
        const Statements db = session.db.orSay(headerFailed);
        // Invoice, supplier, rate, amounts, rights, state and dates are not written again, so they
        // stay as first stored even if the passed structure differs. An authorisation already
        // printed keeps its state through an edit.
        if (id != 0) {
            db.update("faencautor", headerColumns(a, session.vpbc_codusuario), {{"nidautor", id}});
            return;
        }
        Values row = headerColumns(a, session.vpbc_codusuario);
        // Completes the shared columns with those fixed at the first save. toLongLong drops
        // leading zeros, so invoice "001234" gets nconsautor 1234, and answers 0 for text that is
        // not a number; cnumdocume keeps the text itself.
        row.insert(row.end(), {{"nconsautor", a.cnumdocume.toLongLong()},
                               {"nconsdocum", a.nconsdocum},
                               {"cnumdocume", a.cnumdocume},
                               {"ccodprovee", a.ccodprovee},
                               {"ntipocambi", a.ntipocambi.rounded(2)},
                               {"nmontonaci", a.nmontonaci.rounded(2)},
                               {"nmontoextr", a.nmontoextr.rounded(2)},
                               {"nderechos", a.nderechos.rounded(2)},
                               {"cestadauto", "N"},
                               {"dfechautor", atMidnight(session.workDate())},
                               {"dfechacrea", atMidnight(a.dfechacrea)},
                               {"cperiodo", a.cperiodo.left(100)}});
        // The identity given by the database is needed at once, because the detail rows below
        // refer to it.
        id = db.insertAndRead("faencautor", row, {"nidautor"}).integer("nidautor");
    });
    step("No fue posible guardar el detalle de la autorización", [&] {
        const Statements db =
            session.db.orSay(stop("No fue posible insertar los datos del detalle de la autorización."));
        // The tickets are replaced as a whole rather than compared one by one. The test uses
        // a.nidautor, not id, because id is no longer 0 here even for a new authorisation, which
        // has no old rows to remove.
        if (a.nidautor != 0)
            db.remove("fadetautor", {{"nidautor", id}});
        std::vector<Values> rows;
        // A loaded authorisation keeps its number; for a new one with none set, the same
        // conversion as in the header gives both tables the same value.
        const qint64 shown = a.nconsautor != 0 ? a.nconsautor : a.cnumdocume.toLongLong();
        for (const AuthorisedTicket& ticket : a.tickets) {
            // The texts are cut after the change to upper case, since that can lengthen them ("ß"
            // becomes "SS"). The ticket number has to be written back, because the delete above
            // removed the row that held it.
            rows.push_back({{"nidautor", id},
                            {"nconsautor", shown},
                            {"cnombre", ticket.cnombre.toUpper().left(100)},
                            {"dfechasali", atMidnight(ticket.dfechasali)},
                            {"dfecharegr", atMidnight(ticket.dfecharegr)},
                            {"cruta", ticket.cruta.toUpper().left(100)},
                            {"ncantidad", ticket.ncantidad.rounded(2)},
                            {"cnumboleto", ticket.cnumboleto}});
        }
        // Guards the bulk insert against an empty list. Such a save would leave a header without
        // tickets, which cargar_autorizacion refuses to load; validar keeps that from happening.
        if (!rows.empty())
            db.insertAll("fadetautor", rows);
    });
    // Header and details become visible together. A refusal or failure above leaves before this
    // line, so the commit is not reached.
    transaction.commit();
    return id;
}

// The nonzero nidautor it sets is what makes a later salvar update instead of insert. The user who
// saved last is not carried over, as the next save writes the session's own.
TicketAuthorisation cargar_autorizacion(Session& session, qint64 nidautor) {
    const std::optional<Row> header = session.db.orSay(error("{error}"))
                                          .row("select a.*, p.ccompania from faencautor a join cpprovedor p on "
                                               "p.ccodprovee = a.ccodprovee where a.nidautor = :id",
                                               {{"id", nidautor}});
    // The tickets come in nlinea order, as in the print, so that screen and paper agree.
    const Table tickets = session.db.orSay(error("{error}"))
                              .query("select cnombre, dfechasali, dfecharegr, cruta, ncantidad, cnumboleto from "
                                     "fadetautor where nidautor = :id order by nlinea",
                                     {{"id", nidautor}});
    // A header without tickets is treated like a missing one. So is a header whose supplier is not
    // in cpprovedor, because the join then returns nothing.
    refuseIf(!header || tickets.empty(), error("No existe la autorización de boletos."));
    TicketAuthorisation a{.nidautor = nidautor,
                          .nconsautor = header->integer("nconsautor"),
                          .nconsdocum = header->integer("nconsdocum"),
                          .cnumdocume = header->text("cnumdocume"),
                          .ccodprovee = header->text("ccodprovee"),
                          .ccompania = header->text("ccompania"),
                          .ntipocambi = header->number("ntipocambi"),
                          .nmontonaci = header->number("nmontonaci"),
                          .nmontoextr = header->number("nmontoextr"),
                          .nimpuestos = header->number("nimpuestos"),
                          .nimpuesato = header->number("nimpuesato"),
                          .nimpuesusa = header->number("nimpuesusa"),
                          .nseguroato = header->number("nseguroato"),
                          .nderechos = header->number("nderechos"),
                          .cobservaci = header->text("cobservaci"),
                          .creservaci = header->text("creservaci"),
                          .cestadauto = header->text("cestadauto"),
                          .dfechautor = header->date("dfechautor"),
                          .dfechacrea = header->date("dfechacrea"),
                          .cperiodo = header->text("cperiodo")};
    for (const Row& row : tickets) {
        a.tickets.push_back({.cnombre = row.text("cnombre"),
                             .dfechasali = row.date("dfechasali"),
                             .dfecharegr = row.date("dfecharegr"),
                             .cruta = row.text("cruta"),
                             .ncantidad = row.number("ncantidad"),
                             .cnumboleto = row.text("cnumboleto")});
    }
    return a;
}

// Judges by the authorisation as it was loaded and does not change it: cestadauto still holds the
// old state afterwards, and has to be read again to show "A".
void anular(Session& session, const TicketAuthorisation& a, const std::optional<PostingRight>& right) {
    refuseIf(a.nidautor == 0, error("No se ha selecionado la autorización que desea anular."));
    refuseIf(a.cestadauto == u"A", error("La autorización ya está anulada"));
    // The question stands before any transaction is opened, so nothing is held while the user
    // thinks. Any answer but Yes leaves through the exception, before the write.
    if (session.user.ask({{"¿Realmente desea anular la autorización seleccionada?", Icon::Question, formCaption},
                          Answer::No}) != Answer::Yes)
        throw Refusal();
    voidAuthorisation(session, a.nidautor, right);
    session.user.tell({"La autorización fue anulada satisfactoriamente", Icon::Information, formCaption});
}

// Sets the state without asking or looking at the present one, so voiding twice gives the same
// result. Header and tickets stay stored; the state alone takes the row out of the tests in
// authorisableInvoices and salvar.
void voidAuthorisation(Session& session, qint64 nidautor, const std::optional<PostingRight>& right) {
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    session.db.orSay(error("{error}"))
        .run("update faencautor set cestadauto = 'A' where nidautor = :id", {{"id", nidautor}});
    transaction.commit();
}

// The heading follows the state in the structure passed, while the rows are read from the database
// again. An authorisation loaded as "N" and voided elsewhere since would still be headed "PRIMERA
// IMPRESIÓN". Any state other than "N", "I" or "R" is headed "ANULADA".
Report authorisationReport(Session& session, const TicketAuthorisation& a) {
    const QString heading = a.cestadauto == u"N"                           ? "PRIMERA IMPRESIÓN"
                            : a.cestadauto == u"I" || a.cestadauto == u"R" ? "REIMPRESION"
                                                                           : "ANULADA";
    // One row per ticket, with the header's columns repeated on each, so the layout can take its
    // heading and totals from the same table. The inner join gives no rows for an authorisation
    // without tickets, which the next check turns into a warning.
    const Table rows =
        session.db.orSay(error("{error}"))
            .query(
                "select cast(a.nconsautor as varchar(15)) as nconsautor, a.nconsdocum, a.cnumdocume, a.ccodprovee, a.ntipocambi, a.nmontonaci, "
                "a.nmontoextr, a.nimpuestos, a.ntiquetes, a.nimpuesato, a.nimpuesusa, a.nseguroato, a.nderechos, "
                "a.cobservaci, a.creservaci, a.ccodigousu, a.cestadauto, a.dfechautor, a.dfechacrea, t.cnombre, "
                "t.dfechasali, t.dfecharegr, t.cruta, t.ncantidad, a.cperiodo, t.cnumboleto, p.ccompania "
                "from faencautor a join fadetautor t on t.nidautor = a.nidautor "
                "join cpprovedor p on p.ccodprovee = a.ccodprovee where a.nidautor = :id order by t.nlinea",
                {{"id", a.nidautor}});
    refuseIf(rows.empty(), {"No existen datos para imprimir", Icon::Warning, formCaption});
    return {.layout = "fareautori",
            .rows = rows,
            .values = Row({{"vlcc_imp", heading}, {"vlcc_periodo", getperiodos(session, a.nconsdocum)}})};
}

// The first print moves "N" to "I", the second "I" to "R", and from then on the update matches no
// row and "R" stays. "A" is outside the condition as well, so printing a voided authorisation does
// not bring it back.
void advancePrintState(Session& session, qint64 nidautor, const std::optional<PostingRight>& right) {
    Transaction transaction(session.db);
    // A right taken while the print dialog stood refuses the advance: the state stays as it was.
    requirePostingRight(session, right);
    // From the stored state, in one statement: a void made meanwhile stays.
    session.db.orSay(error("{error}"))
        .run("update faencautor set cestadauto = case cestadauto when 'N' then 'I' else 'R' end "
             "where nidautor = :id and cestadauto in ('N', 'I')",
             {{"id", nidautor}});
    transaction.commit();
}

void imprimir(Session& session, const TicketAuthorisation& a, const std::optional<PostingRight>& right) {
    // Before the print too, so that a user without the right does not print at all.
    requirePostingRight(session, right);
    // The report is built before the state advances, which is why the first print can still be
    // headed as the first. The advance follows whenever param_impresion returns; an exception from
    // it leaves the state as it was.
    param_impresion(session, authorisationReport(session, a), true);
    advancePrintState(session, a.nidautor, right);
}

std::vector<Layout> authorisationLayouts() {
    return {authorisationLayout()};
}

} // namespace nivar
