/*
 * Defines three receipt routines that print through the shared frame graphicReceipt, each handing
 * it a set of options and hooks. The values hook fills in or replaces values for the layout, and
 * the textLines hook writes extra lines on the tape at places the frame names. The hooks hold the
 * routine's locals by reference, so they may run only until the routine returns. The first two
 * routines read the electronic invoice before they call the frame, and whether it was accepted
 * decides which legend and key lines appear.
 */
#include "core/session.h"
#include "receipts/frames/graphic.h"
#include "receipts/registry.h"

#include "base/picture.h"
#include "output/devices.h"
#include "output/text_pieces.h"

namespace nivar::receipt {
namespace {

/// Installations whose variants print the 16-character item lines with a marking format.
NIVAR_QUIRK(longItemsInVariants, "0053");

// Used for both the page's authorisation value and the text receipt's closing legend, so the two
// carry the same wording.
const QString resolution = QStringLiteral("Autorizado mediante resolución N° DGT-R-48-2016 del 07 de octubre 2016");

// The code is trimmed before the lookup and the text after it, so a text of blanks alone comes
// back empty.
QString authorisationOf(Session& session, const ReceiptCall& call) {
    return readAuthorisation(session, call.plcc_ccodigocaj.trimmed()).text().trimmed();
}

/// The key's lines after a caption, for the text receipts that show them.
void keyLines(Tape& tape, const ElectronicInvoice& electronic, bool gap) {
    // An invoice that was not accepted writes nothing, not even the caption.
    if (!electronic.accepted)
        return;
    tape.line(QStringLiteral("Factura electrónica No:"));
    // The key is cut at 40 characters to fit the tape: one of 50 prints as 40 and then 10. With 40
    // or fewer, the second line is still written, but empty.
    tape.line(electronic.key.left(40));
    tape.line(electronic.key.mid(40));
    if (gap)
        tape.line();
}

/// Installations that print layout "REMOTE14" for an accepted electronic invoice.
NIVAR_QUIRK(electronicLayout, "0053");
/// Installations whose reprint shows the creation time on the 12-hour clock.
NIVAR_QUIRK(twelveHourReprints, "0121");
/// Installations whose printer goes back to the default one after this receipt.
NIVAR_QUIRK(restoresDefaultPrinter, "0042", "1606");

bool remoteReceipt1(Session& session, const ReceiptCall& call) {
    const ElectronicInvoice electronic = readElectronicInvoice(session, call.plcc_nconsdocum);
    const GraphicHooks hooks{
        .values =
            [&](Row& values, QString& layout, const SavedInvoice&) {
                // Both conditions must hold; otherwise the layout passed in by the frame stays as
                // it is.
                if (session.fnc_eselcliente(electronicLayout) && electronic.accepted)
                    layout = "REMOTE14";
                const QDateTime created = values.dateTime("dfechacrea");
                // The 12-hour form needs both the installation's switch and a reprint: 15:04:05
                // then shows as 3:04:05 PM. The C locale keeps AM and PM independent of the
                // workstation's language.
                values.set("vlcc_hora", session.fnc_eselcliente(twelveHourReprints) && call.tbreimpresion
                                            ? QLocale::c().toString(created.time(), "h:mm:ss AP")
                                            : created.time().toString("HH:mm:ss"));
                QString authorisation = authorisationOf(session, call);
                // The register's own authorisation stands unless electronic invoicing is in use
                // and the consignment starts with N. Only then does acceptance choose between the
                // resolution and the provisional notice.
                if (electronic.inUse && electronic.consignment.startsWith('N'))
                    authorisation = electronic.accepted ? resolution : QStringLiteral("*Comprobante provisional");
                values.set("vlcc_autorizo", authorisation);
                values.set("vlcc_contingencia", electronic.consignment);
                // Blanked after the frame has supplied its values, so the supplier's name remains
                // only where financing orders are in use.
                if (!session.fnc_eselcliente(financingOrders))
                    values.set("vlcc_nombproveed", "");
                session.user.notice("Emitiendo comprobante!");
            },
        .textLines =
            [&](Tape& tape, TextPlace place) {
                if (place == TextPlace::AfterCustomer)
                    keyLines(tape, electronic, false);
                if (place != TextPlace::AfterChange)
                    return;
                // The blank line is written in either case; the legend below it depends on the
                // session's electronic invoicing setting.
                tape.blankLines(1);
                // The legend is broken into justified pieces of 40, so the longer resolution text
                // takes several lines and the provisional one fewer.
                if (session.values().vpbc_cutilfactuelec)
                    for (const QString& piece : fnc_cadenatrozos(
                             electronic.accepted ? resolution
                                                 : QStringLiteral("(*)Comprobante provisional Sin Internet"),
                             40, "J"))
                        tape.line(piece);
            }};
    const bool printed = graphicReceipt(session, call,
                                        {.layouts = {"REMOTE5"},
                                         .byPrefix = true,
                                         .mailingInstallationPrints = false,
                                         .plainTaxCaption = true,
                                         .longItemLines = &longItemsInVariants,
                                         .contingencyIsProvisional = true,
                                         .rateText = false,
                                         .contingencyName = "vlcc_contigenc",
                                         .paymentVoucher = false},
                                        hooks);
    // The result is kept in a variable so that the notice raised in the values hook is cleared
    // whether or not the receipt printed.
    session.user.notice({});
    // Clearing happens after the frame has finished with the printer, and on failure too, so the
    // choice made for this receipt does not carry over to later jobs.
    if (session.fnc_eselcliente(restoresDefaultPrinter))
        session.devices->currentPrinter.clear();
    return printed;
}
// The same through layout "REMOTE5", or "REMOTE14" for an electronic invoice where an installation says so.
NIVAR_RECEIPT("COMPROBANTEREMOT1", remoteReceipt1);

bool remoteReceipt2(Session& session, const ReceiptCall& call) {
    const ElectronicInvoice electronic = readElectronicInvoice(session, call.plcc_nconsdocum, true);
    // Carries over just the two members that keyLines and the signature block read; the others
    // keep their defaults.
    const ElectronicInvoice shown{.key = electronic.key, .accepted = electronic.accepted};
    const GraphicHooks hooks{
        .values =
            [&](Row& values, QString&, const SavedInvoice&) {
                values.set("vlcc_coment1", "De acuerdo a resolución N 11-97 D.G.T.D publicada en la Gaceta 171 del "
                                           "05/09/1997");
            },
        .textLines =
            [&](Tape& tape, TextPlace place) {
                if (place == TextPlace::AfterNumber)
                    keyLines(tape, shown, true);
                // An invoice that is not accepted gets neither the key above nor this resolution,
                // and no empty lines in their place.
                if (place == TextPlace::AfterSignatures && shown.accepted) {
                    tape.emptyLines(2);
                    resolution2016Lines(tape);
                }
            }};
    return graphicReceipt(session, call,
                          {.layouts = {"REMOTE7"},
                           .byPrefix = true,
                           .mailingInstallationPrints = false,
                           .plainTaxCaption = true,
                           .longItemLines = &longItemsInVariants,
                           .rateText = false,
                           .paymentVoucher = false},
                          hooks);
}
// The same through the layouts "REMOTE7", with the electronic key after the number.
NIVAR_RECEIPT("COMPROBANTEREMOT2", remoteReceipt2);

/// Installations whose credit invoices to an associate carry the authorisation to deduct them from the salary.
NIVAR_QUIRK(payrollDeduction, "0008");

bool remoteReceipt4(Session& session, const ReceiptCall& call) {
    const GraphicHooks hooks{.values = [&](Row& values, QString&, const SavedInvoice& invoice) {
        values.set("vpb_descuento", pictured(values.number("nmontodesc"), "99999,999.99").trimmed());
        values.set("vpb_leyenda", " De acuerdo a resolucion N 11-97 D.G.T.D \r publicada en la Gaceta 171 del "
                                  "05/09/1997 ");
        // The leading blank is added only to an instalment text that exists, so an empty value
        // stays empty on the layout.
        if (!values.text("vlcc_cuota").isEmpty())
            values.set("vlcc_cuota", " " + values.text("vlcc_cuota"));
        // The date is the session's working date, not the invoice's. An original sets the value to
        // an empty text, so the layout still finds the name.
        values.set("vlcc_reimpresion",
                   call.tbreimpresion ? "**Reimpresión el: " + date(session.workDate()) + "**" : QString());
        values.set("vlcc_autorizo", pageText(authorisationOf(session, call)));
        // Only the first payment decides, so a credit payment further down does not count. The
        // empty test must come first, because front() needs at least one row.
        const bool onCredit = !invoice.payments.empty() && invoice.payments.front().text("ccodformpa") == "99";
        // Three things are needed: the installation's switch, credit as the first payment and an
        // associate on the invoice. If one is lacking, the value is set empty and no deduction is
        // authorised.
        values.set("vlcc_detcredi",
                   session.fnc_eselcliente(payrollDeduction) && onCredit &&
                           !invoice.header.text("cidasociad").trimmed().isEmpty()
                       ? "Autorizo a mi patrono de forma libre, incondicional e  irrevocable  a  deducir de  mi  "
                         "salario, el  monto correspondiente  a  esta  factura  a  favor de " +
                             ownPageText(session, "payroll_association")
                       : QString());
    }};
    return graphicReceipt(session, call,
                          {.layouts = {"REMOTE11", "REMOTE25"},
                           .byPrefix = true,
                           .mailingInstallationPrints = false,
                           .plainTaxCaption = true,
                           .trimmedPayments = true,
                           .longItemLines = &longItemsInVariants,
                           .rateText = false,
                           .paymentVoucher = false},
                          hooks);
}
// The same through the layouts "REMOTE11" and "REMOTE25", with the payroll deduction's authorisation.
NIVAR_RECEIPT("COMPROBANTEREMOT4", remoteReceipt4);

} // namespace
} // namespace nivar::receipt
