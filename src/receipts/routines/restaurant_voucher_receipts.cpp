/*
 * Writes restaurant vouchers as lines of text, one shape for each receipt name. Every voucher
 * joins a function that writes its lines with a constant that holds its rules: the period, the
 * electronic document, a possible report layout, the printer and how the paper ends. The
 * registered `voucher<...>` is given that constant. The line functions receive the bill in `Soda`
 * and write top to bottom, so the order of the calls is the order on paper. Vouchers close to the
 * standard one only pass their differences to `standardLines`; the others combine shared pieces,
 * and a few read balances, names or messages from the database themselves.
 */
#include "core/session.h"
#include "receipts/registry.h"
#include "receipts/routines/restaurant_vouchers.h"

#include "base/picture.h"
#include "core/cash_rounding.h"
#include "core/server_time.h"
#include "output/text_pieces.h"

/// The restaurant vouchers, each its own lines and the row of its differences from the standard one.
namespace nivar::receipt::vouchers {
namespace {

/// Installations that print the client's name under the ticket line of the tax-included voucher too.
NIVAR_QUIRK(clientLineVouchers, "0419", "0443");
/// Installations whose vouchers with their own layout print the bill's observations.
NIVAR_QUIRK(observationVouchers, "0032");

using Period = SodaPeriod;
using Electronic = SodaElectronic;
using End = SodaEnd;
using Printer = SodaPrinter;

// The text is cut into pieces of 40 first and `before` is added afterwards, so a prefix of one
// blank allows a line of 41.
void pages(Tape& tape, const QString& text, const QString& mode, const QString& before = {}) {
    for (const QString& piece : fnc_cadenatrozos(text, 40, mode))
        tape.line(before + piece);
}
/// The label padded to 26 and the amount, not cut.
void savingsRow(Tape& tape, const QString& label, Decimal amount) {
    tape.line(padded(label, 26) + amount15(amount));
}
/// An empty line, then the resolution of an electronic bill or the provisional note of one in contingency.
void electronicFooter(Tape& tape, const Soda& soda) {
    // A bill without an accepted document gets nothing at all, not even the empty line.
    if (!soda.electronic.accepted)
        return;
    tape.line();
    if (soda.electronic.contingency == "N")
        resolution2016Lines(tape);
    else
        tape.line(provisionalNote);
}

// The standard voucher and those told by its items.

void comprosodaLines(Tape& tape, Soda& soda) {
    standardLines(tape, soda, {});
}
// A field left out keeps the default of `SodaVariant`. C++ accepts these named fields only in the
// order of their declaration, so an added one has to go in its place in that order.
const SodaVariant comprosoda{.electronic = Electronic::Standard,
                             .warrantyTitle = "Mensaje del sistema",
                             .graphic = comsodremo,
                             .lines = comprosodaLines,
                             .printer = Printer::DefaultOrProgramPrinter};
// The standard restaurant voucher, or its layout where an installation prints one.
NIVAR_RECEIPT("COMPROSODA", voucher<comprosoda>);

void comprosoda3Lines(Tape& tape, Soda& soda) {
    using Items = StandardItems;
    // Only what differs from the defaults of `StandardItems` is named. A changed default therefore
    // reaches this voucher, and the others written this way, through every item that they leave
    // out.
    standardLines(tape, soda,
                  {.date = Items::DateLine::DateTimeAndPhone,
                   .ticketByInstallation = false,
                   .clientUnderTicket = false,
                   .electronicBlock = false,
                   .closing = Items::Closing::AssociateAndType,
                   .signature = Items::Signature::WithoutId,
                   .footer = false});
}
const SodaVariant comprosoda3{.lines = comprosoda3Lines, .end = End::ShortBuiltInCut};
// Its plainer copy: the time after the date, and no electronic lines.
NIVAR_RECEIPT("COMPROSODA3", voucher<comprosoda3>);

void rilpondLines(Tape& tape, Soda& soda) {
    using Items = StandardItems;
    standardLines(tape, soda,
                  {.date = Items::DateLine::WorkstationTimeAndPhone,
                   .ticketByInstallation = false,
                   .electronicBlock = false,
                   .collection = Items::Collection::Always,
                   .signature = Items::Signature::None,
                   .footer = false});
}
// `sodaremot6` answers false unless the format's name begins with its layout and the session uses
// electronic invoicing; it also looks the electronic document up again under its own rule.
const SodaVariant comprorilpond{.graphic = sodaremot6, .lines = rilpondLines, .printer = Printer::DefaultAtSome};
// With the workstation's time and always the collection line, or the layout "SODAREMOT6".
NIVAR_RECEIPT("COMPRORILPOND", voucher<comprorilpond>);

void drovintLines(Tape& tape, Soda& soda) {
    using Items = StandardItems;
    standardLines(tape, soda,
                  {.clientAfterDate = true,
                   .reprintLine = false,
                   .ticketByInstallation = false,
                   .clientUnderTicket = false,
                   .electronicBlock = false,
                   .collection = Items::Collection::Never,
                   .closing = Items::Closing::Type,
                   .signature = Items::Signature::None,
                   .closingLines = false,
                   .footer = false});
}
const SodaVariant comprosodadrovint{
    .voided = VoidedRule::Never, .period = Period::Open, .lines = drovintLines, .printer = Printer::Default};
// The client after the date and its type at the end; never voided.
NIVAR_RECEIPT("COMPROSODADROVINT", voucher<comprosodadrovint>);

void frudelLines(Tape& tape, Soda& soda) {
    using Items = StandardItems;
    // The two labels replaced here are both 12 characters long, so their colons stand one under
    // the other.
    standardLines(tape, soda,
                  {.date = Items::DateLine::DateAlone,
                   .reprintLine = false,
                   .thanksAndPayment = false,
                   .ticketByInstallation = false,
                   .clientUnderTicket = false,
                   .electronicBlock = false,
                   .heading = false,
                   .subtotal = false,
                   .totalLabel = "TOTAL      :",
                   .paymentLabel = "PAGO       :",
                   .closing = Items::Closing::ClientName,
                   .cashier = false,
                   .signature = Items::Signature::ThreeLines,
                   .footer = false});
}
const SodaVariant compfrudelnue{.period = Period::Open, .lines = frudelLines, .end = End::BuiltInCutAlways};
// The date alone, without heading or cashier, and three lines for the signature.
NIVAR_RECEIPT("COMPFRUDELNUE", voucher<compfrudelnue>);

// The condensed vouchers, with four decimals and the loans' instalments.

void soda2Lines(Tape& tape, Soda& soda, bool haskerl) {
    // One body for two vouchers. With `haskerl` the header shows the bill's time on a line of its
    // own date, the credits show what they finance, and the voucher ends in its own branch with
    // the observations.
    Session& session = soda.session;
    banner(tape, soda);
    // The command for condensed type goes out with this line, so the banner above is sent before
    // the switch and everything after it follows the switch.
    tape.commandLine(condensed, centredIn(session.values().vpbc_nomempresa.toUpper(), 36, 40));
    textLine(tape, "Ced. Juridica: " + soda.company.legalId);
    if (haskerl) {
        textLine(tape, soda.billDateTime());
        textLine(tape, " Tel. " + soda.company.phone.trimmed());
    } else {
        textLine(tape, soda.billDate() + " Tel. " + soda.company.phone.trimmed());
    }
    textLine(tape, "Factura: " + soda.ticket());
    registerLine(tape, soda.header());
    textLine(tape, "Cliente: " + soda.client());
    textLine(tape, "ID Clte: " + soda.associate());
    tape.line(QStringLiteral("Artículo               Q        Precio  "));
    tape.line(dashes);
    // The article takes 16 columns and the quantity 10, so the amount starts after column 26. The
    // row of the total quantity uses the same widths, which puts the sum under the quantities.
    for (const Row& line : soda.bill.lines)
        tape.line(padded(field(line, "cdeproduct").left(16).trimmed(), 16) +
                  rightIn(quantity(line.number("ncantidad")), 10) + amount13(line.number("npreciotot")));
    tape.line(dashes);
    tape.line(padded(QStringLiteral("Total Artículos"), 16) + rightIn(quantity(soda.bill.lines.sum("ncantidad")), 10));
    tape.line();
    tape.line(padded("Imp. Servicio  ", 25) + amount15(soda.service()));
    tape.line(padded("Subtotal   ", 25) + amount15(soda.subtotal()));
    // The label is padded to 24 instead of 25 because the dash takes one column; the amount stays
    // in line with the rows above.
    tape.line(padded("I.V.A. ", 24) + "-" + amount15(soda.tax()));
    tape.line();
    tape.line(padded("**TOTAL", 25) + amount15(soda.subtotal()));
    tape.line();
    for (const Row& payment : soda.bill.payments) {
        paymentRow(tape, payment);
        // Only a credit, form "99", that has an instalment gets the lines below; any other payment
        // ends with its own row.
        if (payment.text("ccodformpa") != "99" || payment["ncuotapres"].isNull())
            continue;
        const Decimal instalment = payment.number("ncuotapres");
        tape.line("  " + field(payment, "cdocumento") + " Cuota " + amount15(instalment).trimmed());
        // The instalment times the number of instalments: 5,000 in 12 instalments prints 60,000.
        // This is the figure of one payment, while "Fin. Real" further down comes from
        // `amountsOf`, less the instalments in transit.
        if (haskerl)
            tape.line("  Financ. " + amount18(instalment * payment.number("nnumcuotas")).trimmed());
    }
    // What was received less what was applied over every payment: the first payment alone says nothing of a bill
    // paid in parts.
    const Decimal change = soda.change();
    // Printed only for a change above zero. The `haskerl` branch prints its "**VUELTO**" row
    // whatever the amount is, so there a bill with change shows it in both rows.
    if (change > Decimal())
        tape.line(padded("**CAMBIO    :", 24) + amount15(change));
    // This branch completes the voucher and returns, so the signature and the closing star after
    // it belong to the plain voucher alone.
    if (haskerl) {
        const BillAmounts amounts = amountsOf(session, soda.bill);
        tape.line(QStringLiteral("  Pl. Tránsito: ") + amount18(amounts.inTransit).trimmed());
        tape.line("  Fin. Real: " + amount18(amounts.financed).trimmed());
        tape.line(padded("**VUELTO**", 25) + amount15(change));
        tape.line();
        tape.line(QStringLiteral("Observaciones:"));
        pages(tape, field(soda.header(), "cobservaci"), "J", " ");
        tape.emptyLines(2);
        // The signature line depends on the format, so both vouchers that share this body need
        // `soda.format`.
        if (soda.format->signs())
            tape.line(QStringLiteral("  Firma: ______________"));
        return;
    }
    if (soda.format->signs()) {
        tape.line("  ");
        tape.line("  ");
        tape.line(QStringLiteral("  Firma: ______________"));
    }
    tape.line("  ");
    tape.line(QString(20, ' ') + "*");
}
void comprosoda2Lines(Tape& tape, Soda& soda) {
    soda2Lines(tape, soda, false);
}
const SodaVariant comprosoda2{
    .period = Period::Open, .lines = comprosoda2Lines, .end = End::NoRegisterCommands, .printer = Printer::Default};
// The condensed voucher with the loans' instalments.
NIVAR_RECEIPT("COMPROSODA2", voucher<comprosoda2>);

void haskerlLines(Tape& tape, Soda& soda) {
    soda2Lines(tape, soda, true);
}
// `sodaumbrek` declines only when the session does not use electronic invoicing. With it in use
// the layout takes the voucher, whether or not the bill's own document was accepted.
const SodaVariant comprosodahaskerl{.period = Period::Open,
                                    .electronic = Electronic::ContingencyCounts,
                                    .warrantyTitle = "Mensaje del sistema",
                                    .graphic = sodaumbrek,
                                    .lines = haskerlLines,
                                    .end = End::NoRegisterCommands,
                                    .printer = Printer::Default};
// The same with what the loans finance and the observations, or the electronic layout.
NIVAR_RECEIPT("COMPROSODAHASKERL", voucher<comprosodahaskerl>);

// The vouchers of a single installation, each in its own shape.

void pekmurLines(Tape& tape, Soda& soda) {
    Session& session = soda.session;
    // The printer's commands are written as raw bytes. A hexadecimal escape in C++ takes in every
    // hexadecimal digit that follows it; here the next letters are p, r and K, which are none, so
    // the escape ends after 1b. A command starting with a letter from A to F would need its text
    // split.
    tape.commandLine(QByteArray("\x1bp0t1"));
    // The argument alternates with the day of the session's work date: on the 15th it is 1, on the
    // 16th it is 0.
    tape.commandLine(session.workDate().day() % 2 ? QByteArray("\x1br1") : QByteArray("\x1br0"));
    tape.commandLine(QByteArray("\x1bK9"));
    tape.commandLine(QByteArray("\x1bK9"));
    tape.line();
    textLine(tape, ownText(session, "restaurant_name"));
    textLine(tape, QString(19, ' ') + ownText(session, "association_short_name"));
    banner(tape, soda);
    textLine(tape, "Ced. Juridica: " + soda.company.legalId);
    textLine(tape, soda.billDate() + " Tel. " + soda.company.phone.trimmed());
    tape.line(thanks);
    paymentRow(tape, soda.first());
    ticketLine(tape, soda);
    // The collection line is left out only when there is no subsidy and the first payment's form
    // is "01".
    if (soda.subsidy() > Decimal() || soda.first().text("ccodformpa").trimmed() != "01")
        collectionLine(tape, soda);
    heading(tape);
    tape.line(dashes);
    lineRows(tape, soda, true);
    tape.line(dashes);
    totalRow(tape, "SUBTOTAL  :", soda.subtotal());
    // The star marks a bill with tax and makes this label one character longer than the other
    // labels of the block, which are 11.
    totalRow(tape, QString(soda.tax() > Decimal() ? "*" : "") + "I.V       :", soda.tax());
    totalRow(tape, "SUBVENCION:", soda.subsidy());
    // Worked out from the three rows above, so that the block adds up on paper: 10,000 with a tax
    // of 1,300 and a subsidy of 2,000 gives 9,300.
    totalRow(tape, "TOTAL     :", soda.subtotal() + soda.tax() - soda.subsidy());
    paymentTotals(tape, soda);
    tape.line();
    textLine(tape, "Tipo Cliente: " + clientType(soda, "FUNCIONARIO"));
    // The name is that of the session's user, not of the user stored with the bill.
    textLine(tape, "CAJERO: " + plain(session.vpbc_nomusuario));
    banner(tape, soda);
}

// `format` is false, and the lines of this voucher read nothing from `soda.format`; a line that
// needs the format would need this changed too.
const SodaVariant sodapekmur{
    .period = Period::Open, .format = false, .lines = pekmurLines, .end = End::FeedAndCut8, .asksFirst = true};
// With the restaurant's and the association's names and the printer's own commands.
NIVAR_RECEIPT("SODAPEKMUR", voucher<sodapekmur>);

void kurvenLines(Tape& tape, Soda& soda) {
    Session& session = soda.session;
    banner(tape, soda);
    tape.line(centredIn(field(soda.header(), "cnombrecaj").toUpper(), 36, 40));
    textLine(tape, "Cedula juridica: " + soda.company.legalId);
    textLine(tape, "Direccion: " + plain(soda.company.address));
    textLine(tape, "Telefono:" + soda.company.phone.trimmed());
    textLine(tape, "Cajero:" + field(soda.header(), "cnomusuari"));
    // Prints the bill's own number from the header, where most of the other vouchers print
    // `soda.ticket()`.
    textLine(tape, "FACTURA " + saleKind(soda) + " No." + QString::number(soda.header().integer("nconsfactu")));
    textLine(tape, "Fecha : " + soda.billDate());
    // The date above is the bill's; the hour is what `gethora` gives for the session and is not
    // read from the bill.
    textLine(tape, "Hora  : " + gethora(session));
    tape.line();
    const QString client = soda.client();
    // A client whose name begins with "VENTA DE CONTADO" is a cash sale and prints just those
    // words, without a number or the rest of the name. Any other client is printed as an
    // associate, number first.
    textLine(tape, "CLIENTE: " + (client.startsWith("VENTA DE CONTADO") ? QStringLiteral("VENTA DE CONTADO")
                                                                        : "SOCIO: " + soda.associate() + " " + client));
    tape.line();
    tape.line(dashes);
    tape.line(QStringLiteral("Cant. Descripcion   Prec.Unit  Total Lin"));
    tape.line(dashes);
    Decimal exempt, taxed;
    for (const Row& line : soda.bill.lines) {
        // Each line goes whole to one of the two sums, by whether it carries tax, at unit price
        // times quantity. Three at 1,000 with tax add 3,000 to the taxed sum, two at 500 without
        // tax add 1,000 to the exempt one, and "Sub Total" shows 4,000.
        const Decimal gross = line.number("npreciouni") * line.number("ncantidad");
        (line.number("nmtoimpues") > Decimal() ? taxed : exempt) += gross;
        tape.line(rightIn(fixedWidth(line.number("ncantidad"), 18, 2).trimmed().left(5), 5) + " " +
                  padded(field(line, "cdeproduct").left(14).trimmed(), 14) +
                  pictured(line.number("npreciouni"), "99,999.99") + " " + amount13(line.number("npreciotot")));
    }
    tape.line(QStringLiteral("          *** ULTIMA LINEA ***"));
    tape.line(dashes);
    const auto total = [&](const QString& label, Decimal amount) {
        amountLine(tape, QString(10, ' ') + label, amount);
    };
    total("Total Exento", exempt);
    total("Total grabado", taxed);
    total("Sub Total", exempt + taxed);
    total("Total Descuen", soda.subsidy());
    total("I.V.A.", soda.tax());
    total("Total factura", soda.subtotal());
    // Adds up every payment, so a bill paid in parts shows all the money received.
    total("Pago", soda.bill.payments.sum("nmontoreci"));
    total("Vuelto", soda.change());
    tape.line(" ");
    receivedInGoodOrder(tape, 1, 21, 1);
    tape.blankLines(2);
    tape.line(QStringLiteral("     ¡¡¡ GRACIAS POR SU COMPRA !!!"));
    tape.line(QStringLiteral("         Le Esperamos Pronto..."));
    tape.emptyLines(2);
}

// The user is required because the cashier's line takes its name from the header: a bill whose
// user is not found is refused instead of printed without one.
const SodaVariant sodakurven{
    .period = Period::Open, .userRequired = true, .lines = kurvenLines, .end = End::DrawerForCashOnly};
// An invoice with the exempt and taxed totals, of a bill whose user is known.
NIVAR_RECEIPT("SODAKURVEN", voucher<sodakurven>);

void wukLines(Tape& tape, Soda& soda) {
    Session& session = soda.session;
    // The department is joined strictly, so an associate whose department has no row is not found
    // at all. A read without a result leaves an empty row, and the voucher goes on.
    const Row associate = session.db.orSay({"{error}", Icon::Stop, "Error"})
                              .row("select a.cnombrecom, d.cnombdepto from asmaestras a join asdepartam d"
                                   " on d.cinstdepto = a.cinstdepto where a.cidasociad = :associate"
                                   " order by a.cidasociad",
                                   {{"associate", soda.header().text("cidasociad")}})
                              .value_or(Row());
    textLine(tape, session.values().vpbc_nomempresa);
    banner(tape, soda);
    textLine(tape, "Ced. Juridica: " + soda.company.legalId);
    textLine(tape, QStringLiteral("Número de Factura: ") + soda.ticket());
    textLine(tape, "Fecha de Emision: " + soda.billDateTime());
    const QString name = field(associate, "cnombrecom");
    // The client and the department depend on the same read, so they are printed or left out
    // together. The signature block further down uses `soda.client()` and does not depend on it.
    if (!name.isEmpty()) {
        textLine(tape, "Cliente: " + name + " (" + soda.associate() + ")");
        textLine(tape, "Departamento: " + field(associate, "cnombdepto"));
    }
    tape.line(QStringLiteral("CANTIDAD DESCRIPCION       PRECIO"));
    tape.line(dashes);
    lineRows(tape, soda, true);
    tape.line(dashes);
    standardTotals(tape, soda);
    paymentTotals(tape, soda);
    tape.emptyLines(2);
    // The terms name the first payment alone; a bill paid in parts shows the rest only in the
    // payment totals above.
    tape.line("Condiciones de Pago: " + soda.firstName() + " " +
              pictured(soda.first().number("nmontoreci"), "999,999.99"));
    tape.line();
    tape.line(QStringLiteral("Observaciones"));
    tape.line();
    receivedByClient(tape, soda.client());
    banner(tape, soda);
    tape.emptyLines(2);
}

const SodaVariant compsodawuk{.period = Period::Open, .lines = wukLines, .end = End::RegisterCutAlways};
// With the associate's department and the delivery's terms.
NIVAR_RECEIPT("COMPSODAWUK", voucher<compsodawuk>);

// The second series.

void gulmideLines(Tape& tape, Soda& soda) {
    seriesHeader(tape, soda);
    ticketLine(tape, soda);
    if (soda.subsidy() > Decimal())
        collectionLine(tape, soda);
    heading(tape);
    textLine(tape, "Cliente: " + soda.client());
    tape.line(dashes);
    lineRows(tape, soda);
    tape.line(dashes);
    totalRow(tape, "SUBTOTAL     :", soda.subtotal());
    // Subsidy, service and tax have a row only when they are above zero; the subtotal and the
    // total are always printed.
    if (soda.subsidy() > Decimal())
        totalRow(tape, "SUBVENCION   :", soda.subsidy());
    if (soda.service() > Decimal())
        totalRow(tape, "IMP.SERVIC   :", soda.service());
    if (soda.tax() > Decimal())
        totalRow(tape, "I.V.A.       :", soda.tax());
    // Only the total passes through the inventory's rounding; the rows above show their amounts as
    // they stand, so they can differ from it by the rounding.
    totalRow(tape, "TOTAL        :", roundedByInventory(soda.session, soda.total()));
    for (const Row& payment : soda.bill.payments)
        totalRow(tape, field(payment, "cdetacorto").left(10) + ":", payment.number("nmontoreci"));
    if (soda.change() > Decimal()) {
        // When the single payment is of form "90", what is left over is labelled as the subsidy's
        // difference and not as change. With a second payment beside it the row is again "CAMBIO".
        const bool subsidyOnly = soda.bill.payments.size() == 1 && soda.first().text("ccodformpa").trimmed() == "90";
        totalRow(tape, subsidyOnly ? "DIF. SUBSIDIO:" : "CAMBIO       :", soda.change());
    }
    closingBlock(tape, soda, StandardItems::Signature::WithoutId);
}

const SodaVariant comprosodagulmide{.lines = gulmideLines};
// The second series with the client under the heading and each payment by its name.
NIVAR_RECEIPT("COMPROSODAGULMIDE", voucher<comprosodagulmide>);

/// The collection of a subsidised bill, then the bill's lines under the heading, between dashes.
void collectedLines(Tape& tape, const Soda& soda) {
    if (soda.subsidy() > Decimal())
        collectionLine(tape, soda);
    heading(tape);
    tape.line(dashes);
    lineRows(tape, soda);
    tape.line(dashes);
}

void fintroLines(Tape& tape, Soda& soda) {
    Session& session = soda.session;
    seriesHeader(tape, soda);
    // A savings prepayment, form "96", has its own block further down, so it is not announced here
    // when it comes first.
    if (soda.first().text("ccodformpa").trimmed() != "96")
        paymentRow(tape, soda.first());
    ticketLine(tape, soda);
    collectedLines(tape, soda);
    standardTotals(tape, soda, "I.V.A.    :");
    // The balance before the sale is the one that the sale stored; a bill without it shows today's balance, which
    // already holds the prepayment.
    const Decimal stored = soda.header().number("nmontoahor");
    for (const Row& payment : soda.bill.payments) {
        const Decimal prepaid = payment.number("nmontoreci");
        totalRow(tape, "PAGO      :", prepaid);
        // Every payment has its "PAGO" row; only a savings prepayment goes on to the balances.
        if (payment.text("ccodformpa").trimmed() != "96")
            continue;
        tape.line(dashes);
        savingsRow(tape, "Prepago con Ahorro", prepaid);
        // Today's balance of the deduction that the restaurant's parameters name, found by joining
        // both tables on the deduction's code. The order makes the choice stable if more than one
        // code matches.
        const Decimal balance = session.db.orSay({"{error}", Icon::Stop})
                                    .value("select d.nmtoprinci from dededucaso d join faparasoda p"
                                           " on p.ccoddeducc = d.ccoddeducc where d.cidasociad = :associate"
                                           " order by d.ccoddeducc",
                                           {{"associate", soda.header().text("cidasociad")}})
                                    .number();
        // With 10,000 stored and a prepayment of 3,000, the rows show 10,000 before and 7,000
        // after. Without a stored balance, today's 7,000 already lacks the 3,000, so it is added
        // back for the balance before, and 7,000 is printed as the current one.
        const Decimal before = stored > Decimal() ? stored : prepaid + balance;
        savingsRow(tape, "Saldo anterior del Ahorro", before);
        savingsRow(tape, "Saldo actual del Ahorro", stored > Decimal() ? stored - prepaid : balance);
    }
    tape.line(dashes);
    changeRow(tape, soda);
    closingBlock(tape, soda, StandardItems::Signature::WithoutId);
}

const SodaVariant comprosodafintro{.lines = fintroLines};
// The second series with the savings' prepayment and balances.
NIVAR_RECEIPT("COMPROSODAFINTRO", voucher<comprosodafintro>);

void klandorvLines(Tape& tape, Soda& soda) {
    Session& session = soda.session;
    seriesHeader(tape, soda);
    tape.line(padded("Forma de pago: " + field(soda.first(), "cdetacorto"), 25) +
              amount15(soda.first().number("nmontoreci")));
    ticketLine(tape, soda);
    // The name is cut to 30 so that it fits the line behind its label.
    if (session.fnc_eselcliente(clientLineVouchers))
        textLine(tape, "CLIENTE: " + soda.client().left(30));
    collectedLines(tape, soda);
    // The prices hold a tax of 13 %, which is taken out of the total.
    const Decimal total = soda.total();
    // A total of 1,130 gives 1,130 / 1.13 x 0.13 = 130.00. The rate is parsed from text, which
    // keeps it an exact decimal, and rounding comes last, so the division's remainder is not
    // rounded twice.
    const Decimal tax = (total / Decimal::parse(u"1.13").value() * Decimal::parse(u"0.13").value()).rounded(2);
    // The tax is taken out of the subtotal because the prices already hold it. The total below is
    // printed as it is; adding the tax to it would count it twice.
    totalRow(tape, "SUBTOTAL  :", soda.subtotal() - tax);
    if (soda.subsidy() > Decimal())
        totalRow(tape, "SUBVENCION:", soda.subsidy());
    totalRow(tape, "IVI       :", tax);
    totalRow(tape, "TOTAL     :", total);
    paymentTotals(tape, soda);
    tape.line();
    closingLine(tape, soda);
    tape.line();
    for (const QString& piece : fnc_cadenatrozos("I.V.A. incluido en los precios del producto", 40, "J")) {
        // Blank pieces are passed over, so the cutting of the text never leaves an empty line in
        // the note.
        if (!piece.trimmed().isEmpty())
            textLine(tape, piece);
    }
    banner(tape, soda);
    signatureBlock(tape, soda, StandardItems::Signature::ByInstallation);
    tape.emptyLines(2);
}

const SodaVariant comprosodaklandorv{.lines = klandorvLines, .printer = Printer::DefaultAtSome};
// The second series with the tax included in the prices.
NIVAR_RECEIPT("COMPROSODAKLANDORV", voucher<comprosodaklandorv>);

// The vouchers of their own shape.

void trovimelcaLines(Tape& tape, Soda& soda) {
    Session& session = soda.session;
    const Row& header = soda.header();
    // Each figure of the subsidy stops the voucher when it cannot be read: a balance left of a failed read would be
    // wrong on paper.
    const QString cashier = plain(readUserName(session, header.text("ccodigousu"), "Mensaje del sistema"));
    const Value associate = header.text("cidasociad");
    // Adds the discounts of the associate's bills in state "N", from the open table and the closed
    // one. `union all` matters: a plain `union` would merge two bills with the same discount and
    // time into one. The day runs from the server's midnight up to, but not including, the next
    // one. It is today and not the bill's day, so the reprint of an older bill also shows today's
    // use.
    const Decimal used =
        session.db.orSay({"{error}", Icon::Stop})
            .value("select coalesce(sum(ndescuento), 0) from (select ndescuento, dfechacrea from fafactsoda"
                   " where cidasociad = :associate and cestado = 'N' union all select ndescuento, dfechacrea"
                   " from fahfacsoda where cidasociad = :associate and cestado = 'N') b"
                   " where dfechacrea >= :day and dfechacrea < :next",
                   {{"associate", associate},
                    {"day", serverNow(session).date().startOfDay()},
                    {"next", serverNow(session).date().addDays(1).startOfDay()}})
            .number();
    const Table subsidy = session.db.orSay({"{error}", Icon::Stop}).call("usp_carga_subsidio", {associate});
    // Only the procedure's first row is read; no row at all counts as nothing granted.
    const Decimal granted = subsidy.empty() ? Decimal() : subsidy.front().number("nmtosubsid");
    textLine(tape, session.values().vpbc_nomempresa);
    banner(tape, soda);
    textLine(tape, "Ced. Juridica: " + soda.company.legalId);
    textLine(tape, "Fecha: " + soda.billDate() + gethora(session));
    textLine(tape, "Telefono. " + soda.company.phone.trimmed());
    textLine(tape, "Cajero: " + cashier);
    if (soda.selector == 2)
        textLine(tape, "Reimpresion generada el: " + date(session.workDate()));
    textLine(tape, "Factura: " + soda.ticket());
    // The key is printed only for an accepted document outside contingency. An accepted one in
    // contingency has the provisional note at the foot instead.
    if (soda.electronic.contingency == "N" && soda.electronic.accepted)
        keyLines(tape, soda.electronic.key);
    textLine(tape, "Cliente: " + soda.client().left(30));
    tape.line(QStringLiteral("Cantidad Productos                 Precio"));
    tape.line(dashes);
    lineRows(tape, soda);
    tape.line(dashes);
    totalRow(tape, "Subtotal  :", soda.subtotal());
    totalRow(tape, "I.V.A.:", soda.tax());
    totalRow(tape, "Subsidio consumido:", soda.subsidy());
    // What is left today after all of the associate's bills, not after this one alone: 2,000
    // granted and 1,500 used leaves 500.
    totalRow(tape, "Saldo subsidio:", granted - used);
    // Payroll pays the bill less the subsidy: 3,000 with a tax of 390 and a subsidy of 1,000 gives
    // 2,390, and the total below stays at 3,390. Each is rounded by itself, so after rounding
    // their difference need not be exactly the subsidy.
    totalRow(tape, "Pago por Planilla:", roundedByInventory(session, soda.subtotal() + soda.tax() - soda.subsidy()));
    totalRow(tape, "Total     :", roundedByInventory(session, soda.subtotal() + soda.tax()));
    tape.line(thanks);
    banner(tape, soda);
    electronicFooter(tape, soda);
    tape.emptyLines(2);
}

const SodaVariant comprotrovimelca{
    .electronic = Electronic::ContingencyCounts, .lines = trovimelcaLines, .printer = Printer::DefaultAtSome};
// With the day's subsidy, used and left, and what payroll pays.
NIVAR_RECEIPT("COMPROTROVIMELCA", voucher<comprotrovimelca>);

/// The rows of the savings, the savings prepayments (form "96") with the balance that the sale stored.
void savingsBlock(Tape& tape, const Soda& soda) {
    const Decimal stored = soda.header().number("nmontoahor");
    // Without a stored balance the whole block is left out, its closing dashes included. Unlike
    // `fintroLines`, it does not turn to today's balance.
    if (stored <= Decimal())
        return;
    for (const Row& payment : soda.bill.payments) {
        if (payment.text("ccodformpa").trimmed() != "96")
            continue;
        tape.line();
        savingsRow(tape, "Prepago con Ahorro", payment.number("nmontoreci"));
        savingsRow(tape, "Saldo anterior del Ahorro", stored);
        // The balance after the sale is derived, not read: 10,000 stored less a prepayment of
        // 2,500 prints 7,500.
        savingsRow(tape, "Saldo actual del Ahorro", stored - payment.number("nmontoreci"));
    }
    tape.line(dashes);
}

void sodafintroLines(Tape& tape, Soda& soda) {
    Session& session = soda.session;
    const Row& header = soda.header();
    if (soda.voided)
        tape.line(QStringLiteral("***FACTURA ANULADA***"));
    for (const QString& piece : fnc_cadenatrozos(plain(soda.company.tradeName), 40, "C"))
        tape.line(piece.toUpper());
    textLine(tape, "C. Juridica: " + soda.company.legalId);
    textLine(tape, "Telefono: " + soda.company.phone.trimmed());
    // One payment is named next to the ticket. Several cannot be named there, so a fixed caption
    // over two lines stands in their place.
    if (soda.bill.payments.size() > 1) {
        tape.line(padded("Factura: " + soda.ticket(), 25) + " Cuenta contable");
        tape.line(QString(26, ' ') + "Prepago");
    } else {
        tape.line(padded("Factura: " + soda.ticket(), 20) + " " + field(soda.first(), "cdetformpa"));
    }
    if (soda.electronic.contingency == "N" && soda.electronic.accepted)
        keyLines(tape, soda.electronic.key);
    tape.line(padded(registerCaption(field(header, "cnombrecaj")), 40));
    textLine(tape, "Fecha  : " + soda.billDate() + " Hora: " + timeOfDay(header.dateTime("dfechacrea")));
    tape.line();
    tape.line(dashes);
    tape.line(QStringLiteral("Cantidad       Producto          Precio "));
    tape.line(QStringLiteral("                                  Total "));
    tape.line(dashes);
    Decimal taxes;
    for (const Row& line : soda.bill.lines) {
        // The tax is added up unrounded, while each printed line is rounded with its own tax
        // included. The printed lines may therefore add up to slightly more or less than the
        // total, which is rounded once.
        taxes += line.number("nmtoimpues");
        const Decimal amount =
            fun_redondear("7", line.number("npreciotot") + line.number("nmtoimpues"), session.installation());
        tape.line(padded(fixedWidth(line.number("ncantidad"), 8, 4).trimmed(), 12) +
                  padded(field(line, "cdeproduct"), 18) + pictured(amount, "999,999.99"));
    }
    tape.line(dashes);
    amountLine(tape, "**SUBTOTAL", soda.subtotal());
    amountLine(tape, "**IMPUESTO", taxes);
    // The rounding is applied to the finished sum: 10,000 with a tax of 1,300 and a subsidy of
    // 1,000 is rounded as 10,300.
    amountLine(tape, "**TOTAL", fun_redondear("7", soda.subtotal() + taxes - soda.subsidy(), session.installation()));
    // The change is the one stored in the bill's header; the other vouchers here that print it
    // take it from `soda.change()`.
    amountLine(tape, "**VUELTO**", header.number("nmontovuel"));
    tape.line(dashes);
    savingsBlock(tape, soda);
    tape.emptyLines(2);
    const QString notes = field(header, "cobservaci");
    // Three conditions must hold: a listed installation, a database whose bills have the
    // observations' column, and a text that is not empty. Otherwise the caption is left out too.
    if (session.startsAs(observationVouchers) && session.catalogue.fnc_existecampotabla("fafactsoda", "cobservaci") &&
        !notes.isEmpty()) {
        tape.line(QStringLiteral("Observaciones:"));
        pages(tape, notes, "J");
        tape.line();
    }
    tape.line(padded("HECHO POR: " + field(header, "ccodigousu"), 40));
    tape.line();
    tape.line(padded("EMPLEADO: " + soda.client(), 40));
    tape.line();
    tape.line(QStringLiteral("   **MUCHAS GRACIAS POR SU COMPRA**"));
    // The same choice as in `electronicFooter`, written out because the empty line goes before the
    // resolution but after the provisional note.
    if (soda.electronic.accepted && soda.electronic.contingency == "N") {
        tape.line();
        resolution2016Lines(tape);
    } else if (soda.electronic.accepted) {
        tape.line(provisionalNote);
        tape.line();
    }
}

const SodaVariant sodafintro{.voided = VoidedRule::ByState,
                             .period = Period::Open,
                             .format = false,
                             .electronic = Electronic::ByBillAlone,
                             .warrantyTitle = {},
                             .lines = sodafintroLines,
                             .end = End::FeedAndCut8,
                             .asksFirst = true,
                             .pageLength = true};
// With the savings' prepayments and the observations; voided by the bill's state.
NIVAR_RECEIPT("SODAFINTRO", voucher<sodafintro>);

void sodafintro1Lines(Tape& tape, Soda& soda) {
    Session& session = soda.session;
    const Row& header = soda.header();
    // This read goes without the `orSay` message that the other vouchers' reads use. The name is
    // fetched first but printed near the end, under the payment totals.
    const QString name = plain(session.db
                                   .value("select cnombreaso from asmaestras where cidasociad = :associate"
                                          " order by cidasociad",
                                          {{"associate", header.text("cidasociad")}})
                                   .text());
    tape.line();
    textLine(tape, plain(soda.company.tradeName));
    banner(tape, soda);
    textLine(tape, QString(16, ' ') + soda.company.legalId);
    tape.line(QStringLiteral("                CAFETERIA"));
    tape.line(QStringLiteral("                    Y    "));
    tape.line(QStringLiteral("                PULPERIA "));
    tape.line();
    textLine(tape, blanked(header.text("cnombrecaj")) + " - " + plain(soda.call.plcc_ccodigocaj));
    textLine(tape, "N " + soda.ticket());
    textLine(tape, soda.billDate() + " " + header.dateTime("dfechacrea").time().toString("HH:mm:ss"));
    // Every payment is listed here, above the articles, not just the first one.
    for (const Row& payment : soda.bill.payments)
        paymentRow(tape, payment);
    tape.line(dashes);
    lineRows(tape, soda);
    tape.line(dashes);
    totalRow(tape, "TOTAL     :", soda.subtotal());
    paymentTotals(tape, soda);
    tape.line();
    textLine(tape, name);
    tape.emptyLines(2);
    // The caller's message, or the format's when it gives none.
    QString message = soda.call.pcmsjecompr.value_or(QString());
    // The test is whether the caller gave a message at all: an empty one counts as given and
    // prints an empty line. Only without one is the register's format read, and if the register
    // has formats for several currencies, the first by currency code supplies the text.
    if (!soda.call.pcmsjecompr)
        message = session.db
                      .value("select f.cmsjecompr from faencimpre f join faparacaja p on p.cconsforma = f.cconsforma"
                             " where p.ccodigocaj = :register order by p.ccodmoneda",
                             {{"register", soda.call.plcc_ccodigocaj.trimmed()}})
                      .text();
    // The message has a single line, so whatever goes beyond 40 characters is dropped and not
    // carried over.
    textLine(tape, plain(message).left(40));
    tape.line(thanks);
}

const SodaVariant sodafintro1{.period = Period::Open,
                              .format = false,
                              .warrantyTitle = {},
                              .lines = sodafintro1Lines,
                              .end = End::FeedAndCut7,
                              .printer = Printer::Default};
// The cafeteria's voucher with the associate's name and the format's message.
NIVAR_RECEIPT("SODAFINTRO1", voucher<sodafintro1>);

} // namespace
} // namespace nivar::receipt::vouchers
