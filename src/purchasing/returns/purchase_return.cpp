/*
 * Prepares the return of a purchase invoice and records its traces once it is posted. A document
 * is loaded with its lines and charges, and the charges are converted to its currency and spread
 * over the lines. Typed quantities are then limited to what was bought, the whole is validated,
 * and a payable may be chosen whose balance must cover the return. Tables and routines that only
 * some databases have are looked up in the catalogue before use. Some checks refuse by exception
 * while others tell the user and answer false, so a caller must handle both.
 */
#include "purchasing/returns/purchase_return.h"

#include "base/picture.h"
#include "base/texts.h"
#include "core/currencies.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "db/catalogue.h"
#include "purchasing/documents/charge_spread.h"
#include "sales/posting/supplier_payables.h"

namespace nivar {
namespace {

constexpr auto amountPicture = "999,999,999,999.99";
// None of these three routines is assumed to exist; the code asks the catalogue before it calls
// one.
constexpr auto backupRoutine = "USP_Gen_CxP_RecSaldComprPro_Filter";
constexpr auto comparisonRoutine = "USP_SEL_Cuentas_Por_Pagar_ComparaSaldosFactura_FILTER";
constexpr auto returnLogRoutine = "USP_GEN_CXP_BitaDevoCompras_Filter";

/// An amount as the pictures show it, without blanks.
QString shown(Decimal amount) {
    return pictured(amount, amountPicture).trimmed();
}

// The last text serves every kind not named above it, matching distribuir_cargos, which spreads
// such kinds by price.
QString distributionText(const QString& kind) {
    if (kind == "G")
        return "NO AFECTA EL COSTO (GASTO)";
    if (kind == "M")
        return "MONTOS IGUALES";
    if (kind == "C")
        return "DISTRIBUIR POR CANTIDAD";
    return "DISTRIBUIR POR PRECIO";
}

// The columns are read by name, so the query in cargar_detalle must supply each of them. A null
// warehouse name means that the left join found no warehouse, and hasWarehouse keeps that apart
// from a blank name. The quantity to return and the share of charges are not set here; they come
// later.
ReturnLine lineOf(const Row& row) {
    return {.cnomproduc = row.text("cnomproduc"),
            .cdesbodega = row.text("cdesbodega"),
            .hasWarehouse = !row["cdesbodega"].isNull(),
            .ncantidad = row.number("ncantidad"),
            .cnomunidad = row.text("cnomunidad"),
            .npreciouni = row.number("npreciouni"),
            .ndescuento = row.number("ndescuento"),
            .npreciotot = row.number("npreciotot"),
            .nmtoimpues = row.number("nmtoimpues"),
            .nmontodesc = row.number("nmontodesc"),
            .cllavedocu = row.text("cllavedocu"),
            .cunimedida = row.text("cunimedida"),
            .ccuentacon = row.text("ccuentacon"),
            .cmaneexist = row.text("cmaneexist"),
            .ccodbodega = row.text("ccodbodega"),
            .cnumproduc = row.text("cnumproduc"),
            .clote = row.text("clote"),
            .nimpuestos = row.number("nimpuestos"),
            .cllavedeta = row.text("cllavedeta"),
            .ncargodevu = row.number("ncargodevu")};
}

/// The tax percentages registered with the lines, for the installations that register them.
void takeLineTaxes(Session& session, const QString& cllavedocu, std::vector<ReturnLine>& lines) {
    // Both conditions must hold: the installation registers line taxes, and its database has the
    // column that ties a tax to a line.
    if (!session.fnc_eselcliente(returnLineTaxes) ||
        !session.catalogue.fnc_existecampotabla("cpimpuprod", "cllavedeta"))
        return;
    const Table taxes = session.db.query("select cnumproduc, cllavedeta, nimpuestos from cpimpuprod "
                                         "where cllavedocu = :key order by cllavedeta",
                                         {{"key", cllavedocu}});
    // Without registered taxes the lines keep the percentage of their product, as cargar_detalle
    // read it.
    if (taxes.empty())
        return;
    for (ReturnLine& line : lines) {
        // Once the document has any registered tax, the product's percentage no longer counts. If
        // only the first of two lines has a row, at 13, that line gets 13 and the other gets 0.
        line.nimpuestos = 0;
        for (const Row& tax : taxes) {
            // Product and line key must both match. The first match in the query's order is taken.
            if (same(tax.text("cnumproduc"), line.cnumproduc) && same(tax.text("cllavedeta"), line.cllavedeta)) {
                line.nimpuestos = tax.number("nimpuestos");
                break;
            }
        }
    }
}

// Shared by both loaders, so a document looks the same whether it was found by key or by number.
// No header gives no document; a header whose details fail to load still gives one.
std::optional<ReturnDocument> documentOf(Session& session, const std::optional<Row>& header) {
    if (!header)
        return std::nullopt;
    ReturnDocument document{.cllavedocu = header->text("cllavedocu"),
                            .cnumdocume = header->text("cnumdocume"),
                            .ccodprovee = header->text("ccodprovee"),
                            .ccompania = header->text("ccompania"),
                            .cnotadocum = header->text("cnotadocum"),
                            .ccodmoneda = header->text("ccodmoneda"),
                            .cstatdocum = header->text("cstatdocum"),
                            .dfechdocum = header->date("dfechdocum"),
                            .dfechainic = header->date("dfechainic"),
                            .nmontoneto = header->number("nmontoneto"),
                            .nmontotota = header->number("nmontotota"),
                            .nsaldodocu = header->number("nsaldodocu"),
                            .entry = {header->text("ctipasient"), header->text("cnumasient")}};
    // If the charges fail after the lines were read, the document keeps its lines and has no
    // charges. The spread is skipped on this path.
    try {
        document.lines = cargar_detalle(session, document.cllavedocu);
        document.charges = cargar_cargos(session, document.cllavedocu, document.ccodmoneda);
    } catch (const DbError& error) {
        session.user.tell(recordedRefusal(session, error, stop("{error}", "Inconsistencia")).message);
        return document;
    }
    try {
        // The shares are set to zero before the spread is worked out, so a refusal leaves them at
        // zero and not half filled.
        distribuir_cargos(document.lines, document.charges);
    } catch (const Refusal& refusal) {
        // The form opens without the spread; the posting spreads again, and refuses the same way.
        session.user.tell(refusal.message);
    }
    return document;
}

// The names d and p are part of the contract: a query that uses these columns must call cpdocument
// d and cpprovedor p. A supplier that is not found gives an empty company.
const char* const headerColumns = "d.cllavedocu, d.cnumdocume, d.ccodprovee, coalesce(p.ccompania, '') as ccompania, "
                                  "d.cnotadocum, d.ccodmoneda, d.cstatdocum, d.dfechdocum, d.dfechainic, "
                                  "d.nmontoneto, d.nmontotota, d.nsaldodocu, d.ctipasient, d.cnumasient";

} // namespace

const QString moreThanBought = "No se puede devolver más de lo que se compró";

// Product and unit are inner joins, so a line that lacks either in its table does not appear. The
// warehouse is a left join, so a line without one stays. The registered taxes are applied last,
// over the percentages of the products.
std::vector<ReturnLine> cargar_detalle(Session& session, const QString& cllavedocu) {
    std::vector<ReturnLine> lines;
    for (const Row& row : session.db.query(
             "select p.cnomproduc, b.cdesbodega, d.ncantidad, u.cnomunidad, d.npreciouni, d.ndescuento, d.npreciotot, "
             "d.nmtoimpues, d.nmontodesc, d.cllavedocu, d.cunimedida, d.ccuentacon, d.cmaneexist, d.ccodbodega, "
             "d.cnumproduc, d.clote, p.nimpuestos, d.cllavedeta, d.ncargodevu from cpdetadocu d "
             "join inproducto p on p.cnumproduc = d.cnumproduc join inunidades u on u.cunimedida = d.cunimedida "
             "left join inbodegas b on b.ccodbodega = d.ccodbodega where d.cllavedocu = :key "
             "order by d.nordendocu, d.cllavedeta",
             {{"key", cllavedocu}}))
        lines.push_back(lineOf(row));
    takeLineTaxes(session, cllavedocu, lines);
    return lines;
}

// Reads the charges that are not flagged as additional and gives each its amount in the currency
// passed in. The original amount and currency are kept beside the converted one; only the
// converted one is spread.
std::vector<ReturnCharge> cargar_cargos(Session& session, const QString& cllavedocu, const QString& currency) {
    std::vector<ReturnCharge> charges;
    for (const Row& row : session.db.query(
             "select c.ccodicargo, o.cnombcargo, c.nmontocarg, c.ccuentacon, c.ctipodistr, m.cdescmoned, c.ccodmoneda "
             "from cpcargodoc c join cpotrocarg o on o.ccodicargo = c.ccodicargo "
             "join comoneda m on m.ccodmoneda = c.ccodmoneda where c.cllavedocu = :key and c.cadicional = 'N' "
             "order by c.cllavecarg",
             {{"key", cllavedocu}})) {
        ReturnCharge charge{.ccodicargo = row.text("ccodicargo"),
                            .cnombcargo = row.text("cnombcargo"),
                            .nmontocarg = row.number("nmontocarg"),
                            .ccuentacon = row.text("ccuentacon"),
                            .distrib = distributionText(row.text("ctipodistr")),
                            .cdescmoned = row.text("cdescmoned"),
                            .ccodmoneda = row.text("ccodmoneda"),
                            .ctipodistr = row.text("ctipodistr")};
        // A charge already in the document's currency is copied as it is, with neither a rate nor
        // rounding applied.
        if (same(charge.ccodmoneda, currency)) {
            charge.nmontomone = charge.nmontocarg;
        } else {
            const AmountResult converted =
                prgmtocamb(session, {.amount = charge.nmontocarg, .from = charge.ccodmoneda, .to = currency});
            // A charge that cannot be converted reaches no line.
            charge.nmontomone = converted.lok ? converted.nmonto.rounded(2) : Decimal();
        }
        charges.push_back(charge);
    }
    return charges;
}

// Works in place and can be repeated, because it first clears the shares of an earlier run.
// Without lines or without charges the shares stay at zero.
void distribuir_cargos(std::vector<ReturnLine>& lines, const std::vector<ReturnCharge>& charges) {
    for (ReturnLine& line : lines)
        line.nmontocarg = 0;
    if (lines.empty() || charges.empty())
        return;
    std::vector<SpreadLine> spread;
    // The weight of a line by value is its total plus tax plus discount amount: 100, 13 and 5 give
    // 118. The quantity is passed too, for charges spread by quantity.
    for (const ReturnLine& line : lines)
        spread.push_back({.quantity = line.ncantidad, .value = line.npreciotot + line.nmtoimpues + line.nmontodesc});
    std::vector<SpreadCharge> spreading;
    for (const ReturnCharge& charge : charges) {
        const QString& kind = charge.ctipodistr;
        // A kind that is none of the others spreads by price.
        spreading.push_back({.code = charge.ccodicargo,
                             .kind = kind == "G" || kind == "C" || kind == "M" ? kind : QString("P"),
                             .amount = charge.nmontomone});
    }
    // The result is read by position, one share per line, so the lines must keep their order
    // between building the spread and storing it.
    const std::vector<Decimal> shares = spreadCharges(spread, spreading);
    for (size_t index = 0; index < lines.size(); ++index)
        lines[index].nmontocarg = shares[index];
}

// A database error while the header is read goes on to the caller, unlike in cargar_documento2,
// which tells the user and answers nothing.
std::optional<ReturnDocument> loadReturnDocument(Session& session, const QString& cllavedocu) {
    return documentOf(session, session.db.row(QString("select ") + headerColumns +
                                                  " from cpdocument d left join cpprovedor p on p.ccodprovee = "
                                                  "d.ccodprovee where d.cllavedocu = :key",
                                              {{"key", cllavedocu}}));
}

// Finds the invoice by the number a user types, which is trimmed first. Numbers are matched within
// one supplier and only for documents of origin '01'; if several match, the one with the lowest
// key is taken. An empty answer can mean either that nothing was found or that the read failed,
// and in the second case the user has already been told.
std::optional<ReturnDocument> cargar_documento2(Session& session, const QString& cnumdocume,
                                                const QString& ccodprovee) {
    try {
        // The posting spreads the charges over the lines as they stand, so the lines show the same shares.
        return documentOf(session, session.db.row(QString("select ") + headerColumns +
                                                      " from cpdocument d left join cpprovedor p on p.ccodprovee = "
                                                      "d.ccodprovee where d.cnumdocume = :number and d.ccodprovee = "
                                                      ":supplier and d.corigmovim = '01' order by d.cllavedocu limit 1",
                                                  {{"number", cnumdocume.trimmed()}, {"supplier", ccodprovee}}));
    } catch (const DbError& error) {
        session.user.tell(recordedRefusal(session, error, stop("{error}", "Inconsistencia")).message);
        return std::nullopt;
    }
}

// Turns what was typed into a quantity between zero and the quantity bought, ignoring the sign. On
// a line of 5, typing -3 gives 3, and typing 8 gives 5 with a notice.
Decimal quantityToReturn(Session& session, const ReturnLine& line, Decimal typed) {
    const Decimal quantity = typed.abs();
    if (quantity <= line.ncantidad)
        return quantity;
    if (line.ncantidad > 0) {
        session.user.notice(moreThanBought);
        return line.ncantidad;
    }
    // A line with nothing bought gives 0, without a notice.
    return 0;
}

// The refusals come before the question, so the user is asked only about a return that can go on.
// False means only that the user declined; a failed check leaves by exception.
bool validar(Session& session, const ReturnDocument& document) {
    refuseIf(document.cnumdocume.trimmed().isEmpty(), stop("El número de la factura de compra es inválido."));
    refuseIf(document.cstatdocum == "N", stop("No se pueden devolver productos de facturas anuladas"));
    Decimal returned;
    for (const ReturnLine& line : document.lines)
        returned += line.ndevolver;
    // One line with a quantity is enough. The sum shows this because quantityToReturn yields no
    // negative amounts that could cancel others out.
    refuseIf(returned.isZero(), stop("Debe digitar alguna cantidad a devolver"));
    return session.user.confirm("¿Realmente desea realizar la devolución?", "Mensaje del sistema", Answer::No);
}

// Offers the payables that could take the return: same supplier and currency, a balance left, and
// state 'V' or 'P'. The invoice being returned is left out. payableCandidates reuses this filter,
// so a new condition here applies to both.
Lookup payableLookup(const ReturnDocument& document) {
    return {.title = "Buscar proveedor",
            .source = "cpdocument",
            .columns = {{"cnumdocume", "Documento", 120},
                        {"nsaldodocu", "Saldo del Documento", 120, "999,999,999,999.99"},
                        {"dfechacrea", "Fecha de Creación", 120},
                        {"cllavedocu", "Llave Documento", 120}},
            .filter = Sql(
                "cstatdocum in ('V', 'P') and ccodprovee = :supplier and ccodmoneda = :currency and "
                "nsaldodocu > 0 and cllavedocu <> :key",
                {{"supplier", document.ccodprovee}, {"currency", document.ccodmoneda}, {"key", document.cllavedocu}}),
            .initialOrder = 1};
}

// Lists the payables the lookup would offer, oldest first, with the key settling equal dates so
// that the order is stable.
Table payableCandidates(Session& session, const ReturnDocument& document) {
    return session.db.query(Sql("select cnumdocume, nsaldodocu, dfechacrea, cllavedocu from cpdocument where ") +
                            payableLookup(document).filter + Sql(" order by dfechacrea, cllavedocu"));
}

// Values the return from the lines with a quantity and refuses a payable whose balance is lower.
// Returning 2 at 50.00 with 13 percent tax gives 113.00, so a balance of 100.00 is refused and one
// of 113.00 passes.
void checkChosenPayable(const ReturnDocument& document, const ChosenPayable& payable) {
    Decimal amount;
    for (const ReturnLine& line : document.lines) {
        // The tax factor is rounded to two decimals before it multiplies, while the amount itself
        // is rounded once, after the last line.
        if (line.ndevolver > 0)
            amount += line.ndevolver * line.npreciouni * (1 + line.nimpuestos / 100).rounded(2);
    }
    amount = amount.rounded(2);
    refuseIf(payable.nsaldodocuc < amount,
             stop("El saldo de la factura seleccionada No." + payable.cnumdocumec.trimmed() +
                      " Saldo:" + shown(payable.nsaldodocuc) +
                      " es inferior al monto de la factura que se quiere devolver " + shown(amount),
                  "Dornel innovación"));
}

// Lets the database's own routine judge whether the balance covers the invoice. A database without
// the routine passes, and so does a call that returns no rows; a failed call does not. A shortfall
// is told and answered with false, not thrown, so the caller must look at the result.
bool met_compara_saldos_factura(Session& session, const QString& cnumdocume, const QString& ccodprovee,
                                Decimal nmontotota) {
    if (!session.catalogue.fnc_existeusp(comparisonRoutine))
        return true;
    Table rows;
    try {
        rows = session.db.call(comparisonRoutine, {cnumdocume, ccodprovee});
    } catch (const DbError& error) {
        session.user.tell(recordedRefusal(session, error, stop("{error}", "Mensaje dei sistema")).message);
        return false;
    }
    // Only the first row is read, and its column must be called monto. A balance equal to the
    // total is enough.
    if (!rows.empty() && rows.front().number("monto") < nmontotota) {
        session.user.tell(stop("El saldo de la factura seleccionada No." + cnumdocume.trimmed() +
                                   " Saldo:" + shown(rows.front().number("monto")) +
                                   " es inferior a la factura que se quiere devolver",
                               "Dornel innovación"));
        return false;
    }
    return true;
}

// Writes up to two traces of a posted return, each only where the database has a place for it.
// They are independent: a database error in the first is told to the user and the second is still
// tried. Neither error reaches the caller.
void met_salvarbitacora(Session& session, const ReturnDocument& document, const PostedReturn& posted) {
    if (session.catalogue.fnc_existeusp(returnLogRoutine) &&
        session.catalogue.fnc_existecampotabla("cpbitadevo", "cconsedevo")) {
        try {
            // The log takes the last movement key, or an empty text when the posting made no
            // movements; calling back() on an empty list would be undefined.
            session.db.call(returnLogRoutine, {document.cllavedocu, posted.prp_facturaapli,
                                               posted.movementKeys.isEmpty() ? QString() : posted.movementKeys.back(),
                                               posted.prp_montocanc.rounded(2)});
        } catch (const DbError& error) {
            recordedRefusal(session, error, stop("{error}"));
            session.user.tell(stop("Inconsistencia al salvar la bitácora d devoluciones."));
        }
    }
    // This table needs no routine, so the row is inserted directly, with the time of the database
    // server.
    if (session.catalogue.fnc_existecampotabla("cpfacdevol", "cnumdocume")) {
        try {
            session.db.run("insert into cpfacdevol (cnumdocume, ccodprovee, ccodmoneda, dfechacrea) "
                           "values (:number, :supplier, :currency, current_timestamp)",
                           {{"number", document.cnumdocume},
                            {"supplier", document.ccodprovee},
                            {"currency", document.ccodmoneda}});
        } catch (const DbError& error) {
            recordedRefusal(session, error, stop("{error}"));
            session.user.tell(stop("Inconsistencia al salvar la bitácora dE devoluciones."));
        }
    }
}

// Table and routine must both be present, as either alone cannot keep a backup.
bool keepsBalanceBackup(Session& session) {
    return session.catalogue.fnc_existecampotabla("cprecsaldc", "cllavedocu") &&
           session.catalogue.fnc_existeusp(backupRoutine);
}

// A blank key or a database without the backup ends this quietly. The action is handed to the
// routine unchanged.
void respaldar_saldos(Session& session, const QString& cllavedocu, const QString& action) {
    if (cllavedocu.trimmed().isEmpty() || !keepsBalanceBackup(session))
        return;
    try {
        session.db.call(backupRoutine, {cllavedocu.trimmed(), action});
    } catch (const DbError& error) {
        // The backup is a convenience of the database's own: the return goes on without it.
        recordedRefusal(session, error, stop("{error}"));
    }
}

} // namespace nivar
