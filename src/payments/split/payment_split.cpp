/*
 * Keeps the state of the dialog that divides a sale among several payments. Accepted payments are
 * lines in sale_, the one being entered is draft, and credit_ is built over both to work out the
 * associate's credit. start chooses a form, accept checks the draft and turns it into a line, and
 * afterChange empties the draft and sees whether anything is still due. Credits on a line that
 * keeps one loan build on each other, so deleting one, or a change in the loan, sends the later
 * ones through a new quote in their order.
 */
#include "payments/split/payment_split.h"

#include "base/picture.h"
#include "base/texts.h"
#include "core/errors.h"
#include "payments/split/credit_checks.h"
#include "payments/split/payment_lists.h"

#include <deque>

namespace nivar {
namespace {

/// Installations where only a button panel may hand over a payment form.
NIVAR_QUIRK(handOverByPanelOnly, "0008");
// Installations that propose a withdrawal when the parameters cvalidprod and ccoddeducc are set.
NIVAR_QUIRK(withdrawalProposed, "0017");
/// Installations that propose cash to associates and credit to everybody else.
NIVAR_QUIRK(formByCustomerKind, "E048");
// Installations that propose cash to an associate whom isValidAssociate turns down.
NIVAR_QUIRK(cashForFormerAssociates, "0450");
// Installations that propose form "99" for a sale that arrives with a clineacred.
NIVAR_QUIRK(ordersAreOnCredit, "0010");

const char* const notSaved = "No fue posible guardar la forma de pago";
const QString cashForm = QStringLiteral("01");

/// A credit held to the quote of a line's one loan: one quoted, or one on such a line that carries none, which the
/// posting refuses until it is quoted.
bool heldToAQuote(const PaymentLine& line) {
    return line.isCredit() && (line.quoted || line.agrupalinea);
}

} // namespace

PaymentSplit::PaymentSplit(Session& session, PaymentRequest request)
    : session_(session), sale_(session, std::move(request)), credit_(sale_, draft) {
    guarded(session, [this] { forms_ = cargar_formapago(sale_); });
    if (!sale_.forAssociate())
        return;
    // Guarded apart from the forms, so that trouble with the credit lines leaves the forms already
    // loaded. The lines are read first because conditionsBarCredit judges them. Barring credit
    // removes the first row, so it depends on the order in which cargar_formapago returns the
    // forms.
    guarded(session, [this] {
        credit_.loadLines();
        if (!forms_.empty() && conditionsBarCredit(sale_, credit_.lines()))
            forms_.remove(0);
    });
}

// Empty when the form may not be handed over or the register does not offer it; start then opens
// the dialog with a proposal instead.
QString PaymentSplit::handedOver() const {
    const bool allowed = sale_.prp_botonera || !sale_.at(handOverByPanelOnly);
    return allowed && offers(sale_.prp_formpago) ? sale_.prp_formpago : QString();
}

// With cvalidasoc on, everybody counts as valid and the state is not read.
bool PaymentSplit::isValidAssociate() const {
    if (sale_.parameters.optional("cvalidasoc").yes())
        return true;
    const Value state =
        session_.db.orSay(stop("{error}", "mensaje del sistema"))
            .value("select cestasocio from asmaestras where cidasociad = :id", {{"id", sale_.cidasociad}});
    return !isOneOf(state.text(), {"R", "L"});
}

// The first rule that applies wins. Where formByCustomerKind holds, for instance, the sale's own
// forma_pago is never reached. The result may be empty or a form that is not offered, which start
// checks.
QString PaymentSplit::proposedForm() const {
    if (sale_.at(ordersAreOnCredit) && sale_.clineacred)
        return "99";
    if (sale_.at(cashForFormerAssociates) && sale_.forAssociate() && !isValidAssociate())
        return "01";
    if (sale_.at(formByCustomerKind))
        return sale_.forAssociate() ? "01" : "99";
    if (!sale_.forma_pago.isEmpty())
        return sale_.forma_pago;
    const bool withdraws = sale_.at(withdrawalProposed) && sale_.parameters.optional("cvalidprod").yes() &&
                           !sale_.parameters.optional("ccoddeducc").isEmpty();
    return withdraws ? "97" : "";
}

// What the credits ahead of this place put on the same line. With 100 on line A, a cash payment
// and 50 on line A, place 2 gives 100: the line at the index itself is not counted.
Decimal PaymentSplit::takenBefore(qsizetype index, const QString& line) const {
    Decimal taken;
    for (qsizetype place = 0; place < index; ++place) {
        const PaymentLine& earlier = sale_.lines[place];
        if (earlier.isCredit() && same(earlier.ccodigolin, line))
            taken += earlier.nmontoapli;
    }
    return taken;
}

bool PaymentSplit::requoteChangedCredit() {
    if (!sale_.forAssociate())
        return false;
    for (qsizetype place = 0; place < std::ssize(sale_.lines); ++place) {
        const PaymentLine& line = sale_.lines[place];
        if (heldToAQuote(line) && (!line.quoted || !quoteStands(*line.quoted, credit_.loanExtendedOn(line.ccodigolin),
                                                                takenBefore(place, line.ccodigolin)))) {
            // The loop cannot go on after this, because requoteFrom removes and re-adds lines. It
            // also requotes the later credits on the same loan.
            requoteFrom(place, {"El crédito del asociado cambió desde que se calculó la cuota. La cuota se calculó de "
                                "nuevo."});
            return true;
        }
    }
    return false;
}

// Follows the steps of a cashier: form, line, amount, term. termEntered goes last, when the draft
// holds everything that the quote needs.
void PaymentSplit::quoteOnPage(const PaymentLine& credit) {
    choose("99", ChosenBy::Program);
    draft.ccodigolin = credit.ccodigolin;
    credit_.lineChosen();
    draft.nmontoapli = credit.nmontoapli;
    draft.nnumepagos = credit.nnumepagos;
    credit_.termEntered();
}

// With credits A1, A2 and A3 on the loan and a cash payment between them, the three are lifted out
// and the cash stays. A1 and A2 are quoted and accepted again, and A3 is quoted but waits on the
// page.
void PaymentSplit::requoteFrom(qsizetype index, const RequotedCredit& why) {
    // Copied, because the line it comes from is erased below.
    const QString code = sale_.lines[index].ccodigolin;
    // The credits on that loan from there on, in their order: each is quoted on what those before it leave.
    std::deque<PaymentLine> credits;
    for (auto line = sale_.lines.begin() + index; line != sale_.lines.end();) {
        if (heldToAQuote(*line) && same(line->ccodigolin, code)) {
            credits.push_back(*line);
            line = sale_.lines.erase(line);
        } else {
            ++line;
        }
    }
    // All but the last are taken again as the cashier took them; the last stays on the credit page with its new
    // figure. One that cannot be taken again stays on the page, and those after it keep their place.
    while (!credits.empty()) {
        const PaymentLine credit = credits.front();
        credits.pop_front();
        // The order of the tests matters: the credit is quoted, then an empty queue shows that it
        // was the last and ends the loop before accept.
        if (!guarded(session_, [&] { quoteOnPage(credit); }) || credits.empty() ||
            !guarded(session_, [this] { accept(); }))
            break;
    }
    // Has something to add only when a credit failed on the way: if A2 fails, A2 stays on the page
    // and A3 returns to the sale.
    sale_.lines.insert(sale_.lines.end(), credits.begin(), credits.end());
    // Told once the page has been quoted, which raises notices of its own, and naming what waits there: the grid and
    // the paid total no longer hold it.
    requoted_ = why;
    // The page is tested because a failed quote may not have reached the credit page, and then no
    // figure is waiting there.
    if (rule_ && rule_->page == PaymentPage::Credit && draft.nmontoapli > 0) {
        requoted_->text += "\nEl crédito de " + amountText(draft.nmontoapli) +
                           " espera en la página de crédito a que se acepte (F9), con una cuota de " +
                           amountText(draft.ncuotapres) + " y un total del crédito de " + amountText(draft.nsaldocred) +
                           ".";
    }
}

void PaymentSplit::start() {
    // A credit that the posting refused because its loan changed is quoted afresh before anything else.
    bool requoted = false;
    // guarded tells whether the call went through, not what it returned, so the answer comes out
    // by reference. After a failure it is still false and the dialog opens as usual.
    guarded(session_, [&] { requoted = requoteChangedCredit(); });
    if (requoted)
        return;
    if (const QString form = handedOver(); !form.isEmpty()) {
        const bool prepared = guarded(session_, [&] { choose(form, ChosenBy::Program); });
        // The draft's form is compared because accept would otherwise take whatever form the draft
        // holds.
        const bool accepted = prepared && draft.ccodformpa == form && guarded(session_, [this] { accept(); });
        // An accepted form ends the dialog even if something is still due. The old value is kept
        // because accept also sets finished_ when it fails for want of a customer or because
        // payments are barred.
        finished_ = finished_ || accepted;
        correctingOnly_ = true;
        return;
    }
    const QString form = proposedForm();
    // With nothing proposed the dialog opens on cash, where the register takes it, rather than on whichever form
    // sorts first.
    const QString opening = offers(form) ? form : offers(cashForm) ? cashForm : firstOf(forms_);
    guarded(session_, [&] { choose(opening, ChosenBy::Program); });
    // The term starts at 0 so that the cashier has to give one, and the instalment is worked out
    // again to match.
    if (credit_.termIsAsked()) {
        draft.nnumepagos = 0;
        credit_.met_calclular_cuota();
    }
}

// Adds the change of the accepted lines to that of the cash being typed. With 5 from the lines,
// 100 received and 80 applied, it gives 25. Each part stops at zero, so 50 received against 80
// adds nothing rather than taking 30 off.
Decimal PaymentSplit::change() const {
    const bool tendering = rule_ && rule_->page == PaymentPage::Cash && draft.nmontoapli > 0;
    const Decimal entered = tendering ? std::max(draft.nmontoreci - draft.nmontoapli, Decimal()) : 0;
    return std::max(calcular_totalpagado(sale_.lines).change(), Decimal()) + entered;
}

AcceptedCredit PaymentSplit::check() {
    // The form code and the kind of check are separate questions: a "99" that is not a loan meets
    // the customer's limit and standing but goes through validar.
    const bool onCredit = draft.ccodformpa == "99";
    const bool isLoan = rule_->checks == PaymentChecks::Credit;
    AcceptedCredit accepted;
    if (onCredit)
        checkCustomerLimit(sale_);
    if (isLoan) {
        accepted = checkAssociateCredit(sale_, draft, credit_);
        credit_.requireQuote();
    } else {
        validar(sale_, draft, rule_->checks);
    }
    // Placed after the form's own checks, so their more precise messages come first.
    refuseIf(draft.nmontoapli > sale_.due(), amountAboveDue());
    if (onCredit)
        checkCustomerStanding(sale_, draft);
    if (isLoan && !sale_.forTickets())
        credit_.met_validaplazo();
    return accepted;
}

// Does nothing until a form has been chosen. Other refusals pass through with the draft kept, so
// the cashier can correct it; the two caught here end the dialog and are thrown on for the caller
// to show.
void PaymentSplit::accept() {
    if (!rule_)
        return;
    try {
        // check runs to its end before met_pago starts, so a refused payment adds no line.
        met_pago(explaining(serverText(), [this] { return check(); }));
    } catch (const CustomerMissing&) {
        finished_ = searchCustomer_ = true;
        throw;
    } catch (const PaymentsBarred&) {
        finished_ = true;
        throw;
    }
}

void PaymentSplit::met_pago(const AcceptedCredit& credit) {
    explaining(stop(notSaved), [&] { agregar_pago(credit); });
    // Reached only once the line is in the sale; after a failure the draft must survive.
    afterChange();
}

void PaymentSplit::agregar_pago(const AcceptedCredit& credit) {
    PaymentLine line = draftedLine();
    line.nuevo_credito = credit.opensLoan;
    line.held = credit.held;
    // The page is tested first, which spares the other forms the query. Lines marked cfactcarne
    // also need a number of persons.
    if (rule_->page == PaymentPage::Receivable &&
        session_.db.has("cclineas", {{"cidlinea", draft.cidlinea}, {"cfactcarne", "S"}}))
        line.nnumperson = valid_nperson();
    if (rule_->page == PaymentPage::Credit && credit_.asksGrace()) {
        if (!graceFits(draft, credit_.line().value())) {
            session_.user.tell("La cuota de gracia es mayor al plazo de la línea de crédito");
            // Takes out the credits already in the sale as well; the current one has not been
            // added yet.
            std::erase_if(sale_.lines, std::mem_fn(&PaymentLine::isCredit));
            throw Refusal(stop(notSaved));
        }
        line.cuotagracia = draft.cuotagracia;
    }
    // Comes last, so that none of the refusals above leaves a half-filled line behind.
    sale_.lines.push_back(line);
}

// Starts from what the forms share, then the page adds its own. Received equals applied by
// default, and the cash page alone replaces it, so other pages show no difference between the two.
PaymentLine PaymentSplit::draftedLine() const {
    PaymentLine line{.ccodformpa = draft.ccodformpa,
                     .cdetformpa = nameIn(forms_, draft.ccodformpa),
                     .ccodigocaj = sale_.ccodigocaj,
                     .ccodmoneda = sale_.ccodmoneda,
                     .nmontoreci = draft.nmontoapli,
                     .nmontoapli = draft.nmontoapli,
                     .ccuentacon = draft.ccuentacon,
                     .numerorden = draft.numerorden,
                     .nsaldorden = draft.nsaldorden};
    // ccodigolin holds whatever the payment is drawn on: a credit line, a receivable line, a
    // product or, below, a supplier. Code that compares it must therefore look at the kind of
    // payment too, as takenBefore does.
    const auto against = [&](const Table& list, const QString& code) {
        line.ccodigolin = code;
        line.cdetalleli = nameIn(list, code);
    };
    switch (rule_->page) {
    case PaymentPage::Cash:
        line.nmontoreci = draft.nmontoreci;
        line.cdocumento = draft.cnumdocume.trimmed();
        line.ccodibanca = draft.ccodibanca;
        line.cnombbanca = nameIn(draft.banks, draft.ccodibanca);
        line.ccodtarjet = draft.ccodtarjet;
        line.cnombtarje = nameIn(draft.cards, draft.ccodtarjet);
        break;
    case PaymentPage::Credit:
        against(credit_.lines(), draft.ccodigolin);
        line.nnumepagos = draft.nnumepagos;
        line.ncuota = sale_.prp_botonera ? 0 : draft.ncuotapres;
        line.intereses = draft.intereses.rounded(2);
        line.nmtocargos = sale_.proposedCharges;
        line.agrupalinea = draft.agrupalinea;
        line.quoted = draft.quoted;
        break;
    case PaymentPage::Receivable:
        against(draft.receivableLines, draft.cidlinea);
        line.nnumepagos = draft.nplazo;
        line.cfrecupago = draft.cfrecupago;
        break;
    case PaymentPage::Products:
        against(draft.products, draft.ccoddeducc);
        line.cdocumento = draft.ccodmovimi;
        line.nmtoprinci = draft.nmtoprinci;
        break;
    case PaymentPage::Supplier:
        line.ccodigolin = draft.ccodprovee;
        line.cdetalleli = draft.ccompania;
        break;
    case PaymentPage::CostCentre:
        line.cnombtarje = draft.ccuentacon;
        break;
    case PaymentPage::ClientBalance:
    case PaymentPage::Account:
        break;
    }
    return line;
}

// There is no way out without a number: cancelling gives an empty text, which toInt reads as 0
// like any other text that is not a number, and the question returns.
int PaymentSplit::valid_nperson() {
    Prompt prompt{"Ingrese el número de personas por carnet", "Facturación Carnés", "0"};
    while (true) {
        prompt.proposal = session_.user.input(prompt).value_or(QString());
        if (const int persons = prompt.proposal.toInt(); persons >= 1)
            return persons;
        session_.user.tell(stop("La Cantidad de Personas no puede ser menor a 1", "Mensaje del Sistema"));
    }
}

void PaymentSplit::remove(qsizetype index) {
    if (!session_.user.confirm("¿Realmente desea eliminar el pago seleccionado?") || index < 0 ||
        index >= std::ssize(sale_.lines))
        return;
    // Copied before the erase, since its line and flags are needed afterwards.
    const PaymentLine deleted = sale_.lines[index];
    const auto later = sale_.lines.erase(sale_.lines.begin() + index);
    // A credit that was to be added to the deleted one's loan now has to open that loan itself.
    const auto heir = std::find_if(later, sale_.lines.end(), [&](const PaymentLine& line) {
        return line.isCredit() && line.ccodigolin == deleted.ccodigolin && !line.nuevo_credito;
    });
    // If the first of two credits on a line opened the loan and is deleted, the second takes over
    // the flag; otherwise no line would open it.
    if (deleted.nuevo_credito && heir != sale_.lines.end())
        heir->nuevo_credito = true;
    // Must precede the new quote: it empties the draft, and would wipe the credit that requoteFrom
    // leaves waiting on the page.
    afterChange();
    // The credits that were quoted after the deleted one on its loan are quoted again without it.
    const auto requoted = std::find_if(sale_.lines.begin() + index, sale_.lines.end(), [&](const PaymentLine& line) {
        return heldToAQuote(line) && same(line.ccodigolin, deleted.ccodigolin);
    });
    if (deleted.isCredit() && requoted != sale_.lines.end())
        requoteFrom(requoted - sale_.lines.begin(),
                    {"Se eliminó un crédito de la misma línea. La cuota se calculó de nuevo.", true});
}

// Keeps the chosen form and drops everything else, lists and balances included. credit_ has to
// forget along with it, because its figures belong to the old draft. A deletion can also set
// finished_ back to false, as the amount due rises again.
void PaymentSplit::afterChange() {
    draft = {.ccodformpa = draft.ccodformpa};
    credit_.forget();
    emptied_ = true;
    finished_ = sale_.due() <= 0;
}

} // namespace nivar
