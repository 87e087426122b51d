/*
 * Reads what a void needs before it changes anything, and keeps the invoice's backup copy.
 * readVoidSettings supplies the parameters, voidableRegisters and searchOfInvoices feed the
 * choice, and cargar_factura turns that choice into an InvoiceToVoid with its saved rows, customer
 * and journal entry. The other functions serve the void itself: requireVoidRight and
 * met_respaldofactura run inside its transaction, certifiesVoids after its commit. Hard refusals
 * are thrown, whereas a fault in the invoice's journal entry travels in `problem`, so that the
 * caller still gets the header and lines.
 */
#include "voiding/invoice_to_void.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/history.h"
#include "core/session_core.h"
#include "db/connection.h"
#include "db/dialect.h"

namespace nivar {
namespace {

/// Installations that replicate the void of credits into a second database.
NIVAR_QUIRK(replicatesCreditVoids, "0450", "0483");
/// Installations that show the check box of electronic vouchers.
NIVAR_QUIRK(choosesElectronicVoucher, "K001");
/// Installations whose voids are sent to the certifier.
NIVAR_QUIRK(certifier, "0450");
/// Installations that keep no unit quantities in the backup of the lines.
NIVAR_QUIRK(backsUpWithoutUnits, "0049");

// The live table of invoices, whose history twin is fahdocumen. The search, the loader and the
// backup share this name, so that the invoice found is the one loaded and copied.
const QString headers = "fadocument";

} // namespace

// Single columns here carry whole decisions: ncantdevol refuses an invoice with returns,
// cclavenume lets a credit note be sent, and cidasociad with cidcliente gives the kind of
// customer.
const SavedColumns voidedInvoiceColumns{
    .header = {"nconsdocum", "cnumdocume", "ccodigocaj", "cstatdocum", "cidasociad", "cidcliente",
               "cnombrecli", "ccodmoneda", "ccodbodega", "ctipasient", "cnumasient", "cnumpedido",
               "cnotadocum", "ccodtipcli", "dfechacrea", "nmontoneto", "nmontodesc", "nmontoimpu",
               "nmontotota", "nnumepagos", "cclavenume", "nconscierr"},
    .lines = {"cnumproduc", "cdescprodu", "cunimedida", "ccodbodega", "clote", "ccodcentro", "ncantidad", "ncantdevol",
              "npreciouni", "ndescuento", "nmontodesc", "nmtoimpues", "npreciotot", "nmontocost"},
    .payments = {"ccodformpa", "cdocumento", "nmontoapli"}};

VoidSettings readVoidSettings(Session& session) {
    const std::optional<Row> parameters = session.db.find("faparametr");
    // A blank type counts as none. getasiento takes the void's consecutive from this movement
    // type's counter, so the form does not open without it.
    refuseIf(!parameters || parameters->text("cmovidevol").trimmed().isEmpty(),
             stop("No ha sido definido el tipo de movimiento para anulaciones"));
    refuseIf(parameters->text("ctipasifac").trimmed().isEmpty(),
             stop("No está definido el tipo de asiento de facturación"));
    // The two types checked above are filled here, but ccodmovimi is not checked and may be empty.
    VoidSettings settings{.cmovidevol = parameters->text("cmovidevol").trimmed(),
                          .ctipasient = parameters->text("ctipasifac").trimmed(),
                          .ccodmovimi = parameters->text("ccodmovimi").trimmed()};
    // The database and the account are demanded only where both the installation and the parameter
    // ask for replication. Elsewhere the three prp_ fields keep their defaults and blank
    // parameters stop nobody.
    if (session.fnc_eselcliente(replicatesCreditVoids) && parameters->yes("cusdbrepcr")) {
        refuseIf(parameters->text("cdbreplcre").trimmed().isEmpty(),
                 Message("No está definida la base de datos para replicar la anulación de los créditos en facturación",
                         Icon::Warning));
        refuseIf(parameters->text("cctarepcre").trimmed().isEmpty(),
                 Message("No está definida la cuenta contable para replicar la anulación de los créditos en "
                         "facturación",
                         Icon::Warning));
        settings.prp_cusdbrepcr = true;
        settings.prp_cbasedatre = parameters->text("cdbreplcre").trimmed();
        settings.prp_ccuentarep = parameters->text("cctarepcre").trimmed();
    }
    settings.electronicTick = session.fnc_eselcliente(choosesElectronicVoucher);
    // The catalogue is asked first, because not every database has the column; the && then keeps
    // the row from being asked for a column it lacks.
    settings.prp_conectividadservice =
        session.catalogue.fnc_existecampotabla("faparametr", "cconecthac") && parameters->yes("cconecthac");
    // Both backup tables must have nconsdocum, since met_respaldofactura looks up and deletes its
    // copies by that column. With one of them lacking it, no copy is made.
    settings.prp_respaldo = session.catalogue.fnc_existecampotabla("fadetadori", "nconsdocum") &&
                            session.catalogue.fnc_existecampotabla("fadocumori", "nconsdocum");
    return settings;
}

Table voidableRegisters(Session& session, bool cashierMayVoid) {
    // %1 takes a fixed piece of SQL or nothing, while the user stays a bound value. For a cashier
    // who may void, the condition becomes "own register or granted register"; otherwise the grant
    // alone counts.
    return session.db.orSay(stop("Se produjo una inconsistencia cargando las cajas de las que puede anular facturas."))
        .query(QString("select cnombrecaj, ccodigocaj from facajas where %1ccodigocaj in "
                       "(select ccodigocaj from faderanufa where ccodigousu = :user) order by ccodigocaj")
                   .arg(cashierMayVoid ? "ccodigousu = :user or " : ""),
               {{"user", session.vpbc_codusuario}});
}

void requireVoidRight(Session& session, const QString& ccodigocaj, bool cashierMayVoid) {
    const Sql granted("select 1 from faderanufa where ccodigocaj = :register and ccodigousu = :user",
                      {{"register", ccodigocaj}, {"user", session.vpbc_codusuario}});
    const Sql cashier("select 1 from facajas where ccodigocaj = :register and ccodigousu = :user",
                      {{"register", ccodigocaj}, {"user", session.vpbc_codusuario}});
    // The grant is looked for first. The cashier's row is read, and locked, only when there is no
    // grant and the caller lets cashiers void, so a granted user leaves facajas alone.
    refuseIf(!session.db.row(dialect::locked(granted)) && !(cashierMayVoid && session.db.row(dialect::locked(cashier))),
             stop("El usuario " + session.vpbc_codusuario.trimmed() +
                  " no tiene derecho a anular facturas de la caja " + ccodigocaj.trimmed() + "."));
}

bool certifiesVoids(Session& session, const QString& ccodigocaj) {
    // The installation and the column are checked before the query, which would fail in a database
    // without cactifeinf. Where a register has a row for each currency, the order by ccodmoneda
    // settles which one answers.
    if (!session.fnc_eselcliente(certifier) || !session.catalogue.fnc_existecampotabla("faparacaja", "cactifeinf"))
        return false;
    return session.db
               .value("select cactifeinf from faparacaja where ccodigocaj = :register order by ccodmoneda",
                      {{"register", ccodigocaj}})
               .text()
               .trimmed() == u"S";
}

// One set of columns and one filter serve both tables. nconsdocum is among the columns so that a
// found invoice can be loaded by its identity, without the search by number in cargar_factura.
Lookup searchOfInvoices(const QString& ccodigocaj, bool history) {
    return {.title = "Buscar facturas",
            .source = Sql(history ? "fahdocumen" : headers),
            .columns = {{"cnumdocume", "No. factura", 100},
                        {"cnombrecli", "Nombre del Cliente", 220},
                        {"cidasociad", "ID del Cliente", 105},
                        {"dfechacrea", "Fecha", 65},
                        {"nconsdocum", "Consecutivo", 100},
                        {"cstatdocum", " Estatus", 65}},
            .filter = Sql("ccodigocaj = :register and cstatdocum <> 'A'", {{"register", ccodigocaj}}),
            .initialOrder = 1};
}

// The key's column name comes from the register family, as does the number's below, so that
// families with other column names share this type. The register is read as ccodigocaj for every
// family.
qint64 InvoiceToVoid::nconsdocum() const {
    return header().integer(family->documentKey);
}
QString InvoiceToVoid::cnumdocume() const {
    return header().text(family->documentNumber);
}
QString InvoiceToVoid::ccodigocaj() const {
    return header().text("ccodigocaj");
}

// There are three outcomes: nothing, an invoice with `problem` set, or a complete one. A caller
// must look at `problem` before using the entry, its lines or `electronic`, which are not all
// filled when it is set.
std::optional<InvoiceToVoid> cargar_factura(Session& session, const InvoiceChoice& choice) {
    // A blank number gives nothing, even where the choice carries an identity.
    const QString number = choice.cnumdocume.trimmed();
    if (number.isEmpty())
        return {};
    qint64 identity = choice.nconsdocum;
    // A typed number is padded to the fifteen digits stored, so "1234" is sought as
    // "000000000001234". The register is part of the search, and of several matches the lowest
    // identity is taken. An identity still 0 afterwards means that no invoice was found.
    if (identity == 0) {
        identity = session.db
                       .value(Sql("select nconsdocum from ") + Sql(choice.history ? "fahdocumen" : headers) +
                              Sql(" where cnumdocume = :number and ccodigocaj = :register order by nconsdocum",
                                  {{"number", zeroPadded(number, 15)}, {"register", choice.ccodigocaj}}))
                       .integer();
    }
    std::optional<SavedInvoice> saved =
        identity == 0
            ? std::nullopt
            : loadSavedInvoice(session, identity, choice.history ? InvoiceSource::History : InvoiceSource::Current,
                               voidedInvoiceColumns);
    if (!saved)
        return {};
    InvoiceToVoid invoice{.saved = std::move(*saved)};
    const Row& header = invoice.header();
    // Null and empty both count as no code. An associate alone gives "A" and a client alone "C";
    // both or neither give "I". With both filled the customer is the associate's code, though the
    // kind is "I".
    const bool associate = !header["cidasociad"].isNull() && !header.text("cidasociad").isEmpty();
    const bool client = !header["cidcliente"].isNull() && !header.text("cidcliente").isEmpty();
    invoice.ctipoclien = associate && !client ? "A" : !associate && client ? "C" : "I";
    invoice.customer = associate ? header.text("cidasociad") : header.text("cidcliente");

    const EntryKey entry{header.text("ctipasient").trimmed(), header.text("cnumasient").trimmed()};
    const bool entryFound =
        !entry.isEmpty() &&
        session.db.exists("select 1 from coasientos where ctipasient = :type and cnumasient = :number",
                          {{"type", entry.ctipasient}, {"number", entry.cnumasient}});
    // The entry stays empty on this road, and getasiento takes no entry number for an invoice
    // whose entry is empty.
    if (!entryFound) {
        invoice.problem = stop("No se encontró el asiento contable de la factura.");
        return invoice;
    }
    invoice.entry = entry;
    invoice.entryLines = readEntryLines(session.db, entry);
    // Here the entry's key is already set but there is nothing to mirror; asiento_contable refuses
    // such an invoice too.
    if (invoice.entryLines.empty()) {
        invoice.problem = stop("Se produjo una inconsistencia al consultar el detalle del asiento. Por favor verifique "
                               "en la contabilidad.");
        return invoice;
    }
    // Only an explicit "N" turns electronic vouchers off. A blank value, or a customer who is not
    // in ccclientes, leaves them on.
    invoice.electronic =
        session.db
            .value("select cutifacele from ccclientes where cidcliente = :customer", {{"customer", invoice.customer}})
            .text()
            .trimmed() != u"N";
    return invoice;
}

bool met_respaldofactura(Session& session, const InvoiceToVoid& invoice) {
    const Sql ofTheInvoice("cnumdocume = :number and nconsdocum = :identity",
                           {{"number", invoice.cnumdocume()}, {"identity", invoice.nconsdocum()}});
    HistoryStamps lineStamps;
    // The stamps take the place of the line's own values, so these seven unit columns reach
    // fadetadori as 0.
    if (session.fnc_eselcliente(backsUpWithoutUnits)) {
        for (const char* column :
             {"ncanunisue", "nprecosxun", "nprecioxun", "nprectotun", "ncandevuni", "ncanunipaq", "ncantxempa"})
            lineStamps[column] = Sql::of(0);
    }
    // The tables' columns are read first, as any read of the void is: only the copy itself may fail and be done
    // without. It has its own transaction, or a savepoint of the void's, so that a failed copy keeps nothing.
    for (const QString& table : {headers, QString("fadocumori"), QString("fadetadocu"), QString("fadetadori")})
        met_traecampos(session, table);
    return tolerate(session, [&] {
        // Leaving early for a copy that is already there drops this transaction uncommitted, which
        // loses nothing because it has only read; the result still counts as a success.
        Transaction transaction(session.db);
        // A header left without lines by an older copy does not count, and is replaced.
        if (session.db.exists(Sql("select 1 from fadetadori where ") + ofTheInvoice))
            return;
        session.db.run(Sql("delete from fadocumori where ") + ofTheInvoice);
        // Each copy has its own explanation, so that the warning names the table that failed. A
        // failure in the second also undoes the first, since the commit comes after both.
        explaining(Message("No se pudo respaldar la tabla Fadocument.", Icon::Warning), [&] {
            copyToHistory(session, {headers, "fadocumori"}, ofTheInvoice,
                          {{"nnumconsec", Sql("coalesce(nnumconsec, 0)")}});
        });
        explaining(Message("No se pudo respaldar la tabla Fadetadocu.", Icon::Warning), [&] {
            copyToHistory(session, {"fadetadocu", "fadetadori"}, ofTheInvoice, lineStamps);
        });
        transaction.commit();
    });
}

} // namespace nivar
