#include "core/server_time.h"
#include "core/session_core.h"
#include "receipts/job.h"
#include "receipts/registry.h"

#include "base/picture.h"
#include "base/texts.h"
#include "output/text_pieces.h"

#include <map>

/// The commissary's vouchers: no company heading, the lines in groups by kind of product (the cafeteria's first,
/// then the commissary's), each with its total, and the totals of the document. The second voucher prices the lines
/// by their cost, shows each group's extraordinary quota, the payments and a signature, and logs the quotas once.
namespace nivar::receipt {
namespace {

const QString quotaLogRoutine = QStringLiteral("USP_INS_IngresarBitacoraCuotasRaziz");

/// What the two vouchers differ in.
struct CommissaryVariant {
    /// The extraordinary quotas, the payment block, the signature and the quota log.
    bool quotas = false;
};

/// How the second voucher prices its lines: at their cost plus tax, or at their sale price for a document that
/// the association lists as priced so.
enum class Pricing { Cost, Price };

QString masked(Decimal amount) {
    return pictured(amount, "999,999.99").trimmed();
}

/// To four decimals, then the third and fourth dropped rather than rounded into the second.
Decimal cutToCents(Decimal amount) {
    return amount.rounded(4).truncated(2);
}

struct VoucherLine {
    Row line;
    QString kind;
    Decimal tax;
    Decimal replacementCost;
};

/// The invoice's lines whose product still exists, with its kind and its tax and replacement cost as they are now,
/// the cafeteria's first and otherwise in their order.
std::vector<VoucherLine> voucherLines(Session& session, const Table& lines) {
    std::vector<Value> codes;
    for (const Row& line : lines)
        codes.push_back(line.text("cnumproduc"));
    std::map<QString, Row> products;
    if (!codes.empty())
        for (const Row& product :
             session.db.orSay({"{error}", Icon::Stop, "Mensaje del sistema"})
                 .query("select cnumproduc, ccafeteria, nimpuestos, npreciorea from inproducto where cnumproduc in "
                        "(:codes)",
                        {{"codes", codes}}))
            products.emplace(product.text("cnumproduc").trimmed(), product);
    std::vector<VoucherLine> found;
    for (const Row& line : lines) {
        const auto product = products.find(line.text("cnumproduc").trimmed());
        if (product != products.end())
            found.push_back({line, product->second.text("ccafeteria").trimmed(), product->second.number("nimpuestos"),
                             product->second.number("npreciorea")});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const VoucherLine& a, const VoucherLine& b) { return a.kind > b.kind; });
    return found;
}

/// A group's heading and the words of its total: the cafeteria's, the commissary's, or none for any other kind.
QString groupName(const QString& kind) {
    return kind == "S" ? QStringLiteral("CAFETERIA") : kind == "N" ? QStringLiteral("COMISARIATO") : QString();
}

/// The product line: the quantity, the description beside the unit price while both fit in 22 columns, and the
/// amount; what does not fit follows on lines of its own.
void productLine(Tape& tape, Decimal quantity, const QString& description, const QString& unitPrice,
                 const QString& amount) {
    const QString count = centered(wholeQuantity(quantity).left(4), 5);
    const QString line = rightIn(amount, 11);
    if (description.size() + unitPrice.size() <= 22) {
        tape.line(count + " " + description + " " + rightIn(unitPrice, 22 - int(description.size())) + line);
        return;
    }
    qsizetype cut = -1;
    for (qsizetype blank = description.indexOf(' '); blank >= 0; blank = description.indexOf(' ', blank + 1)) {
        if (blank + unitPrice.size() > 22)
            break;
        cut = blank;
    }
    QString rest = description;
    if (cut >= 0) {
        const QString part = description.left(cut);
        tape.line(count + " " + part + " " + rightIn(unitPrice, 22 - int(part.size())) + line);
        rest = description.mid(cut + 1);
    } else {
        tape.line(count + "  " + rightIn(unitPrice, 22) + line);
    }
    for (const QString& piece : fnc_cadenatrozos(rest, 34))
        tape.line("      " + piece);
}

/// A group's total and its extraordinary quota, as the second voucher closes it; the last group's say so.
void quotaClose(Tape& tape, const QString& kind, Decimal total, Decimal quota, bool last) {
    const Tape::CountedAs close(tape, 2);
    if (kind == "S") {
        tape.line((last ? "TOTAL CAFETERIA " : "Total CAFETERIA ") + rightIn(masked(total), 24));
        tape.line(QStringLiteral("Cuota Extraordinaria"));
        tape.line(last ? "   CAFETERIA:" + rightIn(masked(quota), 21) : "   CAFETERIA: " + rightIn(masked(quota), 11));
    } else if (kind == "N") {
        tape.line((last ? "TOTAL COMISARIATO " : "Total COMISARIATO ") + rightIn(masked(total), 22));
        tape.line(QStringLiteral("Cuota Extraordinaria"));
        tape.line(last ? "   COMISARIATO:" + rightIn(masked(quota), 10)
                       : "   COMISARIATO: " + rightIn(masked(quota), 11));
    }
}

struct Quotas {
    Decimal cafeteria;
    Decimal commissary;
};

/// The groups of lines, each with its heading, its lines and its close; the second voucher's quotas by kind.
Quotas lineGroups(Tape& tape, const std::vector<VoucherLine>& lines, const CommissaryVariant& variant,
                  Pricing pricing) {
    Quotas quotas;
    for (std::size_t first = 0; first < lines.size();) {
        const QString kind = lines[first].kind;
        std::size_t end = first;
        while (end < lines.size() && lines[end].kind == kind)
            ++end;
        {
            const Tape::CountedAs heading(tape, 1);
            if (!groupName(kind).isEmpty())
                tape.line(groupName(kind));
        }
        Decimal total;
        Decimal quota;
        for (std::size_t at = first; at < end; ++at) {
            const Row& line = lines[at].line;
            const Decimal quantity = line.number("ncantidad");
            const Decimal price = line.number("npreciouni");
            const Decimal cost = line.number("nmontocost");
            const Decimal tax = lines[at].tax;
            Decimal unit;
            if (!variant.quotas)
                unit = cutToCents(price + price * tax / 100);
            else if (pricing == Pricing::Cost)
                unit = cutToCents(cost + cost * tax / 100);
            else
                unit = cutToCents(price);
            const Decimal amount = cutToCents(quantity * unit);
            total += variant.quotas && pricing == Pricing::Price ? quantity * unit : amount;
            if (pricing == Pricing::Cost) {
                quota += (price - cost) * quantity;
            } else {
                const Decimal base = lines[at].replacementCost != Decimal() ? lines[at].replacementCost : cost;
                quota += line.number("npreciotot") - (base * quantity + (base * quantity * tax / 100).rounded(2));
            }
            productLine(tape, quantity, plain(line.text("cdescprodu")), masked(unit), masked(amount));
        }
        if (variant.quotas) {
            quotaClose(tape, kind, total, quota, end == lines.size());
            if (kind == "S")
                quotas.cafeteria = quota;
            else if (kind == "N")
                quotas.commissary = quota;
        } else {
            const Tape::CountedAs close(tape, 1);
            if (kind == "S")
                tape.line("Total CAFETERIA " + rightIn(masked(total), 24));
            else if (kind == "N")
                tape.line("Total COMISARIATO " + rightIn(masked(total), 22));
        }
        first = end;
    }
    return quotas;
}

/// The first voucher's totals: each label centred in 25 columns, and the total again under the way it was paid.
void documentTotals(Tape& tape, const Row& header, const Table& payments) {
    const Tape::CountedAs totals(tape, 3);
    const auto total = [&](const QString& label, Decimal amount) {
        tape.line(centered(label, 25) + rightIn(masked(amount), 15));
    };
    const Decimal discount = header.number("nmontodesc");
    total("Subtotal sin IVA", header.number("nmontoneto"));
    total("(-)Descuento", discount > Decimal() ? discount : Decimal());
    total("(+)IVA", header.number("nmontoimpu"));
    total("TOTAL", header.number("nmontotota"));
    const QString kind = payments.empty() ? QString() : payments.front().text("ccodformpa").trimmed();
    total(kind == "99" ? "Total CREDITO" : kind == "01" ? "Total CONTADO" : "Total OTRA", header.number("nmontotota"));
}

/// The second voucher's totals, its payments with the cash received and the change, and the associate's signature.
void valeTotals(Tape& tape, const Row& header, const Table& payments, Pricing pricing) {
    {
        const Tape::Uncounted totals(tape);
        const Decimal net = header.number("nmontoneto");
        const Decimal discount = header.number("nmontodesc");
        tape.line("Subtotal" + rightIn(masked(pricing == Pricing::Cost ? net + header.number("nmontoimpu") : net), 32));
        tape.line("(-)Descuento Asociado" + rightIn(masked(discount > Decimal() ? discount : Decimal()), 19));
        tape.line("(+)IVA" + rightIn(masked(header.number("nmontoimpu")), 34));
        tape.line("TOTAL DEL VALE" + rightIn(masked(header.number("nmontotota")), 26));
    }
    static const std::map<QString, std::pair<QString, int>> listed = {{"99", {"TOTAL CREDITO", 27}},
                                                                      {"01", {"TOTAL CONTADO", 27}},
                                                                      {"98", {"TOTAL AHORRO", 25}},
                                                                      {"03", {"TOTAL TARJETA", 25}},
                                                                      {"04", {"TOTAL TARJETA", 25}}};
    Decimal received;
    Decimal change;
    for (const Row& payment : payments) {
        const Tape::CountedAs line(tape, 1);
        const QString form = payment.text("ccodformpa").trimmed();
        if (const auto shown = listed.find(form); shown != listed.end())
            tape.line(shown->second.first + rightIn(masked(payment.number("nmontoapli")), shown->second.second));
        if (form == "01") {
            received += payment.number("nmontoreci");
            change += payment.number("nmontoreci") - payment.number("nmontoapli");
        }
    }
    tape.line("EFECTIVO RECIBIDO" + rightIn(masked(received), 23));
    tape.line("CAMBIO" + rightIn(masked(change), 34));
    tape.blankLines(2);
    tape.line(QString(42, u'_'));
    tape.line(QStringLiteral("              Firma Asociado:  "));
    tape.blankLines(1);
}

/// The document's number as stored, trimmed, and its register: a priced document, and a quota log, are the
/// document's wherever it is printed.
struct DocumentKey {
    QString number;
    QString registerCode;
};
DocumentKey documentKey(const Row& header) {
    return {header.text("cnumdocume").trimmed(), header.text("ccodigocaj").trimmed()};
}

Pricing pricingOf(Session& session, const Row& header) {
    if (!session.catalogue.fnc_existecampotabla("incateprod", "ccuencuota") ||
        !session.catalogue.fnc_existecampotabla("fafadodesc", "cnumdocume"))
        return Pricing::Cost;
    const DocumentKey key = documentKey(header);
    return session.db.orSay({"{error}", Icon::Stop, "Mensaje del sistema"})
                   .has("fafadodesc", {{"cnumdocume", key.number}, {"ccodigocaj", key.registerCode}})
               ? Pricing::Price
               : Pricing::Cost;
}

/// Logs the document's quotas once, each with two decimals: the count and the call are one transaction, and the routine
/// inserts only what is not logged yet, so that two workstations printing the document at once log it once.
void logQuotas(Session& session, const Row& header, const QString& card, const QString& name, const Quotas& quotas) {
    if (!session.catalogue.fnc_existecampotabla("facuotaext", "cnumdocume"))
        return;
    const DocumentKey key = documentKey(header);
    const Statements reads = session.db.orSay({"{error}", Icon::Stop, "Mensaje del sistema"});
    Transaction logging(session.db);
    const Value logged = reads.value("select count(*) from facuotaext where cyaimprime = 'S' and cnumdocume = "
                                     ":number and ccodigocaj = :register",
                                     {{"number", key.number}, {"register", key.registerCode}});
    if (logged.number() == Decimal())
        reads.call(quotaLogRoutine,
                   {key.registerCode, key.number, card, name, date(header.date("dfechacrea")),
                    quotas.cafeteria.toString(2), quotas.commissary.toString(2), header.text("cnumasient").trimmed()});
    logging.commit();
}

bool commissaryVoucher(Session& session, const ReceiptCall& call, const CommissaryVariant& variant) {
    const bool reprint = call.tbreimpresion;
    const JobSource both = JobSource::CurrentOrHistory;
    const StandardJob job = readStandardJob(
        session, call,
        withoutElectronicUnderSystemMessage.from(reprint && !call.plcc_raziz ? both : JobSource::Current,
                                                 reprint ? both : JobSource::Current));
    const Row& header = job.invoice.header;
    const Statements reads = session.db.orSay({"{error}", Icon::Stop, "Mensaje del sistema"});
    const QString registerName = plain(reads
                                           .value("select cnombrecaj from facajas where ccodigocaj = :register",
                                                  {{"register", header.text("ccodigocaj")}})
                                           .text());
    const QString cashier = plain(readUserName(session, header.text("ccodigousu"), "Mensaje del sistema"));
    const QString associate = header.text("cidasociad").trimmed();
    const QString card = associate.isEmpty()
                             ? QString()
                             : plain(reads
                                         .value("select ccarneaso from asmaestras where cidasociad = :associate",
                                                {{"associate", associate}})
                                         .text());
    const std::vector<VoucherLine> lines = voucherLines(session, job.invoice.lines);
    const Pricing pricing = variant.quotas ? pricingOf(session, header) : Pricing::Cost;

    // The voucher counts its own lines from 0, some blocks as a fixed number.
    Tape tape;
    tape.line(QStringLiteral("----"));
    tape.line();
    if (reprint)
        tape.line(centered("**Reimpresión el: " + date(session.workDate()) + "**", 40));
    tape.line(centered(registerName, 40));
    tape.line(centered("Ticket No." + documentNumber(header.text("cnumdocume")), 40));
    tape.line(centered(QStringLiteral("Fecha y Hora"), 40));
    // The time is the voucher's own twelve-hour text; no setting of the session changes.
    tape.line(centered(date(session.workDate()) + " " + timeOfDay(serverNow(session)), 40));
    tape.line(centered("Cajero: " + cashier, 40));
    tape.line("Código Asociado: " + card);
    const QString name = "Nombre: " + plain(header.text("cnombrecli"));
    if (name.size() <= 40) {
        tape.line(name);
    } else {
        const QStringList pieces = fnc_cadenatrozos(name, 40, "J");
        const Tape::CountedAs nameLines(tape, std::max<int>(1, int(pieces.size())));
        for (const QString& piece : pieces)
            tape.line(piece.trimmed());
    }
    tape.line(rule());
    tape.line(QStringLiteral("Cant. Descripción   Prec.Unit  Total Lin"));
    tape.line(rule());
    const Quotas quotas = lineGroups(tape, lines, variant, pricing);
    tape.line(rule());
    if (variant.quotas)
        valeTotals(tape, header, job.invoice.payments, pricing);
    else
        documentTotals(tape, header, job.invoice.payments);

    // Logged once the voucher is written, before the printer is chosen: also when the user then chooses none.
    const auto log = [&] { logQuotas(session, header, card, name, quotas); };
    return finish(session, job, tape,
                  {.drawer = Drawer::None, .beforePrinting = variant.quotas ? std::function<void()>(log) : nullptr});
}

bool bumegVoucher(Session& session, const ReceiptCall& call) {
    return commissaryVoucher(session, call, {});
}
// The commissary voucher by groups of products.
NIVAR_RECEIPT("BUMEG", bumegVoucher);

bool bumeg2Voucher(Session& session, const ReceiptCall& call) {
    return commissaryVoucher(session, call, {.quotas = true});
}
// With the extraordinary quotas, the payments and the signature, and the quotas logged once.
NIVAR_RECEIPT("BUMEG2", bumeg2Voucher);

} // namespace
} // namespace nivar::receipt
