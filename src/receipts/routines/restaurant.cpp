/*
 * Prints or mails restaurant bills through fixed report layouts, by one of two paths. The first
 * reads the bill with readRestaurantBill, works out its sums with amountsOf and fills one Row of
 * values through commonValues; the second, procedureReceipt, takes header, lines and payments from
 * stored procedures and does its own sums. Both end in deliver, which chooses between the receipt
 * printer and the mail. A bill that is not found is refused by an exception before anything is
 * printed or mailed.
 */
#include "core/session.h"
#include "receipts/blocks.h"
#include "receipts/registry.h"
#include "receipts/routines/restaurant_bill.h"

#include "base/picture.h"
#include "core/cash_rounding.h"
#include "core/system_devices.h"
#include "output/text_pieces.h"

namespace nivar::receipt {
namespace {

// Legend of an accepted electronic bill; the provisional one below takes its place when the bill
// is not accepted.
const QString resolution = QStringLiteral("Autorizado mediante resolución N° DGT-R-48-2016 del 07 de octubre 2016");
const QString provisional = QStringLiteral("(*)Comprobante provisional Sin Internet");

/// Installations whose bills carry the meals' subsidy in their line totals and print through "SODAREMOT7", with
/// banners on a void.
NIVAR_QUIRK(subsidisedMeals, "0082");
/// Installations that print a discounted bill through "SODAREMOT8".
NIVAR_QUIRK(discountLayout, "0409");
/// Installations that print through "SODAREMOT6" with the authorisation legend, the electronic number and the first
/// payment.
NIVAR_QUIRK(legendLayout, "0355");
/// Installations that print an electronic bill through the layout of their company's code.
NIVAR_QUIRK(companyLayouts, "0044");
/// Installations of those, by the first characters of their code, whose electronic bill prints through "sodaremot9"
/// rather than "sodafrudel".
NIVAR_QUIRK(ninthSodaLayout, "004401");

/// The restaurant receipts print fixed layouts: the register's format is read only so that a register without one is
/// refused.
void requireFormat(Session& session, const ReceiptCall& call) {
    static_cast<void>(readFormat(session, call.plcc_usaglobal, call.plcc_ccodbodega, call.plcc_ccodigocaj));
}

/// The bill of the call: from the open period, and in historic mode from the closings' tables too.
RestaurantBill readBill(Session& session, const ReceiptCall& call, bool historic, bool withSubsidy) {
    // The closing is passed on only in historic mode. There, a text that is not a number sets no
    // filter, so the closings' tables are then searched by the bill's number alone.
    return readRestaurantBill(session, call.plcc_nconsdocum,
                              {.period = historic ? BillPeriod::OpenOrClosed : BillPeriod::Open,
                               .closing = historic ? call.plcc_nconscierr : QString(),
                               .linesWithSubsidy = withSubsidy});
}

/// Electronic when accepted, or in contingency unless that counts as provisional; the void's keys replace an
/// electronic bill's.
BillElectronic billElectronic(Session& session, const ReceiptCall& call, bool contingencyCounts) {
    // The qualified name reaches the shared reader in the receipt namespace; this helper has the
    // same name.
    return receipt::billElectronic(
        session, call,
        {.contingencyCounts = contingencyCounts, .voidedKeys = BillElectronicRule::VoidedKeys::WhenElectronic});
}

/// The values that every restaurant receipt leaves for its layout.
Row commonValues(Session& session, const ReceiptCall& call, const RestaurantBill& bill, Decimal total, Decimal change,
                 Decimal financed, const QString& loan, const ElectronicInvoice& electronic, const Company& company) {
    Row values;
    // The header's columns go in first, so a value set below under the same name replaces the
    // column. deliver also relies on this copy: it takes cidasociad and nnumdocume from the values
    // when mailing.
    for (const QString& column : bill.header.columns())
        values.set(column, bill.header[column]);
    values.set("tctipoclien", call.tctipoclien);
    values.set("tlanula", call.tlanula);
    values.set("vlcc_ccaja", bill.header.text("cnombrecaj"));
    values.set("vlcc_ccedulajuridica", company.legalId);
    values.set("vlcc_ctelefono", company.phone);
    values.set("vlcc_cliente", "Cliente: " + pageField(bill.header, "cnombrecli"));
    values.set("vlcn_cantidad", bill.lines.sum("ncantidad"));
    // The total comes from the caller rather than from the header, because some layouts print it
    // less the discount.
    values.set("vlcn_total", total);
    values.set("vlcn_vuelto", change);
    values.set("vlcn_finreal", financed);
    values.set("vlcc_cdocumento", loan);
    values.set("vlcc_cgarantia", session.db.value("select cgarantia from faparametr", {}).text());
    values.set("vlcc_clavenume", electronic.key);
    values.set("vlcc_contigencia", electronic.contingency);
    values.set("vlcl_factelect", electronic.accepted);
    return values;
}

/// Runs a read whose failure the receipt does without.
void quietly(const std::function<void()>& read) {
    // Only a DbError is swallowed; other exceptions still stop the receipt. Whatever the read
    // assigns must already hold a usable default, since a failure leaves it as it was.
    try {
        read();
    } catch (const DbError&) {
    }
}

/// Mailed as a PDF file, or printed on the receipt printer.
void deliver(Session& session, const ReceiptCall& call, const Report& report, const QString& mailedLayout) {
    if (!call.plcc_enviacorreo)
        return printOnReceiptPrinter(session, report);
    // The layout is changed on a copy, so the caller's report keeps its own layout for later
    // printing.
    Report mailed = report;
    mailed.layout = mailedLayout;
    mailAsPdf(session, mailed, report.values.text("cidasociad"), report.values.number("nnumdocume").toString());
}

// The layout is chosen by the first case that applies: subsidised meals, then a discount, then the
// legend, then the company's own layout, and "sodaremoto" for the rest. An installation of the
// discount case whose bill has no discount goes on to the later cases.
bool restaurantReceipt(Session& session, const ReceiptCall& call) {
    const Company company = readCompany(session);
    requireFormat(session, call);
    const bool subsidised = session.fnc_eselcliente(subsidisedMeals);
    // The subsidy has to be decided before the read, because it changes the line totals inside the
    // query.
    const RestaurantBill bill = readBill(session, call, call.plcc_canufachis, subsidised);
    const Row& header = bill.header;
    BillElectronic electronic = billElectronic(session, call, true);
    BillAmounts amounts = amountsOf(session, bill);
    const Decimal discount = header.number("ndescuento");
    // The total less the discount, taken straight from the header without the rounding that
    // amountsOf applies. With a total of 10000, a discount of 1000, a service charge of 900 and a
    // tax of 1300 it gives 11200, where amountsOf starts from 12200.
    const Decimal discounted =
        header.number("nmontotota") - discount + header.number("nimpservic") + header.number("nimpventas");

    QString layout = "sodaremoto";
    Row extra;
    // These names start blank, and the sums below at zero, so that the values hold every one of
    // them whichever case is chosen; a case fills in only what it prints.
    for (const char* name :
         {"vc_label_anula", "vc_label_anula_fin", "vlcc_leyenda", "vlcc_cdetaclave", "vlcc_cnumfacele",
          "vlcc_cdetfacele", "vlcc_ctiquefact", "vlcc_formpag2", "vlcc_formapago", "vlcc_ccodforma"})
        extra.set(name, "");
    extra.set("vlcc_montodescsoda", Decimal());
    extra.set("vlcc_montodescuento", Decimal());
    extra.set("vlcn_recibido", Decimal());
    // It captures by reference, so it sees the electronic state as it stands when called,
    // including the second reading in the legend case. For a bill that is not accepted it leaves
    // the fields blank.
    const auto electronicNumber = [&] {
        if (!electronic.accepted)
            return;
        // Type and number are first cut out of the key. mid counts from zero and SQL's substr from
        // one, so mid(21, 20) and substr(cclavenume, 22, 20) take the same twenty characters; the
        // type, at 29, is the ninth and tenth of them.
        QString type = electronic.key.mid(29, 2);
        QString number = electronic.key.mid(21, 20);
        // The open and the closings' tables are both searched, for this bill at this register. A
        // stored type or number replaces the one cut from the key unless it is blank; without a
        // row both stay as cut.
        const Row stored = session.db
                               .row("select ctiquefact, substr(cclavenume, 22, 20) as cnumero from fafactsoda"
                                    " where nconsfactu = :bill and ccodigocaj = :register union"
                                    " select ctiquefact, substr(cclavenume, 22, 20) from fahfacsoda"
                                    " where nconsfactu = :bill and ccodigocaj = :register",
                                    {{"bill", call.plcc_nconsdocum}, {"register", call.plcc_ccaja}})
                               .value_or(Row());
        if (!stored.text("ctiquefact").trimmed().isEmpty())
            type = stored.text("ctiquefact").trimmed();
        if (!stored.text("cnumero").trimmed().isEmpty())
            number = stored.text("cnumero").trimmed();
        extra.set("vlcc_cdetaclave", "Clave numérica:");
        extra.set("vlcc_ctiquefact", type);
        extra.set("vlcc_cnumfacele", number);
        // Type "04" is a ticket; any other type is labelled as an invoice.
        extra.set("vlcc_cdetfacele", type == "04" ? "Tiquete electrónico No:" : "Factura electrónica No:");
    };
    if (subsidised) {
        layout = "SODAREMOT7";
        // The banners depend on tlanula being exactly 1; otherwise they stay blank.
        if (call.tlanula == 1) {
            extra.set("vc_label_anula", "*** ANULACIÓN DE FACTURA ***");
            extra.set("vc_label_anula_fin", "* FINAL DE ANULACIÓN DE FACTURA *");
        }
        // The discount goes under its own name for this layout, and the total is replaced even
        // when the discount is zero.
        extra.set("vlcc_montodescsoda", discount);
        amounts.total = discounted;
    } else if (session.fnc_eselcliente(discountLayout) && discount > Decimal()) {
        layout = "SODAREMOT8";
        extra.set("vlcc_montodescuento", discount);
        amounts.total = discounted;
    } else if (session.fnc_eselcliente(legendLayout)) {
        layout = "SODAREMOT6";
        // Read again without counting contingency: a bill in contingency was accepted by the first
        // reading and is provisional here. This must come before the legend and electronicNumber,
        // which both depend on the acceptance.
        electronic = billElectronic(session, call, false);
        if (session.values().vpbc_cutilfactuelec)
            extra.set("vlcc_leyenda",
                      fnc_cadenatrozos(electronic.accepted ? resolution : provisional, 40, "J").join(""));
        electronicNumber();
        // Only the first payment is printed by name. The payments are sorted by form code, so with
        // "01" and "99" on the bill it is the "01". The amount is left both as formatted text and
        // as a number.
        if (!bill.payments.empty()) {
            const Row& first = bill.payments.front();
            extra.set("vlcc_formpag2", pageField(first, "cdetacorto"));
            extra.set("vlcc_formapago", pictured(first.number("nmontoreci"), "9999,999,999.99"));
            extra.set("vlcn_recibido", first.number("nmontoreci"));
            extra.set("vlcc_ccodforma", first.text("ccodformpa").trimmed());
        }
        amounts.total = discounted;
    } else if (session.fnc_eselcliente(companyLayouts) && electronic.accepted) {
        // The longer code is a narrower group within the company's installations, so it picks
        // between the two layouts only after the company has matched.
        layout = session.startsAs(ninthSodaLayout) ? "sodaremot9" : "sodafrudel";
        electronicNumber();
    }
    // The values are built after the choice of layout, because the cases above may have replaced
    // both the total and the electronic state.
    Row values = commonValues(session, call, bill, amounts.total, amounts.change, amounts.financed, amounts.loan,
                              electronic, company);
    // The extras go in last and win over a header column of the same name.
    for (const QString& name : extra.columns())
        values.set(name, extra[name]);
    // A mailed bill uses "sodaremoto" whichever layout was chosen for printing, with the values of
    // the chosen case.
    deliver(session, call,
            {.layout = layout, .rows = bill.lines, .values = values, .tables = {{"cur_detpago", bill.payments}}},
            "sodaremoto");
    return true;
}
// A restaurant bill through its layout, or mailed.
NIVAR_RECEIPT("SODAREMOTO", restaurantReceipt);

// Prints or mails the bill, then the kitchen's order with the same data. It reads the open period
// without the subsidy, whatever the call says about historic mode.
bool kitchenReceipt(Session& session, const ReceiptCall& call) {
    const Company company = readCompany(session);
    requireFormat(session, call);
    const RestaurantBill bill = readBill(session, call, false, false);
    // The layouts take the warranty untrimmed, among the common values; this read only stops on a failure.
    requireWarranty(session);
    const BillElectronic electronic = billElectronic(session, call, true);
    // The lambda lets the sums stay const while a refusal raised in working them out is replaced
    // by this receipt's own message.
    const BillAmounts amounts = [&] {
        try {
            return amountsOf(session, bill);
        } catch (const Refusal&) {
            throw Refusal("Error al seleccionar los movimientos de planilla en tránsito", Icon::Stop, "Error");
        }
    }();
    const Row values = commonValues(session, call, bill, amounts.total, amounts.change, amounts.financed, amounts.loan,
                                    electronic, company);
    const Report receipt{
        .layout = "sodaremot4", .rows = bill.lines, .values = values, .tables = {{"cur_detpago", bill.payments}}};
    deliver(session, call, receipt, "sodaremot4");
    // A mailed bill ends here, without a preparation order.
    if (call.plcc_enviacorreo)
        return true;
    // A first printing gives the order without asking; on a reprint the user decides, and any
    // answer but yes leaves it out.
    if (!call.tbreimpresion ||
        session.user.ask({{"¿Desea reimprimir la orden de preparación?", Icon::Question}}) == Answer::Yes) {
        Report order = receipt;
        order.layout = "sodarechef";
        printOnReceiptPrinter(session, order);
    }
    return true;
}
// The same, and the kitchen's preparation order.
NIVAR_RECEIPT("SODAREMOTO3", kitchenReceipt);

/// One of the stored procedures that read a restaurant bill: its rows, or its refusal.
Table billProcedure(Session& session, const QString& procedure, qint64 bill) {
    // The first row carries the procedure's verdict: a cinconsis other than "1" refuses the
    // receipt with the row's own message. An empty result passes, and the caller decides what it
    // means.
    const Table rows = session.db.call(procedure, {bill});
    if (!rows.empty() && rows.front().text("cinconsis") != "1")
        throw Refusal(rows.front().text("cmensaje").trimmed(), Icon::Stop);
    return rows;
}

/// The restaurant receipts that read the bill through the stored procedures.
bool procedureReceipt(Session& session, const ReceiptCall& call, bool taxBreakdown) {
    const qint64 identity = call.plcc_nconsdocum;
    const Row company = session.db.row("select ccedjurid, cdetalle from gecompania", {}).value_or(Row());
    requireFormat(session, call);
    // An empty header is a bill that does not exist and is refused. Empty lines or payments are
    // not refused.
    const Table headers = billProcedure(session, "USP_SEL_Raziz_GetEncabFact_Filter", identity);
    if (headers.empty())
        throw Refusal("No existe la factura que desea imprimir.", Icon::Warning);
    const Row& header = headers.front();
    const Table lines = billProcedure(session, "USP_SEL_Raziz_GetDetabFact_Filter", identity);
    const Table payments = billProcedure(session, "USP_SEL_Raziz_GetFormaPago_Filter", identity);

    Row values;
    for (const QString& column : header.columns())
        values.set(column, header[column]);
    values.set("tctipoclien", call.tctipoclien);
    // With the tax breakdown the layout receives just 0 or 1, so a 2 becomes 0; without it the
    // call's value passes unchanged.
    values.set("tlanula", taxBreakdown && call.tlanula != 1 ? 0 : call.tlanula);
    values.set("vlcc_nombcompania", company.text("cdetalle").trimmed());
    values.set("vlcc_cedjurid", company.text("ccedjurid").trimmed());
    values.set("vlcc_factura", header.number("nnumdocume").toString());
    // Takes the milliseconds out of the procedure's date text: "10:15:30:000PM" becomes "10:15:30
    // PM".
    values.set("vlcc_fecha", header.text("dfechacrea").trimmed().replace(":000", " "));
    values.set("vlcc_cnombrecaj", pageField(header, "cnombrecaj"));
    values.set("vlcc_cliente", pageField(header, "cnombrecli"));
    values.set("vlcc_idclien", pageField(header, "cidasociad"));
    // The first payment alone decides the form. A bill without payments has a blank code and so
    // prints as "CREDITO".
    const QString form = payments.empty() ? QString() : payments.front().text("ccodformpa").trimmed();
    values.set("vlcc_ccodformpa", form);
    values.set("vlcc_formapago", form == "01" ? "CONTADO" : "CREDITO");

    Decimal subtotal;
    Decimal subsidy = lines.sum("npretotsub");
    Decimal total;
    if (taxBreakdown) {
        // Each line's tax counts once, under its own rate: 13 %, or the reduced rate of 1 %.
        int reduced = 0;
        // Both flags hold the rate to print, 13 or 1, and stay at zero when no line has that rate.
        int full = 0;
        Decimal reducedTax;
        Decimal fullTax;
        for (const Row& line : lines) {
            Decimal rate;
            // The rate is the first of the three columns above zero, in this order; once found,
            // the rest are passed over. Columns of 0, 13 and 1 give 13.
            for (const char* column : {"nimpuestos", "nimpuestos1", "nporceimpu"}) {
                if (rate == Decimal() && line.number(column) > Decimal())
                    rate = line.number(column);
            }
            // A line with no rate above zero adds no tax to either sum.
            if (rate == Decimal(13)) {
                full = 13;
                fullTax += line.number("nmtoimpues");
            } else if (rate > Decimal()) {
                reduced = 1;
                reducedTax += line.number("nmtoimpues");
            }
        }
        subtotal = lines.sum("npreciotot");
        // Lines of 1000 with a tax of 130 and of 500 with a tax of 5 give a subtotal of 1500 and a
        // total of 1635. The subsidy is shown but not taken off here.
        total = subtotal + reducedTax + fullTax;
        values.set("vlcn_ivauno", reduced);
        values.set("vlcn_ivaunomonto", reducedTax);
        values.set("vlcn_ivatrece", full);
        values.set("vlcn_ivatrecemonto", fullTax);
    } else {
        // Without the breakdown the subsidy comes off the total: 3000 less a subsidy of 800 gives
        // 2200.
        subtotal = lines.sum("npretotrea");
        total = subtotal - subsidy;
    }
    values.set("vlcn_subtotal", subtotal);
    values.set("vlcn_subsidio", subsidy);
    values.set("vlcn_totalfact", total);

    QString layout = taxBreakdown ? "sodaremot5" : "sodaremot2";
    // Key, contingency and legend stay blank unless the electronic invoice is in use and
    // faparasoda says "S"; the column is looked up first, since it may not exist.
    ElectronicInvoice electronic;
    QString legend;
    if (session.values().vpbc_cutilfactuelec && session.catalogue.fnc_existecampotabla("faparasoda", "cconecthac") &&
        session.db.fun_traevalor("faparasoda", Sql(), "cconecthac").text() == "S") {
        // The layout with the tax breakdown serves electronic bills too, so it is not replaced.
        if (!taxBreakdown)
            layout = "sodaremot3";
        // A failed read leaves the key blank, and the bill then prints as provisional instead of
        // being stopped.
        quietly([&] {
            const std::optional<Row> row =
                session.db.row("select cclavenume, ccontigenc from fafactsoda where nconsfactu = :bill union"
                               " select cclavenume, ccontigenc from fahfacsoda where nconsfactu = :bill",
                               {{"bill", identity}});
            electronic.key = row ? plain(row->text("cclavenume")) : QString();
            electronic.contingency = row ? row->text("ccontigenc").trimmed() : QString();
        });
        // Contingency does not count as accepted here: it takes an "N" together with a key.
        electronic.accepted = electronic.contingency == "N" && !electronic.key.isEmpty();
        legend = electronic.accepted ? resolution : provisional;
    }
    values.set("vlcc_clavenume", electronic.key);
    values.set("vlcc_contigenc", electronic.contingency);
    values.set("vlcl_factelect", electronic.accepted);
    values.set("vlcc_autoriz1", legend);
    // Unlike the first receipt, this one is mailed through the same layout it prints with.
    deliver(session, call, {.layout = layout, .rows = lines, .values = values}, layout);
    return true;
}

bool restaurantReceipt2(Session& session, const ReceiptCall& call) {
    return procedureReceipt(session, call, false);
}
// A restaurant bill read through the stored procedures.
NIVAR_RECEIPT("SODAREMOTO2", restaurantReceipt2);

bool restaurantReceipt5(Session& session, const ReceiptCall& call) {
    return procedureReceipt(session, call, true);
}
// The same, with its taxes by rate.
NIVAR_RECEIPT("SODAREMOTO5", restaurantReceipt5);

} // namespace
} // namespace nivar::receipt
