#include "receipts/routines/restaurant_vouchers.h"
#include "core/session.h"

#include "base/picture.h"

namespace nivar::receipt::vouchers {
namespace {

/// Installations whose standard restaurant voucher prints the client's name in place of the client's type, and the
/// electronic number of the bill's own document type.
NIVAR_QUIRK(clientNameVouchers, "0044");
/// Installations whose restaurant vouchers print the client's name under the ticket line and the client's id over
/// the signature.
NIVAR_QUIRK(clientIdVouchers, "0419");
/// Installations whose electronic restaurant vouchers print the electronic consecutive in place of the ticket line.
NIVAR_QUIRK(consecutiveVouchers, "0200");

const QString signatureLine = QStringLiteral("Firma: __________________________");

/// The quantity in "99999.99", the description in 20 and the line's total in "999,999.99".
QString lineRow(const Row& line, const QString& description) {
    return pictured(line.number("ncantidad"), "99999.99") + " " + padded(description, 20) + " " +
           pictured(line.number("npreciotot"), "999,999.99");
}

void electronicBlock(Tape& tape, Soda& soda) {
    const BillElectronic& electronic = soda.electronic;
    const QString& key = electronic.key;
    if (soda.session.fnc_eselcliente(consecutiveVouchers)) {
        tape.line(QStringLiteral("Factura electrónica #:"));
        tape.line(electronic.consecutive().left(20));
        tape.line(QStringLiteral("Clave numérica:"));
        tape.line(key.left(40));
        tape.line(key.mid(40));
        textLine(tape, "Consecutivo Bexla:" + soda.ticket() + " " + field(soda.first(), "cdetacorto").left(15));
        return;
    }
    if (!soda.session.fnc_eselcliente(clientNameVouchers))
        return keyLines(tape, key);
    QString caption, number;
    if (soda.session.catalogue.fnc_existecampotabla("fadocument", "ctiquefact")) {
        QString kind = key.mid(29, 2);
        number = key.mid(21, 20);
        try {
            const Row stored = soda.session.db
                                   .row("select ctiquefact, substr(cclavenume, 22, 20) as cnumero from fafactsoda"
                                        " where nconsfactu = :bill and ccodigocaj = :register union"
                                        " select ctiquefact, substr(cclavenume, 22, 20) from fahfacsoda"
                                        " where nconsfactu = :bill and ccodigocaj = :register order by 1",
                                        {{"bill", soda.call.plcc_nconsdocum}, {"register", soda.call.plcc_ccaja}})
                                   .value_or(Row());
            if (!stored.text("ctiquefact").trimmed().isEmpty())
                kind = stored.text("ctiquefact").trimmed();
            if (!stored.text("cnumero").trimmed().isEmpty())
                number = plain(stored.text("cnumero"));
        } catch (const DbError&) {
        }
        caption = kind == "04" ? "Tiquete electrónico No:" : "Factura electrónica No:";
    }
    tape.line(caption);
    tape.line(caption.isEmpty() ? QString() : number);
    tape.line(caption.isEmpty() ? QString() : QStringLiteral("Clave numérica:"));
    tape.line(key.left(40));
    tape.line(key.mid(40));
    tape.line();
}

} // namespace

const QString dashes = rule(40);
const QString thanks = QStringLiteral("         Gracias por su visita");
const QString provisionalNote = QStringLiteral("(*)Comprobante provisional Sin Internet");

void lineRows(Tape& tape, const Soda& soda, bool markTaxed) {
    for (const Row& line : soda.bill.lines) {
        const QString description = field(line, "cdeproduct");
        tape.line(lineRow(line, markTaxed && line.number("nmtoimpues") > Decimal() ? "* " + description : description));
    }
}
void totalRow(Tape& tape, const QString& label, Decimal amount) {
    tape.line(rightIn(label, 24) + amount15(amount));
}
void changeRow(Tape& tape, const Soda& soda) {
    if (soda.change() > Decimal())
        totalRow(tape, "CAMBIO    :", soda.change());
}
void standardTotals(Tape& tape, const Soda& soda, const QString& taxLabel, bool subtotal, const QString& totalLabel) {
    if (subtotal)
        totalRow(tape, "SUBTOTAL  :", soda.subtotal());
    if (soda.subsidy() > Decimal())
        totalRow(tape, "SUBVENCION:", soda.subsidy());
    if (soda.service() > Decimal())
        totalRow(tape, "IMP.SERVIC:", soda.service());
    if (soda.tax() > Decimal())
        totalRow(tape, taxLabel, soda.tax());
    totalRow(tape, totalLabel, soda.total());
}
void paymentTotals(Tape& tape, const Soda& soda, const QString& label) {
    for (const Row& payment : soda.bill.payments)
        totalRow(tape, label, payment.number("nmontoreci"));
    changeRow(tape, soda);
}
void paymentRow(Tape& tape, const Row& payment) {
    tape.line(padded(field(payment, "cdetacorto").left(19).trimmed(), 25) + amount15(payment.number("nmontoreci")));
}
void ticketLine(Tape& tape, const Soda& soda) {
    textLine(tape, "TIQUETE CAJA: " + soda.ticket() + " " + field(soda.first(), "cdetacorto").left(15));
}
void collectionLine(Tape& tape, const Soda& soda) {
    tape.line("COD. COBRO:" + soda.associate() + " " + soda.client());
}
void heading(Tape& tape, const QString& text) {
    tape.line(text);
}
QString clientType(const Soda& soda, const QString& internal) {
    return soda.internal() ? internal : QStringLiteral("PUBLICO");
}
void banner(Tape& tape, const Soda& soda) {
    if (soda.voided)
        tape.line(voidedBanner);
}
void keyLines(Tape& tape, const QString& key) {
    tape.line(QStringLiteral("Factura electrónica No:"));
    tape.line(key.left(40));
    tape.line(key.mid(40));
    tape.line();
}

void signatureBlock(Tape& tape, const Soda& soda, StandardItems::Signature signature) {
    using Signature = StandardItems::Signature;
    if (signature == Signature::None || soda.first().text("ccodformpa").trimmed() != "99")
        return;
    if (signature == Signature::ThreeLines) {
        tape.emptyLines(3);
    } else {
        tape.emptyLines(2);
        if (signature == Signature::ByInstallation && soda.session.fnc_eselcliente(clientIdVouchers))
            textLine(tape, "ID Cliente: " + soda.associate());
        tape.line("Nombre: " + soda.client());
        tape.line();
    }
    tape.line(signatureLine);
    tape.line();
}

void standardLines(Tape& tape, Soda& soda, const StandardItems& items) {
    using Items = StandardItems;
    Session& session = soda.session;
    const bool electronic = soda.electronic.accepted;
    textLine(tape, session.values().vpbc_nomempresa);
    banner(tape, soda);
    textLine(tape, "Ced. Juridica: " + soda.company.legalId);
    const QString phone = " Tel. " + soda.company.phone.trimmed();
    switch (items.date) {
    case Items::DateLine::DateAndPhone:
        textLine(tape, soda.billDate() + phone);
        break;
    case Items::DateLine::DateTimeAndPhone:
        textLine(tape, soda.billDateTime() + phone);
        break;
    case Items::DateLine::WorkstationTimeAndPhone:
        textLine(tape, soda.billDate() + " " + session.clock().time().toString("hh:mm:ss") + phone);
        break;
    case Items::DateLine::DateAlone:
        textLine(tape, soda.billDate());
        break;
    }
    if (items.clientAfterDate)
        textLine(tape, "Cliente:" + soda.associate() + " " + soda.client());
    if (items.reprintLine && soda.selector == 2)
        textLine(tape, "Reimpresion generada el: " + date(session.workDate()));
    if (items.thanksAndPayment) {
        tape.line(QString(9, ' ') + "Gracias por su visita");
        tape.line(padded(soda.firstName(), 25) + amount15(soda.first().number("nmontoreci")));
    }
    if (!items.ticketByInstallation || !(session.fnc_eselcliente(consecutiveVouchers) && electronic))
        ticketLine(tape, soda);
    if (items.clientUnderTicket && session.fnc_eselcliente(clientIdVouchers))
        textLine(tape, "CLIENTE: " + soda.client().left(30));
    if (items.electronicBlock && electronic)
        electronicBlock(tape, soda);
    if (items.collection == Items::Collection::Always ||
        (items.collection == Items::Collection::WhenSubsidised && soda.subsidy() > Decimal()))
        collectionLine(tape, soda);
    if (items.heading)
        heading(tape);
    tape.line(dashes);
    lineRows(tape, soda);
    tape.line(dashes);
    standardTotals(tape, soda, "I.V.A.:", items.subtotal, items.totalLabel);
    paymentTotals(tape, soda, items.paymentLabel);
    tape.line();
    switch (items.closing) {
    case Items::Closing::ByInstallation:
        textLine(tape, session.fnc_eselcliente(clientNameVouchers) ? "Cliente: " + soda.client()
                                                                   : "Tipo Cliente: " + clientType(soda));
        break;
    case Items::Closing::AssociateAndType:
        textLine(tape, "Cliente: " + soda.associate());
        textLine(tape, "Tipo Cliente: " + clientType(soda));
        break;
    case Items::Closing::Type:
        textLine(tape, "Tipo Cliente: " + clientType(soda));
        break;
    case Items::Closing::ClientName:
        textLine(tape, "Cliente: " + soda.client());
        break;
    }
    if (items.cashier)
        textLine(tape, "CAJERO: " + plain(session.vpbc_nomusuario));
    banner(tape, soda);
    signatureBlock(tape, soda, items.signature);
    if (items.closingLines)
        tape.emptyLines(2);
    if (!items.footer)
        return;
    if (electronic) {
        tape.line();
        resolution2016Lines(tape);
    } else if (soda.electronic.contingency == "S") {
        tape.line(provisionalNote);
    }
}

void seriesHeader(Tape& tape, const Soda& soda) {
    textLine(tape, soda.session.values().vpbc_nomempresa);
    banner(tape, soda);
    textLine(tape, "Ced. Juridica: " + soda.company.legalId);
    textLine(tape, soda.billDate() + " Tel. " + soda.company.phone.trimmed());
    if (soda.selector == 2)
        textLine(tape, "Reimpresion generada el: " + date(soda.session.workDate()));
    tape.line(thanks);
}
void closingLine(Tape& tape, const Soda& soda) {
    textLine(tape, soda.session.fnc_eselcliente(clientNameVouchers) ? "Cliente: " + soda.client()
                                                                    : "Tipo Cliente: " + clientType(soda));
    textLine(tape, "CAJERO: " + plain(soda.session.vpbc_nomusuario));
}
void closingBlock(Tape& tape, const Soda& soda, StandardItems::Signature signature) {
    tape.line();
    closingLine(tape, soda);
    banner(tape, soda);
    signatureBlock(tape, soda, signature);
    tape.emptyLines(2);
}

} // namespace nivar::receipt::vouchers
