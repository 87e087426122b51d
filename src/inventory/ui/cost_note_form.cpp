/*
 * Lets the user write a debit or credit note that adjusts a product's cost, over a CostNoteEntry
 * that holds the note. Typed values go into the entry through its enter and choose methods, and
 * the getters read back what it holds. Searches put the chosen row into that same entry. A refresh
 * renews the list of movement types when the entry has loaded it again, and procesar() commits the
 * current field before the entry processes the note.
 */
#include "inventory/ui/cost_note_form.h"
#include "forms/document_commands.h"

#include "core/suite_lookups.h"
#include "forms/bound.h"
#include "forms/form.h"
#include "forms/lookup_dialog.h"
#include "inventory/cost_note_entry.h"

namespace nivar {
namespace {

const char* const amountMask = "999,999,999.99";
const char* const stockMask = "999,999,999.9999";
const char* const totalMask = "99,999,999,999.99";

/// The values of the note's option group.
constexpr int debitOption = 1;
constexpr int creditOption = 2;

// The list shows the description with its code and stores the code alone: a type "Ajuste" with
// code "07" reads "Ajuste (07)" and gives "07" to chooseMovementType().
Choices movementTypeChoices(const CostNoteEntry& entry) {
    Choices choices;
    for (const CostNoteMovementType& type : entry.movementTypes())
        choices.push_back({type.cdesmovimi + " (" + type.ccodmovinv + ')', type.ccodmovinv});
    return choices;
}

/// `infpndbncr`: the window over a CostNoteEntry. No bar of the menu opens it; it is opened by its name.
class CostNoteForm : public Form {
public:
    explicit CostNoteForm(Workspace& workspace)
        : Form(workspace, "infpndbncr", CostNoteEntry::caption), entry_(session),
          typesShown_(entry_.movementTypeLoads()) {
        // The combo is built with the types loaded so far and typesShown_ starts at that same load
        // count, so the first refresh leaves the list alone unless the entry has loaded again.
        onRefresh([this] { showMovementTypes(); });
        setBody(Down{note(), product(), adjustment(), buttons()});
        // Runs after setBody(), since the labels it measures exist once the body is built.
        alignLabels({"ctipoajust", "ccodmovinv", "ccuentacon", "cnumproduc", "nexistenci", "nmontomovi", "cobservaci"});
        (*this)["cnumproduc"].nameSearchButton(
            "cmdProducto", "Solo permite articulos con método de Valuación: Promedio Ponderado o Costo Promedio.");
    }

private:
    Item note() {
        CostNoteEntry& entry = entry_;
        const auto editable = [&entry] { return entry.accountEditable(); };
        return Group("Nota",
                     Fields{bound(
                                optgroup("ctipoajust", "Tipo de ajuste",
                                         {{"Nota de Débito", debitOption}, {"Nota de Crédito", creditOption}}),
                                [&entry] { return entry.kind() == CostNoteKind::Debit ? debitOption : creditOption; },
                                [&entry](const Value& option) {
                                    entry.chooseKind(option.integer() == creditOption ? CostNoteKind::Credit
                                                                                      : CostNoteKind::Debit);
                                }),
                            bound(
                                combos("ccodmovinv", "Tipo de movimiento", movementTypeChoices(entry)).width(44),
                                [&entry] { return entry.movementType(); },
                                [&entry](const Value& type) { entry.chooseMovementType(type.text()); }),
                            Across{bound(
                                       campo("ccuentacon", "Cuenta contable")
                                           .maxLength(60)
                                           .width(20)
                                           .mask(entry.accountMask())
                                           .tip("Busca la cuenta contable (F3)")
                                           .search([this] { searchAccount(); })
                                           .enabledIf(editable),
                                       [&entry] { return entry.account(); },
                                       [&entry](const Value& account) { entry.enterAccount(account.text()); }),
                                   bound(campo("cdescuenta").readOnly().skipTab().wide(),
                                         [&entry] { return entry.accountName(); })}});
    }

