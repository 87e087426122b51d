/*
 * Turns what was typed or scanned as a customer into a selection: the customer, the credit to show
 * and related notices. selectCustomer works in a fixed order: it normalises the identifier, checks
 * the client's standing, finds the person, works out the credit and applies the installation's
 * extra steps. These steps write into one shared selection and a later one may replace what an
 * earlier one set, so their order is part of the result. The work is done on a copy of the current
 * customer, so a refusal on the way leaves the caller's context untouched.
 */
#include "sales/entry/customer_selection.h"
#include "core/session.h"
#include "registers/register_quirks.h"
#include "sales/sales_quirks.h"

#include "base/picture.h"
#include "base/texts.h"
#include "core/errors.h"
#include "credit/availability.h"
#include "credit/payroll.h"

namespace nivar {
namespace {

/// Installations, by the start of their code, whose six-digit customer identifier loses its leading zeros.
NIVAR_QUIRK(dropsLeadingZeros, "0008");
/// Installations whose invoice finds the customer by the associate's card or by the identifier typed.
NIVAR_QUIRK(findsByCardOrIdentifier, "0263");
NIVAR_QUIRK(apostrophesAsHyphens, "0121", "0244");
// Installations that refuse a client whose virtual file is marked pending once its date has
// passed.
NIVAR_QUIRK(checksVirtualFile, "E002", "E015", "E031");
/// Installations whose customer is always read from `clientefac` by identifier, never from the associates' names or by
/// card.
NIVAR_QUIRK(alwaysFirstView, "E002");
// Installations that show the associate's status as soon as the associate is found.
NIVAR_QUIRK(showsStatusWithPlan, "0183", "0325");
/// Installations whose associate on a payroll plan is checked against the salary band of the register's credit line.
NIVAR_QUIRK(checksSalaryBands, "0008");
// Installations that look for an associate by identity number when the customer view has no match.
NIVAR_QUIRK(findsByIdentityNumber, "0092");
// Installations whose card reader also accepts associates with status 'R' or 'L'.
NIVAR_QUIRK(anyStatusByCard, "0478");
// Installations, by the start of their code, that turn a customer without a match into a cash
// sale.
NIVAR_QUIRK(unknownIsCashSale, "0441");
/// Installations whose invoice warns of the customer's credit lines blocked for invoicing.
NIVAR_QUIRK(warnsOfBlockedLines, "0008");
// Installations that take the customer type from the order when the context asks for it.
NIVAR_QUIRK(typeFromOrders, "0345");
// Installations where the client's maximum less open balances replaces the credit worked out
// before.
NIVAR_QUIRK(showsClientAmount, "0146");
NIVAR_QUIRK(translatesCardNumbers, "0478", "0379");
// Installations whose associate credit comes from a stored procedure.
NIVAR_QUIRK(computesCreditByProcedure, "0457");
/// The line whose remainder installation 0110 shows.
const char* const specialLine = "0000000007";

const QString barCodePrefix = "CR##R%";
const QString cashSale = "VENTA DE CONTADO";

/// A read whose failure is shown and then passed over, leaving nothing.
std::optional<Row> readOrNothing(Session& session, const Sql& select) {
    // An empty result means either no row or a failed read, and the callers treat the two alike.
    std::optional<Row> row;
    if (const auto error = session.db.attempt([&] { row = session.db.row(select); }))
        session.user.tell({error->description, Icon::Stop});
    return row;
}

// Each rewrite works on the result of the one before, so moving a step changes what the next one
// sees.
QString normalised(Session& session, QString id, const CustomerContext& context, CustomerSelection& selection) {
    if (session.startsAs(dropsLeadingZeros) && id.size() == 6) {
        // "001234" becomes "1234"; six characters that do not parse as a number stay as typed.
        if (const auto number = Decimal::parse(id))
            id = QString::number(number->toInteger());
    }
    if (session.fnc_eselcliente(readsCustomerBarCodes) && session.values().vplc_solobarra) {
        // A prefixed reading gives the customer and is remembered. Any other reading is dropped in
        // favour of the last remembered customer, so in this mode a plain number does not change
        // who is selected. With nobody remembered the identifier ends up empty.
        if (id.startsWith(barCodePrefix)) {
            id = id.mid(barCodePrefix.size());
            selection.lastBarCodeCustomer = id;
        } else {
            id = context.lastBarCodeCustomer;
        }
    }
    if (session.fnc_eselcliente(findsByCardOrIdentifier)) {
        // The text may match one person's card and another's identifier; the lowest identifier
        // wins. With no match, or after a failed read, the identifier becomes empty.
        const auto row =
            readOrNothing(session, Sql("select v.cid from clientefac v join asmaestras a on a.cidasociad = v.cid "
                                       "where a.ccarneaso = :id union select cid from clientefac where cid = :id "
                                       "order by 1",
                                       {{"id", id}}));
        id = row ? row->text("cid") : QString();
    }
    // Comes after the card lookup, which therefore still sees the apostrophe.
    if (session.fnc_eselcliente(apostrophesAsHyphens))
        id.replace('\'', '-');
    return id;
}

// Runs for whatever identifier was typed, before it is known whether it is a client's. Without a
// row in ccclientes, or after a failed read, the checks are skipped. The tax exemption set here
// may be replaced later by the associate's own.
void checkClientStanding(Session& session, const QString& id, CustomerSelection& selection) {
    const auto client = readOrNothing(session, Sql("select * from ccclientes where cidcliente = :id", {{"id", id}}));
    if (!client)
        return;
    selection.sendsPdf = client->optional("cutifacele").text() == u"S";
    selection.customer.prp_cexoneraiv = client->yes("cexoneraiv");
    // Being in arrears refuses the sale only while cnobloquea is "N"; another value there lets the
    // client through.
    if (client->text("cestamoro") == u"S" && client->text("cnobloquea") == u"N") {
        throw Refusal(Message{"No se podra facturar al cliente:'" + id +
                                  "' porque está moroso.\n"
                                  "Si desea continuar debe ir a cambiar su estatus. \nGracias",
                              Icon::Information, "Informando Estatus del Cliente"});
    }
    refuseIf(client->text("cbloqueacl") == u"S",
             {"El cliente se encuentra Bloqueado, por lo que no es posible facturarle.", Icon::Warning, "CONTROL"});
    const QDate expiry = client->optional("dfechacadu").date();
    // The expiry day itself still passes: with 10 May as the date, the refusal starts on 11 May. A
    // missing date does not refuse.
    if (session.fnc_eselcliente(checksVirtualFile) && client->optional("cestadovir").text() == u"S" &&
        expiry.isValid() && session.workDate() > expiry) {
        throw Refusal(
            Message{"No se puede facturar al cliente:'" + id + "' porque " + client->text("cdestadovi") +
                        " está pendiente en el Expediente Virtual\nSi desea continuar debe ir a corregir Exp. "
                        "Virtual. \n ",
                    Icon::Information, "Si desea continuar debe verificar la Información requerida. Gracias"});
    }
    // Provisional: applyInstallationSteps resets it to 0 where the installation does not show the
    // maximum.
    selection.maximumCredit = client->number("nmtomaximo");
}

// The old plan is cleared first, so an associate without a plan does not inherit the previous
// customer's payment frequency.
void takePayrollPlan(Session& session, InvoiceCustomer& customer, bool withExemption) {
    customer.nfrecupago = 0;
    customer.cfrecupago.clear();
    const std::optional<PayrollPlan> plan = getfrecupago(session, customer.cidasociad);
    if (!plan)
        return;
    // Reached only when there is a plan; without one the exemption keeps the value it had before
    // the call.
    if (withExemption) {
        customer.prp_cexoneraiv =
            session.db.value("select cexoneraiv from asmaestras where cidasociad = :id", {{"id", customer.cidasociad}})
                .yes();
    }
    customer.nfrecupago = plan->nnumerdias;
    customer.cfrecupago = plan->ctipoplani;
}

QString associateStatus(Session& session, const QString& id) {
    const Value status = session.db.value("select cestasocio from asmaestras where cidasociad = :id", {{"id", id}});
    if (status.isNull())
        return {};
    // Any status other than "R" or "L" reads as "Activo"; an identifier without an associate gives
    // an empty text.
    return "Estatus Socio: " + QString(status.text() == u"R"   ? "Renuncia Interna"
                                       : status.text() == u"L" ? "Liquidado"
                                                               : "Activo");
}

void checkSalaryBand(Session& session, const SalesRegister& till, const QString& id) {
    // A register may have several credit lines; the one with the lowest code is used, and an empty
    // code is sent when it has none.
    const auto line = session.db.row("select ccodigolin from falineaxca where ccodigocaj = :caja order by ccodigolin",
                                     {{"caja", till.ccodigocaj}});
    const Table band =
        session.db.call("USP_Sel_PorcentajeDisponibleFacturacion_FILTER", {id, line ? line->text("ccodigolin") : ""});
    // An answer of "S" stops the selection, any other row shows the associate's available amount,
    // and an empty answer does neither.
    refuseIf(!band.empty() && band.front().text("nodefinido") == u"S",
             {"Estimado usuario: el monto del salario del asociado seleccionado no corresponde a ningún rango definido "
              "en el mantenimiento de porcentajes de disponible, debe definir el rango para continuar.",
              Icon::Stop});
    if (!band.empty()) {
        session.user.tell({"El disponible del asociado es de " + amountText(band.front().number("nsalarioas"), 2) + ".",
                           Icon::Warning, "Validando Disponible"});
    }
}

/// An associate found by another number than the identifier.
bool findAssociateBy(Session& session, const QString& column, const QString& text, bool anyStatus,
                     InvoiceCustomer& customer) {
    // The column name is joined into the statement, so it has to be a literal from the code, as
    // both callers pass it; the searched text is bound as a parameter. When several associates
    // match, the lowest identifier is taken.
    const auto row =
        session.db.row(Sql("select cidasociad, cnombrecom from asmaestras where " + column + " = :text" +
                               (anyStatus ? "" : " and cestasocio not in ('R', 'L')") + " order by cidasociad",
                           {{"text", text}}));
    if (!row)
        return false;
    customer.cidasociad = row->text("cidasociad");
    customer.cnombrecli = row->text("cnombrecom");
    customer.ctipoclien = "A";
    takePayrollPlan(session, customer, false);
    return true;
}

void findCustomer(Session& session, const SalesRegister& till, const QString& id, const CustomerContext& context,
                  CustomerSelection& selection) {
    InvoiceCustomer& customer = selection.customer;
    // clientefan is chosen only after fnc_activocnombasoci has confirmed that the view exists and
    // is switched on.
    const QString view = !session.fnc_eselcliente(alwaysFirstView) && fnc_activocnombasoci(session) != u"N"
                             ? "clientefan"
                             : "clientefac";
    // A register that validates cards matches the typed text against the card number instead of
    // the identifier.
    const bool byCard = till.cvaldcarne && !session.fnc_eselcliente(alwaysFirstView);
    const auto found = session.db.row(Sql("select cnombre, ctipoclien, cid from " + view + " where " +
                                              (byCard ? "ccarneaso" : "cid") + " = :id order by cid",
                                          {{"id", id}}));
    if (found) {
        customer.cnombrecli = found->text("cnombre");
        // The card number resolves once to the identifier, which every later step uses.
        if (!session.fnc_eselcliente(findsByCardOrIdentifier))
            customer.cidasociad = found->text("cid");
        customer.ctipoclien = found->text("ctipoclien");
        if (customer.ctipoclien == u"A") {
            takePayrollPlan(session, customer, true);
            if (session.fnc_eselcliente(showsStatusWithPlan))
                selection.status = associateStatus(session, customer.cidasociad);
            if (session.fnc_eselcliente(checksSalaryBands))
                checkSalaryBand(session, till, customer.cidasociad);
        } else {
            customer.nfrecupago = 0;
            customer.cfrecupago.clear();
        }
        // An empty ccclixcafa means that no client is tied to a register. Once it holds a single
        // row, for whichever client, each client needs a row for this register to be accepted.
        const bool registersLimitClients = session.db.exists("select 1 from ccclixcafa");
        if (customer.ctipoclien == u"C" && registersLimitClients &&
            !session.db.exists("select 1 from ccclixcafa where cidcliente = :id and ccodigocaj = :caja",
                               {{"id", customer.cidasociad}, {"caja", till.ccodigocaj}})) {
            // The customer is emptied and a message shown, but nothing is thrown, so
            // selectCustomer goes on with an empty identifier.
            customer = {};
            session.user.tell({"El cliente no está autorizado para usar esta caja", Icon::Stop, context.caption});
        }
        return;
    }
    // Whoever was chosen before is not this customer; the identifier typed stays.
    customer.cnombrecli.clear();
    customer.ctipoclien.clear();
    customer.nfrecupago = 0;
    customer.cfrecupago.clear();
    // The two fallbacks exclude each other, and the identity number has priority over the card
    // reader. Either one empties the identifier when it finds nobody. With neither in use, the
    // typed identifier stays without a name or type.
    if (session.fnc_eselcliente(findsByIdentityNumber)) {
        if (!findAssociateBy(session, "ccedulasoc", id, false, customer))
            customer.cidasociad.clear();
    } else if (context.cardReader) {
        if (!findAssociateBy(session, "ccarneaso", id, session.fnc_eselcliente(anyStatusByCard), customer)) {
            session.user.tell({"El N° de carnet consultado no se encuentra en la base de datos.", Icon::Stop});
            customer.cidasociad.clear();
        }
    }
    // An empty type is the sign that the fallbacks above found nobody either.
    if (session.startsAs(unknownIsCashSale) && customer.ctipoclien.isEmpty()) {
        customer.cidasociad.clear();
        customer.cnombrecli = cashSale;
        selection.none = true;
    }
}

void applyInstallationSteps(Session& session, const SalesRegister& till, const CustomerContext& context,
                            CustomerSelection& selection) {
    InvoiceCustomer& customer = selection.customer;
    // A reference, not a copy: when the card number is translated near the end, id changes with
    // it, and the special available amount is then worked out for the translated associate.
    const QString& id = customer.cidasociad;
    if (session.fnc_eselcliente(tracksBonus) && !id.isEmpty()) {
        // Declining the question abandons the selection through a refusal with an empty message;
        // accepting it continues with the bonus.
        if (session.db.exists(
                "select 1 from plenvitran where cidasociad = :id and cstatuspla = 'P' and cnumoperac <> ''",
                {{"id", id}}))
            refuseIf(!session.user.confirm("El asociado se encuentra Moroso. ¿Desea continuar?"), Message());
        customer.nmontoboni =
            accumulatedBonus(session.db.orSay({"Se produjo una inconsistencia al Procesar los Datos", Icon::Stop}), id);
        selection.status = associateStatus(session, id);
    }
    if (session.fnc_eselcliente(warnsOfBlockedLines) && !id.isEmpty()) {
        // This is a notice, so a failed read is shown and the selection goes on.
        const auto blocked = session.db.attempt([&] {
            const Table lines = session.db.query(
                "select distinct l.cdetalleli from crbloqueas b join crcodlinea l on l.ccodigolin = b.ccodigolin "
                "where b.cidasociad = :id and b.cstatuscon = 'B' and l.cligafactu = 'S' order by 1",
                {{"id", id}});
            if (!lines.empty()) {
                session.user.tell(
                    {"El asociado posee las siguientes líneas bloqueadas: \n" + lines.texts("cdetalleli").join('\n'),
                     Icon::Warning, "Validando Líneas Bloqueadas"});
            }
        });
        if (blocked)
            session.user.tell({blocked->description, Icon::Stop});
    }
    if (session.fnc_eselcliente(typeFromOrders) && context.typeFromOrder) {
        if (const auto order = readOrNothing(session, Sql("select ctipoclien from faencapedi where cnumpedido = :order",
                                                          {{"order", context.orderNumber}})))
            customer.ctipoclien = order->text("ctipoclien");
    }
    if (session.fnc_eselcliente(readsCustomerBarCodes)) {
        // The text carries both the table and the start of its condition. Any type other than "A",
        // an empty one included, is looked up among the clients.
        const QString table =
            customer.ctipoclien == u"A" ? "asmaestras where cidasociad" : "ccclientes where cidcliente";
        const QString list = session.db.value("select ccodtipcli from " + table + " = :id", {{"id", id}}).text();
        selection.priceList = list;
        // The list may be changed by hand only when the customer's own is "0000".
        selection.priceListEditable = list == u"0000";
    }
    if (session.fnc_eselcliente(showsClientAmount)) {
        // Replaces the credit set by displayedCredit. Balances at or below zero are left out: a
        // maximum of 500,000 with balances of 120,000 and -5,000 gives 380,000.
        customer.nmontodisp =
            session.db.orSay({"No fue posible obtener el disponible.", Icon::Stop})
                .value("select coalesce(max(c.nmtomaximo), 0) - (select coalesce(sum(nsaldoactu), 0) from cccreditos "
                       "where cidcliente = :id and nsaldoactu > 0) from ccclientes c where c.cidcliente = :id",
                       {{"id", id}})
                .number();
    }
    if (session.fnc_eselcliente(showsLabourCondition)) {
        const QString name = session.db
                                 .value("select c.cnombcondl from asmaestras a join ascondlabo c "
                                        "on c.ccondlabor = a.ccondlabor where a.cidasociad = :id",
                                        {{"id", id}})
                                 .text();
        // "Propiedad" is the one condition shown as active; an associate without a condition shows
        // nothing.
        selection.labourCondition = name.isEmpty() ? QString() : name == u"Propiedad" ? "ACTIVO" : "INACTIVO";
    }
    if (session.startsAs(translatesCardNumbers)) {
        if (const auto row = readOrNothing(session, Sql("select cidasociad from asmaestras where ccarneaso = :id "
                                                        "order by cidasociad",
                                                        {{"id", id}})))
            customer.cidasociad = row->text("cidasociad");
    }
    // checkClientStanding has filled this in for any client, so it is reset here where it is not
    // to be shown.
    if (!session.fnc_eselcliente(showsMaximumCredit))
        selection.maximumCredit = 0;
    if (session.fnc_eselcliente(showsSpecialAvailable))
        selection.specialAvailable = met_calcdipoespion(session, id);
    (void)till;
}

} // namespace

// The line's maximum less the associate's open loans on it: 100,000 against loans of 130,000 gives
// -30,000, as nothing stops it at zero. A query error that tolerate absorbs leaves the initial
// value.
Decimal met_calcdipoespion(Session& session, const QString& associate) {
    Decimal available;
    tolerate(session, [&] {
        available = session.db
                        .value("select coalesce(max(l.nmontomaxi), 0) - (select coalesce(sum(p.nsaldocred), 0) "
                               "from crprestamo p where p.cidasociad = :a and p.ccodigolin = :l and p.nsaldocred > 0) "
                               "from crcodlinea l where l.ccodigolin = :l",
                               {{"a", associate}, {"l", QString(specialLine)}})
                        .number();
    });
    return available;
}

QString fnc_activocnombasoci(Session& session) {
    // The checks run from left to right and stop at the first that fails, so the parameter is not
    // queried on a database that lacks the column.
    return session.catalogue.hasView("clientefan") &&
                   session.catalogue.fnc_existecampotabla("faparametr", "cnombasoci") &&
                   session.db.value("select cnombasoci from faparametr").yes()
               ? "S"
               : "N";
}

CustomerSelection selectCustomer(Session& session, const SalesRegister& till, const QString& typed,
                                 const CustomerContext& context) {
    CustomerSelection selection{.customer = context.current, .lastBarCodeCustomer = context.lastBarCodeCustomer};
    InvoiceCustomer& customer = selection.customer;
    customer.nmontodisp = context.current.nmontodisp;
    if (typed.trimmed().isEmpty()) {
        // No customer is a change of customer too: neither exemption nor credit stays.
        customer.cidasociad.clear();
        customer.ctipoclien.clear();
        customer.prp_cexoneraiv = false;
        customer.nmontodisp = 0;
        selection.none = true;
        return selection;
    }
    // A change of customer clears the exemption; the available credit follows from the customer below.
    customer.prp_cexoneraiv = false;
    const QString id = normalised(session, typed.trimmed(), context, selection);
    customer.cidasociad = id;
    checkClientStanding(session, id, selection);
    if (session.onOlderSuite()) {
        // The older suite has one table for this lookup, so a match is always an associate, and no
        // match empties the identifier.
        const Value name =
            session.db.value("select nombre from " + session.olderSuite("masoc01") + " where cta = :id", {{"id", id}});
        customer.cnombrecli = name.text();
        customer.ctipoclien = name.isNull() ? QString() : QString("A");
        if (name.isNull())
            customer.cidasociad.clear();
    } else {
        findCustomer(session, till, id, context, selection);
    }
    // The last argument is the amount the customer already had, which comes back when no figure
    // can be worked out.
    if (!selection.none)
        customer.nmontodisp = displayedCredit(session, till, customer, context.orderCreditLine, customer.nmontodisp);
    applyInstallationSteps(session, till, context, selection);
    return selection;
}

// Several sources compete here and the first return that applies wins. Where the register shows
// the stored figure, it is read first and replaces the incoming amount, but the missing global
// line and the credit procedure still take precedence over it.
Decimal displayedCredit(Session& session, const SalesRegister& till, const InvoiceCustomer& customer,
                        const QString& orderCreditLine, Decimal shown) {
    std::optional<Decimal> stored;
    if (till.prp_lmostdispo) {
        stored = session.db.orSay({"{error}", Icon::Warning, "CONTROL"})
                     .value("select nmtodispex from asmaestras where cidasociad = :id", {{"id", customer.cidasociad}})
                     .number();
        shown = *stored;
    }
    bool showsCredit = false;
    tolerate(session, [&] { showsCredit = session.db.value("select cmostdispo from faparametr").yes(); });
    // For anyone who is not an associate, or with the display switched off, the stored figure is
    // shown if there is one and otherwise an empty amount.
    if (customer.ctipoclien != u"A" || !showsCredit)
        return stored ? shown : Decimal();

    const auto global = session.db.row("select ccodigolin from crcodlinea where cdiscreglo = 'S' order by ccodigolin");
    if (!global)
        return 0;
    // The order's credit line is used only if the register allows it; otherwise the global line
    // with the lowest code is.
    const QString line =
        !orderCreditLine.isEmpty() && till.prp_ccreasolic ? orderCreditLine : global->text("ccodigolin");
    if (session.fnc_eselcliente(computesCreditByProcedure)) {
        const Table rows = session.db.call("USP_Sel_DisponibleCredito_Filter", {customer.cidasociad, line});
        return rows.empty() ? Decimal() : rows.front().number("ndispo");
    }
    if (session.onOlderSuite())
        return stored ? *stored : getdisp50(session, line, customer.cidasociad);
    // Without a figure the result is the stored amount, or the incoming one where the register
    // does not use the stored.
    const std::optional<CreditFigure> figure = getdisp(session, line, customer.cidasociad);
    if (!figure)
        return shown;
    return stored ? *stored : availableAmount(session, *figure, customer.cidasociad, line);
}

// Bonuses earned less bonuses paid: 45,000 earned and 15,000 paid leave 30,000. An associate
// without rows gets 0, because both sums are coalesced. The caller chooses, through db, how a
// failure is reported.
Decimal accumulatedBonus(const Statements& db, const QString& associate) {
    return db
        .value("select coalesce(sum(nmontoboni), 0) - coalesce(sum(npagobonif), 0) from fabitacben "
               "where cidasociad = :id",
               {{"id", associate}})
        .number();
}

} // namespace nivar
