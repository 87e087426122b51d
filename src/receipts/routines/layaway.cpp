/*
 * Prints the receipts for a layaway's sale and for a payment on it, and registers each under a
 * routine name. A routine first calls readLayaway, which gathers the data into a LayawayJob and
 * throws a Refusal when the header is missing, before a tape exists. It then writes the body line
 * by line to a Tape, where the order of calls is the order on paper, and ends in sendLayaway for
 * the trailer and the sending. Three sale receipts share layawaySale and differ by a constant
 * Layaway record and their frame; the other two have bodies of their own.
 */
#include "core/errors.h"
#include "core/session_core.h"
#include "receipts/frames/fiscal_frame.h"
#include "receipts/registry.h"

#include "base/picture.h"

namespace nivar::receipt {
namespace {

/// Installations whose layaway receipt carries a banner of its own.
NIVAR_QUIRK(layawayBanner, "0345");

/// What a layaway receipt reads before it writes.
struct LayawayJob {
    // Held by reference, so the frame passed to readLayaway must outlive the job; sendLayaway
    // still reads it at the very end.
    const Frame& frame;
    StandardJob job;
    // The three register texts stay empty when the caller asks for no register row or when the row
    // does not exist. layawaySale tests each for emptiness and skips its line.
    QString registerName;
    QString registerAddress;
    QString registerPhones;
    /// The caller's payment lines; none when the caller gave none.
    Table payments;
};

/// The frame's reads over a pair of layaway tables: company, register, format, header, lines and guarantee. A
/// layaway whose user or unit is gone still prints, without a cashier's name.
LayawayJob readLayaway(Session& session, const ReceiptCall& call, const Frame& frame, const QString& headers,
                       const QString& lines, bool registerRow) {
    // The frame has to be bound here, since a reference member cannot be set later; the remaining
    // members start empty and are filled below.
    LayawayJob read{.frame = frame};
    StandardJob& job = read.job;
    // Trimmed once here because the code is later compared with literals such as "0001", which a
    // padded code would not equal.
    job.registerCode = call.plcc_ccodigocaj.trimmed();
    job.reprint = call.tbreimpresion;
    job.company = readCompany(session);
    if (registerRow) {
        // Declared outside the try so that only the query is guarded. A database error becomes a
        // refusal the user can read, whereas a register without a row is accepted and merely
        // leaves its texts empty.
        std::optional<Row> till;
        try {
            till = session.db.row("select cnombrecaj, cdireccion, ctelefonos from facajas where ccodigocaj = :register",
                                  {{"register", job.registerCode}});
        } catch (const DbError&) {
            throw Refusal("No fue posible obtener el código de la compañía", Icon::Warning);
        }
        if (till) {
            read.registerName = field(*till, "cnombrecaj").trimmed();
            read.registerAddress = field(*till, "cdireccion").trimmed();
            read.registerPhones = field(*till, "ctelefonos").trimmed();
        }
    }
    job.format = readFormat(session, call.plcc_usaglobal, call.plcc_ccodbodega, call.plcc_ccodigocaj);
    // Header and lines are both looked up by this one value, so they belong to the same document.
    // The frame has a part in forming it; the caller's number should not be used directly in the
    // queries.
    const qint64 identity = frameIdentity(read.frame, call.plcc_nconsdocum);
    // Table names cannot be bound as parameters, so they are joined into the SQL text. They must
    // therefore remain constants of this code, as they are in its callers, and never come from the
    // call; the identity is bound.
    const std::optional<Row> header =
        session.db.row("select h.*, u.cnomusuari from " + headers +
                           " h left join geadminusu u on u.ccodigousu = h.ccodigousu where h.nconsdocum = :id",
                       {{"id", identity}});
    // Only a missing header refuses the receipt. A header without lines goes on and prints with an
    // empty item section.
    if (!header)
        throw Refusal("No existe la factura que desea imprimir.", Icon::Warning);
    job.invoice.header = *header;
    // The receipts print items in the order they are read, so norden alone decides their sequence
    // on paper.
    job.invoice.lines = session.db.query("select d.*, u.cnomunidad from " + lines +
                                             " d left join inunidades u on u.cunimedida = d.cunimedida"
                                             " where d.nconsdocum = :id order by d.norden",
                                         {{"id", identity}});
    job.warranty = readWarranty(session);
    if (call.cur_detpago)
        read.payments = *call.cur_detpago;
    return read;
}

/// The count rule: rounded to a whole number, right-aligned, asterisks where it does not fit.
QString countIn(Decimal quantity, int width) {
    const QString text = wholeQuantity(quantity);
    // At width 2, a quantity of 7 becomes " 7" and 100 becomes "**". The asterisks keep the
    // columns after it in place, where a cut number would read as a different quantity.
    return text.size() > width ? QString(width, u'*') : rightIn(text, width);
}

void centredLine(Tape& tape, const QString& text) {
    tape.line(centredIn(text, 36, 40));
}

/// "FACTURA " or its like, " No.", the layaway's number without its leading zeros and its date.
QString titleLine(const Row& header, const QString& word) {
    // Going through an integer is what drops the zeros: "000123" prints as 123. Text that is not
    // an integer, blank included, converts to 0. customerLines prints the same field with its
    // zeros.
    return word + " No." + QString::number(field(header, "cnumaparta").trimmed().toLongLong()) +
           " Fecha : " + date(header.date("dfechacrea"));
}

/// The caller's payments, those not on credit first, each kind in the caller's order.
void layawayPayments(Tape& tape, const Table& payments) {
    // Two passes over the same table: the first prints every kind but "99", the second only "99".
    // Payments 99, 01, 02 thus print as 01, 02, 99, and each is printed exactly once.
    for (const bool credit : {false, true})
        for (const Row& payment : payments)
            if ((payment.text("ccodformpa").trimmed() == "99") == credit)
                amountLine(tape, field(payment, "cdetformpa").trimmed(), payment.number("nmontoapli"));
}

void customerLines(Tape& tape, const Row& header, bool number) {
    if (number)
        textLine(tape, "No. Apartado  :" + field(header, "cnumaparta").trimmed());
    textLine(tape, "Id Cliente    :" + field(header, "cidcliente").trimmed());
    textLine(tape, "Nombre Cliente:" + field(header, "cnombrecli").trimmed());
    textLine(tape, "Telefono Clnte:" + field(header, "cntelefono").trimmed());
}

void notices(Tape& tape, const QString& taxNote) {
    tape.line(padded("*LOS APARTADOS NO SE CAMBIAN", 33));
    tape.line(QStringLiteral("*PRESENTAR FACTURA PARA CUALQUIER"));
    tape.line(QStringLiteral(" CAMBIO O RECLAMO DE GARANTIA "));
    tape.line(QStringLiteral("*LA GARANTIA ES SOBRE DEFECTO DE"));
    tape.line(padded("FABRICA NO DE USO", 33));
    tape.line(QString(33, u' '));
    // The note differs by receipt because it has to agree with the items: styles that put "*"
    // beside taxed items pass a note beginning "(*)", which explains that mark.
    tape.line(padded(taxNote, 33));
}

// The two names come first in either case; the flag only swaps the phone and legal id lines. Each
// label is joined before trimming, so an empty value still prints its label and the number of
// lines stays the same.
void companyHead(Tape& tape, const Company& company, bool phoneFirst) {
    centredLine(tape, plain(company.detail).trimmed().toUpper());
    centredLine(tape, plain(company.tradeName).trimmed().toUpper());
    const QString phone = ("Telefono:" + plain(company.phone)).trimmed();
    const QString legal = ("Cedula Juridica :" + plain(company.storedLegalId)).trimmed();
    centredLine(tape, phoneFirst ? phone : legal);
    centredLine(tape, phoneFirst ? legal : phone);
}

// The last step of every routine here, to be called once the body is complete, because the trailer
// is appended to the same tape just before sending. The result of frameSend becomes the routine's
// own result.
bool sendLayaway(Session& session, const LayawayJob& read, Tape& tape, const Table& kindFrom) {
    frameTrailer(tape, read.frame, read.job.format.cuts(), readRegisterCommands(session, read.job.registerCode),
                 kindFrom);
    return frameSend(session, read.frame, tape, read.job);
}

/// Which register lines a layaway sale receipt prints.
enum class RegisterLines {
    /// Address, phones and a rule but at register "0001".
    ButFirst,
    /// The same but at registers "0001" and "0007", the address after a blank.
    ButFirstAndSeventh,
    // Drops the address, the phones and the rule that closes them. The register's name does not
    // depend on this setting and prints whenever it is not empty.
    None,
};

/// What a layaway sale receipt of the four-column layout prints differently.
struct Layaway {
    // Both table names lack a default and must be given as a matching pair, since one identity is
    // used to search the two: faencaapar goes with fadetaapar, faencapar1 with fadetapar1.
    QString headers;
    QString lines;
    // Not enough by itself: the installation must also answer to layawayBanner.
    bool banner = false;
    // Concerns the company's address; the label before the register's address follows
    // registerLines.
    bool addressLabel = false;
    RegisterLines registerLines = RegisterLines::ButFirst;
    bool receiptTitle = false;
    // Comes before the " No." of titleLine, which brings its own blank, so a word ending in a
    // blank leaves two: "FACTURA  No.123".
    QString word;
    bool entryLine = false;
    bool seller = false;
    bool numberLine = false;
    /// The prices carry the line's tax, and the code its mark.
    bool taxed = false;
    // Affects only the printing of the two lines; the tax is summed either way.
    bool subtotalAndTax = true;
    bool payments = false;
    QString taxNote = QStringLiteral("I.V.A. INCLUIDO");
};

// Writes the sections in a fixed order, with the style switching single lines on or off or
// changing their wording. A new variant of this layout needs only another Layaway record, while a
// change made here reaches all the receipts that share it.
bool layawaySale(Session& session, const ReceiptCall& call, const Frame& frame, const Layaway& style) {
    const LayawayJob read = readLayaway(session, call, frame, style.headers, style.lines, true);
    const StandardJob& job = read.job;
    const Row& header = job.invoice.header;
    Tape tape;
    tape.commandLine(condensed);
    if (style.banner && session.fnc_eselcliente(layawayBanner))
        tape.line(QStringLiteral("***********RECIBO DE APARTADO***********"));
    // The banner carries the session's work date, the day of the reprint; the layaway's own date
    // follows in the title line.
    if (job.reprint)
        textLine(tape, "*****Reimpresion el: " + date(session.workDate()) + "*****");
    companyHead(tape, job.company, true);
    textLine(tape, (style.addressLabel ? "Direccion: " : "") + plain(job.company.address));
    tape.line(rule());
    if (!read.registerName.isEmpty())
        textLine(tape, read.registerName);
    if (style.registerLines != RegisterLines::None) {
        // Register "0001" never shows the block. At "0007" it shows under ButFirst but not under
        // ButFirstAndSeventh; at "0002" it shows under both.
        const bool shown = job.registerCode != "0001" &&
                           (style.registerLines == RegisterLines::ButFirst || job.registerCode != "0007");
        if (shown) {
            if (!read.registerAddress.isEmpty())
                textLine(tape,
                         (style.registerLines == RegisterLines::ButFirst ? "Direccion: " : " ") + read.registerAddress);
            if (!read.registerPhones.isEmpty())
                textLine(tape, "Telefono: " + read.registerPhones);
            // Belongs to the block and prints even if address and phones are both empty.
            tape.line(rule());
        }
    }
    if (style.receiptTitle)
        textLine(tape, "    **** RECIBO DE APARTADO ****");
    tape.line(rule());
    textLine(tape, titleLine(header, style.word));
    if (style.entryLine)
        textLine(tape, "No. Asiento   :" + field(header, "cnumasient").trimmed());
    textLine(tape, "Codigo Caja   :" + field(header, "ccodigocaj").trimmed());
    textLine(tape, "Nombre Cajero :" + field(header, "cnomusuari").trimmed());
    if (style.seller)
        textLine(tape, "Cod. Vendedor :" + field(header, "ccodvendor").trimmed());
    tape.line(rule());
    customerLines(tape, header, style.numberLine);
    tape.line(rule());
    tape.line(QStringLiteral("CT. DESCRIPCION        P/UNITAR. TOTAL"));
    tape.line(rule());
    // Sums the positive line taxes for the I.V.A. line, while the subtotal and total below are the
    // header's stored amounts. pirvon2Receipt takes its tax from the header instead.
    Decimal tax;
    for (const Row& line : job.invoice.lines) {
        const Decimal unit = line.number("npreciouni");
        const Decimal quantity = line.number("ncantidad");
        const Decimal lineTax = line.number("nmtoimpues");
        if (lineTax > Decimal())
            tax += lineTax;
        const Decimal shownTax = style.taxed ? lineTax : Decimal();
        // The description is cut to 11 characters and then padded back to 11, so the prices start
        // in the same column whatever its length.
        tape.line(countIn(quantity, 2) + " " + padded(field(line, "cdescprodu").left(11).trimmed(), 11) +
                  pictured(unit + shownTax, "9,999,999.99") + " " +
                  pictured(unit * quantity + shownTax, "9,999,999.99"));
        // The code has a line to itself. Padded to 15 and followed by a blank, it puts the tax
        // mark in column 17 on every item.
        const QString code = padded(field(line, "cnumproduc").left(15).trimmed(), 15);
        tape.line(style.taxed ? code + " " + (lineTax > Decimal() ? "*" : "") : code);
    }
    tape.line(QStringLiteral("          *** ULTIMA LINEA ***"));
    tape.line(rule());
    const QString labels(10, u' ');
    if (style.subtotalAndTax) {
        amountLine(tape, labels + "S/TOTAL", header.number("nmontoneto"));
        amountLine(tape, labels + "I.V.A.", tax);
    }
    amountLine(tape, labels + "T O T A L", header.number("nmontotota"));
    if (style.payments)
        layawayPayments(tape, read.payments);
    notices(tape, style.taxNote);
    // The payments go to the trailer even when the style does not print them.
    return sendLayaway(session, read, tape, read.payments);
}

// Fields left out keep their defaults: here the register block shows except at "0001", prices are
// without added tax, subtotal and tax print, and payments do not. Designated initialisers must
// follow the order in which the struct declares its fields.
const Layaway tavorin2{.headers = "faencaapar",
                       .lines = "fadetaapar",
                       .banner = true,
                       .addressLabel = true,
                       .word = "FACTURA ",
                       .entryLine = true,
                       .numberLine = true};
// Reads the same pair of tables as pirvon, but goes straight from the items to the total, without
// the subtotal and tax lines.
const Layaway tavorin3{.headers = "faencapar1",
                       .lines = "fadetapar1",
                       .registerLines = RegisterLines::ButFirstAndSeventh,
                       .receiptTitle = true,
                       .word = "COMPROBANTE ",
                       .seller = true,
                       .taxed = true,
                       .subtotalAndTax = false,
                       .payments = true,
                       .taxNote = "(*)I.V.A. INCLUIDO"};
const Layaway pirvon{.headers = "faencapar1",
                     .lines = "fadetapar1",
                     .registerLines = RegisterLines::None,
                     .receiptTitle = true,
                     .word = "RECIBO ",
                     .seller = true,
                     .taxed = true,
                     .payments = true,
                     .taxNote = "(*)I.V.A. INCLUIDO"};

/// The routine of one row of the table.
template <const Layaway& row>
bool layawaySaleOf(Session& session, const ReceiptCall& call, const Frame& frame) {
    // The template argument is a reference to the record, which gives each style its own function
    // with the signature the registry expects. The record must have static storage, and its fields
    // are read when the receipt runs.
    return layawaySale(session, call, frame, row);
}

// The layaway's sale receipt.
NIVAR_RECEIPT("Tavorin2", layawaySaleOf<tavorin2>,
              .frame = Frame{.absoluteIdentity = true, .condensedLine = true, .trailer = Trailer::A});

// The layaway's voucher, at prices with tax, with its seller and its payments.
NIVAR_RECEIPT("Tavorin3", layawaySaleOf<tavorin3>,
              .frame = Frame{.absoluteIdentity = true, .condensedLine = true, .trailer = Trailer::B});

// The layaway's receipt, at prices with tax, with its seller and its payments, without the register's lines.
NIVAR_RECEIPT("PIRVON", layawaySaleOf<pirvon>,
              .frame = Frame{.absoluteIdentity = true, .condensedLine = true, .trailer = Trailer::B});

// Has its own body because the items are laid out differently: code, quantity and unit price on
// one line, the description on the next, and no line total. Discount and tax come from the header.
bool pirvon2Receipt(Session& session, const ReceiptCall& call, const Frame& frame) {
    const LayawayJob read = readLayaway(session, call, frame, "faencapar1", "fadetapar1", true);
    const StandardJob& job = read.job;
    const Row& header = job.invoice.header;
    Tape tape;
    tape.commandLine(condensed);
    if (job.reprint)
        textLine(tape, "*****Reimpresion el: " + date(session.workDate()) + "*****");
    companyHead(tape, job.company, false);
    tape.line(rule());
    textLine(tape, titleLine(header, "FACTURA "));
    tape.line(rule());
    customerLines(tape, header, true);
    tape.line(rule());
    tape.line(QStringLiteral("ARTICULO        CANT.    PRECIO"));
    tape.line(rule());
    // The quantity has three places here, so 100 still prints and 1000 becomes "***".
    for (const Row& line : job.invoice.lines) {
        tape.line(padded(field(line, "cnumproduc"), 15) + "  " + countIn(line.number("ncantidad"), 3) + " " +
                  pictured(line.number("npreciouni"), "9,999,999.99") + " ");
        tape.line(field(line, "cdescprodu").left(36));
    }
    tape.line(rule());
    const Decimal tax = header.number("nmontoimpu");
    amountLine(tape, " SubTotal", header.number("nmontoneto"));
    amountLine(tape, " Descuento", header.number("nmontodesc"));
    // The explicit QString is needed: the conditional yields a plain character pointer, and two of
    // those cannot be added.
    amountLine(tape, (tax > Decimal() ? "*" : "") + QString("I.V.A."), tax);
    amountLine(tape, " Total", header.number("nmontotota"));
    tape.line();
    layawayPayments(tape, read.payments);
    textLine(tape, "Vendedor  :" + field(header, "ccodvendor").trimmed());
    textLine(tape, "Codigo Caja   :" + field(header, "ccodigocaj").trimmed());
    textLine(tape, "Nombre Cajero :" + field(header, "cnomusuari").trimmed());
    // The keys run from layaway_authorisation_1 to layaway_authorisation_4, and each puts one line
    // on the tape, whatever its text.
    for (int line = 1; line <= 4; ++line)
        tape.line(centredIn(ownText(session, "layaway_authorisation_" + QString::number(line)), 40, 40));
    return sendLayaway(session, read, tape, read.payments);
}
// The layaway's invoice with the code first, its discount and tax, its payments and the tax office's authorisation.
NIVAR_RECEIPT("PIRVON2", pirvon2Receipt,
              .frame = Frame{.absoluteIdentity = true, .condensedLine = true, .trailer = Trailer::A});

// Works from the caller's payment lines and the header's balance. It asks for no register row,
// since it prints none of the register's texts, and it starts without the condensed command that
// the sale receipts send.
bool layawayPaymentReceipt(Session& session, const ReceiptCall& call, const Frame& frame) {
    const LayawayJob read = readLayaway(session, call, frame, "faencaapar", "fadetaapar", false);
    const StandardJob& job = read.job;
    const Row& header = job.invoice.header;
    const Company& company = job.company;
    Tape tape;
    if (job.reprint) {
        tape.line(rule());
        textLine(tape, "*****Reimpresion el: " + date(session.workDate()) + "*****");
        tape.line(rule());
    }
    centredLine(tape, QStringLiteral("RECIBO DE APARTADO"));
    tape.line();
    centredLine(tape, plain(company.detail).left(36).toUpper());
    centredLine(tape, plain(company.tradeName).left(36).toUpper());
    textLine(tape, "Telefono:" + plain(company.phone).trimmed());
    textLine(tape, "C.J. " + plain(company.storedLegalId));
    textLine(tape, "Direccion: " + plain(company.address));
    tape.line(rule());
    textLine(tape, titleLine(header, "RECIBO DE APARTADO FACTURA"));
    textLine(tape, "Cajero:" + field(header, "cnomusuari").trimmed());
    tape.emptyLines(2);
    tape.line(rule());
    tape.line(QStringLiteral("CT. DESCRIPCION    P/UNITAR. T O T A L"));
    tape.line(rule());
    for (const Row& line : job.invoice.lines) {
        // The quantity as item lines write it: decimals first; a whole part that does not fit stands whole.
        QString quantity;
        // Drops decimals until the text fits five characters: 12.5 fits at once as "12.50", while
        // 100 goes from "100.00", which is six, to "100.0". The width of 24 only gives the number
        // room before trimming.
        for (int decimals = 2; decimals >= 0; --decimals) {
            quantity = fixedWidth(line.number("ncantidad"), 24, decimals).trimmed();
            if (quantity.size() <= 5)
                break;
        }
        tape.line(rightIn(quantity, 5) + " " + padded(field(line, "cdescprodu").left(14).trimmed(), 14) +
                  pictured(line.number("npreciouni"), "99,999.99") + " " +
                  padded(field(line, "cnumproduc").left(15).trimmed(), 15));
    }
    tape.line(QStringLiteral("          *** ULTIMA LINEA ***"));
    tape.line(rule());
    amountLine(tape, QString(10, u' ') + "T O T A L", header.number("nmontotota"));
    tape.line(rule());
    // The payment is what the caller's lines apply; the balance before it is the new one less the payment.
    const Decimal payment = read.payments.sum("nmontoapli");
    const Decimal balance = header.number("nmontosaldo");
    // The stored balance must already include this payment when the receipt prints. With a stored
    // balance of 7,000 and payments of 3,000, the lines show 10,000 before, 3,000 paid and 7,000
    // now.
    amountLine(tape, " MONTO SALDO ANTERIOR ", balance - payment);
    amountLine(tape, " MONTO ABONO", payment);
    amountLine(tape, " MONTO NUEVO SALDO", balance);
    tape.line(rule());
    tape.blankLines(1);
    notices(tape, "I.V.A. INCLUIDO");
    for (int line = 0; line < 3; ++line)
        tape.line(QString(33, u' '));
    return sendLayaway(session, read, tape, read.payments);
}
// The receipt of a payment on a layaway, with the balance before and after it.
NIVAR_RECEIPT("COMPROFACAPATAVORIN", layawayPaymentReceipt, .frame = Frame{.absoluteIdentity = true});

} // namespace
} // namespace nivar::receipt
