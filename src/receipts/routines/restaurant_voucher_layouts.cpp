/*
 * Turns a restaurant bill into a report for one of three layouts instead of writing it as lines of
 * text. Each public function first tests whether its layout applies and answers false, with
 * nothing printed, when it does not; true means that the voucher has been dealt with, even if the
 * user chose no printer. All three start from the same shared report, add their own values and
 * then move the report into the call that prints or mails it. Every value must therefore be set
 * before that move.
 */
#include "core/output_files.h"
#include "core/session.h"
#include "receipts/routines/restaurant_vouchers.h"

#include "core/reports.h"
#include "core/system_devices.h"
#include "output/text_pieces.h"

namespace nivar::receipt::vouchers {
namespace {

/// Installations whose standard restaurant voucher prints the layout "COMSODREMO" when its format names it.
NIVAR_QUIRK(layoutVouchers, "0013");

/// The layout's report over the bill's lines and payments, with the values of the reads that every restaurant layout
/// receives: the header's columns, the company, the register, the warranty and the electronic document.
Report billReport(Soda& soda, const QString& layout) {
    // The bill's lines are the report's own rows; the payments travel beside them as a second
    // table, under the name `cur_detpago`.
    Report report{.layout = layout, .rows = soda.bill.lines, .tables = {{"cur_detpago", soda.bill.payments}}};
    Row& values = report.values;
    // The header is copied column by column, so a column added to its read reaches the layouts
    // without a change here.
    for (const QString& column : soda.header().columns())
        values.set(column, soda.header()[column]);
    values.set("vlcc_ccedulajuridica", soda.company.legalId);
    values.set("vlcc_ctelefono", soda.company.phone.trimmed());
    values.set("vlcc_ccaja", pageField(soda.header(), "cnombrecaj"));
    values.set("vlcc_cgarantia", readWarranty(soda.session));
    values.set("vlcc_clavenume", soda.electronic.key);
    values.set("vlcc_contigencia", soda.electronic.contingency);
    values.set("vpbc_nomempresa", soda.session.values().vpbc_nomempresa);
    values.set("vlcc_tiquete", soda.ticket());
    return report;
}

} // namespace

bool comsodremo(Soda& soda) {
    // The format must name the layout exactly, extension included and capitals as written; only
    // blanks around it are forgiven. The installation has to be listed as well.
    if (soda.format->header.text("creporte").trimmed() != "COMSODREMO.FRX" ||
        !soda.session.fnc_eselcliente(layoutVouchers))
        return false;
    Report report = billReport(soda, "COMSODREMO");
    Row& values = report.values;
    const Row first = soda.first();
    values.set("vlcc_detapago",
               pageLeft(pageField(first, "cdetacorto"), 19).trimmed() + amount15(first.number("nmontoreci")));
    values.set("vlcn_total", soda.total());
    values.set("vlcc_tipodocume", "TIQUETE CAJA: " + soda.ticket() + "   " + pageField(first, "cdetacorto"));
    values.set("vlcn_vuelto", soda.change());
    // The last payment's amount, while the name and form above and below are the first one's: a
    // bill paid with 5,000 and then 2,000 sends 2,000 here. Without payments it is zero.
    values.set("vlcn_pago", soda.bill.payments.empty() ? Decimal() : soda.bill.payments.back().number("nmontoreci"));
    values.set("vlcc_formapago", first.text("ccodformpa").trimmed());
    // The session's work date, not the date of the bill.
    values.set("vlcd_fechacrea", date(soda.session.workDate()));
    values.set("vlcc_consecthacienda", soda.electronic.consecutive());
    values.set("vlcl_factelect", soda.electronic.accepted);
    printOnReceiptPrinter(soda.session, std::move(report));
    return true;
}

bool sodaumbrek(Soda& soda) {
    Session& session = soda.session;
    // The only case in which this layout is declined; once past it, the function always answers
    // true.
    if (!session.values().vpbc_cutilfactuelec)
        return false;
    Report report = billReport(soda, "sodaumbrek");
    Row& values = report.values;
    const BillElectronic& electronic = soda.electronic;
    QString caption;
    // The number and its caption need both an accepted document and the type's column in
    // `fafactsoda`. Type "04" is captioned as a ticket and everything else, an empty type
    // included, as an invoice.
    if (electronic.accepted && session.catalogue.fnc_existecampotabla("fafactsoda", "ctiquefact")) {
        values.set("vlcc_facthacien", electronic.consecutive());
        caption = electronic.kind == "04" ? "Tiquete electrónico No:" : "Factura electrónica No:";
    } else {
        values.set("vlcc_facthacien", QString());
    }
    // This comes after the choice above because it overrides it: in contingency and still without
    // a key, the voucher is captioned as provisional.
    if (electronic.contingency == "S" && electronic.key.isEmpty())
        caption = "(*)Comprobante provisional ";
    values.set("vlcc_ctiquefact", caption);
    values.set("vlcc_cliente", "Cliente: " + pageField(soda.header(), "cnombrecli"));
    values.set("vlcn_cantidad", soda.bill.lines.sum("ncantidad"));
    const Row parameters = session.db.orSay({"{error}", Icon::Stop})
                               .row("select cdecimales, credoprecu from inparametr", {})
                               .value_or(Row());
    values.set("vlcc_nimpservic", amount15(soda.service()));
    values.set("vlcc_nsubtotalf", amount15(soda.subtotal()));
    values.set("vlcc_nimpventas", amount15(soda.tax()));
    // The total leaves the subsidy in.
    const BillAmounts amounts = amountsOf(session, soda.bill);
    values.set("vlcn_total", amounts.total);
    // The change is what was received less what was applied over every payment, not the first payment less the
    // total, which says nothing of a bill paid in parts.
    values.set("vlcn_vuelto", amounts.change);
    values.set("vlcn_finreal", amounts.financed);
    values.set("vlcc_cdocumento", amounts.loan);
    values.set("ntottrans", amounts.inTransit);
    values.set("vlc_direccionr", keptFolder(session).folder);
    // Counts the printed lines: 16 fixed ones, one for each bill line and one for each payment, or
    // three for a form "99" with an instalment. Four bill lines, one cash payment and one such
    // credit give 4 + 16 + 1 + 3 = 24.
    int lines = soda.bill.lines.size() + 9 + 7;
    for (const Row& payment : soda.bill.payments)
        lines += payment.text("ccodformpa") == "99" && !payment["ncuotapres"].isNull() ? 3 : 1;
    values.set("vlcn_totlines", lines);
    values.set("vlcc_cidasociad", soda.associate());
    values.set("vlcc_observacion", pageField(soda.header(), "cobservaci"));
    values.set("vlcc_cdecimales", parameters.text("cdecimales").trimmed());
    values.set("vlcc_credoprecu", parameters.text("credoprecu").trimmed());
    // Mailing takes the place of printing: the report is moved away here and no printer is looked
    // for.
    if (soda.call.plcc_enviacorreo) {
        mailAsPdf(session, std::move(report), soda.associate(), soda.ticket(), soda.call.curnoenvia);
        return true;
    }
    // Without a configured printer the user chooses one. An empty choice still answers true, so
    // the voucher counts as handled although nothing was printed.
    if (session.values().vpbc_impresora.trimmed().isEmpty()) {
        const QString printer = choosePrinter(session);
        if (printer.isEmpty())
            return true;
        // Set before `printReport`, which is handed no printer of its own.
        session.devices->currentPrinter = printer;
        printReport(session, std::move(report));
        return true;
    }
    printOnReceiptPrinter(session, std::move(report));
    return true;
}

bool sodaremot6(Soda& soda) {
    Session& session = soda.session;
    // Only the beginning of the format's name is compared, so text after the extension does not
    // matter, unlike in `comsodremo`.
    if (!soda.format->header.text("creporte").trimmed().startsWith("SODAREMOT6.FRX") ||
        !session.values().vpbc_cutilfactuelec)
        return false;
    // Replaces the document in `soda` itself and must come before `billReport`, which copies the
    // key and the contingency from there. `Always` lets a void's replacement keys count for this
    // layout.
    soda.electronic = billElectronic(session, soda.call, {.voidedKeys = BillElectronicRule::VoidedKeys::Always});
    const BillElectronic& electronic = soda.electronic;
    Report report = billReport(soda, "SODAREMOT6");
    Row& values = report.values;
    values.set("vlcc_leyenda",
               fnc_cadenatrozos(electronic.accepted ? QStringLiteral("Autorizado mediante resolución N° DGT-R-48-2016 "
                                                                     "del 07 de octubre 2016")
                                                    : provisionalNote,
                                40, "J")
                   .join(""));
    QString caption, kind, number, label;
    // The four texts stay empty together unless the document is accepted and `fadocument` has the
    // type's column.
    if (electronic.accepted && session.catalogue.fnc_existecampotabla("fadocument", "ctiquefact")) {
        label = "Clave numérica:";
        // A document without a type takes it from characters 30 and 31 of the key, the ninth and
        // tenth of the consecutive number, which starts at character 22.
        kind = electronic.kind.isEmpty() ? electronic.key.mid(29, 2) : electronic.kind;
        number = electronic.consecutive();
        caption = kind == "04" ? "Tiquete electrónico No:" : "Factura electrónica No:";
    }
    values.set("vlcc_cdetaclave", label);
    values.set("vlcc_ctiquefact", kind);
    values.set("vlcc_cnumfacele", number);
    values.set("vlcc_cdetfacele", caption);
    const Row first = soda.first();
    values.set("vlcc_formpag2", pageField(first, "cdetacorto"));
    // The first payment's amount goes out twice: here as text already laid out, and below as a
    // number.
    values.set("vlcc_formapago", amount15(first.number("nmontoreci")));
    values.set("vlcn_recibido", first.number("nmontoreci"));
    values.set("vlcc_ccodforma", first.text("ccodformpa").trimmed());
    values.set("vlcn_vuelto", soda.change());
    values.set("vlcn_total", soda.total());
    values.set("vlcl_factelect", electronic.accepted);
    values.set("vlcc_cliente", "Cliente: " + pageField(soda.header(), "cnombrecli"));
    values.set("vlcn_cantidad", soda.bill.lines.sum("ncantidad"));
    // The layout that the standard restaurant receipt shares shows the credit too.
    const BillAmounts amounts = amountsOf(session, soda.bill);
    values.set("vlcc_cdocumento", amounts.loan);
    values.set("vlcn_finreal", amounts.financed);
    printOnReceiptPrinter(session, std::move(report));
    return true;
}

} // namespace nivar::receipt::vouchers
