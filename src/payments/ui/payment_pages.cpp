/*
 * Builds the rows of every payment page in one go and lets visibility conditions decide which of
 * them the cashier sees. Each page function binds its fields to members of the split's draft and,
 * where an entry has consequences, to a callback into the split or its credit quote.
 * `paymentPages` then joins each field's own condition with the test that its page belongs to the
 * rule in force. The account search and the shared amount to apply follow after all the pages. The
 * conditions and callbacks hold references to the split, so it must stay at one address for as
 * long as the form uses these rows.
 */
#include "payments/ui/payment_pages.h"

#include "forms/lookup_dialog.h"
#include "payments/split/payment_lists.h"

namespace nivar {
namespace {

using Draft = PaymentDraft;
using Specs = std::vector<FieldSpec>;

constexpr int listWidth = 34;

FieldSpec amount(const QString& name, const QString& label) {
    return numero(name, label, amountMask);
}

FieldSpec choice(const QString& name, const QString& label) {
    return combos(name, label).width(listWidth);
}

FieldSpec caption(const QString& name, const QString& label = {}) {
    return campo(name, label).width(listWidth + 2);
}

// The condition reads the rule anew at each call, so the fields follow the form of payment as it
// changes. With no rule it is false before the rule is dereferenced. The list of checks is
// captured by copy, as the argument is gone by the time the condition runs.
Condition checkedAs(PaymentSplit& split, QList<PaymentChecks> checks) {
    return [&split, checks] { return split.rule() && checks.contains(split.rule()->checks); };
}

// Serves two controls, `nmtoamorti` on the credit page and the shared `nmontoapli`. Both write the
// draft's `nmontoapli` and report to `amountEntered`, so whichever is shown, the split sees one
// amount.
FieldSpec amountToApply(PaymentSplit& split, DraftFields& fields, const QString& name, const QString& label) {
    return fields.typed(amount(name, label), &Draft::nmontoapli, [&split] { split.amountEntered(); });
}

/// Cash, cheques and cards.
Specs pagEfectivo(PaymentSplit& split, DraftFields& fields) {
    using enum PaymentChecks;
    // The amount received has no condition of its own and shows for every rule of this page. The
    // checks add the rest: Cheque shows bank and number, Card shows bank, number and card type,
    // Document shows the number alone.
    return {
        fields.typed(amount("nmontoreci", "Monto Recibido").large(16), &Draft::nmontoreci,
                     [&split] { split.receivedEntered(); }),
        fields
            .list(choice("ccodibanca", "Institución"), &Draft::ccodibanca, &Draft::banks,
                  [&split] { split.bankChosen(); })
            .shownIf(checkedAs(split, {Cheque, Card})),
        fields.typed(campo("cnumdocume", "No. Documento").maxLength(15).upperCase(), &Draft::cnumdocume)
            .shownIf(checkedAs(split, {Cheque, Card, Document}))
            .enabledIf([&split] { return !split.draft.numberIsFixed; }),
        fields.list(choice("ccodtarjet", "Tipo de tarjeta"), &Draft::ccodtarjet, &Draft::cards)
            .shownIf(checkedAs(split, {Card})),
    };
}

/// An associate's credit.
Specs pagDocumentos(PaymentSplit& split, DraftFields& fields) {
    // The callbacks below keep this reference after the function returns, so the quote must live
    // as long as the split itself.
    CreditQuote& credit = split.credit();
    return {
        fields.list(
            choice("ccodigolin", "Línea de crédito"), &Draft::ccodigolin, [&credit] { return credit.lines(); },
            [&credit] { credit.lineChosen(); }),
        fields.fixed(amount("nmontodisp", "Disponibilidad"), [&credit] { return credit.available().nmontodisp; })
            .shownIf([&credit] { return credit.available().shown; }),
        fields.fixed(campo("cfrecuencia", "Frecuencia").width(14), [&credit] { return credit.frequency(); }),
        fields
            .typed(numero("nnumepagos", "Plazo", "999,999").width(4), &Draft::nnumepagos,
                   [&credit] { credit.termEntered(); })
            .suffix(split.sale().forTickets() ? "(en plazos, no es días)"
                                              : "(en plazos, Semanas, Quincenas, Meses Etc.)")
            .enabledIf([&credit] { return !credit.termIsFixed(); }),
        fields.typed(numero("TxtnPerGracia", "Cuotas de gracia", "99999").notNegative(), &Draft::cuotagracia)
            .shownIf([&credit] { return credit.asksGrace(); }),
        amountToApply(split, fields, "nmtoamorti", "Monto del Crédito"),
        fields.fixed(amount("nmontocarg", "Cargos"), [&split] { return split.sale().proposedCharges; })
            .tip("Monto total de cargos del crédito")
            .shownIf([&split] { return split.sale().prp_calccargos; }),
        fields.typed(amount("ncuotapres", "Cuota"), &Draft::ncuotapres, [&credit] { credit.instalmentEntered(); })
            .enabledIf([&credit] { return credit.instalmentIsTyped(); })
            .shownIf([&split] { return split.draft.nnumepagos > 0; }),
        fields.fixed(amount("nsaldocred", "Total del crédito "), &Draft::nsaldocred)
            .tip("El total del crédito (refundición+factura actual)")
            .shownIf([&split] { return split.draft.agrupalinea; }),
    };
}

/// Deduction products and withdrawals.
Specs pagProductos(PaymentSplit& split, DraftFields& fields) {
    // One condition used in two ways: under a rule of this page that is not a deduction, the
    // product list stays in view but disabled, while the movement list disappears.
    const Condition deducting = checkedAs(split, {PaymentChecks::Deduction});
    return {
        fields
            .list(choice("ccoddeducc", "Producto"), &Draft::ccoddeducc, &Draft::products,
                  [&split] { split.productChosen(); })
            .enabledIf(deducting),
        fields.list(choice("ccodmovimi", "Tipo de Movimiento"), &Draft::ccodmovimi, &Draft::movements)
            .shownIf(deducting),
        fields.fixed(amount("nmtoprinci", "Saldo Actual"), &Draft::nmtoprinci),
    };
}

/// A supplier's payable.
Specs pagCxP(PaymentSplit& split, DraftFields& fields) {
    // `nsaldoprov` shows the draft's `nsaldoactu`, as the receivable page does under the name
    // `nsaldoactu`. The control names differ because all pages share one form, where controls are
    // found by name.
    return {
        fields
            .typed(campo("ccodprovee", "Proveedor").digits(4), &Draft::ccodprovee,
                   [&split] { split.supplierEntered(); })
            .search(lookUpInto("ccodprovee", payableSuppliers())),
        fields.fixed(caption("ccompania"), &Draft::ccompania),
        fields.fixed(amount("nsobregiro", "Monto Maximo Sobregiro"), &Draft::nsobregiro),
        fields.fixed(amount("nsaldoprov", "Saldo Actual"), &Draft::nsaldoactu),
    };
}

/// A client's receivable.
Specs pagCXC(PaymentSplit&, DraftFields& fields) {
    // Nothing here calls the split: the fields only fill the draft. The unnamed parameter keeps
    // the signature that the table of pages expects.
    return {
        fields.list(choice("cidlinea", "Línea"), &Draft::cidlinea, &Draft::receivableLines),
        fields.typed(numero("nplazo", "Número de Cuotas", "9,999"), &Draft::nplazo),
        fields.list(choice("cfrecupago", "Frecuencia"), &Draft::cfrecupago, &Draft::frequencies),
        fields.fixed(amount("nsaldoactu", "Saldo Actual"), &Draft::nsaldoactu),
    };
}

/// A client's balance in favour.
Specs pagSalCXP(PaymentSplit&, DraftFields& fields) {
    return {fields.fixed(amount("nmntsalcxp", "Saldo Actual Cliente"), &Draft::nmntsalcxp)};
}

/// An accounting account, or the bonus.
Specs pagcc(PaymentSplit& split, DraftFields& fields) {
    // Looks at the draft at each evaluation, so the order list and its balance appear and vanish
    // together as the orders are loaded or cleared.
    const Condition hasOrders = [&split] { return !split.draft.purchaseOrders.empty(); };
    return {
        fields.fixed(caption("txtccuentacon", "Cuenta Contable"), &Draft::ccuentacon),
        fields.fixed(caption("txtcdescripci"), &Draft::cdescripci),
        fields
            .list(choice("numerorden", "Orden de compra"), &Draft::numerorden, &Draft::purchaseOrders,
                  [&split] { split.purchaseOrderChosen(); })
            .shownIf(hasOrders),
        fields.fixed(amount("nsaldorden", "Saldo de la orden"), &Draft::nsaldorden).shownIf(hasOrders),
    };
}

/// A cost centre and its expense.
Specs pagCCostos(PaymentSplit& split, DraftFields& fields) {
    // The lookup is made when the search runs, not when the rows are built, because the expense
    // types depend on the cost centre that the draft holds at that moment.
    const Action search = [&split](Form& form) {
        lookUpInto("cconcgasto", expenseTypesOf(split.draft.ccodctrcos))(form);
    };
    // The last two captions show the same draft members, `ccuentacon` and `cdescripci`, as the
    // account page does under other control names.
    return {
        fields.fixed(campo("ccodctrcos", "Centro de Costo").width(8), &Draft::ccodctrcos),
        fields.fixed(caption("cdesctrcos"), &Draft::cdesctrcos),
        fields
            .typed(campo("cconcgasto", "Tipo de Gasto").digits(4), &Draft::cconcgasto,
                   [&split] { split.expenseEntered(); })
            .search(search),
        fields.fixed(caption("cdescgasto"), &Draft::cdescgasto),
        fields.fixed(caption("ccuentagas", "Gasto"), &Draft::ccuentacon),
        fields.fixed(caption("cdescgas"), &Draft::cdescripci),
    };
}

// Ties a page to the function that makes its rows and to the label that the shared amount takes
// while that page is in front.
struct Page {
    PaymentPage page;
    Specs (*fields)(PaymentSplit&, DraftFields&);
    /// The label of the amount that ends the page; null when it has none.
    const char* amountLabel;
};

// The order here is the order of the rows in the form, and a page left out would have neither
// fields nor amount. Credit has no label because it places its own `nmtoamorti` among its fields;
// a label would show a second control for the same amount.
constexpr Page pages[] = {
    {PaymentPage::Cash, pagEfectivo, "Aplicar"},
    {PaymentPage::Credit, pagDocumentos, nullptr},
    {PaymentPage::Products, pagProductos, "Monto a Aplicar"},
    {PaymentPage::Supplier, pagCxP, "Monto a Aplicar"},
    {PaymentPage::Receivable, pagCXC, "Monto a aplicar"},
    {PaymentPage::ClientBalance, pagSalCXP, "Monto a aplicar"},
    {PaymentPage::Account, pagcc, "Monto a aplicar"},
    {PaymentPage::CostCentre, pagCCostos, nullptr},
};

// With no rule no page is in front, which hides the rows of all pages together.
bool inFront(const PaymentSplit& split, PaymentPage page) {
    return split.rule() && split.rule()->page == page;
}

// Null has two sources, no page in front or a page without a label, and both mean that the shared
// amount is hidden. Cash gives "Aplicar", Credit gives null.
const char* amountLabel(const PaymentSplit& split) {
    const auto front = std::ranges::find_if(pages, [&](const Page& each) { return inFront(split, each.page); });
    return front == std::end(pages) ? nullptr : front->amountLabel;
}

// The draft gets the account before `accountEntered` is called, so the split works on the new one.
// A search that returns no row changes nothing.
Item accountSearch(PaymentSplit& split) {
    const Action search = [&split](Form& form) {
        if (const std::optional<Row> account = lookUp(form.workspace, payableAccounts())) {
            split.draft.ccuentacon = account->text("ccuentacon");
            split.accountEntered();
        }
    };
    return comando("cmdbuscaco", "Buscar cuenta", search)
        .icon("search")
        .key(Qt::Key_F3)
        .shownIf([&split] { return inFront(split, PaymentPage::Account); })
        .enabledIf([&split] { return split.draft.accountMayChange; });
}

} // namespace

Items paymentPages(PaymentSplit& split, DraftFields& fields) {
    Items rows;
    for (const Page& each : pages) {
        for (const FieldSpec& field : each.fields(split, fields)) {
            // Setting a condition on the field would lose the one its page gave it, so that one is
            // captured and joined here; an empty one counts as true. It is captured by value, as
            // the vector of fields is gone after the loop. Under a Cheque rule, for instance, the
            // card list passes the page test but fails its own and stays hidden.
            rows.push_back(field.shownIf([&split, page = each.page, own = field.rules().shownIf](Form& form) {
                return inFront(split, page) && (!own || own(form));
            }));
        }
    }
    // Added outside the loop, so it carries its own test for the account page.
    rows.push_back(accountSearch(split));
    // Deferred because the label changes with the page, and the refresh handler that sets it needs
    // the form itself. Visibility uses the same `amountLabel`, so label and field cannot disagree.
    rows.push_back(deferred([&split, &fields](Form& form) -> Item {
        form.onRefresh([&split, &form] { form["nmontoapli"].setLabel(amountLabel(split)); });
        return amountToApply(split, fields, "nmontoapli", "Aplicar").shownIf([&split] {
            return amountLabel(split) != nullptr;
        });
    }));
    return rows;
}

} // namespace nivar
