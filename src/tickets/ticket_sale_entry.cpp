/*
 * Carries a cashier's ticket from an empty entry to a posted and printed one. The constructor
 * loads the register and the lists, agregar_nuevo starts a draft, the customer, route, day and
 * payment operations fill it, and guardar checks, posts and prints it before starting the next.
 * Ticket and day entry each have a mode, and a day under entry stays apart from the draft until
 * saveDay writes it there. Label printing reads the ticket back from the database, so it needs one
 * that is already posted.
 */
#include "tickets/ticket_sale_entry.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "credit/credit_check.h"
#include "credit/payroll.h"
#include "receipts/receipt_call.h"

namespace nivar::tickets {
namespace {

/// Installations that print tickets as labels of their own layout.
NIVAR_QUIRK(ownTicketLabels, "0042");
/// Installations that may print tickets as graphic labels.
NIVAR_QUIRK(graphicTicketLabels, "0135");
/// Installations whose customer lookup shows every associate, each taken as active and of condition "01".
NIVAR_QUIRK(everyAssociateLooksActive, "0135");

const char* const systemTitle = "Mensaje del sistema";

Table list(Session& session, const QString& select) {
    return session.db.orSay({"{error}", Icon::Stop, "Error"}).query(select);
}

} // namespace

// The register is claimed last, so a refusal while the parameters or lists are read leaves no
// claim behind.
TicketSaleEntry::TicketSaleEntry(Session& session, const OfferedRegister& signedOn, TicketPaying pay)
    : session_(session), pay_(std::move(pay)) {
    sale_ = startTicketSale(session, signedOn);
    // Must follow the assignment above, which replaces the whole of sale_ and would wipe the
    // right.
    sale_.right = PostingRight{"fpfpfactur", RightKind::Process};
    // Read here because startTicketSale does not hand back the period it opened; guardar checks
    // the change against this copy.
    period_ = cargar_saldo(session, sale_);
    routes_ = list(session, "select cderuta, cidruta from fprutas order by cderuta, cidruta");
    carriers_ = list(session, "select cdeempresa, cidempresa from fpemptrans order by cdeempresa, cidempresa");
    schedules_ = list(session, "select cdehorario, cidhorario from fphorarios order by cdehorario, cidhorario");
    claim_.emplace(session, sale_.ccodigocaj, ticketRegisters());
}

void TicketSaleEntry::agregar_nuevo() {
    const std::optional<Row> parameters = session_.db.row("select nnumdocume from fpparametr order by nnumdocume");
    refuseIf(!parameters, stop("No están definidos los parámetros de facturación de pasajes"));
    // A preview: nothing is reserved, and guardar replaces it with the number actually posted. A
    // stored 0 is shown as 1, padded to ten digits.
    cnumdocume_ = zeroPadded(std::max<qint64>(parameters->integer("nnumdocume"), 1), 10);
    // Has to come before the route and the mode are set, since it clears the draft and puts the
    // mode back to Browse.
    revertir();
    // Starting on the first route gives the new ticket a price and a carrier at once.
    if (!routes_.empty())
        chooseRoute(routes_.front().text("cidruta"));
    mode_ = Mode::New;
}

// The emptied draft falls back to customer type "A". The readied copy goes too, so guardar can set
// it only after the next ticket has been started.
void TicketSaleEntry::revertir() {
    const QString number = cnumdocume_;
    draft_ = {};
    readied_.reset();
    associatePrice_ = otherPrice_ = {};
    cstatdocum_ = "N";
    clearDay();
    dayMode_ = DayMode::None;
    mode_ = Mode::Browse;
    cnumdocume_ = number;
}

// Both trips stay off here, so saveDay refuses this entry until one is switched on; newDay does
// that itself.
void TicketSaleEntry::clearDay() {
    day_ = {.dfecha = session_.workDate(),
            .dfecha1 = session_.workDate(),
            .cidhorario = schedules_.empty() ? QString() : schedules_.front().text("cidhorario")};
}

// Days hold no price of their own, so changing the unit price reprices them all. With 400 for
// associates and 600 for others, a two-trip day goes from 800 to 1200 when the type changes from
// "A" to "C".
void TicketSaleEntry::reprice() {
    draft_.npreciouni = draft_.customer.ctipoclien == "A" ? associatePrice_ : otherPrice_;
}

void TicketSaleEntry::setType(const QString& ctipoclien) {
    draft_.customer = {.ctipoclien = ctipoclien};
    reprice();
}

void TicketSaleEntry::enterCustomer(const QString& id) {
    const QString kind = draft_.customer.ctipoclien;
    const std::optional<TicketCustomer> found =
        id.trimmed().isEmpty() ? std::nullopt : cargar_cliente(session_, kind, id);
    // An unknown or blank identifier clears the customer but keeps the type, so the unit price
    // still fits and needs no repricing.
    draft_.customer = found.value_or(TicketCustomer{.ctipoclien = kind});
}

bool TicketSaleEntry::lookupShowsEveryAssociate() const {
    return session_.fnc_eselcliente(everyAssociateLooksActive);
}

void TicketSaleEntry::chooseCustomer(const QString& id) {
    enterCustomer(id);
    // The identifier is empty when nobody was found; without this test the blank customer would be
    // given a condition.
    if (lookupShowsEveryAssociate() && !draft_.customer.cidasociad.isEmpty()) {
        draft_.customer.ccondasoci = "01";
        draft_.customer.cestasocio.clear();
    }
}

void TicketSaleEntry::chooseRoute(const QString& cidruta) {
    const std::optional<Row> route =
        session_.db.row("select cidempresa, nprecioaso, npreciotro, npreciocos from fprutas where cidruta = :ruta",
                        {{"ruta", cidruta}});
    // An unknown route leaves the former route, carrier and prices in place.
    if (!route)
        return;
    draft_.cidruta = cidruta;
    draft_.cidempresa = route->text("cidempresa");
    // A carrier absent from the loaded list keeps its code on the draft and shows an empty name.
    const Row* carrier = carriers_.find("cidempresa", draft_.cidempresa);
    draft_.cdeempresa = carrier ? carrier->text("cdeempresa") : QString();
    associatePrice_ = route->number("nprecioaso");
    otherPrice_ = route->number("npreciotro");
    draft_.ncostounit = route->number("npreciocos");
    // Runs after both prices are stored, because it picks one of them by customer type.
    reprice();
}

void TicketSaleEntry::setNotes(const QString& notes) {
    // Text past 500 characters is cut without notice.
    draft_.cnotadocum = notes.left(500);
}

void TicketSaleEntry::newDay() {
    clearDay();
    if (!draft_.days.empty()) {
        // Days are kept in the order of entry, so the latest has to be searched for. Only its
        // schedule is carried over; the dates start again at the working date.
        const auto latest = std::ranges::max_element(draft_.days, {}, &TicketDay::dfecha);
        day_.cidhorario = latest->cidhorario;
    }
    day_.centrada = day_.csalida = true;
    dayMode_ = DayMode::Adding;
}

// An invalid date comes back unchanged, which leaves its refusal to saveDay. The parameter is read
// for Sundays alone: where it is on, Sunday the 7th becomes Monday the 8th and the cashier is
// told.
QDate TicketSaleEntry::movedFromSunday(const QDate& date) const {
    if (!date.isValid() || date.dayOfWeek() != Qt::Sunday)
        return date;
    const Value moves =
        session_.db.orSay({"Error al seleccionar parámetro de validación de fechas", Icon::Stop, "Mensaje del Sistema"})
            .value("select cvalifecha from fpparametr order by nnumdocume");
    if (!moves.yes())
        return date;
    session_.user.notice("El día elegido es domingo,se actualiza al siguiente día");
    return date.addDays(1);
}

void TicketSaleEntry::enterStart(const QDate& date) {
    day_.dfecha = movedFromSunday(date);
}

void TicketSaleEntry::enterEnd(const QDate& date) {
    day_.dfecha1 = movedFromSunday(date);
}

void TicketSaleEntry::chooseSchedule(const QString& cidhorario) {
    day_.cidhorario = cidhorario;
}

void TicketSaleEntry::setInbound(bool bought) {
    day_.centrada = bought;
}

void TicketSaleEntry::setOutbound(bool bought) {
    day_.csalida = bought;
}

// Outside Adding, the entry replaces the row that modifyDay stored in modified_, so modifyDay must
// have run first. All checks come before the first write, so a refusal leaves the draft's days as
// they were.
void TicketSaleEntry::saveDay() {
    const bool adding = dayMode_ == DayMode::Adding;
    refuseIf(!day_.dfecha.isValid(), stop("Debe incluir la fecha de viaje."), "dfecha");
    refuseIf(adding && !day_.dfecha1.isValid(), stop("Debe incluir la fecha final de viaje."), "dfecha");
    refuseIf(adding && day_.dfecha1 < day_.dfecha, stop("El rango de fechas de viaje es incorrecto."), "dfecha");
    refuseIf(day_.cidhorario.isEmpty(), stop("Debe incluir el horario del viaje."), "cidhorario");
    refuseIf(!day_.centrada && !day_.csalida, stop("Debe seleccionar si el viaje es de entrada o salida."), "centrada");
    // A modification covers one date, so the end date of the entry is ignored.
    const QDate last = adding ? day_.dfecha1 : day_.dfecha;
    for (qsizetype row = 0; row < std::ssize(draft_.days); ++row) {
        const TicketDay& other = draft_.days[row];
        // Adding the 3rd to the 5th clashes with a day already held for the 4th on the same
        // schedule; the same date on another schedule is allowed.
        const bool clash = other.cidhorario == day_.cidhorario && other.dfecha >= day_.dfecha && other.dfecha <= last;
        // A modified row is not compared with itself, otherwise changing just its trips would be
        // refused as a duplicate.
        refuseIf(clash && (adding || row != modified_), stop("Solo se puede registrar un pasaje por fecha.", "Error"));
    }
    const Row* schedule = schedules_.find("cidhorario", day_.cidhorario);
    const TicketDay entered{.dfecha = day_.dfecha,
                            .cidhorario = day_.cidhorario,
                            .cdehorario = schedule ? schedule->text("cdehorario") : QString(),
                            .centrada = day_.centrada,
                            .csalida = day_.csalida};
    if (adding) {
        // Both ends are included: the 3rd to the 5th adds three days with the same schedule and
        // trips.
        for (QDate date = day_.dfecha; date <= day_.dfecha1; date = date.addDays(1)) {
            TicketDay each = entered;
            each.dfecha = date;
            draft_.days.push_back(each);
        }
    } else {
        draft_.days[modified_] = entered;
    }
    dayMode_ = DayMode::None;
    modified_ = -1;
}

void TicketSaleEntry::modifyDay(qsizetype row) {
    // Also protects the clamp below, whose upper bound would be -1, under its lower bound, with no
    // days.
    refuseIf(draft_.days.empty(), "No existen líneas de detalle para modificar");
    showDay(row);
    modified_ = std::clamp<qsizetype>(row, 0, std::ssize(draft_.days) - 1);
    dayMode_ = DayMode::Modifying;
}

// Leaving the mode is enough to undo a modification, because the edits sit in day_ and reach the
// draft only through saveDay.
void TicketSaleEntry::revertDay() {
    refuseIf(draft_.days.empty(), "No existen líneas de detalle para modificar");
    dayMode_ = DayMode::None;
    modified_ = -1;
}

void TicketSaleEntry::showDay(qsizetype row) {
    if (row < 0 || row >= std::ssize(draft_.days))
        return;
    const TicketDay& shown = draft_.days[row];
    // A stored day has one date, so it fills both ends of the entry. The values go in by position
    // and must follow the field order of DayEntry.
    day_ = {shown.dfecha, shown.dfecha, shown.cidhorario, shown.centrada, shown.csalida};
}

void TicketSaleEntry::deleteDay(qsizetype row) {
    if (row < 0 || row >= std::ssize(draft_.days))
        return;
    draft_.days.erase(draft_.days.begin() + row);
    clearDay();
}

// The lines already entered travel with the request, and the dialog's answer replaces them instead
// of being added to them. Non-members get a payroll frequency of 0 without a lookup.
PaymentResult TicketSaleEntry::pagar() {
    PaymentRequest request{.ccodigocaj = sale_.ccodigocaj,
                           .ccodmoneda = sale_.ccodmoneda,
                           .nmontotota = draft_.total(),
                           .lines = draft_.payments,
                           .assignments = {"fppagoxcaj", "fplineaxca", "fpprodxcaj"},
                           .context = SellingContext::Tickets,
                           .cidasociad = draft_.customer.cidasociad,
                           .cnombrecli = draft_.customer.cnombrecli,
                           .ctipoclien = draft_.customer.ctipoclien,
                           // The credit page quotes the instalment over the periods that the posting's loan takes.
                           .nfrecupago = draft_.customer.ctipoclien == "A"
                                             ? fun_frecupago(session_, draft_.customer.cidasociad.trimmed())
                                             : 0,
                           .cestasocio = draft_.customer.cestasocio,
                           .ccondasoci = draft_.customer.ccondasoci};
    PaymentResult result = pay_(request);
    draft_.payments = result.lines;
    return result;
}

PostedTicket TicketSaleEntry::guardar() {
    // Uses the period as read at the start or after the last save, not a fresh balance.
    validar(draft_, period_);
    PostedTicket posted;
    try {
        // Of the failures of posting, StaleQuote alone is handled here; others pass straight to
        // the caller and the steps below do not run.
        posted = salvar(session_, sale_, draft_);
    } catch (const StaleQuote& refusal) {
        // The cashier mends it on the credit page, which quotes the credit afresh; the ticket is not saved.
        session_.user.tell(refusal.message);
        pagar();
        // Thrown even when the credit page has been completed: the cashier has to save again, and
        // the new payments then pass validar like any others.
        throw Refusal();
    }
    // Replaces the preview before imprimir, which prints by this number.
    cnumdocume_ = posted.cnumdocume;
    mode_ = Mode::Browse;
    // The ticket is already posted at this point, so trouble in reading the new balance is put
    // under tolerate instead of ending the save. The next ticket's change is checked against this
    // balance.
    tolerate(session_, [&] { period_ = cargar_saldo(session_, sale_); });
    // As the invoice's: the print's own notice, where a saved copy went, follows the save's.
    session_.user.notice("Factura salvada satisfactoriamente... ");
    // Must precede agregar_nuevo, which clears the customer and number that the print uses.
    imprimir();
    if (!posted.cnumoperac.isEmpty())
        session_.user.inform("Operación -> " + posted.cnumoperac.trimmed());
    agregar_nuevo();
    // Copied after agregar_nuevo, since that call resets readied_ and fills in the first route and
    // its prices.
    readied_ = draft_;
    return posted;
}

// False until a first save has readied a ticket. The comparison is by value, so a change that is
// undone counts as no change. A field added to the draft for the cashier to fill must be added
// here too, or entries in it would go unnoticed.
bool TicketSaleEntry::stillAsReadied() const {
    if (mode_ != Mode::New || dayMode_ != DayMode::None || !readied_)
        return false;
    const TicketDraft& readied = *readied_;
    // A payment entered on it counts, whatever its amount.
    return draft_.customer == readied.customer && draft_.cidruta == readied.cidruta &&
           draft_.cidempresa == readied.cidempresa && draft_.npreciouni == readied.npreciouni &&
           draft_.ncostounit == readied.ncostounit && draft_.cnotadocum == readied.cnotadocum &&
           draft_.days == readied.days && draft_.payments.empty();
}

void TicketSaleEntry::cargar_factura(const QString& cnumdocume) {
    const std::optional<Row> ticket =
        session_.db.orSay({"{error}", Icon::Stop})
            .row("select cnumdocume, ctipoclien, cidasociad, cidcliente, cnombrecli, cstatdocum, cnotadocum, cidruta, "
                 "cidempresa, npreciouni, ncostounit from fpdocument where cnumdocume = :numero and ccodigocaj = :caja",
                 {{"numero", cnumdocume}, {"caja", sale_.ccodigocaj}});
    // A number unknown at this register leaves the ticket on screen untouched, as the reset comes
    // afterwards.
    if (!ticket)
        return;
    // Also sets Browse mode, which locks the header and payments and is what checkReprint
    // requires.
    revertir();
    cnumdocume_ = ticket->text("cnumdocume");
    cstatdocum_ = ticket->text("cstatdocum");
    // The type decides which column holds the identifier; anything other than "A" is shown as "C"
    // with cidcliente.
    const bool associate = ticket->text("ctipoclien") == "A";
    draft_.customer = {.ctipoclien = associate ? "A" : "C",
                       .cidasociad = ticket->text(associate ? "cidasociad" : "cidcliente"),
                       .cnombrecli = ticket->text("cnombrecli")};
    draft_.cnotadocum = ticket->text("cnotadocum");
    draft_.cidruta = ticket->text("cidruta");
    draft_.cidempresa = ticket->text("cidempresa");
    // Price and cost come from the saved ticket, not from the route, whose prices may have changed
    // since the sale.
    draft_.npreciouni = ticket->number("npreciouni");
    draft_.ncostounit = ticket->number("ncostounit");
    const Table days = session_.db.query(
        "select d.dfecha, d.cidhorario, h.cdehorario, d.centrada, d.csalida from fpdetadocu d "
        "join fphorarios h on h.cidhorario = d.cidhorario where d.cnumdocume = :numero order by d.dfecha, d.cidhorario",
        {{"numero", cnumdocume_}});
    for (const Row& day : days)
        draft_.days.push_back({day.date("dfecha"), day.text("cidhorario"), day.text("cdehorario"), day.yes("centrada"),
                               day.yes("csalida")});
}

void TicketSaleEntry::checkReprint() const {
    // In New mode the number shown is a preview with no saved ticket behind it, so Browse is
    // required as well as a number.
    refuseIf(cnumdocume_.trimmed().isEmpty() || mode_ != Mode::Browse, stop("Debe seleccionar el pasaje a imprimir"));
    refuseIf(cstatdocum_ == "A", stop("El pasaje fue anulado por lo que no se puede imprimir."));
    refuseIf(!sale_.creimprime, stop("No tiene permisos de reimprimir tiquetes."));
}

void TicketSaleEntry::imprimir() {
    printTicket(session_, cnumdocume_, draft_.customer.cnombrecli, draft_.customer.cidasociad);
}

// Picks one of three outputs in order: vouchers where the parameter is "S", then graphic labels by
// installation, then the label report. The first two pass on just the number, name and identifier;
// the report reads the rest itself.
void printTicket(Session& session, const QString& cnumdocume, const QString& cnombrecli, const QString& id) {
    const std::optional<Row> parameters = session.db.orSay("No fue posible cargar los parametros de facturación")
                                              .row("select cimptiquet from fpparametr order by nnumdocume");
    refuseIf(!parameters, "No fue posible cargar los parametros de facturación");
    if (parameters->text("cimptiquet").trimmed() == "S") {
        runReceipt(session, "TIQUETES",
                   {.plcc_nconsdocum = cnumdocume.toLongLong(),
                    .extra = cnombrecli.trimmed(),
                    .vlcc_cidasociad = id.trimmed()});
        return;
    }
    if (session.fnc_eselcliente(graphicTicketLabels)) {
        runReceipt(session, "TIQUETEGRAF",
                   {.plcc_nconsdocum = cnumdocume.toLongLong(),
                    .extra = cnombrecli.trimmed(),
                    .vlcc_cidasociad = id.trimmed()});
        return;
    }
    refuseIf(cnumdocume.trimmed().isEmpty(), stop("Debe seleccionar el pasaje que desea imprimir.", "Error"));
    // Gives one row per travel day, with the ticket's own data repeated on each. The left join and
    // coalesce keep non-members' tickets in the result, with an empty ccedulasoc.
    Table labels =
        session.db.orSay({"{error}", Icon::Stop, "Error"})
            .query(
                "select d.cnumdocume, d.cnombrecli, d.dfechacrea, r.cderuta, u.cnomusuari, e.cdeempresa, "
                "coalesce(a.ccedulasoc, '') as ccedulasoc, "
                "case when d.cidasociad = '' then d.cidcliente else d.cidasociad end as cidasociad, "
                "l.dfecha, l.cidhorario, l.centrada, l.csalida, l.dhoraentra, l.dhorasalid, l.npreciotot "
                "from fpdocument d join fpdetadocu l on l.cnumdocume = d.cnumdocume join fprutas r on r.cidruta = d.cidruta "
                "join geadminusu u on u.ccodigousu = d.ccodigousu join fpemptrans e on e.cidempresa = d.cidempresa "
                "left join asmaestras a on a.cidasociad = d.cidasociad and d.cidasociad <> '' "
                "where d.cnumdocume = :numero order by l.dhoraentra, l.dfecha",
                {{"numero", cnumdocume}});
    refuseIf(labels.empty(), stop("No existen datos para imprimir.", "Error"));
    // Rows are sorted by dhoraentra before date, so the first and last rows need not hold the
    // earliest and latest days; the loop finds both.
    QDate first = labels.front().date("dfecha"), last = first;
    for (const Row& label : labels) {
        first = std::min(first, label.date("dfecha"));
        last = std::max(last, label.date("dfecha"));
    }
    static const char* const months[] = {"Enero", "Febrero", "Marzo",     "Abril",   "Mayo",      "Junio",
                                         "Julio", "Agosto",  "Setiembre", "Octubre", "Noviembre", "Diciembre"};
    // Read before the next statement, which moves the rows into the report and leaves labels unfit
    // for use.
    const QDate sold = labels.front().date("dfechacrea");
    Report report{session.fnc_eselcliente(ownTicketLabels) ? "fprepasaj2" : "fprepasaje", std::move(labels)};
    // fecha1 is the last day and fecha2 the first. The footer in ticketLabelLayouts prints them as
    // fecha2 to fecha1, so both places must change together.
    report.values.set("vlcd_fecha1", last.toString("dd/MM/yyyy"));
    report.values.set("vlcd_fecha2", first.toString("dd/MM/yyyy"));
    report.values.set("vlcc_cliente", session.vpbc_codiclient.left(4));
    report.values.set("vlc_fechacrea", sold.toString("dd/MM/yyyy"));
    // The array starts at zero, so month 3 takes index 2, "Marzo". The clamp keeps the index in
    // range for an invalid date, whose month is 0.
    report.values.set("vlc_mesadquiri",
                      QString(months[std::clamp(sold.month(), 1, 12) - 1]) + ' ' + QString::number(sold.year()));
    printReportAsking(session, std::move(report));
}

// The two names must match those printTicket chooses between. Columns are the same in both; the
// second adds the month of sale to its title through vlc_mesadquiri.
std::vector<Layout> ticketLabelLayouts() {
    using namespace banded;
    const auto label = [](const QString& name, const QString& title) {
        return Layout{.names = {name},
                      .title = title,
                      .columns = {column("cnumdocume", "Pasaje"), column("cnombrecli", "Cliente"),
                                  column("cidasociad", "Identificación"), column("ccedulasoc", "Cédula"),
                                  column("cderuta", "Ruta"), column("dfecha", "Fecha de viaje"),
                                  column("cidhorario", "Horario"), column("centrada", "Entrada"),
                                  column("csalida", "Salida"), amount("npreciotot", "Precio")},
                      .footer = {rule(), paragraph("Vendido el {vlc_fechacrea} por {cnomusuari}; viajes del "
                                                   "{vlcd_fecha2} al {vlcd_fecha1}. {cdeempresa}.")
                                             .muted()}};
    };
    return {label("fprepasaje", "Pasajes de autobús"), label("fprepasaj2", "Pasajes de autobús {vlc_mesadquiri}")};
}

} // namespace nivar::tickets
