/*
 * Reads a restaurant bill from the open tables, from the closings' twins or from both, and derives
 * its sums and electronic state. A BillReads says where to look; readRestaurantBill turns it into
 * SQL through billTables and returns the header, lines and payments that amountsOf works on.
 * billElectronic does not need that bill: it queries the tables again by the call's own number. A
 * bill that is not found is refused, while a failed read of its key merely leaves it not accepted.
 */
#include "receipts/routines/restaurant_bill.h"

#include "core/cash_rounding.h"
#include "core/session.h"

namespace nivar::receipt {
namespace {

/// The select over the open table, the closings' twin, or both; a row in both is read once.
QString billTables(const QString& select, const QString& current, const QString& history, const BillReads& reads) {
    // The closing condition is appended after the history select, so in a union it filters that
    // half and never the open table. Each select must therefore end in its where clause.
    const QString closing = reads.closing.isEmpty() ? QString() : " and nconscierr = :closing";
    switch (reads.period) {
    case BillPeriod::Open:
        return select.arg(current);
    case BillPeriod::Closed:
        return select.arg(history) + closing;
    case BillPeriod::OpenOrClosed:
        break;
    }
    return select.arg(current) + " union " + select.arg(history) + closing;
}

/// The closing number is a number; anything else counts as none.
QString closingNumber(const QString& text) {
    // " 0012 " gives "12"; "A12" or a blank gives an empty text, which billTables takes as no
    // filter.
    bool numeric = false;
    const qint64 number = text.trimmed().toLongLong(&numeric);
    return numeric ? QString::number(number) : QString();
}

} // namespace

// 1 reads the open period; in historic mode a reprint gives 2 and anything else 3.
int periodSelector(const ReceiptCall& call) {
    if (!call.plcc_canufachis)
        return 1;
    return call.tbreimpresion ? 2 : 3;
}

BillReads bySelector(const ReceiptCall& call) {
    // Selectors 2 and 3 read alike here, both from the closings' tables.
    if (periodSelector(call) == 1)
        return {};
    return {.period = BillPeriod::Closed, .closing = closingNumber(call.plcc_nconscierr)};
}

RestaurantBill readRestaurantBill(Session& session, qint64 nconsfactu, const BillReads& reads) {
    // The closing is normalised once, so that the SQL text and the bound number agree on whether
    // there is a filter.
    const QString closing = reads.period == BillPeriod::Open ? QString() : closingNumber(reads.closing);
    BillReads where = reads;
    where.closing = closing;
    // Without a closing the bound number is 0, and no condition refers to it.
    const Bindings bindings{{"bill", nconsfactu}, {"closing", closing.toLongLong()}};
    RestaurantBill bill;
    // Register and user are left joined, so a bill whose register or user is gone is still found.
    // The flags lregistro and lusuario tell the caller's rules below whether to refuse it.
    const Table headers = session.db.query(
        billTables("select f.nconsfactu, f.ccodigocaj, f.ccodbodega, f.nnumdocume, f.ccodmoneda, f.dfechacrea,"
                   " f.ccodigousu, f.nidmenu, f.cidasociad, f.cnombrecli, f.nmontotota, f.ndescuento, f.cestado,"
                   " f.ctipasient, f.cnumasient, f.ctipasianu, f.cnumasianu, f.ccodusuanu, f.dfechanula, c.cnombrecaj,"
                   " f.ctipoclien, f.nimpservic, f.nimpventas, f.nmontoahor, f.nmontovuel, f.cobservaci,"
                   " f.cregistrtn, f.cconselega,"
                   " u.cnomusuari, c.ccodigocaj is not null as lregistro, u.ccodigousu is not null as lusuario"
                   " from %1 f left join facajas c on c.ccodigocaj = f.ccodigocaj"
                   " left join geadminusu u on u.ccodigousu = f.ccodigousu where f.nconsfactu = :bill",
                   "fafactsoda", "fahfacsoda", where),
        bindings);
    if (headers.empty() || (reads.registerRequired && !headers.front().yes("lregistro")) ||
        (reads.userRequired && !headers.front().yes("lusuario")))
        throw Refusal("No existe la factura que desea imprimir.", Icon::Warning);
    bill.header = headers.front();
    // The subsidy is added under the same column name, so whoever sums or prints the lines needs
    // no change: a line of 800 with a subsidy of 200 reads as 1000.
    const QString total = reads.linesWithSubsidy ? "npreciotot + nmtosubven" : "npreciotot";
    // The closings' twin spells the tax column otherwise.
    const QString select = "select nconsfactu, cidventa, norden, cdeproduct, ncantidad, npreciouni, " + total +
                           " as npreciotot, ncostounit, ncostotota, ctipoprodu, creferenci, %2 as nmtoimpues"
                           " from %1 where nconsfactu = :bill";
    // The tax column is put in by replace, leaving %1 as the one marker for the table name that
    // arg fills later.
    const QString open = QString(select).replace("%2", "nmtoimpues");
    const QString closed = QString(select).replace("%2", "mntoimpues");
    QString lines;
    switch (where.period) {
    case BillPeriod::Open:
        lines = billTables(open, "fadetasoda", "", where);
        break;
    case BillPeriod::Closed:
        lines = billTables(closed, "", "fahdetsoda", where);
        break;
    case BillPeriod::OpenOrClosed:
        // The two halves name different tax columns, so the union is put together here; billTables
        // puts one select over both tables.
        lines = open.arg("fadetasoda") + " union " + closed.arg("fahdetsoda") +
                (closing.isEmpty() ? "" : " and nconscierr = :closing");
        break;
    }
    // The outer select sorts the whole union, not just its second half.
    bill.lines = session.db.query("select * from (" + lines + ") lines order by norden", bindings);
    // The loan is joined only for a payment with a document number, so ncuotapres is null on
    // payments without a loan; amountsOf relies on that.
    bill.payments = session.db.query(
        "select * from (" +
            billTables("select f.cdetacorto, f.cdetformpa, p.nmontoreci, p.nmontoapli, p.ccodformpa, p.cdocumento,"
                       " l.ncuotapres, l.ntasainter, l.nnumcuotas, l.nfrecupago, c.cmodcalcin from %1 p"
                       " join faformapag f on f.ccodformpa = p.ccodformpa"
                       " left join crprestamo l on l.cnumoperac = p.cdocumento and p.cdocumento <> ''"
                       " left join crcodlinea c on c.ccodigolin = l.ccodigolin where p.nconsfactu = :bill",
                       "fapagosoda", "fahpagsoda", where) +
            ") payments order by ccodformpa",
        bindings);
    return bill;
}

BillElectronic billElectronic(Session& session, const ReceiptCall& call, const BillElectronicRule& rule) {
    BillElectronic electronic;
    // Outside electronic invoicing the result keeps its defaults, with inUse unset. The column is
    // looked up before it is read, because a database may lack it.
    if (!session.values().vpbc_cutilfactuelec || !session.catalogue.fnc_existecampotabla("faparametr", "cconecthac") ||
        session.db.fun_traevalor("faparametr", Sql(), "cconecthac").text() != "S")
        return electronic;
    electronic.inUse = true;
    // Where fafactsoda has no such column a blank stands in for it, so the kind is empty and the
    // bill never counts as a ticket.
    const QString kind =
        session.catalogue.fnc_existecampotabla("fafactsoda", "ctiquefact") ? "ctiquefact" : "'' as ctiquefact";
    const QString byRegister = rule.byRegister ? " and ccodigocaj = :register" : "";
    try {
        const std::optional<Row> row =
            session.db.row("select cclavenume, ccontigenc, " + kind + " from fafactsoda where nconsfactu = :bill" +
                               byRegister + " union select cclavenume, ccontigenc, " + kind +
                               " from fahfacsoda where nconsfactu = :bill" + byRegister + " order by 1",
                           {{"bill", call.plcc_nconsdocum}, {"register", call.plcc_ccaja}});
        if (!row)
            return electronic;
        electronic.key = plain(row->text("cclavenume"));
        electronic.contingency = row->text("ccontigenc").trimmed();
        electronic.kind = row->text("ctiquefact").trimmed();
        electronic.ticket = electronic.kind == "04";
    } catch (const DbError&) {
        // The receipt goes on after a failed read, with inUse set but the bill not accepted.
        return electronic;
    }
    // With the endorsement on, acceptance no longer depends on the key or the contingency, and the
    // void's keys are not applied.
    if (rule.everyBillWhenEndorsed && session.db.value("select cconedorne from faparametr", {}).text() == "S") {
        electronic.accepted = true;
        return electronic;
    }
    // "N" needs a key to be accepted; "S" is accepted even without one, provided the rule counts
    // contingency.
    electronic.accepted = (electronic.contingency == "N" && !electronic.key.isEmpty()) ||
                          (rule.contingencyCounts && electronic.contingency == "S");
    using VoidedKeys = BillElectronicRule::VoidedKeys;
    // The acceptance is settled above and not worked out again once a void's key is put in. If
    // several documents are marked "S", the last one's key stays.
    if (rule.voidedKeys == VoidedKeys::Always ||
        (rule.voidedKeys == VoidedKeys::WhenElectronic && electronic.accepted)) {
        for (const VoidedDocument& voided : call.cur_anulaFac) {
            if (voided.canula == "S") {
                electronic.key = plain(voided.cclavenum);
                electronic.contingency = "N";
            }
        }
    }
    return electronic;
}

// Received less applied, over all payments: 10000 received for 7500 applied gives 2500. No
// payments give zero.
Decimal changeOf(const Table& payments) {
    Decimal change;
    for (const Row& payment : payments)
        change += payment.number("nmontoreci") - payment.number("nmontoapli");
    return change;
}

Decimal roundedByInventory(Session& session, Decimal amount) {
    const Row parameters = session.db.row("select cdecimales, credoprecu from inparametr", {}).value_or(Row());
    // The amount is rounded only when credoprecu is "N"; any other value returns it unchanged.
    return parameters.text("credoprecu") == "N"
               ? fun_redondear(parameters.text("cdecimales").trimmed(), amount, session.installation())
               : amount;
}

// Needs the header and payments of readRestaurantBill. The total includes service charge and tax
// but not the discount, which the receipts that show one take off themselves.
BillAmounts amountsOf(Session& session, const RestaurantBill& bill) {
    const Row& header = bill.header;
    BillAmounts amounts;
    amounts.total = roundedByInventory(session, header.number("nmontotota") + header.number("nimpservic") +
                                                    header.number("nimpventas"));
    amounts.change = changeOf(bill.payments);
    for (const Row& payment : bill.payments) {
        // Only form "99" with a loan behind it counts as financed; a "99" without a loan is passed
        // over.
        if (payment.text("ccodformpa") != "99" || payment["ncuotapres"].isNull())
            continue;
        // The financed sum is the instalment times their number: 12 instalments of 5000 add 60000.
        amounts.financed += payment.number("ncuotapres") * payment.number("nnumcuotas");
        amounts.loan = payment.text("cdocumento").trimmed();
    }
    // Instalments in transit are looked up only when a loan was found, and come off the financed
    // sum: 60000 with 5000 in transit leaves 55000.
    if (!amounts.loan.isEmpty()) {
        amounts.inTransit = instalmentsInTransit(
            session, header.text("cidasociad"), amounts.loan,
            {"Se produjo una inconsistencia al seleccionar los movimientos de planilla en tránsito", Icon::Stop});
        amounts.financed -= amounts.inTransit;
    }
    return amounts;
}

} // namespace nivar::receipt
