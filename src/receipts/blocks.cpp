/*
 * Builds the blocks that receipts share, such as captions, item lines, payments, legal footers,
 * paper cut and drawer pulse, and sends finished receipts to a printer or by mail. The block
 * functions append to a Tape, which keeps the bytes together with a count of lines that becomes
 * the page length in printTape. Scoped Uncounted and CountedAs guards decide what a block adds to
 * that count, so moving a line in or out of a guard's scope changes the page length even when the
 * text stays the same.
 */
#include "receipts/blocks.h"
#include "core/session.h"

#include "core/mailing.h"
#include "core/reports.h"

#include "base/picture.h"
#include "base/texts.h"
#include "output/text_pieces.h"
#include <QTemporaryDir>

namespace nivar::receipt {

QByteArray defaultDrawerPulse() {
    // The length is given because the third byte is zero: a length taken from the string would end
    // there and send two bytes instead of five.
    return QByteArray("\x1bp\x00\xc8\xff", 5);
}

QByteArray defaultPaperCut() {
    return QByteArray("\x1bi");
}

// The fixed text takes 17 characters, so an indent of 2, an underline of 20 and 1 space after it
// fill a line of 40.
void receivedInGoodOrder(Tape& tape, int indent, int underline, int after) {
    tape.line(QString(indent, u' ') + "Recibe Conforme: " + QString(underline, u'_') + QString(after, u' '));
}

void textLine(Tape& tape, const QString& text, int width) {
    tape.line(cut(text, width));
}

QString registerCaption(const QString& name) {
    return "Caja   : " + name;
}

void registerLine(Tape& tape, const Row& header, int width) {
    textLine(tape, registerCaption(field(header, "ccodigocaj")), width);
}

void amountLine(Tape& tape, const QString& label, Decimal amount, int labelWidth) {
    tape.line(padded(label, labelWidth) + amount15(amount));
}

// The label column is fixed at 24, which puts the sign in the same place on each such line,
// directly before the amount.
void signedAmountLine(Tape& tape, const QString& label, const QString& sign, Decimal amount) {
    tape.line(padded(label, 24) + sign + amount15(amount));
}

void provisionalMark(Tape& tape, const ElectronicInvoice& electronic) {
    if (!electronic.accepted)
        tape.line(QStringLiteral("(*)Comprobante provisional "));
}

void reprintBanner(Tape& tape, bool reprint, QDate workDate) {
    if (reprint)
        textLine(tape, "*****Reimpresion el: " + date(workDate) + "*****");
}

void companyLines(Tape& tape, const QStringList& names) {
    for (const QString& name : names)
        tape.commandLine(condensed, centredIn(plain(name).toUpper(), 36, 40));
}

// Prints nothing for an invoice that is not accepted. Otherwise the whole block adds the given
// count to the page length, however many lines the caption style produces.
void electronicBlock(Tape& tape, const ElectronicInvoice& electronic, ElectronicCaption caption, int counts,
                     int keyWidth) {
    if (!electronic.accepted)
        return;
    const Tape::CountedAs block(tape, counts);
    const bool withConsecutive = caption == ElectronicCaption::WithConsecutive;
    // Only these two captions tell a ticket from an invoice; with the others a ticket is headed as
    // an invoice too.
    const bool byKind = caption == ElectronicCaption::WithConsecutive || caption == ElectronicCaption::KindAndKey;
    tape.line(byKind && electronic.ticket ? QStringLiteral("Tiquete electrónico No:")
                                          : QStringLiteral("Factura electrónica No:"));
    if (withConsecutive) {
        // The consecutive number is cut out of the key itself: 20 characters after the first 21,
        // that is the 22nd to the 41st. The full key follows under its own heading.
        tape.line(electronic.key.mid(21, 20));
        tape.line(QStringLiteral("Clave numérica:"));
    }
    // The key is split over two lines at keyWidth: 50 characters with a width of 40 print as 40
    // and 10. A key that fits in the first line still leaves an empty second one.
    tape.line(electronic.key.left(keyWidth));
    tape.line(electronic.key.mid(keyWidth));
    if (caption != ElectronicCaption::KeyWithoutGap)
        tape.line();
}

// Description, quantity and amount take 16, 10 and 13 characters. The tax mark, when wanted, goes
// between quantity and amount and so moves the amount to the right; the caption of the style has
// to allow for it.
std::vector<ItemColumn> itemColumns(bool marked, ItemSource amount, ItemSource quantity) {
    std::vector<ItemColumn> columns{{ItemSource::Description, 16, Align::Left}, {quantity, 10}};
    if (marked)
        columns.push_back({ItemSource::TaxMark});
    columns.push_back({amount, 13});
    return columns;
}

namespace {

/// The quantity in the width: four decimals, fewer where they do not fit, and the whole number where even that
/// does not, which then stands whole.
QString quantityIn(Decimal amount, int width) {
    // Drops one decimal at a time until the text fits: 12.5 in a width of 5 is tried as 12.5000
    // and 12.500 and printed as 12.50. Zero decimals are accepted at any length, so a large
    // quantity can push the columns after it to the right rather than lose digits.
    for (int decimals = 4; decimals >= 0; --decimals) {
        const QString text = fixedWidth(decimals == 0 ? amount.rounded(0) : amount, 24, decimals).trimmed();
        if (text.size() <= width || decimals == 0)
            return text;
    }
    return {};
}

QString aligned(const QString& text, const ItemColumn& column) {
    return column.align == Align::Left ? padded(text, column.width) : rightIn(text, column.width);
}

Decimal amountOf(const Row& line, ItemSource source) {
    switch (source) {
    case ItemSource::GrossAmount:
        return line.number("npreciotot");
    case ItemSource::UnitTimesQuantity:
        return line.number("npreciouni") * line.number("ncantidad");
    case ItemSource::UnitPrice:
        return line.number("npreciouni");
    // Every other source means the amount without tax: a line total of 1,130 with 130 of tax gives
    // 1,000.
    default:
        return line.number("npreciotot") - line.number("nmtoimpues");
    }
}

} // namespace

// Prints one row for each line, put together column by column, with optional text above and below
// it. The returned quantity sums all lines, whether or not a quantity column is shown; the
// returned amount sums what the first amount column shows, and stays zero when the style has none.
ItemTotals itemLines(Tape& tape, const Table& lines, const ItemStyle& style) {
    ItemTotals totals;
    for (const Row& line : lines) {
        const Decimal quantityOf = line.number("ncantidad");
        const bool taxed = line.number("nmtoimpues") > Decimal();
        // Without pieces the list holds a single entry, so no continuation lines follow the row.
        // With pieces the description is broken up: the first piece goes in the row and the rest
        // below it.
        QStringList description{field(line, "cdescprodu").left(16).trimmed()};
        if (style.pieces > 0)
            description = fnc_cadenatrozos(field(line, "cdescprodu"), style.pieces, "J");
        // Keeps front() valid below when breaking up an empty description gives no piece at all.
        if (description.isEmpty())
            description += QString();
        QString text;
        // With two amount columns only the first enters the total; adding both would count the
        // same line twice. A unit price column has its own case and is never added.
        bool amountTaken = false;
        for (const ItemColumn& column : style.columns) {
            switch (column.source) {
            case ItemSource::Description:
                text += padded(style.pieces > 0 ? description.front()
                                                : field(line, "cdescprodu").left(column.width).trimmed(),
                               column.width);
                break;
            case ItemSource::Quantity:
                text += aligned(quantityIn(quantityOf, column.width), column);
                break;
            case ItemSource::QuantityTwoDecimals:
                text += aligned(fixedWidth(quantityOf, 24, 2).trimmed(), column);
                break;
            case ItemSource::WholeQuantity:
                text += aligned(wholeQuantity(quantityOf), column);
                break;
            case ItemSource::TaxMark:
                text += taxed ? style.taxedMark : style.exemptMark;
                break;
            case ItemSource::Blank:
                text += QString(column.width, u' ');
                break;
            case ItemSource::UnitPrice:
                text += aligned(pictured(line.number("npreciouni"), column.picture).trimmed(), column);
                break;
            default: {
                const Decimal amount = amountOf(line, column.source);
                text += aligned(pictured(amount, column.picture).trimmed(), column);
                // exchange returns the old value, so the condition holds only at the first amount
                // column of the line.
                if (!std::exchange(amountTaken, true))
                    totals.amount += amount;
            }
            }
        }
        {
            // The guard ends with its braces, so the text above adds nothing to the page length
            // while the item's own row, printed after them, is outside it.
            const Tape::Uncounted above(tape);
            if (style.above == ItemAbove::Description)
                tape.line(padded(field(line, "cdescprodu").left(40).trimmed(), 40));
            if (style.above == ItemAbove::ProductCode)
                textLine(tape, "Producto: " + field(line, "cnumproduc"));
        }
        tape.line(text);
        // The remaining pieces are printed outside the guards, so a long description lengthens the
        // page along with the paper.
        for (const QString& piece : description.mid(1))
            tape.line(padded(piece, 16));
        if (style.below) {
            const Tape::Uncounted below(tape);
            style.below(tape, line);
        }
        totals.quantity += quantityOf;
    }
    return totals;
}

void itemCaption(Tape& tape, const ItemStyle& style) {
    const Tape::Uncounted caption(tape);
    tape.line(style.caption);
    tape.line(rule());
}

// Label and quantity use 16 and 10 characters, the same widths as the first two columns of
// itemColumns, so the total stands under the quantities.
void itemTotal(Tape& tape, Decimal quantityTotal, const ItemStyle& style) {
    const Tape::Uncounted total(tape);
    tape.line(rule());
    tape.line(padded(style.totalLabel, 16) +
              rightIn(style.wholeTotal ? wholeQuantity(quantityTotal) : quantity(quantityTotal), 10));
    tape.line();
}

// Returns the change over all payments, including those that loansOnly keeps off the paper. Cash
// of 10,000 applied to 8,500 adds 1,500; a payment received exactly adds nothing.
Decimal paymentLines(Tape& tape, const Table& payments, const PaymentStyle& style) {
    Decimal change;
    for (const Row& payment : payments) {
        change += payment.number("nmontoreci") - payment.number("nmontoapli");
        if (!style.loansOnly) {
            const Decimal shown =
                payment.number("nmontoreci") + (style.withSurcharge ? payment.number("nmontcomre") : Decimal());
            const QString label = padded(field(payment, "cdetacorto").left(19).trimmed(), style.labelWidth);
            // An amountWidth of zero leaves the amount in the width amount15 gives it; any other
            // value trims it and aligns it to the right in that width.
            tape.line(label +
                      (style.amountWidth ? rightIn(amount15(shown).trimmed(), style.amountWidth) : amount15(shown)));
        }
        // Only form 99 with an instalment goes on to the loan lines. A null instalment is tested
        // apart from zero, which would still be printed.
        if (payment.text("ccodformpa") != "99" || payment["ncuotapres"].isNull())
            continue;
        const Decimal instalment = payment.number("ncuotapres");
        tape.line("  " + field(payment, "cdocumento") + " Cuota " + amount15(instalment).trimmed());
        if (!style.financed)
            continue;
        // With loansOnly the financed sum is the net amount supplied by the style; otherwise it is
        // worked out from the payment, so 12 instalments of 25,000 show 300,000.
        tape.line("  Financ. " +
                  (style.loansOnly ? amount15(style.netAmount) : amount18(instalment * payment.number("nnumcuotas")))
                      .trimmed() +
                  style.termSuffix);
    }
    return change;
}

void balanceLines(Tape& tape, const std::optional<Decimal>& balance, const QString& label) {
    // A missing balance prints nothing, not even the blank lines; a balance of zero is printed.
    if (!balance)
        return;
    tape.line();
    amountLine(tape, label, *balance);
    tape.line();
}

void resolution2016Lines(Tape& tape) {
    tape.line(QStringLiteral("AUTORIZADO MEDIANTE RESOLUCIÓN NO"));
    tape.line(QStringLiteral("DGT-R-48-2016 DEL 07 DE OCTUBRE 2016"));
}

void provisionalLegendLines(Tape& tape) {
    tape.line(QStringLiteral("Este comprobante provisional no puede"));
    tape.line(QStringLiteral("ser  utilizado para  el  respaldo  de "));
    tape.line(QStringLiteral("créditos  fiscales  ni  como  gastos"));
    tape.line(QStringLiteral("deducibles"));
}

void legalFooter(Tape& tape, const ElectronicInvoice& electronic) {
    // The count is set by hand and not taken from the lines: 3 for the blank line and the two of
    // the resolution, 2 for the provisional legend. Changing the texts does not change the page
    // length.
    const Tape::CountedAs footer(tape, electronic.accepted ? 3 : 2);
    tape.line();
    if (electronic.accepted) {
        resolution2016Lines(tape);
        return;
    }
    provisionalLegendLines(tape);
}

void receivedByClient(Tape& tape, const QString& client) {
    tape.line(QStringLiteral("RECIBIDO CONFORME"));
    textLine(tape, "Cliente: " + client);
    tape.line(QString(40, u'_'));
    tape.line(QStringLiteral("NOMBRE"));
    tape.command("\t\t");
    tape.text(QStringLiteral("CEDULA"));
    tape.command("\t");
    tape.text(QStringLiteral("FIRMA"));
    tape.line();
    tape.line(QStringLiteral("Nota: No se aceptara ningun reclamo "));
    tape.line(QStringLiteral("despues de haberse entregado"));
    tape.line(QStringLiteral("la mercaderia. Toda mercaderia viaja "));
    tape.line(QStringLiteral("por cuenta y riesgo del comprador."));
}

void electronicFooter(Tape& tape, const ElectronicInvoice& electronic, const QStringList& otherwise,
                      FooterStyle style) {
    // Three outcomes: accepted with contingency exactly "N" prints the resolution, accepted with
    // any other value, an empty one included, prints the provisional notice, and an invoice not
    // accepted prints the caller's own lines.
    if (electronic.accepted && electronic.contingency == "N") {
        tape.line();
        resolution2016Lines(tape);
    } else if (electronic.accepted) {
        if (style.blankBeforeProvisional)
            tape.line();
        tape.line(QStringLiteral("(*)Comprobante provisional Sin Internet"));
    } else {
        for (const QString& line : otherwise)
            tape.line(line);
    }
}

void authorisationLines(Session& session, Tape& tape, const QString& registerCode) {
    const QString authorisation = plain(readAuthorisation(session, registerCode.trimmed()).text());
    // The register's own text is used only when it cites a DGT- resolution in upper or lower case.
    // Anything else, an empty text included, gives way to the fixed wording below.
    if (authorisation.contains("DGT-", Qt::CaseInsensitive)) {
        for (const QString& piece : fnc_cadenatrozos(authorisation, 40, "J"))
            tape.line(piece);
        return;
    }
    tape.line(QStringLiteral("AUTORIZADA MEDIANTE RESOLUCIÓN NO"));
    tape.line(QStringLiteral("DGT-R-033-2019 DEL 20 DE JUNIO 2019,"));
    tape.line(QStringLiteral("VERSIÓN 4.3"));
}

void reprintAndSignature(Tape& tape, bool reprint, const Format& format) {
    const Tape::Uncounted lines(tape);
    if (reprint)
        tape.line(QStringLiteral("  Reimpresion"));
    if (format.signs())
        tape.line(QStringLiteral("  Firma: ______________"));
}

// Ends the paper in one of three ways: the register's own cut command, the built-in cut when it
// cuts but has no command, or a form feed when it does not cut. Each way has its own number of
// blank lines before it.
void paperEnd(Tape& tape, bool cuts, const QByteArray& cutCommand, const PaperEnd& end) {
    {
        // Covers all three endings with one fixed count. Its scope closes before the lines after
        // the cut, which add nothing to the page length.
        const Tape::CountedAs block(tape, end.counts);
        if (cuts && !cutCommand.isEmpty()) {
            tape.blankLines(end.beforeCommand);
            if (end.tearLine)
                tape.commandLine(QByteArray(40, char(183)));
            tape.commandLine(cutCommand);
        } else if (cuts) {
            tape.blankLines(end.beforeBuiltInCut);
            if (!end.builtInCutLead.isEmpty())
                tape.commandLine(end.builtInCutLead);
            tape.commandLine(end.builtInCut);
            if (end.formFeedAfterCut)
                tape.commandLine(formFeed);
        } else {
            tape.blankLines(end.beforeFormFeed);
            if (!end.uncutEnding.isEmpty())
                tape.commandLine(end.uncutEnding);
            tape.commandLine(formFeed);
        }
    }
    const Tape::Uncounted after(tape);
    tape.blankLines(end.after);
}

void drawerBlock(Tape& tape, const QByteArray& command, Drawer drawer, int emptyLines) {
    if (drawer == Drawer::None)
        return;
    // Returns before the guard below, so the built-in pulse goes out under whatever counting the
    // caller has in force, and no empty lines follow it.
    if (drawer == Drawer::BuiltIn) {
        tape.commandLine(defaultDrawerPulse());
        return;
    }
    // The register's command and the empty lines after it add nothing to the page length.
    const Tape::Uncounted lines(tape);
    // RegisterOnly sends the register's command as it is, even when empty; the remaining mode
    // falls back to the default pulse when the register has none.
    tape.commandLine(drawer == Drawer::RegisterOnly || !command.isEmpty() ? command : defaultDrawerPulse());
    tape.emptyLines(emptyLines);
}

void mailAsPdf(Session& session, Report report, const QString& associate, const QString& document,
               std::vector<UnsentMail>* curnoenvia) {
    // Keeps letters, digits and hyphens and turns the rest into underscores, so a slash in a
    // document number cannot be read as a folder: "55/2-A" becomes "55_2-A".
    const auto safe = [](const QString& text) {
        QString name;
        for (const QChar character : text.trimmed())
            name += character.isLetterOrNumber() || character == u'-' ? character : u'_';
        return name;
    };
    // A folder of this call's own, which takes the file with it however the sending ends.
    const QTemporaryDir folder;
    const QString path = folder.filePath(safe(associate) + "_" + safe(document) + "_FACTURA.PDF");
    // The file has to be complete before the mail is sent, and its path is good only until this
    // function returns.
    fun_genfilepdf(session, std::move(report), path);
    session.user.notice("Enviando Mensaje por Correo Electrónico.....un momento por favor.");
    enviaSMTP(session, associate.trimmed(), path, curnoenvia);
    // An empty notice takes the sending message off the screen again.
    session.user.notice({});
}

void printOnReceiptPrinter(Session& session, Report report) {
    // The printer is chosen through the session's devices, not passed along, so it must be set
    // before printReport; it is not put back here.
    session.devices->currentPrinter = session.values().vpbc_impresora.trimmed();
    printReport(session, std::move(report));
}

// Three kinds of answer: a name to print on, an empty name from a fixed rule that means no
// printing is wanted, and nothing when no printer could be settled. printTape treats the second as
// success and the third as failure.
std::optional<QString> printerFor(Session& session, const PrintRule& rule) {
    if (!rule.printer.isEmpty() || rule.source == PrinterSource::Fixed)
        return rule.printer;
    bool asks = rule.source == PrinterSource::Dialog;
    // The register's setting "S" brings up the printer choice; any other value, or a register not
    // found, goes on to the standard printer.
    if (rule.source == PrinterSource::Register)
        asks = session.db
                   .value("select cselecimpr from facajas where ccodigocaj = :register",
                          {{"register", rule.registerCode.trimmed()}})
                   .text()
                   .trimmed() == "S";
    if (asks)
        return choosePrinter(session);
    const QString standard = GetPrnName(session);
    if (standard.isEmpty()) {
        session.user.tell({"No hay una impresora predeterminada para imprimir el comprobante.", Icon::Stop});
        return std::nullopt;
    }
    return standard;
}

bool printTape(Session& session, const Tape& tape, const PrintRule& rule) {
    const std::optional<QString> printer = printerFor(session, rule);
    if (!printer)
        return false;
    if (printer->isEmpty())
        return true;
    QByteArray job;
    // The page length travels as a single byte, so the count is held between 1 and 255: a tape of
    // 300 counted lines is sent as 255, an empty one as 1. It goes ahead of the tape's bytes so
    // that it applies to this receipt.
    if (rule.pageLength)
        job = QByteArray("\x1b"
                         "C") +
              char(std::clamp(tape.counted(), 1, 255));
    job += tape.bytes();
    // A copy count of zero or less still prints once. Each copy is a complete job with its own
    // page length; the first failure stops the rest and returns false, though earlier copies may
    // already be on paper.
    for (int copy = 0; copy < std::max(rule.copies, 1); ++copy) {
        if (!printRaw(session, *printer, job)) {
            session.user.tell({"No fue posible imprimir el comprobante en la impresora " + *printer + ".", Icon::Stop});
            return false;
        }
    }
    return true;
}

} // namespace nivar::receipt
