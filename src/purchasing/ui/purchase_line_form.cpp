#include "purchasing/ui/purchase_document_forms.h"

#include "base/texts.h"
#include "core/installations.h"
#include "core/session.h"
#include "forms/lookup_dialog.h"
#include "ledger/chart_of_accounts.h"
#include "purchasing/documents/line_amounts.h"
#include "purchasing/documents/purchase_documents.h"
#include "purchasing/documents/purchase_lines.h"
#include "purchasing/documents/sub_products.h"
#include "purchasing/purchasing_quirks.h"

namespace nivar {
namespace {

/// The installation that always taxes its purchases at 13 % and shows "Calcular Impuesto de Ventas".
NIVAR_QUIRK(alwaysTaxesPurchases, "0004");
/// Installations that keep product codes as typed.
NIVAR_QUIRK(keepsTypedProductCodes, "0045", "0475");
/// The installation that prices a line from its typed net.
NIVAR_QUIRK(pricesFromNet, "0042");
/// The installation whose net from a typed discount is the gross less the discount.
NIVAR_QUIRK(netLessTypedDiscount, "0011");
/// Installations whose percentage from a typed discount stays unrounded.
NIVAR_QUIRK(unroundedDiscountPercentage, "0027", "0121");
/// The installation warned of a price other than the product's.
NIVAR_QUIRK(warnsOfAnotherPrice, "0381");
/// The installation that refuses product names with special characters.
NIVAR_QUIRK(plainProductNames, "0465");
/// The installation whose products must have a status that allows selling.
NIVAR_QUIRK(productStatusAllowsSelling, "0336");
/// Installations that open the product form from a line.
NIVAR_QUIRK(opensProductForm, "0336", "0489");
/// The installation that opens it only on a product chosen.
NIVAR_QUIRK(productFormNeedsProduct, "0489");
/// The installation whose search asks for the warehouse's products inside the suite's shell, and the one outside.
NIVAR_QUIRK(asksWarehouseProductsInShell, "0009");
NIVAR_QUIRK(asksWarehouseProductsOutside, "0008");
const QStringList checkedDistributions{"0015", "0031"};
const QStringList storedDistributions{"0073", "0031"};
/// The installation that asks whether to use the tax credit after a taxed line is saved.
NIVAR_QUIRK(asksForTaxCredit, "0114");
/// The installation that registers a maintenance or fuel expense from its line, inside the suite's shell.
NIVAR_QUIRK(registersExpenses, "0047");

constexpr auto quantityMask = "999,999.9999";
constexpr auto priceMask = "999,999,999.99999";
constexpr auto amountMask = "9,999,999,999.99";

/// What the lines form keeps while it is open.
struct LinesState {
    HostDocument document;
    PurchaseLineChecks checks;
    LineAmountRules rules;
    /// The warehouses offered, with their account and flags.
    Table warehouses;
    /// `prp_sololigados`.
    bool supplierProductsOnly = false;
    /// `prp_modipre`: the destination lets the price change.
    bool priceChanges = true;
    /// The product keeps stock by lot.
    bool lotProduct = false;
    /// `cpparametr.cperrebdes`.
    bool discountMayLowerCost = false;
    /// `npreciouniant`: the product's own unit price.
    Decimal referencePrice;
    /// `cur_deptos2`: the departments' quantities of the line under entry, once prepared.
    std::optional<Table> distribution;
    /// `prp_combossubs`: sub-product codes in use.
    std::optional<SubProducts> subProducts;
    /// The line's expense type is one whose expense is registered ("Registrar gasto" shown).
    bool registersExpense = false;
};
using State = std::shared_ptr<LinesState>;

bool toWarehouse(const QString& destination) {
    return !destination.trimmed().isEmpty() && !same(destination, "ACTI");
}

const Row* warehouseOf(const State& state, const QString& code) {
    for (const Row& row : state->warehouses) {
        if (same(row.text("ccodbodega"), code))
            return &row;
    }
    return nullptr;
}

Choices destinations(const State& state) {
    Choices choices;
    for (const Row& row : state->warehouses)
        choices.push_back({row.text("cdesbodega"), row.text("ccodbodega")});
    choices.push_back({"ENVIAR A GASTOS", ""});
    choices.push_back({"REGISTRAR ACTIVO", "ACTI"});
    return choices;
}

PurchaseLineAmounts amountsOf(Form& form) {
    const auto n = [&](const char* field) { return form[field].number(); };
    return {.q = n("ncantidad"),
            .p = n("npreciouni"),
            .d = n("ndescuento"),
            .D = n("nmontodesc"),
            .N = n("npreciotot"),
            .T = n("nmtoimpues"),
            .t = n("nimpuestos"),
            .P = n("nprecioimp")};
}

void show(Form& form, const PurchaseLineAmounts& line) {
    form.setValues(Row({{"ncantidad", line.q},
                        {"npreciouni", line.p},
                        {"ndescuento", line.d},
                        {"nmontodesc", line.D},
                        {"npreciotot", line.N},
                        {"nmtoimpues", line.T},
                        {"nimpuestos", line.t},
                        {"nprecioimp", line.P}}));
}

/// Runs one of the line's rules over the amounts on the screen.
Action amounts(const State& state, void (*rule)(PurchaseLineAmounts&, const LineAmountRules&)) {
    return [state, rule](Form& form) {
        PurchaseLineAmounts line = amountsOf(form);
        rule(line, state->rules);
        show(form, line);
    };
}

void recompute(Form& form, const State& state) {
    PurchaseLineAmounts line = amountsOf(form);
    calcula_precios(line, state->rules);
    show(form, line);
}

void describeAccount(Form& form) {
    const QString description =
        accountDescription(form.session, form["ccuentacon"].text(), "Se produjo una inconsistencia buscando cuenta");
    if (description.isEmpty() && !form["ccuentacon"].text().isEmpty())
        form["ccuentacon"].set("");
    form["cdescuenta"].set(description);
}

/// The expense types of the cost centre, each with its account.
Table expenseTypes(Session& session, const QString& centre) {
    return session.db.query("select c.cdescgasto, c.cconcgasto, g.ccuentacon from cocentxgas g join cocongasto c "
                            "on c.cconcgasto = g.cconcgasto where g.ccodcentro = :centre order by c.cconcgasto",
                            {{"centre", centre}});
}

void expenseChosen(Form& form, const State& state);

/// The centre's expense types, the one chosen kept where the centre has it, else the first.
void loadExpenseTypes(Form& form, const State& state) {
    const QString current = form["cconcgasto"].text();
    const Table types = expenseTypes(form.session, form["ccodcentro"].text());
    form["cconcgasto"].setChoices(choicesOf(types));
    const Row* kept = types.find("cconcgasto", current);
    form["cconcgasto"].set(kept || types.empty() ? current : types.front().text("cconcgasto"));
    if (form.mode() != Mode::Browse)
        expenseChosen(form, state);
}

/// "Registrar gasto" is offered for an expense type marked as a maintenance or a fuel expense.
void markExpense(Form& form, const State& state) {
    state->registersExpense = false;
    if (!form.session.fnc_eselcliente(registersExpenses) || !form.session.mirvol)
        return;
    const std::optional<Row> marks =
        form.session.db.row("select cvalidmant, cvalidcomb from cocontipgd where cconcgasto = :type",
                            {{"type", form["cconcgasto"].text()}});
    state->registersExpense = marks && (marks->text("cvalidmant") == "S" || marks->text("cvalidcomb") == "S");
    form.refresh();
}

void expenseChosen(Form& form, const State& state) {
    if (toWarehouse(form["ccodbodega"].text()))
        return;
    for (const Row& row : expenseTypes(form.session, form["ccodcentro"].text())) {
        if (same(row.text("cconcgasto"), form["cconcgasto"].text()))
            form["ccuentacon"].set(row.text("ccuentacon"));
    }
    describeAccount(form);
    markExpense(form, state);
}

/// `ctfpinggas` for a fuel expense, `ctfpingman` for any other.
void registerExpense(Form& form) {
    const std::optional<Row> marks = form.session.db.row("select cvalidcomb from cocontipgd where cconcgasto = :type",
                                                         {{"type", form["cconcgasto"].text()}});
    form.workspace.doform(marks && marks->text("cvalidcomb") == "S" ? "ctfpinggas" : "ctfpingman");
}

/// The destination rule: what a warehouse, an asset or an expense decides for the other fields.
void destinationChosen(Form& form, const State& state) {
    const QString destination = form["ccodbodega"].text();
    if (const Row* warehouse = warehouseOf(state, destination)) {
        state->priceChanges = warehouse->text("cmodipreco") == "S";
        form["ccodcentro"].set("");
        form["cconcgasto"].set("");
        form["ccuentacon"].set(warehouse->text("ccuentacon"));
        describeAccount(form);
        return;
    }
    state->priceChanges = true;
    if (same(destination, "ACTI")) {
        form["ccodcentro"].set("");
        form["cconcgasto"].set("");
        form["ccuentacon"].set("");
        form["cdescuenta"].set("");
    } else if (form["ccodcentro"].text().isEmpty()) {
        const Table centres = form.session.db.query("select ccodcentro from cocentcost order by ccodcentro limit 1");
        if (!centres.empty())
            form["ccodcentro"].set(centres.front().text("ccodcentro"));
        loadExpenseTypes(form, state);
    }
}

/// The product's row for the line's destination: stock-keeping for a warehouse, not for an expense or an asset,
/// never a consignment product.
std::optional<Row> productFor(Session& session, const QString& code, const QString& destination) {
    return session.db.orSay(stop("No se pudieron obtener los datos del producto"))
        .row("select cnumproduc, cnomproduc, nexistenci, cunimedida, coalesce(nimpuestos, 0) as nimpuestos, "
             "cexistlote, npreciouni, ccodprovee from inproducto where cnumproduc = :code "
             "and cmaneexist = :keeps and cgeneracxp = 'N'",
             {{"code", code}, {"keeps", yesNo(toWarehouse(destination))}});
}

/// A sub-product typed on a new line becomes its parent, unless the document holds the parent already: then the new
/// line is given up. Answers whether the line goes on.
bool parentTaken(MaintenanceForm& form, const State& state, QString& code) {
    if (!state->subProducts || !form.isNew())
        return true;
    const QString parent = state->subProducts->parentOf(code);
    if (same(parent, code))
        return true;
    const std::optional<Row> product =
        form.session.db.orSay(stop("Se produjo una inconsistencia al buscar datos del producto padre."))
            .row("select cnomproduc from inproducto where cnumproduc = :code and cmaneexist = :keeps and "
                 "cgeneracxp = 'N'",
                 {{"code", zeroPadded(parent, 15)}, {"keeps", yesNo(toWarehouse(form["ccodbodega"].text()))}});
    const QString name = product ? product->text("cnomproduc").trimmed() : QString();
    code = parent;
    form.setValues(Row({{"cnumproduc", parent}, {"cdescprodu", name}}));
    const Decimal held = state->subProducts->quantityOnDocument(state->document.cnumdocume, state->document.ccodprovee,
                                                                zeroPadded(parent, 15), name, form["clote"].text());
    if (held <= Decimal())
        return true;
    form.session.user.tell(Message(parentAlreadyListed(name)));
    form.revert();
    return false;
}

/// Confirming a product code: the product checked for the destination, then its defaults and the recompute.
void productConfirmed(Form& form, const State& state) {
    QString code = form["cnumproduc"].text().trimmed();
    if (code.isEmpty())
        return;
    if (!parentTaken(dynamic_cast<MaintenanceForm&>(form), state, code))
        return;
    if (!form.session.fnc_eselcliente(keepsTypedProductCodes))
        code = zeroPadded(code, 15);
    form["cnumproduc"].set(code);
    if (form.session.fnc_eselcliente(productStatusAllowsSelling)) {
        const bool sells = form.session.db.orSay(stop("No se pudieron obtener los datos del producto"))
                               .exists("select 1 from inproducto p join inestatupr s on s.cestatuspr = p.cestatuspr "
                                       "where p.cnumproduc = :code and s.cpermventa = 'S'",
                                       {{"code", code}});
        if (!sells) {
            form["cnumproduc"].set("");
            throw Refusal(
                stop("El producto ingresado no existe o bien el estatus del producto " + code + " no permite venta "));
        }
    }
    const std::optional<Row> product = productFor(form.session, code, form["ccodbodega"].text());
    if (!product) {
        form.setValues(Row({{"cnumproduc", ""},
                            {"cdescprodu", ""},
                            {"cunimedida", ""},
                            {"nexistenc", 0},
                            {"nimpuestos", 0},
                            {"cmaneexist", "N"},
                            {"chklote", "N"}}));
        state->lotProduct = false;
        throw Refusal(stop("El producto no pertence a la bodega o no existe", "Mensaje del Sistema"));
    }
    state->lotProduct = product->text("cexistlote") == "S";
    form.setValues(Row({{"cdescprodu", product->text("cnomproduc").trimmed()},
                        {"nexistenc", product->number("nexistenci")},
                        {"cunimedida", product->text("cunimedida")},
                        {"nimpuestos", product->number("nimpuestos")},
                        {"cmaneexist", yesNo(toWarehouse(form["ccodbodega"].text()))},
                        {"chklote", yesNo(state->lotProduct)}}));
    const bool linked = !state->supplierProductsOnly || same(product->text("ccodprovee"), state->document.ccodprovee);
    form["ncantidad"].set(linked ? 1 : 0);
    form["npreciouni"].set(linked ? product->number("npreciouni") : Decimal());
    state->referencePrice = product->number("npreciouni");
    recompute(form, state);
}

void showStored(MaintenanceForm& form, const State& state) {
    state->registersExpense = false;
    if (!form.row()) {
        form["cdescuenta"].set("");
        return;
    }
    const std::optional<Row> product = form.session.db.row(
        "select nexistenci, coalesce(nimpuestos, 0) as nimpuestos, cexistlote from inproducto where cnumproduc = :code",
        {{"code", form.row()->text("cnumproduc")}});
    const Decimal t = form["nmtoimpues"].number().isZero() || !product ? Decimal() : product->number("nimpuestos");
    state->lotProduct = product && product->text("cexistlote") == "S";
    form.setValues(Row({{"nimpuestos", t},
                        {"nprecioimp", form["npreciouni"].number() * (Decimal(1) + t / 100)},
                        {"nexistenc", product ? product->number("nexistenci") : Decimal()},
                        {"chklote", yesNo(state->lotProduct)}}));
    ChartOfAccounts chart(form.session);
    form["cdescuenta"].set(chart.busca_cuenta(form["ccuentacon"].text()));
}

Lookup productSearch(const State& state, Form& form) {
    const bool warehouse = toWarehouse(form["ccodbodega"].text());
    Sql filter("cmaneexist = :keeps and cgeneracxp = 'N'", {{"keeps", yesNo(warehouse)}});
    if (warehouse && state->supplierProductsOnly)
        filter = filter && Sql("ccodprovee = :supplier", {{"supplier", state->document.ccodprovee}});
    const bool asks = form.session.mirvol ? form.session.fnc_eselcliente(asksWarehouseProductsInShell)
                                          : form.session.fnc_eselcliente(asksWarehouseProductsOutside);
    if (warehouse && asks &&
        form.session.user.confirm("¿Desea mostrar los productos de la bodega seleccionada?", "cmdbuscaprod.click",
                                  Answer::No))
        filter = filter && Sql("exists (select 1 from inexistenc e where e.cnumproduc = inproducto.cnumproduc and "
                               "e.ccodbodega = :warehouse)",
                               {{"warehouse", form["ccodbodega"].text()}});
    return {.title = "Buscar producto",
            .source = Sql("inproducto"),
            .columns = {{"cnumproduc", "Código del producto", 150}, {"cnomproduc", "Descripción del producto", 350}},
            .filter = filter};
}

Choices listOf(Session& session, const QString& select) {
    return choicesOf(session.db.query(select));
}

Item lineFields(Session& session, const State& state) {
    const auto editing = [](Form& form) { return form.mode() != Mode::Browse; };
    const auto expense = [state](Form& form) {
        return form.mode() != Mode::Browse && form["ccodbodega"].text().trimmed().isEmpty();
    };
    const auto lot = [state](Form& form) { return form.mode() != Mode::Browse && state->lotProduct; };
    const Choices operationTypes = choicesOf(
        session.db.orSay(Message("No fue posible consultar los tipos de operaciones.", Icon::Information, "CONTROL"))
            .query("select t.cdesoperac, t.ccodoperac from trtipopera t "
                   "where t.ctipformul = 'XXXXX' or (t.ctipformul = 'D-153' and "
                   "exists (select 1 from cptipopera o where o.ccodoperac = "
                   "t.ccodoperac and o.ccodprovee = :supplier)) "
                   "order by t.ccodoperac",
                   {{"supplier", state->document.ccodprovee}}));
    return Across{
        Fields{combos("ccodbodega", "Destino", destinations(state)).onChange([state](Form& form) {
                   destinationChosen(form, state);
               }),
               campo("cnumproduc", "Producto")
                   .upperCase()
                   .width(16)
                   .onLeave([state](Form& form) { productConfirmed(form, state); })
                   .search(
                       [state](Form& form) {
                           if (const std::optional<Row> picked = lookUp(form.workspace, productSearch(state, form))) {
                               form["cnumproduc"].set(picked->text("cnumproduc"));
                               productConfirmed(form, state);
                           }
                       },
                       Qt::Key_F4),
               campo("cdescprodu", "Descripción del producto").newOnly().width(40).onLeave([](Form& form) {
                   refuseIf(form.session.fnc_eselcliente(plainProductNames) &&
                                met_validarcaracteres(form["cdescprodu"].text()),
                            Message("Estimado usuario: no se permite el uso de caracteres especiales en el nombre del "
                                    "producto, por favor modifique el nombre y continúe con el proceso."),
                            "cdescprodu");
               }),
               combos("cunimedida", "Unidad de medida",
                      listOf(session, "select cnomunidad, cunimedida from inunidades order by cnomunidad"))
                   .readOnly(),
               Across{numero("nexistenc", "Existencia", quantityMask).unbound().readOnly(),
                      check_si_no("cmaneexist", "Maneja Existencia").readOnly(),
                      check_si_no("chklote", "Existencia por lote").unbound().readOnly()},
               combos("ccodcentro", "Departamento Centro de costo",
                      listOf(session, "select cdescentro, ccodcentro from cocentcost order by ccodcentro"))
                   .enabledIf(expense)
                   .onChange([state](Form& form) { loadExpenseTypes(form, state); }),
               combos("cconcgasto", "Tipo de gasto").enabledIf(expense).onChange([state](Form& form) {
                   expenseChosen(form, state);
               }),
               Across{campo("ccuentacon", "Cuenta Contable ")
                          .width(16)
                          .enabledIf([](Form& form) {
                              return form.mode() != Mode::Browse && !form.session.onOlderSuite() &&
                                     (same(form["ccodbodega"].text(), "ACTI") ||
                                      form["ccodbodega"].text().trimmed().isEmpty());
                          })
                          .onLeave([](Form& form) { describeAccount(form); }),
                      campo("cdescuenta").unbound().readOnly().width(30)},
               Across{campo("clote", "Lote").upperCase().width(15).enabledIf(lot).onLeave([state](Form& form) {
                          if (state->lotProduct && form["clote"].text().trimmed().isEmpty()) {
                              form["clote"].set("1");
                              form.session.user.tell(Message("Debe incluir el número del lote."));
                          }
                      }),
                      fecha("dfechavenc", "Vencimiento").enabledIf(lot)},
               campo("cpartidaar", "Partida arancelaria").width(20),
               combos("ccodoperac", "Tipo de Operación:", operationTypes).initially("00"),
               comando("cmdDepartamentos", "Departamentos",
                       [state](Form& form) {
                           auto& lines = dynamic_cast<MaintenanceForm&>(form);
                           refuseIf(form["cnumproduc"].text().trimmed().isEmpty(),
                                    Message("No se ha incluido el producto."));
                           refuseIf(form["ncantidad"].number() <= Decimal(),
                                    Message("La cantidad a distribuir debe ser mayor a 0."));
                           if (!state->distribution)
                               state->distribution = departmentQuantities(
                                   form.session, lines.isNew() ? QString() : lines.row()->text("cllavedeta"),
                                   form["cnumproduc"].text());
                           if (std::optional<Table> chosen = distributeByDepartment(
                                   form.workspace, *state->distribution, form["ncantidad"].number()))
                               state->distribution = std::move(chosen);
                       })
                   .icon("diagram-3")
                   .tip("Distribuir por Departamentos")
                   .shownIf([](Form& form) { return form.session.fnc_eselcliente(distributesByDepartment); })
                   .enabledIf(editing),
               comando("cmdProductos", "Mantenimiento de productos",
                       [](Form& form) {
                           refuseIf(form.session.fnc_eselcliente(productFormNeedsProduct) &&
                                        form["cnumproduc"].text().trimmed().isEmpty(),
                                    Message("Debe seleccionar en la búsqueda un producto para invocar al "
                                            "mantenimiento de productos."));
                           form.workspace.doform("infpproduc");
                       })
                   .icon("box-seam")
                   .tip("Despliega el mantenimiento de productos")
                   .shownIf([](Form& form) { return form.session.fnc_eselcliente(opensProductForm); }),
               comando("cmdRegistrarGasto", "Registrar gasto", registerExpense)
                   .icon("wrench")
                   .shownIf([state](Form&) { return state->registersExpense; })
                   .enabledIf(editing),
               check_si_no("cdescafepr", "Descuento afecta costo del producto.")
                   .initially("N")
                   .enabledIf([state, editing](Form& form) { return editing(form) && state->discountMayLowerCost; })},
        Fields{numero("ncantidad", "Cantidad", quantityMask).onLeave([state](Form& form) {
                   PurchaseLineAmounts line = amountsOf(form);
                   const std::optional<QString> warning = checkQuantity(line, state->checks.fromOrders);
                   show(form, line);
                   recompute(form, state);
                   if (warning)
                       form.session.user.tell(Message(*warning));
               }),
               numero("npreciouni", "Precio (Sin Imp)", priceMask)
                   .enabledIf([state](Form& form) {
                       return form.mode() != Mode::Browse && state->priceChanges && !form["chkimpuestos"].yes();
                   })
                   .onLeave([state](Form& form) {
                       recompute(form, state);
                       if (form.session.fnc_eselcliente(warnsOfAnotherPrice) &&
                           form["npreciouni"].number() != state->referencePrice)
                           form.session.user.tell(
                               Message("Usted está comprando este producto por un precio diferente al actual que "
                                       "corresponde a " +
                                       state->referencePrice.toString(2) + " colones. Favor considerar lo necesario"));
                   }),
               numero("ndescuento", "% de Desc.", "999.99").onLeave([state](Form& form) {
                   PurchaseLineAmounts line = amountsOf(form);
                   const std::optional<QString> warning = checkDiscount(line);
                   show(form, line);
                   recompute(form, state);
                   if (warning)
                       form.session.user.tell(Message(*warning));
               }),
               numero("nmontodesc", "Monto Descontado", amountMask)
                   .enabledIf(
                       [](Form& form) { return form.mode() != Mode::Browse && form["ndescuento"].number().isZero(); })
                   .onLeave(amounts(state, discountAmountTyped)),
               numero("npreciotot", "Precio Neto", amountMask)
                   .enabledIf([](Form& form) {
                       return form.mode() == Mode::New && form.session.fnc_eselcliente(pricesFromNet);
                   })
                   .onLeave(amounts(state, netTyped)),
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
                   .enabledIf([state](Form& form) {
                       return form.mode() != Mode::Browse && state->priceChanges && form["chkimpuestos"].yes();
                   })
                   .onLeave(amounts(state, priceWithTaxTyped))}};
}

void startNewLine(MaintenanceForm& form, const State& state) {
    state->lotProduct = false;
    state->registersExpense = false;
    state->distribution.reset();
    const QString destination = form.session.db.fun_traevalor("cpparametr", Sql(), "ccodbodega").text();
    form["ccodbodega"].set(same(destination, "GAST") ? QString() : destination);
    if (!same(destination, "GAST") && !warehouseOf(state, destination) && !same(destination, "ACTI") &&
        !state->warehouses.empty())
        form["ccodbodega"].set(state->warehouses.front().text("ccodbodega"));
    // The fields of no column would keep the line shown before.
    form.setValues(Row({{"nexistenc", 0}, {"nprecioimp", 0}, {"cdescuenta", ""}}));
    form.setValues(Row({{"ccodoperac", "00"},
                        {"cdescafepr", "N"},
                        {"cmaneexist", "N"},
                        {"chklote", "N"},
                        {"chkimpuestos", "N"},
                        {"dfechavenc", QDate()}}));
    destinationChosen(form, state);
}

/// The line's own checks, for the save of a new or a modified line.
void checkLine(MaintenanceForm& form, const State& state, const Row& line) {
    PurchaseLineChecks checks = state->checks;
    checks.lotProduct = state->lotProduct;
    if (form.isNew())
        checkNewPurchaseLine(form.session, checks, line);
    else
        checkModifiedPurchaseLine(form.session, checks, line);
    if (form.session.fnc_eselcliente(distributesByDepartment) && checkedDistributions.contains(line.text("ccodbodega")))
        checkDistribution(state->distribution, line.number("ncantidad"));
}

} // namespace

Maintenance purchaseLinesForm(Session& session, const HostDocument& document, bool fromOrders) {
    auto state = std::make_shared<LinesState>();
    state->document = document;
    state->checks = readLineChecks(session, document.cllavedocu, fromOrders);
    state->rules.taxBeforeDiscount = session.db.fun_traevalor("cpparametr", Sql(), "ccalivsdes").text() == "S";
    state->rules.unroundedDiscountPercentage = session.fnc_eselcliente(unroundedDiscountPercentage);
    state->rules.netLessDiscountAmount = session.fnc_eselcliente(netLessTypedDiscount);
    state->discountMayLowerCost = session.db.orSay(stop("Hubo problemas para seleccionar los parametros {error}"))
                                      .fun_traevalor("cpparametr", Sql(), "cperrebdes")
                                      .text() == "S";
    state->rules.supplierTaxType = supplierTaxPercentage(session, document.ccodprovee, document.ctipofactu);
    state->subProducts = SubProducts::probe(session);
    state->warehouses = session.db.query("select cdesbodega, ccodbodega, ccuentacon, cmodipreco, cproddespr "
                                         "from inbodegas where cmanconsig = 'N' order by ccodbodega");
    const bool typed = document.typed();
    return {
        .name = "cpfpdetado",
        .caption = "Detalles de Compras",
        .tabla = "cpdetadocu",
        .llave = {"cllavedeta"},
        .filtro = Sql("cllavedocu = :key", {{"key", document.cllavedocu}}),
        .body = Down{documentHeading(document), Group("Detalle del producto", lineFields(session, state))},
        .verifica_dups = false,
        .ofocnuevo = "ccodbodega",
        .ofocmodif = "ccodbodega",
        .canAdd = typed,
        .canModify = typed,
        .canDelete = typed,
        .opened =
            [state](MaintenanceForm& form) {
                form.session.user.notice("Cargando datos , un momento por favor.....");
                form.setWindowTitle("Detalle de Documentos");
                form.session.user.notice("");
                state->supplierProductsOnly =
                    form.session.user.confirm("¿Desea buscar solo productos ligados al proveedor actual?", "Control");
                const QString exempt = form.session.db
                                           .value("select cimpuestos from cpprovedor where ccodprovee = :code",
                                                  {{"code", state->document.ccodprovee}})
                                           .text();
                if (!form.session.fnc_eselcliente(alwaysTaxesPurchases) && exempt == "S")
                    state->rules.exempt =
                        form.session.user.confirm("¿Desea hacer la compra exonerada?", "¿Impuesto?", Answer::No);
            },
        .shown = [state](MaintenanceForm& form) { showStored(form, state); },
        .enable_nuevo = [state](MaintenanceForm& form) { startNewLine(form, state); },
        .enable_modif =
            [state](MaintenanceForm& form) {
                requireTyped(form.session, state->document.cllavedocu);
                state->distribution.reset();
                if (form.session.fnc_eselcliente(distributesByDepartment))
                    state->distribution = departmentQuantities(form.session, form.row()->text("cllavedeta"),
                                                               form.row()->text("cnumproduc"));
            },
        .complete =
            [state](MaintenanceForm& form, Row& line) {
                if (!form.isNew())
                    return;
                line.set("cllavedocu", state->document.cllavedocu);
                line.set("cllavedeta", purchaseLineKey(state->document.cllavedocu, line.text("cnumproduc")));
                line.set("cpartidaar", line.text("cpartidaar").trimmed());
            },
        .valid_salvar = [state](MaintenanceForm& form, Row& line) { checkLine(form, state, line); },
        .presalvar = [state](MaintenanceForm& form,
                             Row&) { lockTypedDocument(form.session, state->document.cllavedocu); },
        .postsalvar =
            [state](MaintenanceForm& form, Row& line) {
                const std::optional<Row> before = form.isNew() ? std::nullopt : form.row();
                purchaseLineSaved(form.session, state->document.cllavedocu, line, before, form["nimpuestos"].number());
                if (form.session.fnc_eselcliente(distributesByDepartment))
                    saveDistribution(form.session, line.text("cllavedeta"), line.text("cnumproduc"),
                                     storedDistributions.contains(line.text("ccodbodega")) ? state->distribution
                                                                                           : std::nullopt);
            },
        .saved =
            [](MaintenanceForm& form) {
                if (form.session.fnc_eselcliente(asksForTaxCredit) && form["nimpuestos"].number() > Decimal() &&
                    form.session.catalogue.fnc_existecampotabla("geparamgen", "civacredit") &&
                    form.session.db.fun_traevalor("geparamgen", Sql(), "civacredit").text() == "S" &&
                    form.session.user.confirm("¿Desea utilizar el IVA Acreditable?", "Control"))
                    form.workspace.doform("cpfpivacre");
            },
        .deleting =
            [state](MaintenanceForm& form, Row& line) {
                lockTypedDocument(form.session, state->document.cllavedocu);
                purchaseLineDeleting(form.session, state->document.cllavedocu, line);
            }};
}

} // namespace nivar
