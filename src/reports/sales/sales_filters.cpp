/*
 * Turns the options of a sales report into a period, a caption and SQL conditions. The constructor
 * does everything that needs the session: it checks the options, reads the installation's quirks
 * into flags, writes the caption and asks the user its questions. The const methods then build
 * their conditions from that stored state alone, so they can run again for each set of period
 * tables. `filters` is the shared core: `condition` puts the period before it, while `movements`
 * and `voidedLater` combine it with void and return conditions. A filter's words in the
 * constructor and its SQL in `filters` stand apart and have to change together.
 */
#include "reports/sales/sales_filters.h"
#include "core/session_core.h"
#include "reports/sales/sales_quirks.h"

#include "base/texts.h"
#include "core/currencies.h"
#include "core/hours.h"
#include "db/dialect.h"
#include "registers/register_family.h"

namespace nivar {
namespace {

/// Installations whose fifth payment choice is the account, "51".
NIVAR_QUIRK(accountPaymentForm, "0307", "0345");
/// Installation whose voids and returns are shown as positive rows.
NIVAR_QUIRK(movementsNotNegated, "K001");

QString dayText(QDate day) {
    return day.toString("dd/MM/yyyy");
}

/// A payment line of one of these forms, in the half's payments.
Sql paidWith(const PeriodTables& in, const QStringList& forms) {
    // `exists` keeps one row per invoice however many payment lines match, where a join would
    // repeat it. One matching line is enough: an invoice paid partly with "01" and partly with
    // "03" is found under both cash and cards.
    return Sql("exists (select 1 from " + in(shopRegisters().payments) +
                   " pg where pg.nconsdocum = d.nconsdocum and pg.ccodformpa in (:formas))",
               {{"formas", forms}});
}

} // namespace

// Looks only at `typed`; the AM or PM half comes into play later, when the constructor converts
// the hour. The user has been told the reason by the time this returns false, so a caller has only
// to stop.
bool met_validahora(Session& session, const ClockTime& time) {
    // A lone ":" is an hour field left blank, so it gets the message for an empty hour and not the
    // one for a wrong hour.
    if (time.typed.trimmed().isEmpty() || time.typed.trimmed() == ":") {
        session.user.tell(stop("La hora no debe quedar vacía."));
        return false;
    }
    if (!fnc_validahora(time.typed)) {
        session.user.tell(stop("La hora digitada es incorrecta. Por favor verifique."));
        return false;
    }
    return true;
}

// Works on a copy of the options, which may end up different from what was passed: `options()`
// returns the adjusted copy. Each refusal leaves by exception, so no half-checked object exists.
SalesFilters::SalesFilters(Session& session, const SalesOptions& options) : options_(options) {
    // The missing dates are refused before the comparison, so each gets its own message. Equal
    // dates pass and give a report of one day.
    refuseIf(options.from.isNull(), stop("La fecha inicial es incorrecta"), "dfechainic");
    refuseIf(options.to.isNull(), stop("La fecha final es incorrecta"), "dfechafina");
    refuseIf(options.from > options.to, stop("La fecha final debe ser mayor o igual a la inicial"), "dfechafina");
    // Both parts are needed: hours that arrive at an installation without the quirk are ignored,
    // and the period is made of whole days.
    const bool hourRange = options.hours && session.fnc_eselcliente(salesHourRange);
    if (hourRange) {
        const auto& [first, second] = *options.hours;
        // The second hour is not checked once the first fails, so the user sees one message. The
        // refusal is thrown with an empty message because `met_validahora` has already spoken.
        if (!met_validahora(session, first) || !met_validahora(session, second))
            throw Refusal(Message{});
        // The typed hour and its half become a time of day, with no value when they do not form
        // one. The end keeps its first five characters, "hh:mm", so that the minute added below
        // starts from a whole minute: 02:30 PM becomes 14:30:00 and the period's limit 14:31:00.
        const auto start = twelveHourTime(first.typed, first.half);
        const auto end = twelveHourTime(second.typed.left(5), second.half);
        refuseIf(!start || !end, stop("El sistema horario es de 12 horas. Indique AM o PM para emitir el reporte."));
        // Up to the last second of the minute typed.
        period_ = {QDateTime(options.from, *start), QDateTime(options.to, *end).addSecs(60)};
    } else {
        // Whole days, the last one to its end.
        period_ = {options.from.startOfDay(), options.to.addDays(1).startOfDay()};
    }
    local_ = getmoneda(session);
    negates_ = !session.fnc_eselcliente(movementsNotNegated);

    // The filters append their words to this opening in a fixed order, so moving a block moves its
    // words in the printed heading. With an hour range the whole opening is replaced, not
    // extended.
    caption_ = "en el periodo desde el " + dayText(options.from) + " hasta el " + dayText(options.to) + ". ";
    if (hourRange)
        caption_ = "en el periodo desde el " + dayText(options.from) + " hasta el " + dayText(options.to) +
                   ". Desde las " + options.hours->first.typed + " " + options.hours->first.half + " hasta las " +
                   options.hours->second.typed + " " + options.hours->second.half + ".";
    // The supplier format is dropped from the stored copy where the installation lacks it, so
    // `filters` can test the option without asking about the installation again. A format ticked
    // without a supplier still gets its words here but adds no condition there.
    if (options.supplierFormat && session.fnc_eselcliente(supplierSalesFormat))
        caption_ += "Formato especial por proveedor. ";
    else
        options_.supplierFormat.reset();
    if (options.states == InvoiceStates::Voided)
        caption_ += "Solo facturas anuladas.";
    // These cases follow the order of tests in `filters`: withdrawal goes before the account form.
    // Where an installation has neither, the account choice adds no words and no condition.
    switch (options.payment) {
    case PaymentChoice::Cash:
        caption_ += "Solo facturas en efectivo. ";
        break;
    case PaymentChoice::Credit:
        caption_ += "Solo facturas de crédito.";
        break;
    case PaymentChoice::Card:
        caption_ += session.fnc_eselcliente(payableBalanceForm) ? "Solo facturas con Saldo CxP."
                                                                : "Solo facturas con Tarjetas.";
        break;
    case PaymentChoice::Account:
        if (session.fnc_eselcliente(productWithdrawalForm))
            caption_ += "Solo facturas con Retiro de producto.";
        else if (session.fnc_eselcliente(accountPaymentForm))
            caption_ += "Solo facturas con Cuenta Contable. ";
        break;
    case PaymentChoice::All:
        break;
    }
    // Kept as members because `filters` has no session to ask. They decide the payment codes: with
    // `payableBalance_` a card means "50", and without it "03" or "04".
    payableBalance_ = session.fnc_eselcliente(payableBalanceForm);
    withdrawal_ = session.fnc_eselcliente(productWithdrawalForm);
    accountForm_ = session.fnc_eselcliente(accountPaymentForm);
    if (!options.clientText.isEmpty())
        caption_ += "Solo facturas que el nombre de cliente contenga " + options.clientText + ". ";
    if (options.numbers)
        caption_ += "Facturas desde " + QuitaCero(options.numbers->first) + " hasta " +
                    QuitaCero(options.numbers->second) + ". ";
    // The caption rounds the limits to whole units but the condition uses them as given: a minimum
    // of 1000.40 is shown as 1000, and an invoice of 1000.20 stays out.
    if (options.amounts)
        caption_ += "Monto desde " + options.amounts->first.rounded(0).toString() + " hasta " +
                    options.amounts->second.rounded(0).toString() + " " +
                    (options.invoiceCurrency.chosen() ? options.invoiceCurrency.name : QString("Colones")) + ". ";
    // The register and the product are optionals, so ticked without a code differs from not
    // ticked. The first is refused here, which lets `filters` use the code without testing it
    // again.
    if (options.register_) {
        refuseIf(!options.register_->chosen(), "Debe seleccionar la caja.");
        caption_ += "Ventas en la caja " + options.register_->code + "-" + options.register_->name.trimmed() + ". ";
    }
    if (options.product) {
        refuseIf(!options.product->chosen(), "Debe seleccionar el producto.");
        caption_ += "Solo ventas del producto " + options.product->name.trimmed() + ". ";
    }
    // From here on an unchosen value simply means no filter; there is no tick to contradict it, so
    // nothing is refused.
    if (options.warehouse.chosen())
        caption_ += "Bodega: " + options.warehouse.name + ". ";
    if (options.category.chosen())
        caption_ += "Categoría: " + options.category.name + ". ";
    if (options.invoiceCurrency.chosen())
        caption_ += "Facturación en " + options.invoiceCurrency.name + ". ";
    if (options.institution.chosen())
        caption_ += "Clientes de la Institución " + options.institution.name + ". ";
    if (options.position.chosen())
        caption_ += " Puesto de los Clientes: " + options.position.name + ". ";
    if (options.priceList.chosen())
        caption_ += "De la lista de precios: " + options.priceList.name + ". ";
    if (!options.client.isEmpty())
        caption_ += "Para el Cliente: " + options.client + " ";
    caption_ += options.currency.heading();

    // Only an explicit Yes turns a flag on; any other answer leaves the extra invoices out.
    const auto asks = [&](const QString& question, const QString& heading) {
        return session.user.ask({{question, Icon::Question, heading}, Answer::No}) == Answer::Yes;
    };
    // The questions come after every refusal above, so the user does not answer them for a report
    // that will not be made.
    switch (options.others) {
    case OtherMovements::Voids:
        caption_ += " Anulaciones";
        earlierAsked_ = asks("¿Desea observar las facturas de otros períodos anteriores pero cuya anulación fué "
                             "realizada en éste período?",
                             "Anulaciones anteriores");
        // Asked only for normal invoices: that choice makes `condition` demand state "N", which
        // drops an invoice of the period once its state is "A". `voidedLater` brings those back.
        if (options.states == InvoiceStates::Normal)
            laterAsked_ = asks("¿Desea observar las facturas del período, que fueron anuladas posteriormente?",
                               "Anulaciones posteriores");
        break;
    case OtherMovements::Returns:
        caption_ += " Devoluciones";
        earlierAsked_ = asks("¿Desea observar las facturas de otros períodos anteriores pero cuya devolución fué "
                             "realizada en éste período?",
                             "Devoluciones anteriores");
        break;
    case OtherMovements::Both:
        caption_ += " Anulaciones y devoluciones";
        earlierAsked_ = asks("¿Desea observar las facturas de otros períodos anteriores pero cuya "
                             "anulación/devolución fué realizada en éste período?",
                             "Anulaciones/Devoluciones anteriores");
        break;
    case OtherMovements::None:
        break;
    }
}

// Joins every filter except the period, so callers can pair it with the period's own invoices or
// with earlier ones. A filter not asked for adds nothing. Filters on `l` or `i` appear only when
// chosen, and the statement must then have those aliases in reach.
Sql SalesFilters::filters(const PeriodTables& in, bool withState) const {
    const SalesOptions& o = options_;
    Sql condition;
    if (o.supplierFormat && o.supplierFormat->chosen())
        condition = condition && equal({{"i.ccodprovee", o.supplierFormat->code}});
    // "A" is voided and "N" is normal. Callers looking for invoices by their void or return pass
    // false, since the state chosen on the form would otherwise exclude them.
    if (withState && o.states != InvoiceStates::Both)
        condition = condition && equal({{"d.cstatdocum", o.states == InvoiceStates::Voided ? "A" : "N"}});
    switch (o.payment) {
    case PaymentChoice::Cash:
        condition = condition && paidWith(in, {"01"});
        break;
    // Credit is read from the document's type and not from its payment lines, unlike the other
    // choices.
    case PaymentChoice::Credit:
        condition = condition && "d.ctipdocume = 'CR'";
        break;
    case PaymentChoice::Card:
        condition = condition && (payableBalance_ ? paidWith(in, {"50"}) : paidWith(in, {"03", "04"}));
        break;
    case PaymentChoice::Account:
        if (withdrawal_)
            condition = condition && paidWith(in, {"97"});
        else if (accountForm_)
            condition = condition && paidWith(in, {"51"});
        break;
    case PaymentChoice::All:
        break;
    }
    if (!o.clientText.isEmpty())
        condition = condition && dialect::like("d.cnombrecli", "%" + o.clientText + "%");
    // Both ends are included. The comparison is between texts, which follows numeric order only
    // because the numbers are padded to the same length: unpadded, "9" would come after "10".
    if (o.numbers)
        condition = condition && Sql("d.cnumdocume between :primera and :ultima",
                                     {{"primera", o.numbers->first}, {"ultima", o.numbers->second}});
    if (o.amounts)
        condition = condition && Sql("d.nmontotota between :minimo and :maximo",
                                     {{"minimo", o.amounts->first}, {"maximo", o.amounts->second}});
    if (o.register_)
        condition = condition && equal({{"d.ccodigocaj", o.register_->code}});
    if (o.product)
        condition = condition && equal({{"l.cnumproduc", o.product->code}});
    if (o.warehouse.chosen())
        condition = condition && equal({{"l.ccodbodega", o.warehouse.code}});
    if (o.category.chosen())
        condition = condition && equal({{"i.ccateprodu", o.category.code}});
    if (o.invoiceCurrency.chosen())
        condition = condition && equal({{"d.ccodmoneda", o.invoiceCurrency.code}});
    if (o.institution.chosen())
        condition = condition && Sql("d.cidasociad in (select a.cidasociad from asmaestras a where a.cinstuasoc = "
                                     ":institucion)",
                                     {{"institucion", o.institution.code}});
    if (o.position.chosen())
        condition = condition && Sql("d.cidasociad in (select a.cidasociad from asmaestras a where a.ccodpuesto = "
                                     ":puesto)",
                                     {{"puesto", o.position.code}});
    if (o.priceList.chosen())
        condition = condition && equal({{"d.ccodtipcli", o.priceList.code}});
    // One typed code may be an associate or a client, so it is compared with both columns and
    // bound under two names.
    if (!o.client.isEmpty())
        condition = condition && Sql("(d.cidasociad = :cliente or d.cidcliente = :cliente2)",
                                     {{"cliente", o.client}, {"cliente2", o.client}});
    return condition && more(in);
}

Sql SalesFilters::condition(const PeriodTables& in) const {
    return period_.holds("d.dfechacrea") && filters(in, true);
}

// An invoice needs a row in `fafactuenv` to match either answer: one without any row is left out
// for "N" as well as for "S".
Sql SalesFilters::sent() const {
    if (!options_.sent || (options_.type != SalesType::ByInvoice && options_.type != SalesType::ByClient))
        return {};
    return Sql("exists (select 1 from fafactuenv e where e.nconsdocum = d.nconsdocum and e.cfactenvia = :enviada)",
               {{"enviada", *options_.sent ? "S" : "N"}});
}

// Strictly before the period's start, so an invoice created at that very instant is not an earlier
// one.
Sql SalesFilters::earlier() const {
    return Sql("d.dfechacrea < :antes", {{"antes", period_.from}});
}

bool SalesFilters::showsReturns() const {
    return options_.others == OtherMovements::Returns || options_.others == OtherMovements::Both;
}

// Builds one "or" list over the movement tables. With voids, returns and earlier invoices all
// wanted, each table gives four alternatives: void and return of the period's invoices, then void
// and return of earlier ones.
Sql SalesFilters::movements(const PeriodTables& in) const {
    if (options_.others == OtherMovements::None)
        return {};
    // Safe to define by exclusion because `None` has already returned; at least one of the two
    // flags is therefore true.
    const bool voids = options_.others != OtherMovements::Returns;
    const bool returns = showsReturns();
    std::vector<Sql> alternatives;
    // A void or a return of the period stands in either table, whatever the question: an inventory closing may have
    // moved it to the history already. The question adds only the earlier invoices.
    for (const QString& movements : movementTables) {
        if (voids)
            alternatives.push_back("(" + (voidWithin(movements, period_) && condition(in)) + ")");
        if (returns)
            alternatives.push_back("(" + (returnWithin(movements, period_) && condition(in)) + ")");
        if (!earlierAsked_)
            continue;
        // An earlier invoice's void or return keeps every filter but the period and the state.
        if (voids)
            alternatives.push_back("(" + (voidWithin(movements, period_) && earlier() && filters(in, false)) + ")");
        if (returns)
            alternatives.push_back("(" + (returnWithin(movements, period_) && earlier() && filters(in, false)) + ")");
    }
    // The outer parentheses keep the list whole when a caller adds more with "and", which binds
    // tighter than "or" in SQL.
    return "(" + joined(alternatives, " or ") + ")";
}

// The invoice must be created within the period and its void must fall after it, in either
// movement table. The state is left out of the filters, as it would drop the very invoices sought.
Sql SalesFilters::voidedLater(const PeriodTables& in) const {
    if (!laterAsked_)
        return {};
    const Sql period = period_.holds("d.dfechacrea");
    std::vector<Sql> alternatives;
    for (const QString& movements : movementTables)
        alternatives.push_back("(" + (voidAfter(movements, period_) && period && filters(in, false)) + ")");
    return "(" + joined(alternatives, " or ") + ")";
}

} // namespace nivar
