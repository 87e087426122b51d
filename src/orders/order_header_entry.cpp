/*
 * Fills the order's header as the user enters it and keeps the figures that line entry reads from
 * the same object. Entering a client sets the exemption flag and percentage, which exemptTax turns
 * into a product's tax rate when loadProduct runs, so the client has to be in place before the
 * products are loaded. Choosing a different credit line resets the available credit, and
 * computeAvailability has to run again before validarItem can compare a line with it. Refusals
 * throw, while a message told through session_.user does not by itself stop the entry.
 */
#include "orders/order_entry.h"

#include "core/errors.h"
#include "core/session_core.h"
#include "core/user.h"
#include "credit/availability.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "orders/order_entry_parts.h"

/// The order's header fields: the client with its exemption and its promissory-note availabilities, the deposit, the
/// notes, the credit line and its availability, the validity, the price list and the guide.
namespace nivar {
namespace {

/// Installations whose exempt clients pay the general rate less their exemption on lightly taxed products.
NIVAR_QUIRK(generalRateExemption, "0118", "0336");

/// An associate's name as the suite keeps it: three fixed parts of 12, 12 and 18 characters.
QString associateName(const QString& stored) {
    // Cuts at fixed positions and strips just the trailing padding of each part: "AB" and "CD",
    // padded to 12 characters each, followed by "EF" give "AB CD EF". An empty middle part leaves
    // two spaces in a row, as the final trim reaches the ends alone.
    QStringList parts;
    for (const auto& [from, size] : {std::pair{0, 12}, {12, 12}, {24, 18}}) {
        const QString part = stored.mid(from, size);
        QString trimmed = part;
        while (trimmed.endsWith(' '))
            trimmed.chop(1);
        parts << trimmed;
    }
    return parts.join(' ').trimmed();
}

} // namespace

void OrderEntry::enterClient(const QString& typed) {
    header_.cidasociad = typed.trimmed();
    // The previous client's exemption goes before the first read, so an early return or a refusal
    // further down cannot leave it applied to the new identifier.
    header_.exonerated = false;
    exemptPercent_ = Decimal();
    if (header_.cidasociad.isEmpty()) {
        withoutNote_ = withNote_ = Decimal();
        return;
    }
    const QString id = header_.cidasociad;
    std::optional<Row> parameters;
    tolerate(session_, [&] { parameters = session_.db.row("select cemitemoro, cvalidalet from faparametr"); });
    if (parameters && parameters->yes("cvalidalet")) {
        // A client who has handed in neither a bill of exchange nor an exception is made inactive.
        tolerate(session_, [&] {
            const std::optional<Row> file =
                session_.db.row("select ctraedolc, ctraexcep from ccexpedien where cidcliente = :c", {{"c", id}});
            // These returns leave the lambda, not enterClient. A client without a ccexpedien row
            // is left as it is.
            if (!file || file->yes("ctraedolc") || file->yes("ctraexcep"))
                return;
            const std::optional<Row> client =
                session_.db.row("select dfechainic, cinactivo from ccclientes where cidcliente = :c", {{"c", id}});
            if (!client)
                return;
            // The message waits for more than 15 days since dfechainic: 15 is silent, 16 tells.
            // The update below does not depend on that count.
            if (client->date("dfechainic").isValid() && client->date("dfechainic").daysTo(session_.workDate()) > 15) {
                session_.user.tell({"Se le informa que el cliente '" + id +
                                        "' no ha entregado la letra de cambio\ny no tiene excepción alguna para no "
                                        "presentarlo",
                                    Icon::Information, "Informando..."});
            }
            // A client already marked keeps the dfechaboq it has, as the update is skipped.
            if (client->text("cinactivo") != u"S") {
                session_.db.run("update ccclientes set cinactivo = 'S', dfechaboq = :day where cidcliente = :c",
                                {{"day", QDateTime(session_.workDate(), QTime())}, {"c", id}});
            }
        });
    }
    if (parameters && parameters->yes("cemitemoro")) {
        tolerate(session_, [&] {
            // With an ndiasmoros of 30, an end date 30 days ago is still in time and one 31 days
            // ago is overdue. The comparison uses the database's current date, not the session's
            // work date.
            const bool overdue =
                session_.db.exists("select 1 from cccreditos c join cclineas l on l.cidlinea = c.cidlinea "
                                   "join ccclientes k on k.cidcliente = c.cidcliente "
                                   "where c.cidcliente = :c and c.nsaldoactu > 0 and k.cnobloquea = 'N' "
                                   "and exists (select 1 from ccfrecuenc f where f.cfrecupago = c.cfrecupago) "
                                   "and c.dfechafina < " +
                                       dialect::plusDays("current_date", "-l.ndiasmoros"),
                                   {{"c", id}});
            if (overdue) {
                session_.user.tell({"Se le informa que el cliente '" + id + "' está moroso...", Icon::Information,
                                    "Informando Estatus del Cliente"});
            }
            // Both outcomes are written, so a client who has paid goes back to "N".
            session_.db.run("update ccclientes set cestamoro = :flag where cidcliente = :c",
                            {{"flag", overdue ? "S" : "N"}, {"c", id}});
        });
    }

    bool associate = false;
    const Value name = session_.db.value("select cnombreaso from asmaestras where cidasociad = :c", {{"c", id}});
    if (!name.isNull()) {
        header_.cnombrecli = associateName(name.text());
        associate = true;
    }
    const std::optional<Row> client =
        session_.db.row("select cdecliente, ccontacto, cexoneraiv from ccclientes where cidcliente = :c", {{"c", id}});
    // The client's record is read second, so its name replaces the one from asmaestras when both
    // exist; associate stays true for the promissory-note check.
    if (client) {
        header_.cnombrecli = client->text("cdecliente");
        header_.catencion = client->text("ccontacto").left(30);
        header_.exonerated = client->yes("cexoneraiv");
        // met_infoexone has already told the user why, so the client is just taken back out of the
        // header and the note step is skipped.
        if (settings_.exemptionLogic && header_.exonerated && !met_infoexone(id)) {
            header_.cidasociad.clear();
            header_.cnombrecli.clear();
            header_.exonerated = false;
            return;
        }
    }
    if (session_.fnc_eselcliente(promissoryNotes)) {
        refuseIf(!associate, {"El código digitado no corresponde a un asociado."}, "cidasociad");
        computeNoteAvailabilities();
    }
}

// Returns false when the client may not be kept: the call failed, or its first row carries a
// message. An answer with no rows is accepted with an exemption of zero.
bool OrderEntry::met_infoexone(const QString& client) {
    Table answer;
    const std::optional<DbError> failed = session_.db.attempt([&] {
        answer = session_.db.call("USP_SEL_Facturacion_InformExoneraci_Filter",
                                  {client, QString("C"), QString(), QString(), QString(), 0, QString("N")});
    });
    if (failed) {
        session_.user.tell(stop("Inconsistencia al consultar la información de exoneración de impuestos del cliente."));
        return false;
    }
    if (!answer.empty() && answer.has("cmensainco") && !answer.front().text("cmensainco").trimmed().isEmpty()) {
        session_.user.tell(stop(answer.front().text("cmensainco").trimmed()));
        return false;
    }
    exemptPercent_ = answer.empty() ? Decimal() : answer.front().number("impuexone");
    return true;
}

// With an exemption of 8 points, a product taxed at 13 pays 5. One taxed at 4 falls below the
// exemption and pays 0, or 13 - 8 = 5 in the generalRateExemption installations; an untaxed
// product stays at 0 there too. Without the exemption logic an exempt client pays nothing.
Decimal OrderEntry::exemptTax(Decimal tax) const {
    if (!header_.exonerated)
        return tax;
    if (!settings_.exemptionLogic)
        return 0;
    if (tax >= exemptPercent_)
        return tax - exemptPercent_;
    if (session_.fnc_eselcliente(generalRateExemption) && tax > 0)
        return 13 - exemptPercent_;
    return 0;
}

bool OrderEntry::applyDeposit() {
    if (session_.user.ask(
            {{"Esta seguro que desea aplicar el depósito a este pedido?", Icon::Question, "Mensaje del Sistema"},
             Answer::No}) != Answer::Yes)
        return false;
    const bool released = applyOrderDeposit(session_, header_.cnumpedido, orderFormRight(RightKind::Modify));
    // Set in both outcomes, since the deposit is applied either way; the result tells whether this
    // call did it.
    header_.cbloqueape = "2";
    if (!released) {
        session_.user.tell({"El depósito ya fue aplicado a este pedido.", Icon::Information, "Mensaje Sistema"});
        return false;
    }
    session_.user.tell({"Depósito aplicado correctamente.", Icon::Information, "Mensaje Sistema"});
    return true;
}

void OrderEntry::computeNoteAvailabilities() {
    const Statements db =
        session_.db.orSay(stop("Inconsistencia consultando el disponible del asociado.", "Mensaje del sistema"));
    // An answer without rows counts as zero credit, not as an error.
    const auto available = [&](const char* line) {
        const Table answer = db.call("USP_Sel_DisponibleCredito_Filter", {header_.cidasociad, QString(line)});
        return answer.empty() ? Decimal() : answer.front().number("ndispo");
    };
    withoutNote_ = available("0000000001");
    withNote_ = available("0000000012");
}

void OrderEntry::enterNotes(const QString& notes) {
    QString text = notes;
    // The pair is replaced first, so that a "\r\n" becomes one space and not two.
    text.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
    // Dropped characters leave no space behind, so "a/b-1" becomes "ab1". The cut to 500 comes
    // afterwards and counts what is kept.
    for (const QChar dropped : QStringLiteral("'\"´{}¨-.;,¬|°!¡&/()?"))
        text.remove(dropped);
    header_.cnotadocum = text.left(500);
}

void OrderEntry::chooseCreditLine(const QString& code, const QString& caption) {
    if (!caption.isEmpty()) {
        // If "05" is listed as A and then as B, choosing B is refused, because a stored "05" would
        // show as A. Without a caption, or with a code that is not in the list, there is nothing
        // to compare and the choice passes.
        const auto first =
            std::ranges::find_if(creditLines_, [&](const Row& line) { return line.text("ccodigolin") == code; });
        refuseIf(first != creditLines_.end() && first->text("cdetalleli") != caption,
                 stop("La línea de crédito " + caption + " tiene el código " + code + " de " +
                      first->text("cdetalleli") + ", que es la que el pedido guardaría: elija otra."),
                 "ccodigolin");
    }
    // The figure belongs to the previous line. Choosing the same code again keeps it.
    if (code != header_.clineacred)
        available_ = Decimal();
    header_.clineacred = code;
}

void OrderEntry::computeAvailability() {
    // Starting from zero makes a missing client or credit line count as no credit. The older suite
    // fills the availability alone, so the capacity stays at zero there.
    available_ = capacity_ = Decimal();
    if (!header_.clineacred.isEmpty() && !header_.cidasociad.isEmpty()) {
        session_.user.notice("Calculando disponible de crédito...");
        if (session_.onOlderSuite()) {
            available_ = getdisp50(session_, header_.clineacred, header_.cidasociad);
        } else {
            const bool global =
                settings_.ccreasolic &&
                session_.db
                    .value("select cdiscreglo from crcodlinea where ccodigolin = :l", {{"l", header_.clineacred}})
                    .yes();
            const std::optional<CreditFigure> figure = getdisp(session_, header_.clineacred, header_.cidasociad);
            if (figure && figure->availability) {
                const Availability& result = *figure->availability;
                const AvailabilityRow* row = result.first(global ? AvailabilityKind::Global : AvailabilityKind::Line);
                // Without a row of the wanted kind, the first row returned stands in for it.
                if (!row && !result.rows.empty())
                    row = &result.rows.front();
                if (row) {
                    available_ = row->ndispo;
                    capacity_ = row->ncapaci;
                }
            }
        }
        session_.user.notice({});
    }
    // Net of the lines already in the order: 1000 available and an order of 300 leave 700. The
    // header's total must therefore be up to date before this runs.
    if (settings_.ccreasolic)
        available_ -= header_.nmontotota;
}

void OrderEntry::enterValidity(QDate date) {
    // Stored before the check, as the message is just a warning. A validity equal to the order's
    // date passes without one.
    header_.dvigencia = date;
    if (date.isValid() && header_.dfechacrea > date)
        session_.user.tell(stop("La fecha de vigencia debe ser mayor a la fecha del documento"));
}

void OrderEntry::choosePriceList(const QString& code) {
    header_.ccodtipcli = code;
    // Reprices the line under entry, replacing a price typed by hand; lines already saved keep
    // theirs.
    if (lineOpen() && !line_.cnumproduc.isEmpty())
        loadProduct();
}

void OrderEntry::chooseGuide(const QString& code) {
    // What is kept is the caption, not the code; an unknown code empties it.
    const Row* row = guides_.find("ccodiguias", code);
    guide_ = row ? row->text("ccdescguias") : QString();
}

} // namespace nivar
