/*
 * Writes a buyer's consent to have a credit invoice deducted from the salary, and the legal
 * wording that closes the receipt. The closing lines call the consent themselves for a sale on
 * credit, so a routine that uses them does not print it separately. Employer names come from the
 * session's own texts, and the style settles padding and wording.
 */
#include "receipts/routines/deduction.h"

namespace nivar::receipt {
namespace {

// Width 0 leaves the text as it is, so a default style pads nothing.
QString paddedTo(const QString& text, int width) {
    return width > 0 ? padded(text, width) : text;
}

} // namespace

void deductionAuthorisation(Session& session, Tape& tape, bool withSettlement, const DeductionStyle& style) {
    tape.line(paddedTo("\"Autorizo a " + ownText(session, "employer_name_1"), style.widths[0]));
    tape.line(paddedTo((style.blankBeforeSecondPart ? " " : "") + ownText(session, "employer_name_2") +
                           ", a rebajar de mi salario",
                       style.widths[1]));
    // The settlement wording ignores the third width; only the one-line ending is padded to it.
    if (withSettlement) {
        tape.line(QStringLiteral(" y/o liquidación lo equivalente"));
        tape.line(QStringLiteral(" en esta factura.\""));
    } else {
        tape.line(paddedTo(QStringLiteral(" lo equivalente a esta factura.\""), style.widths[2]));
    }
}

void deductionLegalLines(Session& session, Tape& tape, const ElectronicInvoice& electronic, bool onCredit,
                         const DeductionStyle& style) {
    if (electronic.inUse) {
        if (onCredit)
            deductionAuthorisation(session, tape, style.settlementWhenElectronic, style);
        tape.emptyLines(3);
        // Acceptance is tested before the register code, so an unaccepted document gets the
        // provisional legend even when the style names a register.
        if (!electronic.accepted)
            tape.line(QStringLiteral("(*)Comprobante provisional Sin Internet"));
        else if (style.registerCode.isEmpty())
            resolution2016Lines(tape);
        else
            authorisationLines(session, tape, style.registerCode);
        return;
    }
    if (onCredit) {
        // The settlement is left out here whatever the style says; its flag counts only with
        // electronic invoicing.
        deductionAuthorisation(session, tape, false, style);
        tape.emptyLines(3);
    }
    tape.line(QStringLiteral("Autorizado mediante resolucion"));
    tape.line(QStringLiteral("11-97 de la D.G.T.D"));
}

} // namespace nivar::receipt
