/*
 * Keeps the `fpparametr` row that ticket sales run on: it decides which optional parameters apply,
 * creates the row, and checks an edit before it is stored. The switches come first, because the
 * insert names the optional columns only where they are on. A save passes through the checks of
 * the edited values, then the counter check, which compares the row as loaded, as edited and as
 * now stored. Two reads beside them list the loan concepts and the credit lines.
 */
#include "tickets/ticket_parameters.h"

#include "core/errors.h"
#include "core/session_core.h"
#include "db/dialect.h"

namespace nivar::tickets {
namespace {

/// Installations that keep the routes per person and the subsidised tickets.
NIVAR_QUIRK(limitsRoutesAndSubsidies, "0379");
/// The installation that keeps them whatever its database holds.
NIVAR_QUIRK(alwaysLimitsRoutesAndSubsidies, "0400");
/// Sells tickets on the web, by packages a month.
NIVAR_QUIRK(sellsTicketsOnTheWeb, "0094");
/// May print tickets on the 40-column tape or on labels.
NIVAR_QUIRK(choosesTicketPrinting, "0135");

} // namespace

TicketParameterSwitches::TicketParameterSwitches(Session& session) {
    const auto has = [&](const char* column) { return session.catalogue.fnc_existecampotabla("fpparametr", column); };
    const bool always = session.startsAs(alwaysLimitsRoutesAndSubsidies);
    const bool limits = session.startsAs(limitsRoutesAndSubsidies);
    // The limiting installations also need the columns in their table, both of them here. The one
    // that always limits skips that test, so its table must have all three optional columns or the
    // insert of the default row fails.
    prp_nuevalog = always || (limits && has("nmaxrutxas") && has("nmaxtiqsub"));
    prp_nuevocampo = always || (limits && has("ncanttiqbr"));
    webSales = session.startsAs(sellsTicketsOnTheWeb);
    choosesCharacterTickets = session.fnc_eselcliente(choosesTicketPrinting);
}

void ensureTicketParameters(Session& session, const TicketParameterSwitches& switches) {
    // One existing row is enough to leave the table alone, whatever its values, so this can run
    // again without resetting a counter.
    if (session.db.has("fpparametr", {}))
        return;
    Values row{{"nnumdocume", 1},   {"cvalidispo", "S"}, {"cvalifecha", "S"},
               {"cimptiquet", "S"}, {"cdesactweb", ""},  {"ncantpaque", 0}};
    // Naming a column that the table lacks would fail the whole insert, so the optional ones are
    // added under the same switches that looked them up.
    if (switches.prp_nuevalog) {
        row.push_back({"nmaxrutxas", 1});
        row.push_back({"nmaxtiqsub", 0});
    }
    if (switches.prp_nuevocampo)
        row.push_back({"ncanttiqbr", 0});
    session.db.insert("fpparametr", row);
}

void checkTicketParameters(Row& edited) {
    const auto number = [&](const char* column) { return edited.optional(column).number(); };
    refuseIf(number("nnumdocume") <= 0, "El número de tiquete debe ser mayor a cero.", "nnumdocume");
    refuseIf(number("nmaxrutxas") < 0, "El número máximo de rutas debe ser mayor o igual a a cero.", "nmaxrutxas");
    refuseIf(number("nmaxtiqsub") < 0, "El número máximo de tiquetes subsidiados debe ser mayor o igual a cero.",
             "nmaxtiqsub");
    refuseIf(number("ncanttiqbr") < 0,
             "El número máximo de tiquetes subsidiados al 100% para brigadistas debe ser mayor o igual a cero.",
             "ncanttiqbr");
    // With a subsidy limit of 5 and a brigade limit of 8, `edited` is set to 5 and the save is
    // still refused, so the user sees the lowered figure and a second save passes this check.
    // Negative limits were refused above, so the value copied is zero or more.
    if (number("ncanttiqbr") > number("nmaxtiqsub")) {
        edited.set("ncanttiqbr", number("nmaxtiqsub"));
        throw Refusal("El número máximo de tiquetes subsidiados al 100% para brigadistas debe ser menor o igual al "
                      "número máximo de tiquetes subsidiados.")
            .at("ncanttiqbr");
    }
}

qint64 highestTicketNumber(Session& session) {
    // The numbers are stored as text, so they are cast before the maximum is taken: as text "9"
    // would beat "10". Without tickets the maximum is null, which coalesce turns into 0.
    return session.db
        .value("select coalesce(max(cast(cnumdocume as numeric(15, 0))), 0) from (select cnumdocume from fpdocument "
               "union all select cnumdocume from fphdocumen) t")
        .integer();
}

void refuseTicketCounterUsed(Session& session, const Row& loaded, const Row& edited) {
    // A save that leaves the counter alone does not write it, and keeps what the sales took meanwhile.
    if (edited.number("nnumdocume") == loaded.number("nnumdocume"))
        return;
    // Read under a lock, so that a sale cannot take a number between this comparison and the
    // save's own write.
    const std::optional<Row> stored = session.db.row(dialect::locked("select nnumdocume from fpparametr"));
    if (!stored)
        return;
    // Loaded as 120 and now stored as 123, the counter has moved by three sales, and any edited
    // value is refused, even a higher one.
    refuseIf(stored->number("nnumdocume") != loaded.number("nnumdocume"),
             "Otra estación de trabajo avanzó el consecutivo de tiquetes y los cambios no fueron guardados.\n"
             "Use Revertir para leer los parámetros de nuevo.");
    // The counter holds the next number to hand out, so it must pass the highest: with 122 issued,
    // 122 is refused and 123 accepted.
    const qint64 highest = highestTicketNumber(session);
    refuseIf(Value(edited.number("nnumdocume")).integer() <= highest,
             "El consecutivo de tiquetes debe ser mayor al último tiquete emitido (" + QString::number(highest) + ").",
             "nnumdocume");
}

Table cargar_conceptos(Session& session) {
    return session.db.orSay({"{error}", Icon::Stop})
        .query("select cdetaconce, ccodconcep from crconcepto order by cdetaconce, ccodconcep");
}

std::optional<Table> ticketCreditLines(Session& session) {
    std::optional<Table> lines;
    // A failed read leaves `lines` without a value, which callers can tell from an empty table,
    // the result when there are no credit lines.
    tolerate(session, [&] {
        lines = session.db.orSay({"{error}", Icon::Stop, "mensaje del sistema"})
                    .query("select cdetalleli, ccodigolin from crcodlinea order by cdetalleli, ccodigolin");
    });
    return lines;
}

} // namespace nivar::tickets
