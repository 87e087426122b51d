#include "purchasing/ui/order_document_lines.h"

#include "core/installations.h"
#include "core/session.h"
#include "db/db_error.h"
#include "forms/add_delete.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "purchasing/order_document_reads.h"

#include <QLabel>

/// The line editor of the purchase request and order screens: the line fields and their lookups, the line arithmetic,
/// the line commands and the grid of the stored lines.
namespace nivar::order_screens {
namespace {

/// Installations that ask at an exempt supplier's first line whether the purchase is exempt, which takes the line's tax
/// off.
NIVAR_QUIRK(asksForExemptPurchases, "E048");
/// Installations whose first order line asks whether the lookup should offer only the supplier's products.
NIVAR_QUIRK(offersTheSuppliersProducts, "0355");
/// Installations whose product lookup on a priced document lists the brand and model.
NIVAR_QUIRK(looksUpBrandAndModel, "E002");

constexpr auto quantityMask = "999,999,999.9999";

DocumentLine lineOf(const Row& row) {
    const auto number = [&](const char* column) { return row.optional(column).number(); };
    return {.nnumlinea = int(row.integer("nnumlinea")),
            .cnumproduc = row.text("cnumproduc"),
            .cdescprodu = row.text("cdescprodu"),
            .cunimedida = row.text("cunimedida"),
            .ncantidad = row.number("ncantidad"),
            .npreciouni = number("npreciouni"),
            .ndescuento = number("ndescuento"),
            .nmtodescue = number("nmtodescue"),
            .npreciotot = number("npreciotot"),
            .ccodbodega = row.optional("ccodbodega").text(),
            .ccodoperac = row.text("ccodoperac"),
            .ccodcentro = row.text("ccodcentro"),
            .ccuentacon = row.text("ccuentacon")};
}

/// The flag of the cost centres and accounts that a document's lines take: in use for purchases on orders, for
/// inventory on requests.
QString moduleFlag(const State& state) {
    return state->screen.priced ? "cmodiffact" : "cmodifinv";
}

/// The account list of a line of that cost centre: an empty entry, then the centre's accounts in use for the
/// document, and the line's own account where the list lacks it; only the empty entry without a centre.
void showAccountsOf(Form& form, const State& state, const QString& centre, const QString& account) {
    Choices accounts{{"", ""}};
    if (!centre.trimmed().isEmpty()) {
        for (const Choice& choice : choicesOf(form.session.db.query(
                 QString("select cdescripci, ccuentacon from vr_nucleo_cuentasxccostoxdepto where %1 = 'S' and "
                         "cconcgasto = :centre order by 1")
                     .arg(moduleFlag(state)),
                 {{"centre", centre}})))
            accounts.push_back(choice);
    }
    const bool listed = std::ranges::any_of(
        accounts, [&](const Choice& choice) { return choice.value.text().trimmed() == account.trimmed(); });
    if (!listed)
        accounts.push_back({account, account});
    form["ccuentacon"].setChoices(accounts);
    form["ccuentacon"].set(account);
}

/// A warehouse chosen on an order's line: where no cost centre distributes the costs, the line takes the
/// warehouse's account.
void takeWarehouseAccount(Form& form) {
    Session& session = form.session;
    const QString centre =
        session.db.value("select ccodcentro from codistcdep1 where cmodiffact = 'S' order by ccodcentro limit 1")
            .text();
    if (!centre.trimmed().isEmpty())
        return;
    const QString account =
        session.db
            .value("select ccuentacon from inbodegas where ccodbodega = :code", {{"code", form["ccodbodega"].text()}})
            .text();
    form["ccuentacon"].setChoices({{account, account}});
    form["ccuentacon"].set(account);
}

DocumentLine typedLine(Form& form, const State& state) {
    DocumentLine line{.nnumlinea =
                          state->lines.mode() == LineMode::Modify ? int(form["nnumlinea"].number().toInteger()) : 0,
                      .cnumproduc = form["cnumproduc"].text(),
                      .cdescprodu = form["cdescprodu"].text(),
                      .cunimedida = form["cunimedida"].text(),
                      .ncantidad = form["ncantidad"].number(),
                      .ccodoperac = form["ccodoperac"].text().isEmpty() ? "00" : form["ccodoperac"].text(),
                      .ccodcentro = form["ccodcentro"].text(),
                      .ccuentacon = form["ccuentacon"].text()};
    if (state->screen.priced) {
        line.npreciouni = form["npreciouni"].number();
        line.ndescuento = form["ndescuento"].number();
        line.nmtodescue = form["nmtodescue"].number();
        line.npreciotot = form["npreciotot"].number();
        line.nimpuestos = form["nimpuestos"].number();
        line.ccodbodega = form[state->byOrderWarehouse ? "cmbbodegas" : "ccodbodega"].text();
    }
    return line;
}

bool showProductData(Form& form, const State& state, const QString& code, bool chosen);

/// A stored line, with its product's stock and tax as they stand; a product that cannot be read shows none.
void showStoredLine(Form& form, const State& state, const DocumentLine& line) {
    showLine(form, state, line);
    form["nexistenci"].set(0);
    if (line.cnumproduc.trimmed().isEmpty())
        return;
    try {
        showProductData(form, state, line.cnumproduc, false);
    } catch (const DbError&) {
    }
    // The line keeps its own unit, whatever the product's is now.
    form["cunimedida"].set(line.cunimedida);
}

/// The product's stock, unit and tax; when it was just typed or chosen, also the price that the installation takes.
/// False when there is no such product.
bool showProductData(Form& form, const State& state, const QString& code, bool chosen) {
    const std::optional<OrderProduct> product = readOrderProduct(form.session, code);
    if (!product)
        return false;
    form["cunimedida"].set(product->cunimedida);
    form["nexistenci"].set(product->nexistenci);
    if (!state->screen.priced)
        return true;
    form["nimpuestos"].set(state->aceptaexo == "S" ? Decimal() : product->nimpuestos);
    if (chosen && product->price)
        form["npreciouni"].set(*product->price);
    return true;
}

/// A typed product: padded, looked up, and its description, unit, stock and tax shown.
void enterProduct(Form& form, const State& state) {
    const QString typed = form["cnumproduc"].text().trimmed();
    if (typed.isEmpty())
        return;
    const QString code = typed.rightJustified(15, '0');
    const QString description = productDescription(form.session, code);
    if (!showProductData(form, state, code, true)) {
        form["cnumproduc"].set("");
        form.session.user.tell("El producto seleccionado no existe");
        return;
    }
    form["cnumproduc"].set(code);
    if (form["cdescprodu"].text().trimmed().isEmpty() || state->lines.mode() == LineMode::New)
        form["cdescprodu"].set(description);
}

/// The product lookup: its columns and its fixed condition follow the installation.
Action productSearch(const State& state) {
    return [state](Form& form) {
        Session& session = form.session;
        Lookup lookup{
            .title = "Buscar producto",
            .source = "inproducto",
            .columns = {{"cnumproduc", "Código del producto", 120}, {"cnomproduc", "Descripción del producto", 350}}};
        const bool withPrice = state->screen.priced && session.fnc_eselcliente(looksUpProductPrice);
        if (state->byOrderWarehouse) {
            lookup.filter = orderWarehouseProducts(form["chkmanejaexist"].yes(), form["ccodbodega"].text());
        } else {
            if (state->screen.priced && session.fnc_eselcliente(looksUpBrandAndModel)) {
                lookup.columns.push_back({"cmarcaprod", "Marca", 60});
                lookup.columns.push_back({"cmodelopro", "Modelo", 60});
            } else if (withPrice) {
                lookup.columns.push_back({"npreciouni", "Precio", 100});
            }
            if (const Sql active = activeProductsOnly(session); !active.isEmpty())
                lookup.filter = active;
            else if (state->resulalert)
                lookup.filter = Sql("ccodprovee = :supplier", {{"supplier", form["ccodprovee"].text()}});
        }
        const std::optional<Row> picked = lookUp(form.workspace, lookup);
        if (!picked)
            return;
        const QString code = picked->text("cnumproduc");
        form["cdescprodu"].set(picked->text("cnomproduc"));
        form["cnumproduc"].set(code);
        if (!showProductData(form, state, code, true))
            return;
        if (withPrice)
            form["npreciouni"].set(picked->number("npreciouni"));
        form.focus("cnumproduc");
    };
}

/// The questions of the first line of an order, where the installation asks them.
void askBeforeTheFirstLine(Form& form, const State& state) {
    Session& session = form.session;
    if (session.fnc_eselcliente(offersTheSuppliersProducts) && state->mostraralerta) {
        state->resulalert =
            session.user.confirm("¿Desea buscar solo productos ligados al proveedor actual?", "Control");
        state->mostraralerta = false;
    }
    const bool exempt =
        session.db
            .value("select cimpuestos from cpprovedor where ccodprovee = :code", {{"code", form["ccodprovee"].text()}})
            .text() == "S";
    if (session.fnc_eselcliente(asksForExemptPurchases) && exempt && state->aceptaexo.isEmpty()) {
        state->aceptaexo =
            session.user.confirm("¿Desea hacer la compra exonerada?", "¿Impuesto?", Answer::No) ? "S" : "N";
        if (state->aceptaexo == "S")
            form["nimpuestos"].set(0);
    }
}

/// The line arithmetic after one of its four amounts is left; a wrong amount is mended with a warning first.
Action recompute(const State& state, const QString& field) {
    return [state, field](Form& form) {
        const Decimal typed = form[field].number();
        if (field == "ncantidad" && typed <= 0) {
            form[field].set(1);
            form.session.user.tell("La cantidad solicitada debe ser mayor a cero");
        } else if (field == "npreciouni" && typed <= 0) {
            form[field].set(1);
            form.session.user.tell("El precio debe ser mayor a cero");
        } else if (field == "ndescuento" && (typed < 0 || typed >= 100)) {
            form[field].set(0);
            form.session.user.tell("El descuento debe ser mayor a cero y menor a 100");
        } else if (field == "nmtodescue" && typed < 0) {
            form[field].set(0);
            form.session.user.tell("El descuento debe ser mayor a cero.");
        }
        DocumentLine line = typedLine(form, state);
        field == "nmtodescue" ? priceFromDiscount(line) : priceFromPercentage(line);
        form["ndescuento"].set(line.ndescuento);
        form["nmtodescue"].set(line.nmtodescue);
        form["npreciotot"].set(line.npreciotot);
    };
}

Condition lineEditing(const State& state) {
    return [state](Form&) { return state->lines.editing(); };
}

/// The line commands: each asks first whether the user may change the document and whether it is pending.
Item lineButtons(const State& state) {
    const auto allowed = [state](Form& form) {
        auto& document = dynamic_cast<MaintenanceForm&>(form);
        const QString number = numberOf(form, state);
        refuseIf(number.isEmpty(), Message());
        requireMayChange(form.session, *state->screen.kind, number);
        refuseIf(form["cstatusord"].text() != "P",
                 Message("No se pueden modificar las solicitudes que son aprobadas o rechazadas"));
        return document.row().has_value();
    };
    const Condition usable = [state](Form& form) {
        auto& document = dynamic_cast<MaintenanceForm&>(form);
        return !document.isEditing() && pendingShown(document, state);
    };
    const bool orders = state->screen.kind->header == u"cpordenes";
    return line_commands(
        {.mode = [state] { return state->lines.mode(); },
         .nuevo =
             [state, allowed](Form& form) {
                 allowed(form);
                 if (state->screen.priced)
                     askBeforeTheFirstLine(form, state);
                 state->lines.startNew();
                 showLine(form, state, DocumentLine{});
                 form["nexistenci"].set(0);
                 form["ccodoperac"].set("00");
                 // The order's warehouse is the line's, with what it brings.
                 if (state->byOrderWarehouse)
                     takeWarehouseAccount(form);
                 form.focus("cnumproduc");
             },
         .salvar =
             [state](Form& form) {
                 DocumentLine line = typedLine(form, state);
                 if (state->screen.priced)
                     line.ccuentacon = budgetAccountOf(form.session, line.cnumproduc).value_or(line.ccuentacon);
                 saveLine(form.session, *state->screen.kind, numberOf(form, state), line, state->settings);
                 auto& document = dynamic_cast<MaintenanceForm&>(form);
                 // The header's totals are the stored ones.
                 if (state->screen.kind->keepsTotals)
                     document.reload();
                 loadLines(form, state);
             },
         .modificar =
             [state, allowed](Form& form) {
                 allowed(form);
                 state->lines.select(form.control<Grid>("grdLineas").currentRow());
                 state->lines.startModify();
                 showLine(form, state, *state->lines.selectedLine());
             },
         .revertir = [state](Form& form) { loadLines(form, state); },
         .borrar =
             [state, allowed](Form& form) {
                 allowed(form);
                 const Row* current = form.control<Grid>("grdLineas").current();
                 if (!current || !form.session.user.confirm("Realmente desea eliminar la línea"))
                     return;
                 deleteLine(form.session, *state->screen.kind, numberOf(form, state),
                            int(current->integer("nnumlinea")));
                 if (state->screen.kind->keepsTotals)
                     dynamic_cast<MaintenanceForm&>(form).reload();
                 loadLines(form, state);
             },
         .nuevoEnabled = usable,
         .modificarEnabled = usable,
         .borrarEnabled = [state, usable](Form& form) { return usable(form) && state->lines.allows("cmdBorrar"); },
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

QString numberOf(Form& form, const State& state) {
    return form[state->screen.kind->number].text();
}

bool pendingShown(MaintenanceForm& form, const State& state) {
    return form.row() && !numberOf(form, state).isEmpty() && form["cstatusord"].text() == "P";
}

void showLine(Form& form, const State& state, const DocumentLine& line) {
    form["nnumlinea"].set(line.nnumlinea);
    form["cnumproduc"].set(line.cnumproduc);
    form["cdescprodu"].set(line.cdescprodu);
    form["cunimedida"].set(line.cunimedida);
    form["ncantidad"].set(line.ncantidad);
    form["ccodoperac"].set(line.ccodoperac);
    form["ccodcentro"].set(line.ccodcentro);
    showAccountsOf(form, state, line.ccodcentro, line.ccuentacon);
    if (state->screen.priced) {
        form["npreciouni"].set(line.npreciouni);
        form["ndescuento"].set(line.ndescuento);
        form["nmtodescue"].set(line.nmtodescue);
        form["npreciotot"].set(line.npreciotot);
        // Where the order chooses the warehouse, a line shows the order's.
        if (!state->byOrderWarehouse)
            form["ccodbodega"].set(line.ccodbodega);
    }
}

/// The stored lines, read again, and the first one shown.
void loadLines(Form& form, const State& state) {
    const QString number = numberOf(form, state);
    const Table rows = number.isEmpty() ? Table() : documentLines(form.session, *state->screen.kind, number);
    std::vector<DocumentLine> lines;
    for (const Row& row : rows)
        lines.push_back(lineOf(row));
    state->lines.replace(lines);
    auto& grid = form.control<Grid>("grdLineas");
    grid.setRows(rows);
    grid.setCurrentRow(0);
    showStoredLine(form, state, lines.empty() ? DocumentLine{} : lines.front());
}

Item lineArea(Session& session, const State& state, const Item& commands) {
    const Condition editing = lineEditing(state);
    const auto typed = [&](FieldSpec spec) { return spec.unbound().alwaysEditable().enabledIf(editing); };
    // An order's list follows its supplier once one is shown.
    Choices types = state->screen.priced ? Choices() : choicesOf(requestOperationTypes(session));
    const Choices units = choicesOf(session.db.query("select cnomunidad, cunimedida from inunidades order by 1"));
    refuseIf(units.empty(), "No existen unidades de medidas definidas");
    Choices centres{{"Sin Definir", ""}};
    for (const Choice& choice : choicesOf(session.db.query(
             QString("select cdescentro, ccodcentro from vr_modulos_ccostoxdepto where %1 = 'S' order by ccodcentro")
                 .arg(moduleFlag(state)))))
        centres.push_back(choice);
    // An order's account is chosen once its line has a cost centre.
    const Condition accountOpen = [state, editing](Form& form) {
        return editing(form) && (!state->screen.priced || !form["ccodcentro"].text().trimmed().isEmpty());
    };
    Items left{typed(numero("nnumlinea", "Línea", "9999")).readOnly(),
               typed(campo("cnumproduc", "Producto").maxLength(15))
                   .tip("Buscar en la lista de productos")
                   .search(productSearch(state))
                   .onLeave([state](Form& form) { enterProduct(form, state); }),
               typed(campo("cdescprodu", "Descripción del producto").maxLength(60).width(40)),
               typed(combos("cunimedida", "Unidad de medida", units)).readOnly(),
               typed(numero("ncantidad", "Cantidad", quantityMask))
                   .onLeave(state->screen.priced ? recompute(state, "ncantidad") : Action())};
    Items right{
        typed(combos("ccodoperac", "Tipo de operación", types)),
        typed(combos("ccodcentro", "Centro de Costo", centres))
            .tip("Si se deja en Sin Definir se utiliza la cuenta de la bodega")
            .onChange([state](Form& form) { showAccountsOf(form, state, form["ccodcentro"].text(), QString()); }),
        typed(combos("ccuentacon", "Cuenta contable", Choices{{"", ""}}))
            .enabledIf(accountOpen)
            .tip("Asignación de Cuenta Contable.")};
    if (state->screen.priced) {
        const Choices warehouses = choicesOf(
            session.db
                .orSay(
                    {"Mensaje: No se pudo consultar la tabla de bodegas. Verifique que exista y que tenga acceso a la "
                     "misma y a la base de datos.\nError: {error}",
                     Icon::Stop, "cargar_bodegas"})
                .query("select cdesbodega, ccodbodega from inbodegas order by ccodbodega"));
        refuseIf(warehouses.empty(), {"No hay bodegas definidas en el sistema, defínalas para continuar.",
                                      Icon::Warning, "cargar_bodegas"});
        // Where the order chooses the warehouse, its lines take it.
        right.insert(right.begin(),
                     state->byOrderWarehouse
                         ? orderWarehouse(warehouses)
                         : typed(combos("ccodbodega", "Bodega", warehouses)).onChange(takeWarehouseAccount));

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
    std::vector<GridColumn> columns{{"nnumlinea", "No.", 40},
                                    {"cnumproduc", "ID Producto", 130},
                                    {"cdescprodu", "Descripción", 240},
                                    {"cunimedida", "Unidad Medida", 80},
                                    {"ncantidad", "Cantidad", 110, quantityMask}};
    if (state->screen.priced)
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
        if (!state->lines.editing() && grid.current())
            showStoredLine(form, state, lineOf(*grid.current()));
    };
    return Group(
        "Productos",
        Down{Across{Fields{left}, Fields(right, state->screen.priced ? 2 : 1),
                    Down{lineButtons(state), hint("F6 Nuevo o salvar\nF7 Modificar o revertir\nF8 Borrar", "lblteclas"),
                         commands, stretch()}},
             deferred([columns, state, moved](Form& form) {
                 auto* grid = new Grid(form, "grdLineas", columns, state->screen.priced ? 5 : 7);
                 grid->onMove = [&form, moved] { moved(form); };
                 return Item(grid);
             })});
}

} // namespace nivar::order_screens
