/*
 * Numbers invoices from the counter that the register's `usaglobal` selects: the company's, the
 * register's or a warehouse's. A number is first proposed for the screen, usually by peeking; at
 * the save, `invoiceCounterTake` says what to draw and `getconsecutivo` turns the draw into the
 * final number and refuses a duplicate. Where numbers are reserved, the proposal itself claims the
 * number in `fanumfactu`, and the save draws nothing from the counter.
 */
#include "sales/invoice_number.h"

#include "base/dates.h"
#include "base/texts.h"
#include "core/counters.h"
#include "core/session_core.h"

namespace nivar {
namespace {

/// Reserves each number in `fanumfactu` when the invoice starts.
NIVAR_QUIRK(reservesNumbers, "0044");
constexpr int numberWidth = 15;

/// A counter, the invoices among which its numbers are unique, and how its failures are worded.
struct Series {
    Counter counter;
    // Added to the duplicate check's condition: under register numbering, registers 1 and 2 may
    // both have an invoice 42, while company numbering adds no column here.
    Values scope;
    QString missing;
    QString notAdvanced = "No fue posible actualizar el consecutivo de facturas";

    // Turns a counter that gave no number into a refusal worded for this series.
    qint64 require(std::optional<qint64> number) const {
        refuseIf(!number, stop(missing));
        return *number;
    }
};

Series registerSeries(const SalesRegister& till) {
    const Values key{{"ccodigocaj", till.ccodigocaj}};
    return {{"facajas", "nconsfactu", key}, key, "No están definidos los parámetros de cajas"};
}

// Any numbering other than company or register falls through to the warehouse's counter, so
// callers must deal with `None` first. An empty warehouse is told apart in the message, since it
// comes from a draft without lines or a first line without a warehouse.
Series seriesOf(const SalesRegister& till, const QString& warehouse = {}) {
    if (till.usaglobal == InvoiceNumbering::Company)
        return {{"faparametr", "nnumdocume", {}}, {}, "No están definidos los parámetros de facturación"};
    if (till.usaglobal == InvoiceNumbering::Register)
        return registerSeries(till);
    const Values key{{"ccodbodega", warehouse}};
    return {{"inbodegas", "nconsfactu", key},
            key,
            warehouse.isEmpty() ? "La caja actual utiliza el consecutivo de facturas de acuerdo a la bodega, por lo "
                                  "que solamente se pueden facturar productos que manejan existencias."
                                : "No fue posible obtener los datos de la bodega.",
            "No fue posible actualizar el consecutivo de facturas de la bodega."};
}

/// A reservation needs the register's own counter: under any other, another register could take the number.
bool reserves(const Session& session, const SalesRegister& till) {
    return session.fnc_eselcliente(reservesNumbers) && !till.prp_cmodinumfa &&
           till.usaglobal == InvoiceNumbering::Register;
}

// The number is stored without leading zeros, so the padded text of 42 has to be converted back to
// a number before it can match its reservation.
Values reservation(const SalesRegister& till, qint64 number) {
    return {{"ccodigocaj", till.ccodigocaj}, {"cnumfactur", QString::number(number)}};
}

qint64 reserveNumber(Session& session, const SalesRegister& till) {
    const Series series = registerSeries(till);
    Connection& db = session.db;
    Transaction transaction(db, {.requestsUnderCounters = 3});
    qint64 number = series.require(peekNumber(db, series.counter));
    // If the number peeked is already reserved, the counter is advanced and the number after the
    // one taken is reserved instead. Otherwise the counter stays where it is.
    if (db.orSay(stop("No fue posible consultar datos el consecutivo de factura"))
            .has("fanumfactu", reservation(till, number)))
        number = series.require(takeNumber(db.orSay(stop(series.notAdvanced)), series.counter)) + 1;
    db.orSay(stop("No fue posible actualizar la factura.")).insert("fanumfactu", reservation(till, number));
    transaction.commit();
    return number;
}

void refuseDuplicate(Session& session, const Series& series, const QString& number, const QString& numberAsShown) {
    // The same condition serves both tables, so a number found in either one counts as used.
    const Sql condition = where(equal({{"cnumdocume", number}}) && equal(series.scope));
    const std::optional<Row> used =
        session.db.orSay(stop("No fue posible verificar las facturas duplicadas. {error}"))
            .row("select dfechacrea, ccodigocaj from fahdocumen" + condition +
                 " union all select dfechacrea, ccodigocaj from fadocument" + condition + " order by dfechacrea");
    if (used) {
        throw Refusal(stop("La factura está duplicada. \nEl día " + dateTimeText(used->dateTime("dfechacrea")) +
                           ", en la caja " + used->text("ccodigocaj") + " se realizó un a factura con numero " +
                           numberAsShown));
    }
}

/// The number as the cashier typed it, and the warehouse whose counter numbers the invoice, if one does.
InvoiceNumber typedNumber(const SalesRegister& till, const InvoiceDraft& draft) {
    // Only the first line's warehouse decides the counter; lines from other warehouses do not
    // change it.
    InvoiceNumber typed{zeroPadded(draft.header.cnumdocume, numberWidth), {}};
    if (till.usaglobal == InvoiceNumbering::Warehouse && !draft.lines.empty())
        typed.bodega = draft.lines.front().ccodbodega;
    return typed;
}

} // namespace

std::optional<CounterTake> invoiceCounterTake(Session& session, const SalesRegister& till, const InvoiceDraft& draft) {
    if (till.usaglobal == InvoiceNumbering::None)
        return std::nullopt;
    const InvoiceNumber typed = typedNumber(till, draft);
    const Series series = seriesOf(till, typed.bodega);
    // A typed number goes along with the counter, whereas an empty one below leaves the choice to
    // the counter.
    if (till.prp_cmodinumfa)
        return CounterTake{series.counter, typed.cnumdocume.toLongLong()};
    if (reserves(session, till))
        return std::nullopt;
    return CounterTake{series.counter, std::nullopt};
}

// Draws the number by itself, then hands it to the overload below, which does the checks.
InvoiceNumber getconsecutivo(Session& session, const SalesRegister& till, const InvoiceDraft& draft) {
    std::optional<qint64> taken;
    if (const std::optional<CounterTake> take = invoiceCounterTake(session, till, draft))
        taken =
            takeNumbers(session.db.orSay(stop(seriesOf(till, typedNumber(till, draft).bodega).notAdvanced)), {*take})
                .front();
    return getconsecutivo(session, till, draft, taken);
}

InvoiceNumber getconsecutivo(Session& session, const SalesRegister& till, const InvoiceDraft& draft,
                             std::optional<qint64> taken) {
    // Without a counter there is no series to check against, so the typed number, or fifteen
    // zeros, is returned as it is.
    if (till.usaglobal == InvoiceNumbering::None)
        return {till.prp_cmodinumfa ? draft.header.cnumdocume : zeroPadded(0, numberWidth), {}};

    InvoiceNumber number = typedNumber(till, draft);
    const Series series = seriesOf(till, number.bodega);
    // A typed number is kept, and the draw only has to have succeeded. A reserved number also
    // stays as the draft shows it; otherwise the drawn one replaces it, 42 becoming
    // "000000000000042".
    if (till.prp_cmodinumfa)
        series.require(taken);
    else if (!reserves(session, till))
        number.cnumdocume = zeroPadded(series.require(taken), numberWidth);

    refuseDuplicate(session, series, number.cnumdocume,
                    till.prp_cmodinumfa ? number.cnumdocume : QuitaCero(number.cnumdocume));
    return number;
}

QString proposeInvoiceNumber(Session& session, const SalesRegister& till, const QString& shown) {
    // A warehouse's number cannot be proposed yet, because the warehouse is known from the
    // invoice's lines.
    if (till.usaglobal == InvoiceNumbering::None || till.usaglobal == InvoiceNumbering::Warehouse)
        return till.prp_cmodinumfa ? shown : zeroPadded(0, numberWidth);
    if (reserves(session, till))
        return zeroPadded(reserveNumber(session, till), numberWidth);
    const Series series = seriesOf(till);
    return zeroPadded(series.require(peekNumber(session.db, series.counter)), numberWidth);
}

void releaseInvoiceNumber(Session& session, const SalesRegister& till, const QString& number) {
    if (reserves(session, till)) {
        session.db.orSay(stop("No fue posible actualizar la factura."))
            .remove("fanumfactu", reservation(till, number.toLongLong()));
    }
}

} // namespace nivar
