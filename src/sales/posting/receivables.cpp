/*
 * Opens a client's receivable with its instalment plan, cancels one that is still untouched, works
 * out terms and checks that a written entry balances. A credit payment comes in through
 * actualizar_cxc, which builds the request and hands it to Creditos::crear; that picks the number,
 * writes the receivable and its plan, and debits the line's account where the sale has an entry. A
 * refusal can come after rows are already written, so the caller's transaction has to take them
 * back. getplazo stands apart: it calculates from its arguments alone.
 */
#include "sales/posting/receivables.h"

#include "base/texts.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "sales/posting/sale_posting.h"

namespace nivar {
namespace {

constexpr int daysPerMonth = 30;

} // namespace

// The number holds good only within the transaction that keeps the client's row locked, so crear
// has to insert the receivable in that same transaction.
QString Creditos::numberFor(const ReceivableRequest& request, const Row& line) {
    const Connection& db = session_.db;
    // Numbers are unique per client: holding the client makes another register numbering for it wait.
    db.query(dialect::locked(Sql("select cidcliente from ccclientes where cidcliente = :client order by cidcliente",
                                 {{"client", request.cidcliente}})));
    QString number = request.cctacobrar.trimmed();
    // A line of kind "F" keeps the offered number. Any other line counts on from the client's
    // highest number, cancelled receivables included, since anular_credito leaves their rows in
    // place.
    if (line.text("ctipoconce") != u"F") {
        qint64 highest = 0;
        for (const Row& row : db.query("select cctacobrar from cccreditos where cidcliente = :client",
                                       {{"client", request.cidcliente}})) {
            bool numeric = false;
            // Text that is not a number converts to 0 and so cannot win: "12", "A7" and "30" lead
            // to 31, and a client without receivables starts at 1.
            highest = std::max(highest, row.text("cctacobrar").toLongLong(&numeric));
        }
        number = QString::number(highest + 1);
    }
    refuseIf(db.has("cccreditos", {{"cctacobrar", number}, {"cidcliente", request.cidcliente}}),
             stop("La cuenta por cobrar " + number + " ya existe para el cliente " + request.cidcliente + "."));
    return number;
}

QString Creditos::crear(const ReceivableRequest& request, JournalLines* entry, Decimal exchangeRate) {
    const Connection& db = session_.db;
    const std::optional<Row> line = db.find("cclineas", {{"cidlinea", request.cidlinea}});
    refuseIf(!line, stop("No existe la línea de cuentas por cobrar " + request.cidlinea + "."));
    const QString number = numberFor(request, *line);

    // A term of 0 or less becomes one instalment, which also keeps the division below from
    // dividing by zero.
    const int term = std::max(request.nplazo, 1);
    const Decimal amount = request.nmtoinicia.rounded(2);
    const Decimal instalment = request.ncuota > 0 ? request.ncuota.rounded(2) : (amount / term).rounded(2);
    const int period = std::max(int(db.value("select ndiasxperi from ccfrecuenc where cfrecupago = :frequency",
                                             {{"frequency", request.cfrecupago}})
                                        .integer()),
                                0);
    // A frequency without a positive number of days counts as 30: three instalments then fall due
    // 30, 60 and 90 days after the first day.
    const int days = period > 0 ? period : daysPerMonth;
    std::vector<Values> plan;
    Decimal planned;
    // The dues add up to the amount exactly. 100 in 3 gives 33.33, 33.33 and 33.34. With a
    // requested instalment of 40 in 4, the minimum stops at what is left: 40, 40, 20 and 0.
    for (int each = 1; each <= term; ++each) {
        // The last instalment takes what the rounding left.
        const Decimal due = each < term ? std::min(instalment, amount - planned) : amount - planned;
        planned += due;
        plan.push_back({{"cctacobrar", number},
                        {"cidcliente", request.cidcliente},
                        {"ncuotainic", due},
                        {"dfechafina", request.dfechainic.addDays(qint64(days) * each)}});
    }

    // Balance and initial amount start equal and the state starts as "N"; anular_credito reads
    // this combination as "nothing paid". The end date is the due date of the plan's last
    // instalment.
    db.insert("cccreditos", {{"cidcliente", request.cidcliente},
                             {"nsaldoactu", amount},
                             {"cctacobrar", number},
                             {"cidlinea", request.cidlinea},
                             {"cestadoact", "N"},
                             {"ctipasient", request.entry.ctipasient},
                             {"cnumasient", request.entry.cnumasient},
                             {"dfechafina", request.dfechainic.addDays(qint64(days) * term)},
                             {"nconsdocum", nconsdocum},
                             {"cobservaci", request.cobservaci},
                             {"ntasainter", request.ntasainter},
                             {"cfrecupago", request.cfrecupago},
                             {"ncuota", instalment},
                             {"nplazo", term},
                             {"nmtoinicia", amount},
                             {"npreciouni", request.npreciouni},
                             {"ncantcarne", request.ncantcarne},
                             {"nnumperson", request.nnumperson},
                             {"nmtorefund", request.nmtorefund},
                             {"nmtodesemb", request.nmtodesemb.rounded(2)},
                             {"dfechainic", request.dfechainic},
                             {"ctipodesem", request.ctipodesem},
                             {"cctabancar", request.cctabancar},
                             {"ccuentacon", request.ccuentacon},
                             {"nformapago", request.nformapago},
                             {"cnumdocume", request.cnumdocume}});
    db.insertAll("ccplanpago", plan);

    // The account matters only when there is an entry to debit, so a line without one is refused
    // only here, after both inserts.
    if (entry) {
        const QString account = line->text("ccuentacon").trimmed();
        refuseIf(account.isEmpty(),
                 stop("Debe definirse la cuenta contable de la línea de cuentas por cobrar " + request.cidlinea + "."));
        entry->debit(account, amount, "Factura No. " + request.cnumdocume).convertAt(exchangeRate);
    }
    return number;
}

// The row is locked before it is judged, so a payment made at another register cannot slip in
// between the check and the update.
void Creditos::anular_credito(const QString& client, const QString& number) {
    const Connection& db = session_.db;
    const Values key{{"cctacobrar", number}, {"cidcliente", client}};
    const std::optional<Row> receivable = db.row(dialect::locked(
        "select nsaldoactu, nmtoinicia, cestadoact from cccreditos" + where(equal(key)) + " order by cctacobrar"));
    refuseIf(!receivable, stop("No existe la cuenta por cobrar " + number + " del cliente " + client + "."));
    // A balance that differs from the initial amount shows a payment. The state check also refuses
    // a second cancellation, because the first one leaves "A".
    refuseIf(receivable->number("nsaldoactu") != receivable->number("nmtoinicia") ||
                 receivable->text("cestadoact") != u"N",
             stop("La cuenta por cobrar " + number + " ya tiene pagos aplicados; no es posible anularla."));
    // The receivable stays as a cancelled row with no balance, and only its instalments are
    // deleted.
    db.update("cccreditos", {{"cestadoact", "A"}, {"nsaldoactu", 0}}, key);
    db.remove("ccplanpago", key);
}

int getplazo(Decimal amount, Decimal rate, Decimal instalment, int dayBase, int periodDays, const QString& method,
             QString* message) {
    const auto say = [&](const QString& text) {
        if (message)
            *message = text;
        return -1;
    };
    // The rate of one period, as a fraction: 36 % a year on a base of 360 days gives 0.03 for 30
    // days. Without a day base no interest is counted.
    const Decimal periodic = dayBase > 0 ? rate / 100 / dayBase * periodDays : Decimal();
    if (method == u"ST") {
        if (instalment <= 0)
            return amount > 0 ? say("La cuota es muy pequeña para este monto.") : 0;
        // Rounds up, so that a remainder gets an instalment of its own: 100 in instalments of 30
        // is 3.33, hence 4.
        const Decimal quotient = amount / instalment;
        const Decimal whole = quotient.rounded(0);
        return int((quotient > whole ? whole + 1 : whole).toInteger());
    }
    if (method == u"CN") {
        Decimal principal = amount;
        int count = 0;
        // Plays the loan through period by period. With 100 at 0.01 and an instalment of 60, the
        // first pays 1 of interest and 59 of principal; the 41 left cost 41.41 and fit in the
        // second, so the answer is 2.
        while (principal > 0) {
            if (principal * (1 + periodic) <= instalment)
                return count + 1;
            principal -= instalment - principal * periodic;
            // An instalment that does not exceed the first period's interest never lowers the
            // principal; without this check the loop would not end.
            if (principal >= amount)
                return say("La cuota es muy pequeña para este monto.");
            ++count;
        }
        return count;
    }
    if (method == u"CD")
        return say("Cuando el tipo de cuota de la línea es descendente debe incluir el plazo..");
    if (method == u"CF") {
        // Interest is the same in each period, on the full amount: 1200 at 0.01 costs 12, so an
        // instalment of 112 repays 100 each time and gives 12. The count goes to the nearest whole
        // number. An instalment that leaves 0.01 or less for principal answers -1 without a
        // message.
        const Decimal interest = (amount * periodic).rounded(2);
        if (instalment - interest <= Decimal::parse(u"0.01").value())
            return -1;
        return int((amount / (instalment - interest)).rounded(0).toInteger());
    }
    return 0;
}

// Reads the lines already written, so the entry's lines must be stored first. The difference is
// rounded to cents: 0.004 passes, 0.01 is refused.
void verificar_asiento(const Statements& db, const EntryKey& entry) {
    const Decimal imbalance = explaining(stop("Se produjo una inconsistencia validando el asiento contable."),
                                         [&] { return writtenImbalance(db, entry).rounded(2); });
    refuseIf(!imbalance.isZero(), stop("Por alguna razón el asiento contable está descuadrado, no es posible aplicar "
                                       "la factura, verifique la información e intente nuevamente."));
}

QString actualizar_cxc(SalePosting& sale, const PaymentLine& payment) {
    Session& session = sale.session;
    const QString invoice = sale.reference();
    const Value kind =
        session.db.orSay(stop("Se produjo una inconsistencia cargando el Tipo de Consecutivo de la Línea."))
            .value("select ctipoconce from cclineas where cidlinea = :line", {{"line", payment.ccodigolin.trimmed()}});
    // Outside kind "F" the receivable gets a number of its own, so the note is what names the
    // invoice. The draft's notes follow after a comma; with neither, a single blank is stored.
    const QString own = kind.text() == u"F" ? QString() : "Cuenta generada por compra de factura " + invoice;
    const QString notes = sale.draft.header.cnotadocum.trimmed();
    QString note = own.isEmpty() ? notes : own + (notes.isEmpty() ? QString() : ", " + notes);
    if (note.isEmpty())
        note = " ";

    Creditos creditos(session);
    creditos.nconsdocum = sale.posted.nconsdocum;
    // The instalment is left unset, so crear divides the amount by the term. The offered number
    // counts only for lines of kind "F".
    const ReceivableRequest request{.cidcliente = sale.customer(),
                                    .cctacobrar = invoice,
                                    .cidlinea = payment.ccodigolin.trimmed(),
                                    .cobservaci = note.left(500),
                                    .cfrecupago = payment.cfrecupago,
                                    .nplazo = payment.nnumepagos,
                                    .nmtoinicia = payment.nmontoapli,
                                    .nnumperson = payment.nnumperson,
                                    .nmtodesemb = payment.nmontoapli,
                                    .dfechainic = session.workDate(),
                                    .ctipodesem = "FACTURACION",
                                    .cctabancar = " ",
                                    .ccuentacon = " ",
                                    .nformapago = 4,
                                    .entry = sale.posted.entry,
                                    .cnumdocume = invoice};
    return explaining(stop("{error}\nNo fue posible crear la cuenta por cobrar."), [&] {
        if (!sale.hasEntry())
            return creditos.crear(request);
        // Read here only for the exchange rate of the line's account. A missing line gets the rate
        // 1, which is never used, because crear then refuses the line itself.
        const std::optional<Row> line = session.db.find("cclineas", {{"cidlinea", request.cidlinea}});
        const Decimal rate = line ? sale.rateFor(line->text("ccuentacon")) : Decimal(1);
        return creditos.crear(request, &sale.entry, rate);
    });
}

} // namespace nivar
