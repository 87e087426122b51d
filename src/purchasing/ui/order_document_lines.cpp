/*
 * Describes the area under a document's header where its lines are entered. The handlers pass the
 * form's values to the controller through applyEntry, which then refreshes the operation types,
 * the accounts and the grid when the controller reports that they were read again. The controller,
 * not the form, knows whether a line is being entered, and the conditions ask it each time.
 * Entering, changing or deleting a line starts only while the header itself is not in edit, and
 * after a save or a deletion the stored lines are loaded again.
 */
#include "purchasing/ui/order_document_lines.h"

#include "forms/add_delete.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "purchasing/ui/applied_rules.h"

#include <QLabel>

/// The line editor of the purchase request and order screens: the line fields and their lookups, the line commands
/// and the grid of the stored lines, over the screen's controller.
namespace nivar::order_screens {
namespace {

constexpr auto quantityMask = "999,999,999.9999";

/// An action that runs one of the controller's rules.
Action applying(const State& state, std::function<void(OrderDocumentEntry&, Row&)> rule) {
    // The rule takes the controller as its first argument, so a member function such as
    // &OrderDocumentEntry::enterProduct can be passed as it is. The shared pointer is captured by
    // value, as the action runs long after this call.
    return [state, rule](Form& form) { applyEntry(form, state, [&](Row& values) { rule(*state, values); }); };
}

/// The product lookup, and the product chosen in it.
Action productSearch(const State& state) {
    return [state](Form& form) {
        const std::optional<Row> picked = lookUp(form.workspace, state->productSearch(form.values()));
        if (!picked)
            return;
        // Filled in by the rule through a reference, so applyEntry must have run it before the
        // test below. A cancelled lookup has already returned and changes nothing; a picked
        // product that the controller does not accept leaves the focus where it was.
        bool found = false;
        applyEntry(form, state, [&](Row& values) { found = state->pickProduct(values, *picked); });
        if (found)
            form.focus("cnumproduc");
    };
}

/// The line arithmetic after one of its four amounts is left.
Action recompute(const State& state, const QString& field) {
    // The controller is told which amount the user left, so that it knows which one was typed. The
    // name is captured by value because callers pass a literal, and the QString made from it is
    // gone when the action runs.
    return applying(state, [field](OrderDocumentEntry& entry, Row& values) { entry.recompute(values, field); });
}

// Asks for the state of the line, not of the document: a line is entered while the header stays in
// browse mode.
Condition lineEditing(const State& state) {
    return [state](Form&) { return state->lines().editing(); };
}

/// The header read again where it keeps the totals of its lines, then the lines.
void afterChange(Form& form, const State& state) {
    if (state->kind().keepsTotals)
        dynamic_cast<MaintenanceForm&>(form).reload();
    loadLines(form, state);
}

/// The line commands: each asks first whether the user may change the document and whether it is pending.
Item lineButtons(const State& state) {
    // Keeps header and lines from being edited at the same time, and closes the commands on a
    // document that is no longer pending.
    const Condition usable = [state](Form& form) {
        auto& document = dynamic_cast<MaintenanceForm&>(form);
        return !document.isEditing() && pendingShown(document, state);
    };
    const bool orders = state->kind().header == u"cpordenes";
    return line_commands(
        {.mode = [state] { return state->lines().mode(); },
         .nuevo =
             [state](Form& form) {
                 // The rule runs before the focus moves, because the product field is enabled only
                 // while a line is in edit and Qt gives no focus to a disabled widget.
                 applyEntry(form, state, [&](Row& values) { state->nuevo(values); });
                 form.focus("cnumproduc");
             },
         .salvar =
             [state](Form& form) {
                 applyEntry(form, state, [&](Row& values) { state->salvar(values, changeRight(form)); });
                 afterChange(form, state);
             },
         .modificar =
             [state](Form& form) {
                 // The position in the grid is passed here, while a deletion passes the row
                 // itself.
                 const qsizetype row = form.control<Grid>("grdLineas").currentRow();
                 applyEntry(form, state, [&](Row& values) { state->modificar(values, row); });
             },
         .revertir = [state](Form& form) { loadLines(form, state); },
         .borrar =
             [state](Form& form) {
                 // This is null when the grid has no current row, and borrar receives it as it is.
                 // The pointer belongs to the grid, so it must not be used after the rule, when
                 // the rows may have been replaced. Only a deletion that took place reads the
                 // header and the lines again.
                 const Row* current = form.control<Grid>("grdLineas").current();
                 bool deleted = false;
                 applyEntry(form, state,
                            [&](Row& values) { deleted = state->borrar(values, current, changeRight(form)); });
                 if (deleted)
                     afterChange(form, state);
             },
         .nuevoEnabled = usable,
         .modificarEnabled = usable,
         .borrarEnabled = [state, usable](Form& form) { return usable(form) && state->lines().allows("cmdBorrar"); },
         // An order's line buttons say what they do; a request's keep the usual tooltips.
         .nuevoTip = orders ? "Agregar nuevo registro." : "",
         .modificarTip = orders ? "Modificar el producto seleccionado." : "",
         .borrarTip = orders ? "Borrar el registro seleccionado." : "",
         .nuevoKeys = {{Qt::Key_F6}},
         .modificarKeys = {{Qt::Key_F7}},
         .borrarKeys = {{Qt::Key_F8}}});
}

/// Installation 0114: the warehouse that the order's lines take, in the place of their own. Its long label takes two
/// lines, so that the line area keeps its width.
Item orderWarehouse(const Choices& warehouses) {
    const Item field = combos("ccodbodega", "Considerar productos de/para la bodega: ", warehouses)
                           .named("cmbbodegas")
                           .optional()
                           .width(16)
                           .enabledIf([](Form& form) { return form["chkmanejaexist"].yes(); });
    // The label exists only once the field is placed, so its width is set in this wrapper and not
    // in the description. The limit is the width of the first words in the label's own font, which
    // pushes the rest onto a second line. qobject_cast gives null for another kind of widget, and
    // the field is then left as placed.
    return Item([field](Form& form) {
        const Placed placed = field.place(form);
        if (auto* label = qobject_cast<QLabel*>(placed.label)) {
            label->setWordWrap(true);
            label->setMaximumWidth(label->fontMetrics().horizontalAdvance("Considerar productos de/"));
        }
        return placed;
    });
}

} // namespace

// The one way from a rule back to the screen. The callback captures by reference, so it must run
// within this call. Lists that the controller did not read again keep their present choices.
void applyEntry(Form& form, const State& state, const std::function<void(Row&)>& rule) {
    applyRule(form, rule, [&form, &state](const Row& values) {
        if (state->takeOperationTypes())
            form["ccodoperac"].setChoices(choicesOf(state->operationTypes()));
        // The choices go in before the value, because the line's account may be found only in the
        // new list.
        if (state->takeAccounts()) {
            form["ccuentacon"].setChoices(choicesOf(state->accounts()));
            form["ccuentacon"].set(values["ccuentacon"]);
        }
        // The first line becomes current after each new set of rows, so the place the user had in
        // the grid is not kept.
        if (state->takeLineRows()) {
            auto& grid = form.control<Grid>("grdLineas");
            grid.setRows(state->lineRows());
            grid.setCurrentRow(0);
        }
    });
}

PostingRight changeRight(const Form& form) {
    return {form.objectName(), RightKind::Modify, {}, {"No posee derechos para modificar registros"}};
}

QString numberOf(Form& form, const State& state) {
    return form[state->kind().number].text();
}

// The flag goes separately because the form has values even when no stored document is shown.
bool pendingShown(MaintenanceForm& form, const State& state) {
    return state->pendingShown(form.row().has_value(), form.values());
}

void loadLines(Form& form, const State& state) {
    applyEntry(form, state, [&](Row& values) { state->load(values); });
}

Item lineArea(const State& state, const Item& commands) {
    const Condition editing = lineEditing(state);
    // Used for the line fields that the user fills in. They are unbound because they belong to a
    // line and not to the header's row, and their enabling follows the line's state. Fields that
    // are only shown, such as the total and the stock, are built without it.
    const auto typed = [&](FieldSpec spec) { return spec.unbound().alwaysEditable().enabledIf(editing); };
    const bool priced = state->screen().priced;
    // An order's list follows its supplier once one is shown.
    Choices types = priced ? Choices() : choicesOf(state->requestOperationTypes());
    const Choices units = choicesOf(state->units());
    Choices centres{{"Sin Definir", ""}};
    for (const Choice& choice : choicesOf(state->centres()))
        centres.push_back(choice);
    // An order's account is chosen once its line has a cost centre.
    const Condition accountOpen = [priced, editing](Form& form) {
        // Repeats the editing test, so it does not lean on the condition that typed has already
        // set. On an order a cost centre of blanks counts as none and keeps the account closed; on
        // a request the account is open whenever a line is in edit.
        return editing(form) && (!priced || !form["ccodcentro"].text().trimmed().isEmpty());
    };
    Items left{typed(numero("nnumlinea", "Línea", "9999")).readOnly(),
               typed(campo("cnumproduc", "Producto").maxLength(15))
                   .tip("Buscar en la lista de productos")
                   .search(productSearch(state))
                   .onLeave(applying(state, &OrderDocumentEntry::enterProduct)),
               typed(campo("cdescprodu", "Descripción del producto").maxLength(60).width(40)),
               typed(combos("cunimedida", "Unidad de medida", units)).readOnly(),
               typed(numero("ncantidad", "Cantidad", quantityMask))
                   .onLeave(priced ? recompute(state, "ncantidad") : Action())};
    Items right{typed(combos("ccodoperac", "Tipo de operación", types)),
                typed(combos("ccodcentro", "Centro de Costo", centres))
                    .tip("Si se deja en Sin Definir se utiliza la cuenta de la bodega")
                    .onChange(applying(state, &OrderDocumentEntry::chooseCentre)),
                typed(combos("ccuentacon", "Cuenta contable", Choices{{"", ""}}))
                    .enabledIf(accountOpen)
                    .tip("Asignación de Cuenta Contable.")};
    if (priced) {
        const Choices warehouses = choicesOf(state->warehouses());
        // Where the order chooses the warehouse, its lines take it.
        right.insert(right.begin(), state->byOrderWarehouse()
                                        ? orderWarehouse(warehouses)
                                        : typed(combos("ccodbodega", "Bodega", warehouses))
                                              .onChange(applying(state, &OrderDocumentEntry::chooseWarehouse)));

        // The names are plain character pointers, so the QString in the comparison makes it
        // compare text and not addresses. Only the percentage gets the short mask; the price and
        // the discount amount take amountMask. Leaving one of the three recomputes the line, as
        // leaving the quantity does on an order.
        for (const auto& [column, label] :
             {std::pair{"npreciouni", "Precio unitario"}, std::pair{"ndescuento", "% de Descuento"},
              std::pair{"nmtodescue", "Descuento"}})
            right.push_back(typed(numero(column, label, column == QString("ndescuento") ? "999.99" : amountMask))
                                .onLeave(recompute(state, column)));
        right.push_back(numero("npreciotot", "Precio total", amountMask).unbound().readOnly());
        right.push_back(numero("nimpuestos", "Impuesto", "999.99").unbound().readOnly());
    }
    // The stock stands with the figures, so that the line's fields take five rows and the grid keeps its height on a
    // 1366x768 screen.
    right.push_back(numero("nexistenci", "Existencia", "999,999.99").unbound().readOnly());
    // The columns are not a mirror of the fields: the tax field nimpuestos has a mask of 999.99,
    // while the grid shows the amount nmtoimpues. A request gets 5 + 3 = 8 columns, an order 5 + 5
    // + 3 = 13.
    std::vector<GridColumn> columns{{"nnumlinea", "No.", 40},
                                    {"cnumproduc", "ID Producto", 130},
                                    {"cdescprodu", "Descripción", 240},
                                    {"cunimedida", "Unidad Medida", 80},
                                    {"ncantidad", "Cantidad", 110, quantityMask}};
    if (priced)
        for (const GridColumn& column : std::vector<GridColumn>{{"npreciouni", "Precio", 100, amountMask},
                                                                {"ndescuento", "% Descuento", 80, "999.99"},
                                                                {"npreciotot", "Precio Total", 110, amountMask},
                                                                {"nmtoimpues", "Impuestos", 100, amountMask},
                                                                {"nmtodescue", "Mto. Descuento", 100, amountMask}})
            columns.push_back(column);
    columns.push_back({"cdesoperac", "Tipo de Operación", 160});
    columns.push_back({"ccodcentro", "Centro de Costo", 80});
    columns.push_back({"ccuentacon", "Cód.Contable", 120});
    const auto moved = [state](Form& form) {
        const Grid& grid = form.control<Grid>("grdLineas");
        if (const Row* current = grid.current())
            applyEntry(form, state, [&](Row& values) { state->selectRow(values, *current); });
    };
    return Group(
        "Productos",
        Down{Across{Fields{left}, Fields(right, priced ? 2 : 1),
                    Down{lineButtons(state), hint("F6 Nuevo o salvar\nF7 Modificar o revertir\nF8 Borrar", "lblteclas"),
                         commands, stretch()}},
             deferred([columns, priced, moved](Form& form) {
                 auto* grid = new Grid(form, "grdLineas", columns, priced ? 5 : 7);
                 // Captures the form by reference, so the form must outlive the grid. moved is
                 // copied, since the local one ends with lineArea.
                 grid->onMove = [&form, moved] { moved(form); };
                 return Item(grid);
             })});
}

} // namespace nivar::order_screens
