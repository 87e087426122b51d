/*
 * Describes the form on which a purchase document's product lines are typed: its fields, the rule
 * behind each event and the steps around a save. A single PurchaseLineEntry, shared by the field
 * actions and the form's hooks, keeps what one rule must remember for the next. An event goes from
 * its control through apply, which hands the line's values to a method of that entry and then
 * refreshes the expense types if they were loaded again. The form itself calculates nothing; it
 * decides which controls are open and passes values on.
 */
#include "purchasing/ui/purchase_document_forms.h"

#include "core/session_core.h"
#include "forms/lookup_dialog.h"
#include "purchasing/documents/purchase_line_entry.h"
#include "purchasing/ui/applied_rules.h"

namespace nivar {
namespace {

// Unit prices keep five decimals and quantities four, while amounts stop at two. A unit price of
// 0.00125 therefore fits its own mask but would not fit the one for amounts.
constexpr auto quantityMask = "999,999.9999";
constexpr auto priceMask = "999,999,999.99999";
constexpr auto amountMask = "9,999,999,999.99";

using Entry = std::shared_ptr<PurchaseLineEntry>;

// Any mode but Browse counts, so a new line passes as well as one being modified. Conditions meant
// for new lines alone compare with Mode::New instead.
bool editing(Form& form) {
    return form.mode() != Mode::Browse;
}

/// Runs a rule of the entry over the line's values; the expense types' list follows when it is loaded again.
template <typename Rule>
void apply(Form& form, PurchaseLineEntry& entry, Rule rule) {
    // The callback receives the line's values, and it leaves the combo untouched unless
    // takeExpenseTypes reports a new list. The choices go in before the value, so that the line's
    // code is set against the list it belongs to.
    applyRule(form, rule, [&form, &entry](const Row& line) {
        if (entry.takeExpenseTypes()) {
            form["cconcgasto"].setChoices(choicesOf(entry.expenseTypes()));
            form["cconcgasto"].set(line["cconcgasto"]);
        }
    });
}

/// An action that runs one of the entry's rules over the line.
Action applying(const Entry& entry, void (PurchaseLineEntry::*rule)(Row&)) {
    // The shared pointer is captured by copy, so the action keeps the entry alive after the
    // function that built the form has returned. This helper suits rules that take the line alone;
    // a rule with a second argument needs its own lambda.
    return [entry, rule](Form& form) { apply(form, *entry, [&](Row& line) { ((*entry).*rule)(line); }); };
}

// Warehouses come first with their own codes, followed by two destinations that are not
// warehouses, so two warehouses give a list of four.
Choices destinations(const PurchaseLineEntry& entry) {
    Choices choices;
    for (const Row& row : entry.warehouses())
        choices.push_back({row.text("cdesbodega"), row.text("ccodbodega")});
    // The code must stay blank: lineFields opens the cost centre and the expense type when the
    // trimmed ccodbodega is empty. A visible code here would keep both of them closed.
    choices.push_back({"ENVIAR A GASTOS", ""});
    choices.push_back({"REGISTRAR ACTIVO", "ACTI"});
    return choices;
}

/// Confirming a product code; a new line given up is reverted.
void confirmProduct(Form& form, const Entry& entry) {
    // The cast throws std::bad_cast on any other kind of form, so this function can serve a
    // maintenance form only. `goesOn` starts as true, which keeps the line unless the entry itself
    // answers false.
    auto& lines = dynamic_cast<MaintenanceForm&>(form);
    bool goesOn = true;
    apply(form, *entry, [&](Row& line) { goesOn = entry->confirmProduct(line, lines.isNew()); });
    // The revert waits until apply has returned, so values written by the rule cannot land on a
    // line that was already reverted.
    if (!goesOn)
        lines.revert();
}

// The first column says what is bought and where it goes, the second what it costs. The conditions
// are lambdas asked about the form's current values, so controls open and close as the line is
// typed. For example, a discount of 10 percent closes the discounted amount, which opens again
// when the percentage returns to zero.
Item lineFields(const Entry& entry) {
    const auto expense = [](Form& form) { return editing(form) && form["ccodbodega"].text().trimmed().isEmpty(); };
    const auto lot = [entry](Form& form) { return editing(form) && entry->lotProduct(); };
    const Choices operationTypes = choicesOf(entry->operationTypes());
    return Across{
        Fields{
            combos("ccodbodega", "Destino", destinations(*entry)).onChange([entry](Form& form) {
                apply(form, *entry, [&](Row& line) { entry->chooseDestination(line, editing(form)); });
            }),
            campo("cnumproduc", "Producto")
                .upperCase()
                .width(16)
                .onLeave([entry](Form& form) { confirmProduct(form, entry); })
                .search(
                    [entry](Form& form) {
                        // Leaving the search without a choice keeps the code as it was. A chosen
                        // code is confirmed by the same function as a typed one, called here
                        // directly so that the confirmation does not depend on the user leaving
                        // the field.
                        if (const std::optional<Row> picked =
                                lookUp(form.workspace, entry->productSearch(form.values()))) {
                            form["cnumproduc"].set(picked->text("cnumproduc"));
                            confirmProduct(form, entry);
                        }
                    },
                    Qt::Key_F4),
            campo("cdescprodu", "Descripción del producto").newOnly().width(40).onLeave([entry](Form& form) {
                entry->leaveName(form.values());
            }),
            combos("cunimedida", "Unidad de medida", choicesOf(entry->units())).readOnly(),
            Across{numero("nexistenc", "Existencia", quantityMask).unbound().readOnly(),
                   check_si_no("cmaneexist", "Maneja Existencia").readOnly(),
                   check_si_no("chklote", "Existencia por lote").unbound().readOnly()},
            combos("ccodcentro", "Departamento Centro de costo", choicesOf(entry->centres()))
                .enabledIf(expense)
                .onChange([entry](Form& form) {
                    // The rule also needs to know whether the form is being edited, which
                    // `applying` cannot pass on.
                    apply(form, *entry, [&](Row& line) { entry->chooseCentre(line, editing(form)); });
                }),
            combos("cconcgasto", "Tipo de gasto")
                .enabledIf(expense)
                .onChange(applying(entry, &PurchaseLineEntry::chooseExpenseType)),
            Across{campo("ccuentacon", "Cuenta Contable ")
                       .width(16)
                       .enabledIf([entry](Form& form) { return editing(form) && entry->accountTyped(form.values()); })
                       .onLeave(applying(entry, &PurchaseLineEntry::leaveAccount)),
                   campo("cdescuenta").unbound().readOnly().width(30)},
            Across{campo("clote", "Lote")
                       .upperCase()
                       .width(15)
                       .enabledIf(lot)
                       .onLeave(applying(entry, &PurchaseLineEntry::leaveLot)),
                   fecha("dfechavenc", "Vencimiento").enabledIf(lot)},
            campo("cpartidaar", "Partida arancelaria").width(20),
            combos("ccodoperac", "Tipo de Operación:", operationTypes).initially("00"),
            comando("cmdDepartamentos", "Departamentos",
                    [entry](Form& form) {
                        auto& lines = dynamic_cast<MaintenanceForm&>(form);
                        // A new line has no stored row to start from, so it passes nothing; a line
                        // being modified passes its row along with the values on the screen.
                        const Table& departments = entry->departments(
                            form.values(), lines.isNew() ? std::nullopt : std::optional<Row>(lines.row()));
                        // The quantity is the one in the field at this moment. With 10 typed, a
                        // split of 6 and 4 can be accepted and goes to the entry; leaving the
                        // dialog gives nothing and the entry keeps what it had.
                        if (std::optional<Table> chosen =
                                distributeByDepartment(form.workspace, departments, form["ncantidad"].number()))
                            entry->distribute(std::move(*chosen));
                    })
                .icon("diagram-3")
                .tip("Distribuir por Departamentos")
                .shownIf([entry](Form&) { return entry->distributes(); })
                .enabledIf(editing),
            comando("cmdProductos", "Mantenimiento de productos",
                    [entry](Form& form) {
                        // This check comes before the form is opened, so an exception from it
                        // stops the opening.
                        entry->requireProductForForm(form.values());
                        form.workspace.doform("infpproduc");
                    })
                .icon("box-seam")
                .tip("Despliega el mantenimiento de productos")
                .shownIf([entry](Form&) { return entry->opensProductForm(); }),
            comando("cmdRegistrarGasto", "Registrar gasto",
                    [entry](Form& form) { form.workspace.doform(entry->expenseForm(form.values())); })
                .icon("wrench")
                .shownIf([entry](Form&) { return entry->registersExpense(); })
                .enabledIf(editing),
            check_si_no("cdescafepr", "Descuento afecta costo del producto.")
                .initially("N")
                .enabledIf([entry](Form& form) { return editing(form) && entry->discountMayLowerCost(); })},
        Fields{
            numero("ncantidad", "Cantidad", quantityMask).onLeave(applying(entry, &PurchaseLineEntry::leaveQuantity)),
            numero("npreciouni", "Precio (Sin Imp)", priceMask)
                .enabledIf([entry](Form& form) {
                    // The price without tax and the price with tax exclude each other: this one is
                    // open while chkimpuestos is clear, the other while it is ticked. Both also
                    // need the entry to allow price changes.
                    return editing(form) && entry->priceChanges() && !form["chkimpuestos"].yes();
                })
                .onLeave(applying(entry, &PurchaseLineEntry::leavePrice)),
            numero("ndescuento", "% de Desc.", "999.99").onLeave(applying(entry, &PurchaseLineEntry::leaveDiscount)),
            numero("nmontodesc", "Monto Descontado", amountMask)
                .enabledIf([](Form& form) { return editing(form) && form["ndescuento"].number().isZero(); })
                .onLeave(applying(entry, &PurchaseLineEntry::leaveDiscountAmount)),
            numero("npreciotot", "Precio Neto", amountMask)
                .enabledIf([entry](Form& form) { return form.mode() == Mode::New && entry->netTyped(); })
                .onLeave(applying(entry, &PurchaseLineEntry::leaveNet)),
            numero("nimpuestos", "Impuestos", "999,999.99").unbound().readOnly(),
            numero("nmtoimpues", "Monto Impuestos", amountMask)
                .readOnly()
                .tip("Monto Impuesto= Precio Neto + Descuento * Porcentaje de impuesto"),
            check_si_no("chkimpuestos", "¿El I.V.A. está incluido en el precio unitario? ")
                .unbound()
                .initially("N")
                .tip("Se procede a omitir las lineas contables de impuesto en el asiento contable")
                .enabledIf([](Form& form) { return form.mode() == Mode::New; }),
            numero("nprecioimp", "Precio (Con Imp)", amountMask)
                .unbound()
                .enabledIf([entry](Form& form) {
                    return editing(form) && entry->priceChanges() && form["chkimpuestos"].yes();
                })
                .onLeave(applying(entry, &PurchaseLineEntry::leavePriceWithTax))}};
}

} // namespace

// The entry is made once here and lives as long as the fields and hooks that share it.
Maintenance purchaseLinesForm(Session& session, const HostDocument& document, bool fromOrders) {
    auto entry = std::make_shared<PurchaseLineEntry>(session, document, fromOrders);
    // Read once while the form is being described, so the three permissions below do not follow a
    // later change in the document's state.
    const bool typed = document.typed();
    // Designated initialisers must follow the order in which Maintenance declares its members, so
    // a new hook goes in its declared place and not simply at the end. The filter binds the
    // document's key as a parameter and limits the form to that document's lines.
    return {.name = "cpfpdetado",
            .caption = "Detalles de Compras",
            .tabla = "cpdetadocu",
            .llave = {"cllavedeta"},
            .filtro = Sql("cllavedocu = :key", {{"key", document.cllavedocu}}),
            .body = Down{documentHeading(document), Group("Detalle del producto", lineFields(entry))},
            .verifica_dups = false,
            .ofocnuevo = "ccodbodega",
            .ofocmodif = "ccodbodega",
            .canAdd = typed,
            .canModify = typed,
            .canDelete = typed,
            .opened =
                [entry](MaintenanceForm& form) {
                    form.session.user.notice("Cargando datos , un momento por favor.....");
                    form.setWindowTitle("Detalle de Documentos");
                    form.session.user.notice("");
                    entry->opened();
                },
            .shown =
                [entry](MaintenanceForm& form) {
                    // The row is optional and goes to the entry as it is, so a document without
                    // lines arrives as an empty value. The hook for modifying dereferences the row
                    // instead, so it counts on a stored line being current.
                    apply(form, *entry, [&](Row& line) { entry->showStored(line, form.row()); });
                },
            .enable_nuevo =
                [entry](MaintenanceForm& form) {
                    apply(form, *entry, [&](Row& line) { entry->startNew(line, editing(form)); });
                },
            .enable_modif = [entry](MaintenanceForm& form) { entry->startModify(*form.row()); },
            .complete = [entry](MaintenanceForm& form, Row& line) { entry->complete(line, form.isNew()); },
            .valid_salvar = [entry](MaintenanceForm& form, Row& line) { entry->check(line, form.isNew()); },
            .presalvar = [entry](MaintenanceForm&, Row&) { entry->lock(); },
            .postsalvar =
                [entry](MaintenanceForm& form, Row& line) {
                    // A new line passes no earlier row, which lets the entry tell an insertion
                    // from a change. The tax rate's field is unbound, so its figure is read from
                    // the control.
                    entry->saved(line, form.isNew() ? std::nullopt : form.row(), form["nimpuestos"].number());
                },
            .saved =
                [entry](MaintenanceForm& form) {
                    if (entry->usesTaxCredit(form["nimpuestos"].number()))
                        form.workspace.doform("cpfpivacre");
                },
            .deleting = [entry](MaintenanceForm&, Row& line) { entry->deleting(line); }};
}

} // namespace nivar