    Item product() {
        CostNoteEntry& entry = entry_;
        // The getters go on referring to this object, so product() has to hand out the entry's own
        // product and not a copy. The total is rounded from totalCost(), not worked out from the
        // rounded unit cost.
        const CostNoteProduct& shown = entry.product();
        return Group(
            "Producto",
            Fields{
                Across{bound(
                           campo("cnumproduc", "Producto").maxLength(15).width(18).upperCase().search([this] {
                               searchProduct();
                           }),
                           [&shown] { return shown.cnumproduc; },
                           [this](const Value& code) { enterProduct(code.text()); }),
                       bound(campo("cnomproduc").readOnly().skipTab().wide(), [&shown] { return shown.cnomproduc; })},
                Across{bound(numero("nexistenci", "Existencia ", stockMask).readOnly().width(16),
                             [&shown] { return shown.stock; }),
                       bound(numero("npreciouni", "Costo Unitario", amountMask).readOnly().width(15),
                             [&shown] { return shown.cost.rounded(2); }),
                       bound(numero("npreciotot", "Costo Total", totalMask).readOnly().width(17),
                             [&shown] { return shown.totalCost().rounded(2); })}});
    }

    Item adjustment() {
        CostNoteEntry& entry = entry_;
        return Group("Ajuste", Fields{bound(
                                          numero("nmontomovi", "Monto Ajuste", amountMask).width(15).notNegative(),
                                          [&entry] { return entry.amount(); },
                                          [&entry](const Value& amount) { entry.enterAmount(amount.number()); }),
                                      bound(
                                          descripcion("cobservaci", "Observaciones").maxLength(250).lines(3).width(70),
                                          [&entry] { return entry.observations(); },
                                          [&entry](const Value& text) { entry.enterObservations(text.text()); })});
    }

    Item buttons() {
        const DocumentCommands bar;
        return Buttons{
            bar(Command::Confirm, {"cmdProcesar", [this] { procesar(); }, "Procesar la Información", {}, "&Procesar"})
                .enabledIf([this] { return entry_.mayProcess(); }),
            bar.exit("Salir de la Aplicación", "cmdSalir", "&Salir")};
    }

    /// The first labels of the three groups take one width, so that their boxes line up.
    void alignLabels(const QStringList& names) {
        // Two passes are needed, as the common width is known once the last label is measured:
        // hints of 60, 95 and 80 give 95 to the three.
        int widest = 0;
        for (const QString& name : names)
            widest = std::max(widest, (*this)[name].label()->sizeHint().width());
        for (const QString& name : names)
            (*this)[name].label()->setMinimumWidth(widest);
    }

    /// The list shows the types of the kind chosen, each time the controller loads them anew.
    void showMovementTypes() {
        // exchange() stores the new load count and returns the old one. Equal counts mean the list
        // is still current: 2 shown and 2 loaded returns here, while 2 shown and 3 loaded goes on
        // and leaves 3 in typesShown_.
        if (std::exchange(typesShown_, entry_.movementTypeLoads()) == entry_.movementTypeLoads())
            return;
        Field& list = (*this)["ccodmovinv"];
        list.setChoices(movementTypeChoices(entry_));
        // New choices are followed by the entry's type, so the box shows what the entry holds
        // rather than a code from the former list.
        list.set(entry_.movementType());
    }

    /// A refused product leaves its box empty, as the product it names is no longer shown.
    void enterProduct(const QString& code) {
        try {
            entry_.enterProduct(code);
        } catch (const Refusal&) {
            (*this)["cnumproduc"].set("");
            // Rethrown, so that searchProduct() stops before it moves the focus to nmontomovi and
            // the caller still learns the reason.
            throw;
        }
    }

    void searchAccount() {
        if (const std::optional<Row> row = lookUp(workspace, accountLookup(session))) {
            // Taken by position: the account code must stay the first column of accountLookup().
            entry_.enterAccount(row->at(0).text());
            focus("cnumproduc");
        }
    }

    void searchProduct() {
        if (const std::optional<Row> row = lookUp(workspace, entry_.productLookup())) {
            // Goes through the form's enterProduct(), not straight to the entry's, so that a
            // refused choice clears the box as a refused typed code does.
            enterProduct(row->text("cnumproduc"));
            focus("nmontomovi");
        }
    }

    void procesar() {
        commitField();
        // The focus goes back to the product for a next note when the entry reports success;
        // otherwise it is not moved.
        if (entry_.procesar())
            focus("cnumproduc");
    }

    // Must stay declared before typesShown_, whose first value is read from it.
    CostNoteEntry entry_;
    int typesShown_;
};

} // namespace

std::unique_ptr<Form> costNoteForm(Workspace& workspace) {
    return std::make_unique<CostNoteForm>(workspace);
}

} // namespace nivar
