/*
 * Drives the invoice form from opening a draft through its checks and saving to printing and the
 * next draft. entering_ tells whether an invoice is open, and pressNewOrSave uses it to choose
 * between startInvoice and saveInvoice. Both reach agregar_nuevo, which obtains a number and then
 * empties the draft through limpiar_datos. A successful save readies the next invoice at once and
 * keeps a copy in readied_, so that an untouched one can be told from one being worked on.
 * enterOrder and enterCustomer fill the same draft and undo or withhold their changes when a
 * refusal comes.
 */
#include "sales/entry/invoice_entry.h"
#include "sales/sales_quirks.h"

#include "base/dates.h"
#include "base/texts.h"
#include "core/errors.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "credit/credit_check.h"
#include "sales/entry/code_reading.h"
#include "sales/entry/invoice_extras.h"
#include "sales/entry/order_loading.h"
#include "sales/entry/repricing.h"
#include "sales/entry/sale_participants.h"
#include "sales/invoice_number.h"

#include <QUuid>

namespace nivar {
namespace {

/// Installations whose invoice is refused without a seller.
NIVAR_QUIRK(needsSeller, "E002");
/// Installations whose invoice of an order is refused when paid with a form other than the order's.
NIVAR_QUIRK(checksOrderPaymentForm, "E002");
/// Asks once whether the invoices to come are on credit.
NIVAR_QUIRK(asksCreditInvoices, "0251");

const char* const dateRoutine = "Usp_Sel_Raziz_ValidaFechaServ_Filter";
const QString cashSale = "VENTA DE CONTADO";

} // namespace

InvoiceEntry::InvoiceEntry(Session& session, EntryStart start, EntryServices services)
    : session_(session), start_(std::move(start)), services_(std::move(services)),
      loader_(session, start_.till, start_.lists.bodegas) {
    // The currency list is not empty here when it comes from startInvoicing, which refuses a
    // register without currencies; front() depends on that.
    preferred_ = start_.lists.preferida;
    draft_.header.ccodmoneda = start_.lists.monedas.front().text("ccodmoneda");
}

// Gathers the pricing conditions from the draft and the form's flags. It is built anew at each
// call, so a changed customer, price list or discount counts from the next call on.
SaleTerms InvoiceEntry::terms() const {
    return {.ccodtipcli = draft_.header.ccodtipcli,
            .ccodmoneda = draft_.header.ccodmoneda,
            .preferredWarehouse = preferred_,
            .cidasociad = draft_.customer.cidasociad,
            .isAssociate = draft_.customer.isAssociate(),
            .customerExempt = draft_.customer.prp_cexoneraiv,
            .exemptSale = draft_.header.vendersinimpuesto,
            .applyDiscount = applyDiscount_,
            .creditCustomer = creditCustomer_,
            .nporcedesc = draft_.header.nporcedesc};
}

// Reading a request also clears it, so the form moves the focus once per request.
QString InvoiceEntry::takeFocusRequest() {
    return std::exchange(focusRequest_, {});
}

// The invoice.

bool InvoiceEntry::agregar_nuevo() {
    // The routine is optional: without it the session's date stays as it is. Where it exists, a
    // failed call stops the new invoice, but an answer without "S" or with an unreadable date
    // merely leaves the date alone.
    if (session_.catalogue.fnc_existeusp(dateRoutine)) {
        Table answer;
        if (const auto error =
                session_.db.attempt([&] { answer = session_.db.call(dateRoutine, {dateText(session_.workDate())}); })) {
            session_.user.tell(stop("No fue posible actualizar la fecha.\n" + toldFailure(session_, *error)));
            return false;
        }
        if (!answer.empty() && answer.front().text("cactualiza") == u"S") {
            if (const QDate day = parseDate(answer.front().text("cfechaserv")); day.isValid())
                session_.vpbdfechahoy = QDateTime(day, QTime());
        }
    }
    QString number;
    try {
        // Obtained before limpiar_datos runs, so a refusal leaves the present draft untouched. The
        // draft's number goes in as a starting point, which is why saveInvoice and revertir blank
        // a number that is used up or dropped.
        number = proposeInvoiceNumber(session_, start_.till, draft_.header.cnumdocume);
    } catch (const Refusal& refusal) {
        session_.user.tell(stop(refusal.message.text));
        return false;
    }
    limpiar_datos();
    draft_.header.cnumdocume = number;
    // A fresh identifier for each invoice, set after the clearing because limpiar_datos does not
    // carry centrada over.
    draft_.header.centrada = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (start_.till.descuentogeneral)
        draft_.header.nporcedesc = 0;
    draft_.header.vendersinimpuesto =
        start_.till.impuestos && session_.user.ask({{"¿Desea hacer la venta exonerada?", Icon::Question, "¿Impuestos?"},
                                                    Answer::No}) == Answer::Yes;
    return true;
}

void InvoiceEntry::limpiar_datos() {
    // A copy, because the next statement empties the whole draft, payments, rentals and order
    // included. Only the number, the currency and the warehouse are put back.
    const InvoiceHeader kept = draft_.header;
    draft_ = {};
    // A new invoice owes nothing to the last one: not its customer, exemption, order, credit line or credit.
    draft_.header.cnumdocume = kept.cnumdocume;
    draft_.header.ccodmoneda = kept.ccodmoneda;
    draft_.header.ccodbodega = kept.ccodbodega;
    // Without price lists the code stays empty, and validar refuses the invoice unless an order or
    // a customer supplies one.
    draft_.header.ccodtipcli =
        start_.lists.tiposCliente.empty() ? QString() : start_.lists.tiposCliente.front().text("ccodtipcli");
    draft_.header.ccodvendor = session_.vpbc_codusuario;
    customerDetails_ = {};
    line_ = {};
    line_.ncantidad = 0;
    lineState_ = LineState::None;
    changing_.reset();
    rowsAdded_ = 0;
    alert_ = false;
    applyDiscount_ = false;
}

void InvoiceEntry::validar() {
    const InvoiceTotals totals = draft_.calcular_totales();
    const InvoiceHeader& header = draft_.header;
    if (session_.fnc_eselcliente(needsSeller) && header.ccodvendor.isEmpty())
        throw Refusal(stop("Debe definir un vendedor para continuar ! ", "Control"));
    refuseIf(totals.nmontotota.isZero() || draft_.lines.empty(),
             stop("No se ha incluido ningún producto en la factura"));
    refuseIf(draft_.customer.cnombrecli.trimmed().isEmpty(), stop("No se ha definido el nombre del cliente"),
             "cnombrecli");
    refuseIf(header.ccodtipcli.isEmpty(), stop("No se ha definido el tipo de cliente"), "ccodtipcli");
    // Change may use up the cash but not exceed it: with 3,000 in the register, change of 3,000
    // passes and 3,001 is refused.
    refuseIf(start_.period.balances.cash < totals.nmontovuel, stop("El monto del vuelto excede el saldo en efectivo"));
    // Together with the later test for a missing payment, this demands that the amount paid equal
    // the total: for 10,000, both 10,500 and 9,500 are refused, each with its own message.
    refuseIf(totals.nmontotota < totals.nmontopaga, stop("El monto pagado excede el monto a cobrar"));
    refuseIf(header.cnumdocume.trimmed().isEmpty(),
             stop("No se ha definido el número de la factura.", "Mensaje del Sistema"));
    // Where numbers run per warehouse, one invoice cannot span two. Codes are compared in upper
    // case, so "b1" and "B1" count as one, and lines without a warehouse do not count.
    if (start_.till.usaglobal == InvoiceNumbering::Warehouse) {
        QSet<QString> warehouses;
        for (const InvoiceLine& line : draft_.lines) {
            if (!line.ccodbodega.isEmpty())
                warehouses.insert(line.ccodbodega.toUpper());
        }
        refuseIf(warehouses.size() > 1, stop("Solamente puede facturar productos de una bodega."));
    }
    refuseIf(totals.nmontotota > totals.nmontopaga, stop("No se ha incluído el pago de la factura"));
    refuseIf(draft_.ctipdocume() == u"CR" && draft_.customer.cidasociad.isEmpty(),
             stop("No se ha incluído el código del cliente.", "Validar"));

    // Shared by the database checks below, so that a failed read refuses the invoice instead of
    // letting it pass unchecked.
    const Message unverified = stop("No se pueden verificar datos.");
    // The first entry, "NO APLICA", has no code.
    const bool contractChosen = !header.codcontrat.isEmpty();
    if (session_.fnc_eselcliente(keepsContracts) && contractChosen) {
        const QString number = header.references.cnumcontra;
        refuseIf(number.isEmpty(), stop("No se ha incluído el número de contrato.", "Validar"));
        refuseIf(
            session_.db.orSay(unverified).exists("select 1 from fadocument where cnumcontra = :n", {{"n", number}}),
            stop("Ya existe el contrato con el número: " + number + " .", "Validar"));
    }
    if (session_.db.orSay(unverified).value("select cvalicomis from faparametr").yes() && !contractChosen) {
        throw Refusal(stop("Debe definir el tipo de contrato a utilizar para poder asignar el porcentaje de comisión",
                           "Mensaje de Validación"));
    }
    if (session_.fnc_eselcliente(checksOrderPaymentForm) && !header.numpedidma.isEmpty() && !draft_.payments.empty()) {
        const Value form =
            session_.db.orSay(unverified)
                .value("select ccodformpa from faencapedi where cnumpedido = :n", {{"n", header.numpedidma}});
        // Only the last payment is compared with the order's form of payment. An order without a
        // form, or one that is not found, sets no condition.
        refuseIf(!form.isNull() && form.text().trimmed() != draft_.payments.back().ccodformpa.trimmed(),
                 stop("La forma de pago del pedido es diferente a la de la factura.", "Mensaje del Sistema"));
    }
    // Comes last so that the cashier is asked only about an invoice that has passed the other
    // checks. The refusal after a "No" carries no text, as the cashier already knows the reason.
    if (session_.fnc_eselcliente(recordsParticipants) && !hasParticipants(session_, header)) {
        refuseIf(!session_.user.confirm("No se ha asignado ningún participante a la venta. ¿Desea continuar?",
                                        "Mensaje del sistema", Answer::No),
                 Message());
    }
}

void InvoiceEntry::pressNewOrSave() {
    listAskedFor_.reset();
    // Asked once for a run of invoices: the answer survives each save, and revertir makes the
    // question come back.
    if (session_.fnc_eselcliente(asksCreditInvoices) && !creditAsked_) {
        creditAsked_ = true;
        creditInvoices_ =
            session_.user.ask({{"Desea realizar la Factura a Crédito?", Icon::Question, "Tipo de Factura"},
                               Answer::No}) == Answer::Yes;
    }
    if (entering_ && stillAsReadied()) {
        // The invoice that the last save readied is already new: F5 there opens it, as the hint says, and no box
        // takes the keys of the scan that follows.
        focusRequest_ = lineState_ == LineState::None ? "cidasociad" : "cnumproduc";
        return;
    }
    if (entering_) {
        closeLineForTheSave();
        saveInvoice();
    } else {
        startInvoice();
    }
    // Must follow the branches above, since both may replace the draft and with it the legend in
    // its header.
    takeLegend();
    // The legend has just changed the header that stillAsReadied compares. Without a new copy, an
    // untouched invoice would look edited and the next key press would try to save it.
    if (readied_)
        readied_ = draft_;
}

// False when no invoice has been readied, so one opened by startInvoice goes to the save on the
// next press even if it is still empty.
bool InvoiceEntry::stillAsReadied() const {
    // A line opened for the next scan, where nothing has been typed yet, changes nothing.
    const bool noLine = lineState_ == LineState::None || (lineState_ == LineState::New && line_ == freshLine_);
    return readied_ && noLine && draft_.lines.empty() && draft_.payments.empty() && draft_.rentals.empty() &&
           !draft_.order && draft_.header == readied_->header && draft_.customer == readied_->customer;
}

void InvoiceEntry::takeLegend() {
    if (!session_.fnc_eselcliente(printsLegend))
        return;
    tolerate(session_, [&] {
        if (const std::optional<Row> parameters = session_.db.row("select cgarantia from faparametr"))
            draft_.header.references.cgaranfact = parameters->text("cgarantia").left(200);
    });
}

// Forgets the readied copy first, since it describes another invoice. When agregar_nuevo fails,
// entering_ stays as it was and the next press tries again.
void InvoiceEntry::startInvoice() {
    readied_.reset();
    if (!agregar_nuevo())
        return;
    saved_.reset();
    entering_ = true;
    lineState_ = LineState::None;
    focusRequest_ = "cidasociad";
    draft_.customer.cnombrecli = startingName();
    try {
        // Runs after agregar_nuevo, so the server's date replaces any date set there. A failed
        // read gives a message but leaves the invoice open.
        session_.vpbdfechahoy = QDateTime(serverNow(session_).date(), QTime());
    } catch (const DbError& error) {
        session_.user.tell({toldFailure(session_, error), Icon::Stop, "No fue posible actualizar la fecha."});
    }
}

// The single space counts as empty in validar, so a credit invoice cannot be saved until a name is
// entered, while the cash sale's text passes as a name.
QString InvoiceEntry::startingName() const {
    return session_.fnc_eselcliente(asksCreditInvoices) && creditInvoices_ ? QString(" ") : cashSale;
}

void InvoiceEntry::saveInvoice() {
    if (!draft_.lines.empty() && start_.till.descuentogeneral) {
        // The general discount changes the lines, so it comes before the payment page and before
        // validar compares the payment with the total. Answering "No" leaves the invoice open with
        // the discount applied.
        draft_.header.nporcedesc = aplicar_descuento(session_, start_.till, terms(), draft_.lines);
        pressPay();
        if (!session_.user.confirm("¿Guardar ésta factura?", "Guardar", Answer::No))
            return;
    }
    if (!draft_.lines.empty() && session_.fnc_eselcliente(asksLineChanges) && start_.till.vpbc_cutisuperv && alert_) {
        session_.user.tell({"Necesita autorización del supervisor para proceder a guardar la factura", Icon::Warning,
                            "Mensaje del Sistema"});
        if (!services_.authorise(Authorisation::Permission, {}))
            return;
        // Cleared once authorised, so a later refusal in validar does not call for the supervisor
        // again on the next attempt.
        alert_ = false;
    }
    validar();
    // Emptied first, so a ticket from an earlier attempt does not stay when the register uses none
    // or the cashier picks none.
    draft_.header.boleta.clear();
    if (start_.till.prp_boleta && services_.chooseTicket)
        draft_.header.boleta = services_.chooseTicket(draft_.customer.cidasociad).value_or(QString());
    PostedInvoice saved;
    try {
        // A refusal other than a stale quote passes through to the caller. The draft is untouched
        // at that point and entering_ is still true, so the cashier can correct the invoice and
        // save again.
        saved = services_.save(draft_);
    } catch (const StaleQuote& refusal) {
        // The cashier mends it on the credit page, which quotes the credit afresh.
        session_.user.tell(refusal.message);
        pressPay();
        return;
    }
    posted_ = saved;
    session_.user.notice("Factura guardada satisfactoriamente... ");
    // The invoice is stored from here on, so what follows must not lead back to saving it: a
    // second press now starts a new invoice.
    entering_ = false;
    lineState_ = LineState::None;
    // validar compares the change with this period's cash, so the balance is read again for the
    // next invoice. The read is tolerated because a failure must not keep the saved invoice from
    // being printed.
    tolerate(session_,
             [&] { start_.period = cargar_saldo(session_, start_.till.ccodigocaj, draft_.header.ccodmoneda); });
    printAndMail(saved, {});
    draft_.customer.nmontoboni = 0;
    if (!saved.cnumoperac.isEmpty())
        session_.user.tell({"Operación -> " + saved.cnumoperac, Icon::Information});
    // The number now belongs to the saved invoice. Left in the draft, it would be handed to
    // proposeInvoiceNumber for the next one.
    draft_.header.cnumdocume.clear();
    readied_.reset();
    if (agregar_nuevo()) {
        entering_ = true;
        draft_.customer.cnombrecli = startingName();
        focusRequest_ = "cidasociad";
        // Copied after the name is set; a copy taken earlier would differ from the draft at once
        // and stillAsReadied would be false.
        readied_ = draft_;
    }
}

void InvoiceEntry::printAndMail(const PostedInvoice& posted, const PrintRun& run) {
    if (services_.print)
        services_.print(posted, run);
    // Mailed whatever the answer to the print's question.
    if (start_.till.cenvfactur && services_.mail)
        services_.mail(posted);
}

// Returns true when no invoice is left open, also when none was open to begin with, and false when
// the cashier or the supervisor keeps it.
bool InvoiceEntry::revertir() {
    if (!entering_)
        return true;
    if (session_.fnc_eselcliente(asksLineChanges) && start_.till.vpbc_cutisuperv) {
        const bool goOn = session_.user.confirm("Estimado(a) usuario ¿Desea continuar con la factura?", "Confirmación");
        session_.user.tell(
            {"Necesita autorización del supervisor para proceder", Icon::Warning, "Mensaje del Sistema"});
        // The supervisor is called whatever the cashier answered. The invoice is dropped only with
        // the authorisation and a "No" to going on.
        if (!services_.authorise(Authorisation::Permission, {}) || goOn)
            return false;
    } else if (!draft_.lines.empty() || (lineState_ != LineState::None && !line_.cnumproduc.isEmpty())) {
        // What was sold is not dropped by one stray key.
        if (!session_.user.confirm("¿Desea descartar la factura en proceso?", "Confirmación", Answer::No))
            return false;
    }
    // limpiar_datos blanks most of the header, centrada among it, while dropParticipants still
    // needs the header of the invoice being dropped.
    const InvoiceHeader dropped = draft_.header;
    limpiar_datos();
    releaseInvoiceNumber(session_, start_.till, dropped.cnumdocume);
    if (session_.fnc_eselcliente(recordsParticipants))
        dropParticipants(session_, dropped);
    // The dropped invoice's number is no invoice's: it is neither shown nor reprinted.
    draft_.header.cnumdocume.clear();
    entering_ = false;
    creditAsked_ = false;
    takeLegend();
    return true;
}

void InvoiceEntry::enterOrder(const QString& typed) {
    const QString number = typed.trimmed();
    if (number.isEmpty()) {
        // Only an invoice that came from an order goes with it.
        if (fromOrder_)
            limpiar_datos();
        fromOrder_ = false;
        return;
    }
    const bool wasEntering = entering_;
    try {
        // Loaded before the clearing, so nothing of the draft is lost until the order has been
        // read, and the order's data then go into an empty draft.
        OrderForInvoice loaded = cargar_pedido(session_, paddedProductCode(number));
        limpiar_datos();
        draft_.header.ccodvendor = loaded.ccodvendor.isEmpty() ? session_.vpbc_codusuario : loaded.ccodvendor;
        draft_.header.cnotadocum = loaded.cnotadocum;
        draft_.header.ccodtipcli = loaded.ccodtipcli;
        draft_.header.references.cproyecto = loaded.cproyecto;
        draft_.customer.cnombrecli = loaded.cnombrecli;
        // Set before enterCustomer, which takes the order's credit line from here for the
        // validation.
        draft_.order = loaded.order;
        // The customer goes through the validation of every customer; one refused takes the order with it.
        enterCustomer(loaded.cidasociad);
        // The validation replaces the whole customer, so the order's name is put back when it
        // found none.
        if (draft_.customer.cnombrecli.trimmed().isEmpty())
            draft_.customer.cnombrecli = loaded.cnombrecli;
        for (const InvoiceLine& line : loaded.lines) {
            const std::optional<Row> product =
                session_.db.row("select cutilalqui, cestadoalq, cnomproduc from inproducto where cnumproduc = :p",
                                {{"p", line.cnumproduc}});
            // A product that is not found, or that is not rented out, goes in as a plain line. A
            // rented one needs a customer and a rental agreed for each line.
            if (product && product->yes("cutilalqui")) {
                refuseIf(draft_.customer.cidasociad.isEmpty(),
                         {"Este producto utiliza alquiler, por lo que es necesario definir el Cliente para continuar",
                          Icon::Stop, "Mensaje del Sistema"});
                const std::optional<RentalLine> rental =
                    services_.rent ? services_.rent(line.cnumproduc, product->text("cnomproduc"),
                                                    product->text("cestadoalq"), draft_.customer.cidasociad)
                                   : std::nullopt;
                // No rental service, or a rental that was not agreed, gives up the whole order
                // through the handler below, including the lines already added.
                refuseIf(!rental, Message());
                draft_.rentals.push_back(*rental);
            }
            draft_.lines.push_back(line);
            ++rowsAdded_;
        }
        fromOrder_ = true;
        if (!draft_.lines.empty())
            showLine(0);
    } catch (const Refusal&) {
        // An order comes in whole or not at all: a refusal halfway would otherwise leave some
        // lines or rentals behind. It is thrown on so that the caller can show its message.
        limpiar_datos();
        fromOrder_ = false;
        entering_ = wasEntering;
        throw;
    }
}

// The header.

void InvoiceEntry::enterCustomer(const QString& typed) {
    // Built before anything changes, so the validation sees the customer as it was, along with the
    // last bar-code identifier carried over from the previous selection.
    CustomerContext context{.current = draft_.customer,
                            .cardReader = cardReader_,
                            .orderCreditLine = draft_.order ? draft_.order->clineacred : QString(),
                            .orderNumber = draft_.header.numpedidma,
                            .lastBarCodeCustomer = customerDetails_.lastBarCodeCustomer,
                            .caption = "Facturación"};
    // Reset before the validation, which may refuse. In that case the draft keeps its former
    // customer, but no credit at selection and no discount remain.
    creditAtSelection_ = 0;
    applyDiscount_ = false;
    applyCustomerPriceList(typed, {});
    CustomerSelection selection = selectCustomer(session_, start_.till, typed, context);
    draft_.customer = selection.customer;
    draft_.header.chkcenvfacpdf = selection.sendsPdf;
    if (selection.none && typed.trimmed().isEmpty())
        draft_.customer.cidasociad.clear();
    // Follows applyCustomerPriceList, so a list imposed by the validation has the last word on
    // ccodtipcli.
    if (selection.priceList)
        draft_.header.ccodtipcli = *selection.priceList;
    creditAtSelection_ = draft_.customer.nmontodisp;
    // Moved only now because the lines above still read from selection.
    customerDetails_ = std::move(selection);
}

void InvoiceEntry::setCustomerName(const QString& name) {
    // Cut after the upper-casing, which can lengthen a text: "ß" becomes "SS".
    draft_.customer.cnombrecli = name.toUpper().left(200);
}

// Gives a default name only when both identifier and name are empty, so neither a typed name nor a
// chosen customer's is overwritten.
void InvoiceEntry::nameCashSale() {
    if (draft_.customer.cidasociad.isEmpty() && draft_.customer.cnombrecli.trimmed().isEmpty())
        draft_.customer.cnombrecli = startingName();
}

void InvoiceEntry::setPreferredWarehouse(const QString& code) {
    // "NO APLICA" has an empty code and so ends up as "0000", the same as "Sin Filtro".
    preferred_ = code.isEmpty() ? QString("0000") : code;
}

void InvoiceEntry::setNotes(const QString& text) {
    draft_.header.cnotadocum = withoutCharacters(text, "'\"´{}¨-.;,¬|°!¡&/()?");
}

} // namespace nivar
