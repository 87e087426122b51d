/*
 * Prints two invoices on pre-printed continuous forms, and the first of them alternatively as a
 * graphic page. Each routine gathers the job and the customer into a Sheet; a Grid then supplies
 * the functions that write its heading, detail and totals. writeGrid runs them in a fixed order
 * and fills with empty lines so that the job comes to 33 lines, and sendGrid passes the bytes raw
 * to the printer. Positions on the paper come from counted lines and blanks, so a line or blank
 * added in one place moves what follows it. The page variant fills named values for a layout
 * instead.
 */
#include "core/reports.h"
#include "core/session.h"
#include "output/devices.h"
#include "output/dot_matrix.h"
#include "receipts/job.h"
#include "receipts/registry.h"

#include "base/picture.h"
#include "core/amount_in_words.h"
#include "core/server_time.h"

namespace nivar::receipt {
namespace {

/// Installations whose pre-printed invoices read the payments of both periods.
NIVAR_QUIRK(bothPeriodsPayments, "0374");

/// What the two pre-printed forms print from.
struct Sheet {
    // Held by reference, so a Sheet must not outlive the receipt call that built it.
    Session& session;
    StandardJob job;
    QString customerId;
    QString nit;
    QString address;
    // Filled only for the form whose heading prints it; the other form and the page take the name
    // from the invoice header.
    QString name;
};

/// A condensed line: condensed type on, double strike off, then the text.
DotText condensedLine(const QString& text = {}) {
    // Each line restates its type, so it does not depend on what the line before left switched on.
    return DotText::commands("$CON$$BOFF$") + text;
}

QString blanks(int count) {
    return QString(count, u' ');
}

/// The quantity with two decimals in 5, fewer decimals where they do not fit; a whole part that does not fit stands
/// whole.
QString quantityIn5(Decimal quantity, bool rightAligned) {
    // Tries two, one and then no decimals, and stops at the first text that fits: 12.5 stays
    // 12.50, 123.4 is shortened from 123.40 to 123.4, and 1234 ends without decimals.
    QString text;
    for (int decimals = 2; decimals >= 0; --decimals) {
        text = fixedWidth(quantity, 24, decimals).trimmed();
        if (text.size() <= 5)
            break;
    }
    // Without right alignment the text comes back unpadded, at its own length.
    return rightAligned ? rightIn(text, 5) : text;
}

/// One form: its heading, its detail lines, what follows them and the last line that the closing fills.
struct Grid {
    // The heading and detail functions are called without a test and must be set. The two "after"
    // functions may be left out of the table, which leaves them null, and are then skipped.
    QString routine;
    void (*heading)(const Sheet&, cdosprint&);
    /// The detail line of an invoice line, and its continuation when the description does not fit.
    std::vector<DotText> (*detail)(const Sheet&, const Row&);
    /// Written right after the detail lines, before the detail area is filled.
    void (*afterDetail)(const Sheet&, cdosprint&, int detailLines);
    /// Written after the detail area is filled.
    void (*afterArea)(const Sheet&, cdosprint&);
    /// The closing writes empty lines while its counter is at most this.
    int closingLimit;
};

/// The description in a field of that width, and the continuation line of what does not fit.
std::vector<DotText> described(const QString& stored, int width, const DotText& line) {
    // Measured after cleaning and trimming, since the printed text is what has to fit. The result
    // has at least one line, so callers may append their amounts to the first without checking.
    const QString description = plain(stored).trimmed();
    if (description.size() <= width)
        return {line + padded(description, width)};
    // The cut falls at the width, even within a word. The remainder goes on a line of its own,
    // indented by 25, and the amounts stay beside the first part.
    return {line + padded(description.left(width).trimmed(), width),
            condensedLine(blanks(25) + padded(description.mid(width).trimmed(), width) + blanks(20))};
}

// Indexed by month number less one. Callers use value(), which gives an empty text for the month 0
// of an invalid date instead of reading outside the list.
const QStringList months{"ENE", "FEB", "MAR", "ABR", "MAY", "JUN", "JUL", "AGO", "SEP", "OCT", "NOV", "DIC"};

// Writes eight lines, and writeGrid's closing count is set to suit them; an extra line here pushes
// the detail down the paper and makes the job longer than 33.
void polHeading(const Sheet& sheet, cdosprint& job) {
    const Row& header = sheet.job.invoice.header;
    // The form carries the invoice's own date, so that a reprint shows the day of issue.
    const QDate issued = header.date("dfechacrea");
    const QString kind = header.text("ctipdocume").trimmed() == "CO" ? "CONTADO" : QString::fromUtf8("CRÉDITO");
    job.writeln();
    job.writeln();
    // Both words have seven letters, so the number starts after 95 characters in either case.
    job.writeln(condensedLine(blanks(45) + kind + blanks(43) + field(header, "cnumdocume").trimmed()));
    job.writeln();
    job.writeln(condensedLine(blanks(5)));
    const QString name = field(header, "cnombrecli");
    // With an id, the id and a dash share the 55 characters with the name, so a longer id leaves
    // less room for it. Without one, the name alone is cut at 54.
    const QString customer =
        sheet.customerId.isEmpty() ? name.left(54).trimmed() : (sheet.customerId + "-" + name).left(55).trimmed();
    job.writeln(condensedLine(blanks(12) + padded(customer, 72) + sheet.nit));
    job.writeln(condensedLine(blanks(13) + padded(sheet.address.left(50).trimmed(), 75) + blanks(15) +
                              issued.toString("dd") + " " + months.value(issued.month() - 1) + " " +
                              issued.toString("yyyy")));
    job.writeln(condensedLine(blanks(5)));
}

std::vector<DotText> polDetail(const Sheet&, const Row& line) {
    // The unit price is derived from the line's total, so that the two printed figures agree:
    // 25.00 for 2 units prints 12.50.
    const Decimal quantity = line.number("ncantidad");
    const Decimal total = line.number("npreciotot");
    // A line without quantity keeps its stored price.
    const Decimal unit = quantity == Decimal() ? line.number("npreciouni") : total / quantity;
    const DotText lead =
        condensedLine(quantityIn5(quantity, true) + blanks(3) + field(line, "cnumproduc").trimmed() + blanks(2));
    std::vector<DotText> lines = described(line.text("cdescprodu"), 62, lead);
    // The amounts go on the first line, after a description already padded to its width; a
    // continuation line carries none.
    lines[0] += blanks(3) + pictured(unit, "99,999,999.99") + blanks(2) + pictured(total, "99,999,999.99");
    return lines;
}

void polAfterArea(const Sheet& sheet, cdosprint& job) {
    // The same figure feeds the words and the number, so they cannot differ.
    const Decimal total = sheet.job.invoice.header.number("nmontotota");
    job.writeln(condensedLine(blanks(5)));
    job.writeln(condensedLine(padded(fnccar_curtolet(total, sheet.session.installation()).trimmed(), 95) + blanks(8) +
                              pictured(total, "9999,999,999.99")));
}

// Writes nine lines, one more than the other form, and the closing limit of its table entry takes
// that into account.
void rovHeading(const Sheet& sheet, cdosprint& job) {
    const Row& header = sheet.job.invoice.header;
    job.writeln();
    job.writeln();
    job.writeln(condensedLine(blanks(75) + date(header.date("dfechacrea")) + blanks(5) +
                              field(header, "cnumdocume").trimmed()));
    // Takes the name from the sheet, not from the invoice header, because the routine may have
    // replaced it with the associate's registered name.
    job.writeln(condensedLine(blanks(5) + padded(sheet.name.left(50).trimmed(), 94) + blanks(3) + sheet.nit));
    job.writeln();
    job.writeln(condensedLine(blanks(5) + padded(sheet.address.left(50).trimmed(), 98) + sheet.customerId));
    job.writeln(condensedLine(blanks(5)));
    job.writeln(condensedLine(blanks(5)));
    job.writeln();
}

/// The unit price with its share of the tax; a line without quantity keeps its stored price.
Decimal taxedUnit(const Row& line) {
    // The tax is stored for the whole line, so it is divided by the quantity: a price of 10.00
    // with 2.60 of tax on 2 units gives 11.30. The zero test protects that division.
    const Decimal quantity = line.number("ncantidad");
    if (quantity == Decimal())
        return line.number("npreciouni");
    return (line.number("npreciouni") + line.number("nmtoimpues") / quantity).rounded(2);
}

/// Ten decimals, then cut after the second.
Decimal cutValue(Decimal value) {
    // Rounding first keeps a tiny remainder from costing a cent: 12.3999999999996 becomes 12.40,
    // where cutting at once would leave 12.39. A true 12.399 still gives 12.39.
    return value.rounded(10).truncated(2);
}

std::vector<DotText> rovDetail(const Sheet&, const Row& line) {
    const Decimal quantity = line.number("ncantidad");
    const Decimal unit = taxedUnit(line);
    const DotText lead =
        condensedLine(quantityIn5(quantity, false) + blanks(6) + field(line, "cnumproduc").trimmed() + blanks(10));
    std::vector<DotText> lines = described(line.text("cdescprodu"), 53, lead);
    // The line's total is worked out from the taxed unit price, not read from the stored total:
    // 11.30 by 3 units prints 33.90.
    lines[0] +=
        blanks(3) + pictured(unit, "99,999,999.99") + blanks(12) + pictured(cutValue(unit * quantity), "99,999,999.99");
    return lines;
}

// Written directly under the last detail line, so the block moves down as the invoice grows. Its
// six lines are not part of the detail area's count; the lower closing limit allows for them.
void rovAfterDetail(const Sheet& sheet, cdosprint& job, int) {
    const Row& header = sheet.job.invoice.header;
    Decimal sum;
    // The products are added in full and cut once at the end: two lines of 0.505 give 1.01.
    for (const Row& line : sheet.job.invoice.lines)
        sum += taxedUnit(line) * line.number("ncantidad");
    const DotText rule = condensedLine(blanks(108) + QString(22, u'-'));
    job.writeln(condensedLine(blanks(5)));
    job.writeln(rule);
    job.writeln(condensedLine(blanks(99) + "Total:" + blanks(9) + pictured(cutValue(sum), "9999,999,999.99")));
    const QString words = fnccar_curtolet(header.number("nmontotota"), sheet.session.installation()).trimmed();
    // The words are padded to 91 and the caption set so that "Descuento:" ends at character 105,
    // as "Total:" does, which lines up the amounts after them.
    job.writeln(condensedLine(padded(words, 91) + blanks(4) + "Descuento:" + blanks(9) +
                              pictured(header.number("nmontodesc"), "9999,999,999.99")));
    job.writeln(rule);
    // This total is the stored one, after discount, whereas the first "Total:" is the sum worked
    // out from the lines.
    job.writeln(
        condensedLine(blanks(99) + "Total:" + blanks(9) + pictured(header.number("nmontotota"), "9999,999,999.99")));
}

/// The two forms.
const std::vector<Grid> grids{
    {.routine = "POLDRUN", .heading = polHeading, .detail = polDetail, .afterArea = polAfterArea, .closingLimit = 35},
    {.routine = "ROVILK",
     .heading = rovHeading,
     .detail = rovDetail,
     .afterDetail = rovAfterDetail,
     .closingLimit = 30},
};

// The name must be one of the table's, since the search result is dereferenced without a test. The
// reference stays valid because the table lives as long as the program.
const Grid& gridOf(const QString& routine) {
    return *std::ranges::find(grids, routine, &Grid::routine);
}

/// The job of 33 condensed lines on the continuous form.
QByteArray writeGrid(const Grid& grid, const Sheet& sheet, const QDateTime& now) {
    cdosprint job(now);
    // The same 33 is sent to the printer in the start string below; both must change together, or
    // the next form no longer begins at its top edge.
    job.paperlenght = 33;
    job.topmargin = 0;
    job.bottommargin = 0;
    job.leftmargin = 4;
    // The literal is in two pieces because C is a hexadecimal digit: written together, it would be
    // read as part of the escape.
    job.startconfstring = QByteArray("\x1b"
                                     "C") +
                          char(33);
    job.clear();
    grid.heading(sheet, job);
    // Counts printed lines, not invoice lines: a product whose description needs a continuation
    // takes two.
    int area = 0;
    for (const Row& line : sheet.job.invoice.lines)
        for (const DotText& text : grid.detail(sheet, line)) {
            job.writeln(text);
            ++area;
        }
    const int detail = area;
    if (grid.afterDetail)
        grid.afterDetail(sheet, job, detail);
    // Fills the detail up to 17 lines so that what follows lands at a fixed height. A longer
    // detail is not cut; it pushes the rest down.
    for (; area < 17; ++area)
        job.writeln();
    if (grid.afterArea)
        grid.afterArea(sheet, job);
    // With 17 detail lines the counter starts at 30. POLDRUN then adds 6 lines up to 35, so 8 + 17
    // + 2 + 6 make 33; ROVILK adds one, so 9 + 17 + 6 + 1 make 33. A longer detail raises the
    // start and takes lines from this closing, so the total holds up to 23 detail lines for
    // POLDRUN and 18 for ROVILK.
    for (int counter = 9 + area + 4; counter <= grid.closingLimit; ++counter)
        job.writeln();
    // The page length goes in front of everything else, so that it is in force before the first
    // line feed.
    return job.startconfstring + job.bytes();
}

/// The job goes to the workstation's default printer, as a tape goes, with its messages.
bool sendGrid(Session& session, const QByteArray& bytes) {
    if (session.devices->spooler->printers().isEmpty()) {
        session.user.tell(
            {"No existen impresoras definidas en el sistema, no se puede imprimir el recibo", Icon::Warning});
        // After the warning the receipt counts as done, so the caller sees success although
        // nothing was printed. A print that was attempted and failed returns false.
        return true;
    }
    // No printer obtained ends the job as a failure, with no message from this function.
    const std::optional<QString> printer = printerFor(session, {.source = PrinterSource::DefaultPrinter});
    if (!printer)
        return false;
    if (!printRaw(session, *printer, bytes)) {
        session.user.tell({"No fue posible imprimir el comprobante en la impresora " + *printer + ".", Icon::Stop});
        return false;
    }
    return true;
}

/// The customer's id: the associate's, else the client's.
QString customerOf(const Row& header) {
    // An associate's id wins over the client's; the result is empty when the invoice has neither,
    // and the callers test for that before they look anyone up.
    const QString associate = field(header, "cidasociad").trimmed();
    return associate.isEmpty() ? field(header, "cidcliente").trimmed() : associate;
}

/// The invoice of the open period, or also of the closings' when `history`.
StandardJob readSheetJob(Session& session, const ReceiptCall& call, bool history) {
    const JobSource source = history ? JobSource::CurrentOrHistory : JobSource::Current;
    // The payments follow the document's period unless the installation's switch widens them to
    // both.
    return readStandardJob(session, call,
                           withoutElectronicUnderSystemMessage.from(source, session.fnc_eselcliente(bothPeriodsPayments)
                                                                                ? JobSource::CurrentOrHistory
                                                                                : source));
}

/// The installation's certifier line, where the parameters give no legend.
QString certifierLine(Session& session) {
    return ownPageText(session, "certifier_line");
}

QString trimmedPicture(Decimal amount, const QString& picture) {
    return pictured(amount, picture).trimmed();
}

/// The invoice's values for its layout, printed on the session's printer, chosen once by the register's rule.
bool printPoldrunLayout(Session& session, const ReceiptCall& call, const Sheet& sheet) {
    // Works in three steps: it reads the certification, the web service's answer and the series,
    // fills the values by name, and then settles the printer and prints. Nothing reaches a printer
    // if none can be chosen.
    const StandardJob& job = sheet.job;
    const SavedInvoice& invoice = job.invoice;
    const Row& header = invoice.header;
    const Company& company = job.company;
    Row values;
    const QString number = header.text("cnumdocume").trimmed().rightJustified(15, u'0');
    // Takes what follows the last bar, so both "FAC|55" and "55" give 55. An absent value is kept
    // distinct from an id that finds no row, since the two print differently.
    const std::optional<QString> certifier =
        call.extra.isEmpty() ? std::nullopt : std::optional<QString>(call.extra.section(u'|', -1).trimmed());
    std::optional<Row> certified;
    if (certifier)
        certified = session.db.row("select cuuidfactu, dfechaemis, cseriefact, cnumerofac from fadoinfile"
                                   " where cast(nconinfile as varchar) = :id and ctipofactu = 'FAC' limit 1",
                                   {{"id", *certifier}});
    // Three outcomes: no extra value gives an empty text, an id without a row gives the caption
    // alone, and a row gives the caption with its value.
    const auto certifiedText = [&](const QString& prefix, const char* column) {
        if (!certifier)
            return QString();
        if (!certified)
            return prefix;
        // The column is wrapped in a QString because comparing two char pointers would compare
        // addresses. The date needs its own format, and a null one leaves only the caption.
        if (QString(column) == "dfechaemis")
            return prefix + ((*certified)[column].isNull()
                                 ? QString()
                                 : certified->dateTime(column).toString("dd/MM/yyyy HH:mm:ss"));
        return prefix + pageField(*certified, column);
    };
    values.set("vlcc_fechae", certifiedText(QString::fromUtf8("Fecha Certificación:"), "dfechaemis"));
    values.set("vlcc_cserie", certifiedText("Serie: ", "cseriefact"));
    values.set("vlcc_cnumero", certifiedText("No: ", "cnumerofac"));
    values.set("vlcc_uuid", certifiedText(QString::fromUtf8("Número de Autorización:"), "cuuidfactu"));
    // The cross join brings the parameters' legend along with the answer, so without an answer row
    // the legend is empty too.
    const std::optional<Row> answer =
        session.db.row("select b.cnumrespue, b.cipcaenume, b.dfechacrea, p.cleyendatr from fabitwebse b"
                       " cross join faparametr p where b.cnumdocume = :number and b.ccodigocaj = :register limit 1",
                       {{"number", number}, {"register", call.plcc_ccodigocaj.trimmed()}});
    const QString legend = answer ? pageField(*answer, "cleyendatr") : QString();
    values.set("vpb_cnumdocume", answer ? pageField(*answer, "cnumrespue").trimmed() : QString());
    values.set("vlcc_factura", values.text("vpb_cnumdocume"));
    values.set("vpb_cipcaenume", answer ? pageField(*answer, "cipcaenume").trimmed() : QString());
    values.set("vlcc_cidcliente", sheet.customerId);
    values.set("vlcc_direccion", sheet.address);
    values.set("vlcc_cedulacli", sheet.nit);
    // The placeholder is for this value alone; the plain tax number set above stays empty when the
    // customer has none.
    values.set("vlcc_nidcliente", sheet.nit.isEmpty() ? QStringLiteral("CF") : sheet.nit);
    // Matches the register with the first four characters of the series key and takes the row with
    // the highest cnumecorre.
    const std::optional<Row> series =
        session.db.row("select r.cautorizac from facorrefac r join facajas c on c.ccodigocaj = :register"
                       " where left(r.cllaveprim, 4) = :register order by r.cnumecorre desc limit 1",
                       {{"register", call.plcc_ccodigocaj.trimmed()}});
    values.set("vlcc_autoriz1", series ? " " + pageField(*series, "cautorizac").trimmed() : QString());
    // Without a series both authorisation values are empty. With one, the parameters' legend is
    // preferred and the installation's certifier line stands in when that is empty.
    values.set("vlcc_autoriz2", series ? (legend.isEmpty() ? certifierLine(session) : legend) : QString());
    values.set("vlcc_reimpresion",
               job.reprint ? QString::fromUtf8("**Reimpresión el: ") + date(session.workDate()) + "**" : QString());
    values.set("vlcc_piereimp", job.reprint ? QString::fromUtf8("**Reimpresión**") : QString());
    values.set("vlcc_nombrecom", pageText(company.tradeName).trimmed());
    values.set("vlcc_nombre1", pageText(company.tradeName).trimmed());
    values.set("vlcc_nombre2", "");
    values.set("vlcc_sigla", pageText(company.detail).trimmed().toUpper());
    values.set("vlcc_cedjurid", pageLeft(pageText(company.legalId), 18));
    values.set("vlcc_ccedulajuridica", pageText(company.legalId));
    values.set("vlcc_telefono", pageText(company.phone));
    values.set("vlcc_ctelefono1", pageText(company.phone));
    values.set("vlcc_cnumerofax", pageText(company.fax));
    values.set("vlcc_cdireccion", pageText(company.address));
    values.set("vlcc_crutalogo", pageText(company.logo));
    const QDateTime created = header.dateTime("dfechacrea");
    values.set("vlcc_hora", created.toString("hh:mm AP"));
    // The web service's date is preferred. A missing answer or a null date leaves this one
    // invalid, and the invoice's own creation date is used next.
    const QDate answered = answer && !(*answer)["dfechacrea"].isNull() ? answer->date("dfechacrea") : QDate();
    values.set("vlcc_fecha", date(answered.isValid() ? answered : created.date()) + " " + gethora(session));
    // The day of issue, as the form prints it.
    values.set("vlcc_dia", created.date().toString("dd"));
    values.set("vlcc_mes", months.value(created.date().month() - 1));
    values.set("vlcc_anno", created.date().toString("yyyy"));
    values.set("vlcc_tipodocume",
               header.text("ctipdocume").trimmed() == "CO" ? "CONTADO" : QString::fromUtf8("CRÉDITO"));
    values.set("vlcc_cnumdocume", documentNumber(header.text("cnumdocume")));
    values.set("vlcc_factur", number);
    values.set("vlcc_caja", pageField(header, "ccodigocaj").trimmed());
    values.set("vlcc_codcaja", pageField(header, "ccodigocaj").trimmed());
    values.set("vlcc_cliente", pageField(header, "cnombrecli").trimmed());
    values.set("vlcc_idclien", pageField(header, "cidasociad").trimmed());
    values.set("vlcc_notas", pageField(header, "cnotadocum").trimmed());
    // Added up from the lines' stored prices: 2 at 10.00 and 3 at 5.00 give 35.00. The discount,
    // tax and total below are the header's stored amounts.
    Decimal subtotal;
    for (const Row& line : invoice.lines)
        subtotal += line.number("npreciouni") * line.number("ncantidad");
    values.set("vpb_totalarticulos", trimmedPicture(invoice.lines.sum("ncantidad"), "9,999.9999"));
    values.set("vpb_subtotal", trimmedPicture(subtotal, "999,999,999.99"));
    values.set("vpb_descuento", trimmedPicture(header.number("nmontodesc"), "999,999,999.99"));
    values.set("vpb_impuestos", trimmedPicture(header.number("nmontoimpu"), "999,999,999.99"));
    values.set("vpb_total", trimmedPicture(header.number("nmontotota"), "999,999,999.99"));
    values.set("vpb_asiento", "Asiento: " + pageField(header, "cnumasient").trimmed());
    values.set("vpb_efectivo", "");
    values.set("vpb_cgarantia", "");
    values.set("vpb_cnitclient", "");
    // Collects what was received beyond what was applied: 20.00 received against 17.50 applied
    // adds 2.50.
    Decimal change;
    values.set("vlcc_detapacre1", "");
    values.set("vlcc_detapacre2", "");
    // The order fixes the numbers in the value names below, and the same sorted table goes to the
    // layout, so both list the payments alike.
    const Table payments = invoice.payments.sorted({"ccodformpa"});
    for (qsizetype at = 0; at < payments.size(); ++at) {
        const Row& payment = payments[at];
        // The names count from 1, so the first payment fills vlcc_detapa1 and vlcc_mtopa1.
        const QString n = QString::number(at + 1);
        values.set("vlcc_detapa" + n, pageLeft(pageField(payment, "cdetacorto").trimmed(), 15));
        values.set("vlcc_mtopa" + n, trimmedPicture(payment.number("nmontoreci"), "999,999,999.99"));
        // Cleared for each payment, so the loan texts survive only if the last payment is a loan.
        // The sort supports this by placing form 99 after lower codes; of several loans, the last
        // one shows.
        values.set("vlcc_detapacre1", "");
        values.set("vlcc_detapacre2", "");
        if (payment.text("ccodformpa").trimmed() == "99" && !payment["ncuotapres"].isNull()) {
            const Decimal instalment = payment.number("ncuotapres");
            values.set("vlcc_detapacre1", "  " + pageField(payment, "cdocumento").trimmed() + " Cuota " +
                                              trimmedPicture(instalment, "999,999,999.99"));
            // The financed amount is the instalment times the number of instalments: 100.00 over
            // 12 gives 1,200.00.
            values.set("vlcc_detapacre2",
                       "  Financ. " + trimmedPicture(instalment * payment.number("nnumcuotas"), "999,999,999,999.99"));
        }
        change += payment.number("nmontoreci") - payment.number("nmontoapli");
    }
    values.set("vpb_vuelto", trimmedPicture(change, "999,999.99"));
    values.set("vlcc_cmontoletr", fnccar_curtolet(header.number("nmontotota"), session.installation()).trimmed());
    values.set("vlcc_cgarantia", job.warranty);
    values.set("lc_cgarantia", job.warranty);
    values.set("lc_cgarantia2", "");
    // The printer is chosen once, by the register's rule, and kept for the session.
    if (session.values().vpbc_impresora.trimmed().isEmpty()) {
        const std::optional<QString> printer =
            printerFor(session, {.source = PrinterSource::Register, .registerCode = call.plcc_ccodigocaj});
        // Neither a missing nor an empty choice is stored, so the next receipt goes through the
        // choice again.
        if (!printer || printer->isEmpty())
            return false;
        session.values().vpbc_impresora = *printer;
    }
    printOnReceiptPrinter(
        session,
        {.layout = "FACPOLDRUN", .rows = invoice.lines, .values = values, .tables = {{"cur_detpago", payments}}});
    return true;
}

bool poldrunReceipt(Session& session, const ReceiptCall& call) {
    // Both periods are searched only for a reprint whose caller did not set plcc_raziz; otherwise
    // the open period alone is read.
    Sheet sheet{.session = session, .job = readSheetJob(session, call, call.tbreimpresion && !call.plcc_raziz)};
    const Row& header = sheet.job.invoice.header;
    // The invoice's layout is a page, which keeps every character; the pre-printed form is a raw job.
    const bool onPage = sheet.job.format.header.text("creporte").startsWith("FACPOLDRUN.FRX");
    sheet.customerId = customerOf(header);
    // Looks among the clients first and then among the associates. If neither has the id, or there
    // is none, the tax number and address stay empty and the invoice prints without them.
    if (!sheet.customerId.isEmpty()) {
        std::optional<Row> found = session.db.row(
            "select cnumcedula as cnit, cdireccion as caddress from ccclientes where trim(cidcliente) = :id limit 1",
            {{"id", sheet.customerId}});
        if (!found)
            found = session.db.row("select ccarneaso as cnit, cdireccaso as caddress from asmaestras"
                                   " where trim(cidasociad) = :id limit 1",
                                   {{"id", sheet.customerId}});
        if (found) {
            sheet.nit = (onPage ? pageField(*found, "cnit") : field(*found, "cnit")).trimmed();
            sheet.address = (onPage ? pageField(*found, "caddress") : field(*found, "caddress")).trimmed();
        }
    }
    // Decided by the register format's report name; the customer's texts above were already read
    // in the form that suits this choice.
    if (onPage)
        return printPoldrunLayout(session, call, sheet);
    const Grid& grid = gridOf("POLDRUN");
    return sendGrid(session, writeGrid(grid, sheet, session.clock()));
}
// The Guatemalan invoice on its pre-printed form.
NIVAR_RECEIPT("POLDRUN", poldrunReceipt);

bool rovilkReceipt(Session& session, const ReceiptCall& call) {
    // Unlike the other form, both periods are searched for an original as well as for a reprint,
    // unless plcc_raziz is set.
    Sheet sheet{.session = session, .job = readSheetJob(session, call, !call.plcc_raziz)};
    const Row& header = sheet.job.invoice.header;
    sheet.customerId = customerOf(header);
    // The tax number and address recorded on the invoice itself, whichever period holds it.
    sheet.nit = field(header, "ccedulasoc").trimmed();
    sheet.address = field(header, "cdireccaso").trimmed();
    QString name = field(header, "cnombrecli");
    // Only an id found among the associates has its name replaced; a client keeps the name
    // recorded on the invoice.
    if (!sheet.customerId.isEmpty() && session.db.has("asmaestras", {{"cidasociad", sheet.customerId}})) {
        name = plain(
            session.db.value("select nombre from Fun_NombreAsoc(:id, 2, 'A')", {{"id", sheet.customerId}}).text());
        // Turns each pair of blanks into one in a single pass, which closes the gap a missing part
        // of the name would leave.
        name.replace("  ", " ");
    }
    sheet.name = name.left(55).trimmed();
    // The sheet must be complete by now, because the heading reads the name, tax number, address
    // and id from it.
    return sendGrid(session, writeGrid(gridOf("ROVILK"), sheet, session.clock()));
}
// The Guatemalan invoice on its pre-printed form with the totals block.
NIVAR_RECEIPT("ROVILK", rovilkReceipt);

} // namespace
} // namespace nivar::receipt
