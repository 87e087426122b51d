#include "receipts/routines/honduran.h"
#include "core/session_core.h"
#include "receipts/frames/fiscal_frame.h"
#include "receipts/frames/register_titled.h"
#include "receipts/registry.h"
#include "receipts/routines/restaurant_bill.h"

/// The Honduran fiscal receipts' table: how a receipt reads its document and its authorisation, one row per receipt,
/// and their registrations.
namespace nivar::receipt::honduran {
namespace {

/// Installations whose registers share the one authorisation of register "9999".
NIVAR_QUIRK(sharedAuthorisation, "0354");

Authorisation readAuthorisation(Session& session, const QString& registerCode, bool shared = true) {
    const QString code = shared && session.fnc_eselcliente(sharedAuthorisation) ? QStringLiteral("9999") : registerCode;
    Authorisation read;
    const Table inForce = session.db.query(
        "select ccodigcaja, ccrtnfactu, cregistcai, cfactuinic, cfactufina, dfechaemis, cregistrof from fainflegal"
        " where ccodigcaja = :register and cestadofac = 'A'",
        {{"register", code}});
    if (!inForce.empty()) {
        const Row& row = inForce.front();
        read.registerCode = field(row, "ccodigcaja");
        read.taxNumber = field(row, "ccrtnfactu");
        read.code = field(row, "cregistcai");
        read.first = field(row, "cfactuinic");
        read.last = field(row, "cfactufina");
        read.deadline = row.date("dfechaemis");
        read.prefix = field(row, "cregistrof");
    }
    read.registerName = plain(
        session.db
            .value("select cnombrecaj from facajas where ccodigocaj = :register", {{"register", read.registerCode}})
            .text());
    read.legalName = plain(session.db
                               .value("select crazonsoci from fainflegal where ccodigcaja = :register limit 1",
                                      {{"register", read.registerCode}})
                               .text());
    return read;
}

/// The document, its cashier and work centre, and its sums, as the receipt's source gives them.
Fiscal readFiscal(Session& session, const ReceiptCall& call, const Honduran& form) {
    Fiscal fiscal{.session = session, .call = call, .form = form};
    if (form.source == Source::Invoice) {
        const RegisterTitled style{.installationIdentity = true, .workCentre = true};
        TitledJob titled = readTitledJob(session, call, style, form.warrantyTitle);
        fiscal.job = std::move(titled.job);
        fiscal.cashier = titled.cashier;
        fiscal.identity = titled.identity;
        fiscal.workCentre = titled.workCentre;
        const Row& header = fiscal.job.invoice.header;
        const SplitSums sums = splitSums(fiscal.job.invoice.lines);
        fiscal.exempt = sums.exempt;
        fiscal.taxed = sums.taxed;
        fiscal.subtotal = header.number("nmontoneto");
        fiscal.tax = header.number("nmontoimpu");
        fiscal.total = header.number("nmontotota");
    } else {
        StandardJob& job = fiscal.job;
        job.registerCode = call.plcc_ccodigocaj.trimmed();
        job.reprint = call.tbreimpresion;
        checkCompanyCode(session);
        job.company = readCompany(session);
        job.format = readFormat(session, call.plcc_usaglobal, call.plcc_ccodbodega, call.plcc_ccodigocaj);
        // The bill of the open period; one whose register or user is gone still prints, without a cashier's name.
        RestaurantBill bill = readRestaurantBill(session, call.plcc_nconsdocum, {.period = BillPeriod::Open});
        job.invoice.header = bill.header;
        job.invoice.lines = bill.lines;
        job.invoice.payments = bill.payments;
        job.warranty = plain(session.db.value("select cgarantia from faparametr", {}).text());
        fiscal.cashier = field(bill.header, "cnomusuari");
        fiscal.identity = field(bill.header, "cidasociad");
        fiscal.workCentre = readWorkCentre(session, fiscal.identity);
        // Every line counts as taxed, at price times quantity; the total adds the sales tax.
        Decimal sold;
        for (const Row& line : bill.lines)
            sold += line.number("npreciouni") * line.number("ncantidad");
        fiscal.taxed = sold;
        fiscal.subtotal = sold;
        fiscal.tax = bill.header.number("nimpventas");
        fiscal.total = bill.header.number("nmontotota") + fiscal.tax;
    }
    if (form.legal == Legal::CallRegister)
        fiscal.legal = readAuthorisation(session, fiscal.job.registerCode);
    else if (session.fnc_eselcliente(cafeteria))
        fiscal.legal = readAuthorisation(session, field(fiscal.job.invoice.header, "ccodigocaj"), false);
    return fiscal;
}

bool honduranReceipt(Session& session, const ReceiptCall& call, const Frame& frame, const Honduran& form) {
    const Fiscal fiscal = readFiscal(session, call, form);
    Tape tape;
    for (const Block block : form.blocks)
        block(fiscal, tape);
    frameTrailer(tape, frame, fiscal.job.format.cuts(), readRegisterCommands(session, fiscal.job.registerCode),
                 fiscal.job.invoice.payments);
    return frameSend(session, frame, tape, fiscal.job);
}

const Cafeteria vurk2{.range = true,
                      .consumerAtCafeteria = true,
                      .memberLabel = "ASOCIADO: ",
                      .itemHeading = "Cant. Descripcion   Prec.Unit     Total ",
                      .splitTotals = false,
                      .heading = {"cafeteria_heading_1", "cafeteria_heading_2", "cafeteria_heading_3"},
                      .headingIndent = {5, 6, 6},
                      .thanks1 = "     ***** GRACIAS POR SU COMPRA *****",
                      .thanks2 = "     ***** Le Esperamos Pronto *****"};
const Cafeteria vurk{.range = false,
                     .consumerAtCafeteria = false,
                     .memberLabel = "SOCIO: ",
                     .itemHeading = "Cant. Descripcion   Prec.Unit  Total Lin",
                     .splitTotals = true,
                     .heading = {"cafeteria_short_heading_1", "cafeteria_short_heading_2"},
                     .thanks1 = "     " + QString(3, QChar(0xa1)) + " GRACIAS POR SU COMPRA !!!",
                     .thanks2 = "         Le Esperamos Pronto..."};

/// The family, one row per receipt.
const Honduran factusefrim{.blocks = {reprintLine, legalNameHead, indentedCashier, customer, fiscalItems, fiscalAmounts,
                                      fiscalPayments, receivedLine, rangeLines, accountingCopy}};
const Honduran restasefrim{.source = Source::RestaurantBill, .description = "cdeproduct", .blocks = factusefrim.blocks};
const Honduran twoRates{
    .warrantyTitle = "Mensaje del sistema",
    .blocks = {reprintLine, tradeNameHead, flushCashier, customerAndRegisters, twoRatesItems, twoRatesAmounts,
               twoRatesPayments, wordsAndNote, rangeLines, issuerCopy},
};
const Honduran byKind{.blocks = {reprintLine, kindHead, kindItems, kindAmounts, kindPayments, kindForms, kindClosing}};
const Honduran cafeteriaWithRange{.warrantyTitle = "Mensaje del sistema",
                                  .legal = Legal::InvoiceRegisterAtCafeteria,
                                  .blocks = {reprintLine, cafeteriaBody},
                                  .cafeteria = vurk2};
const Honduran cafeteriaSlip{
    .legal = Legal::InvoiceRegisterAtCafeteria, .blocks = {reprintLine, cafeteriaBody}, .cafeteria = vurk};

/// The routine of one row of the table.
template <const Honduran& row>
bool honduranReceiptOf(Session& session, const ReceiptCall& call, const Frame& frame) {
    return honduranReceipt(session, call, frame, row);
}

// The Honduran fiscal invoice: the authorisation, its range of numbers and its last date of issue.
NIVAR_RECEIPT("FACTUSEFRIM", honduranReceiptOf<factusefrim>, .frame = Frame{});

// The Honduran fiscal invoice of a restaurant bill.
NIVAR_RECEIPT("RESTASEFRIM", honduranReceiptOf<restasefrim>, .frame = Frame{});

// The Honduran fiscal invoice with its tax split by rate, the exoneration, the amount in words and the note.
NIVAR_RECEIPT("COMPROYUB2", honduranReceiptOf<twoRates>, .frame = Frame{.printer = FramePrinter::Forced});

// The Honduran fiscal document titled by its kind, with the tax by rate, the amount in words and the legal range.
NIVAR_RECEIPT("COMPROHEMPLURN", honduranReceiptOf<byKind>, .frame = Frame{});

// The cafeteria's fiscal invoice with its range, its deadline, the consumer and the meal.
NIVAR_RECEIPT("COMPRVURK2", honduranReceiptOf<cafeteriaWithRange>, .frame = Frame{.printer = FramePrinter::Parameters});

// The cafeteria's sales slip with its authorisation and the consumer, and the fiscal amounts.
NIVAR_RECEIPT("COMPRVURK", honduranReceiptOf<cafeteriaSlip>, .frame = Frame{.printer = FramePrinter::Parameters});

} // namespace
} // namespace nivar::receipt::honduran
