/*
 * Describes the maintenance form of `inbodegas`, whose pages vary with the installation, the
 * session and the columns that the database has. warehousesForm takes three tab pages from a Pages
 * object and adds the button for the warehouse's users. The own-cost accounts take a path of their
 * own: showOwnCostAccounts copies them into unbound fields, the user edits them there, and
 * takeOwnCostAccounts puts them into the row to be saved. For that reason checkWarehouse looks at
 * the form as well as at the row.
 */
#include "core/session_core.h"
#include "forms/lookup_buttons.h"
#include "forms/lookup_dialog.h"
#include "stock/setup/warehouses.h"
#include "stock/ui/stock_forms.h"

namespace nivar {
namespace {

NIVAR_QUIRK(asksAdditionalData, "0017");
NIVAR_QUIRK(validatesUser, "0000");
NIVAR_QUIRK(weighsPurchaseCost, "E048");
NIVAR_QUIRK(hasWebShop, "0336");
NIVAR_QUIRK(paysByCostCentre, "0121");
NIVAR_QUIRK(chargesExtraordinaryFee, "0478");
/// Installations that post the cost and the income of a sale by warehouse.
NIVAR_QUIRK(salesAccountsByWarehouse, "0008", "0032");
/// Installations that insist on both accounts of the own-cost option.
NIVAR_QUIRK(requiresOwnCostAccounts, "0040");
/// Installations where the fields of the own-cost option are neither loaded nor stored.
NIVAR_QUIRK(ignoresOwnCostAccounts, "0032");
/// Installations whose warehouses can replace all the accounts of a category.
NIVAR_QUIRK(productAccountsByWarehouse, "0446", "0340");
// Asked only after productAccounts has decided to offer its page, so it has an effect just for
// installations that productAccountsByWarehouse lists too, as it does "0340".
NIVAR_QUIRK(sellsMeals, "0340");
/// Installations that assign users to warehouses here even inside the suite.
NIVAR_QUIRK(assignsUsersInsideSuite, "0450");

// Shared by the warning on leaving the field and the refusal on saving, so that both use the same
// words.
const char* const codeMissing = "Debe incluir el código de la bodega";
/// The columns that the own-cost option edits through a second field, whose name ends in "2".
const QStringList ownCostColumns{"ccuentacos", "ccuentauti"};

/// The three pages, as this installation and this database have them.
class Pages {
public:
    explicit Pages(Session& session) : session_(session), accountsEditable_(habilita_cuenta(session)) {}

    // Options that depend on the installation stay in the list and are hidden by their condition.
    // The `cescomedor` box is different: without a web shop an empty Item takes its place, so code
    // that looks for that field has to allow for its absence.
    Item general() const {
        return Down{
            Fields{campo("ccodbodega", "Código de la bodega")
                       .key()
                       .digits(4)
                       .onLeave(warnIfEmpty("ccodbodega", codeMissing)),
                   campo("cdesbodega", "Descripción de la bodega"), account("ccuentacon", "Cuenta del Inventario"),
                   account("ccuentagas", "Gastos Toma Física"), account("ccuentaing", "Ingresos Toma Física"),
                   costCentre(campo("ccodcentro", "Centro de Costo"), campo("cdescripci4").unbound(),
                              CostCentres::OpenToInventory),
                   numero("nconsfactu", "Cons. de facturas (Si aplica)", "9999999999"),
                   combos("cconsforma", "Formato de factura", choicesOf(warehousePrintFormats(session_)))},
            Group(
                "Opciones",
                Fields{check_si_no("cmanconsig", "Maneja productos consignados").named("chkConsignados"),
                       check_si_no("cproddespr", "Maneja Fuentes").named("chkproddesper"),
                       check_si_no("cautmovint", "Autorización Movimientos Interbodega")
                           .named("chkcautmovint")
                           .shownIf([] { return false; }),
                       check_si_no("cmodipreco", "Permite modificar precio de compra.").named("chkModiPre"),
                       check_si_no("cadicdatos", "Solicita Datos Adicionales al Facturar")
                           .named("chkcadicdatos")
                           .shownIf(at(asksAdditionalData)),
                       check_si_no("cvalidaser", "Validar Usuario").shownIf(at(validatesUser)),
                       check_si_no("cvalidacos", "Pondera el costo en la compra a proveedores")
                           .named("chkValidCosto")
                           .shownIf(at(weighsPurchaseCost)),
                       check_si_no("cmostexweb", "Mostrar existencias de esta bodega en la web")
                           .named("chk_cmostexweb")
                           .shownIf(at(hasWebShop)),
                       session_.fnc_eselcliente(hasWebShop)
                           ? Item(extra(check_si_no("cescomedor", "Priorización de precios en carrito de compras", 1, 0)
                                            .named("chk_CarritoCompras")))
                           : Item()})};
    }

    // The columns `ccuentacos` and `ccuentauti` can be edited in two places on this page: in bound
    // fields, shown to the installations of salesAccountsByWarehouse, and in unbound twins ending
    // in "2", shown while `cusacucobo` is ticked.
    Item otherAccounts() const {
        const bool proRata = func_reformfiscal_invcompraven(session_);
        // The twins do not go through account(), so its enabling condition is not added to them.
        // The tick alone decides whether they are shown.
        const auto ownCost = [](const QString& name, const QString& label) {
            return accountField(campo(name, label).unbound().shownIf(ticked("cusacucobo")));
        };
        // The own-cost option and payment by cost centre exclude each other: while one box is
        // ticked, the other is disabled. If a record arrives with both ticked, neither blocks the
        // other, so the user can still clear one of them. Keep this condition and the one in
        // costCentrePayment in step.
        return Fields{account("ccuentaflt", "Cuenta Flete"),
                      account("ccuentaest", "Cuenta Estiba"),
                      account("ccuentafin", "Cuenta Financiamiento"),
                      numero("nmntoestib", "Monto Estiba:", "999,999,999.9999"),
                      account("ccuentacos", "Costo de la mercadería", at(salesAccountsByWarehouse)),
                      account("ccuentauti", "Ingresos por ventas", at(salesAccountsByWarehouse)),
                      account("cctaprorra", "Cuenta Inv. por prorrata", [=] { return proRata; }),
                      account("ccuencuota", "Cuenta contable cuota extraordinaria", at(chargesExtraordinaryFee)),
                      linadivision(),
                      check_si_no("cusacucobo", "Utiliza cuenta de costo por bodega")
                          .named("chkusacuentacosto")
                          .enabledIf([](Form& form) { return !chargesCostCentre(form) || form["cusacucobo"].yes(); })
                          .onChange(showOwnCostAccounts),
                      ownCost("ccuentacos2", "Cuenta costo de compra"),
                      ownCost("ccuentauti2", "Cuenta de costo de salida"),
                      session_.fnc_eselcliente(paysByCostCentre) ? costCentrePayment() : Item()};
    }

    TabPage productAccounts() const {
        const QString title = "Cuentas de registro de productos";
        const std::vector<std::pair<QString, QString>> accounts{{"ccueutipro", "Ingresos por ventas"},
                                                                {"ccuecospro", "Costo de la mercadería"},
                                                                {"ccueimppro", "Impuesto de ventas"},
                                                                {"ccuedevpro", "Devoluciones de clientes"},
                                                                {"ccuedespro", "Descuentos a clientes"},
                                                                {"ccuegaspro", "Gasto por cambio de precios de costo"},
                                                                {"ccueingpro", "Ingreso cambio de precio costo"},
                                                                {"ccuedeppro", "Descuentos de proveedores"}};
        // The page needs a listed installation, the flag column and all eight account columns. A
        // database with seven of them does not get the page at all, rather than a page with a gap.
        const bool offered = session_.fnc_eselcliente(productAccountsByWarehouse) && has("cuticuenbo") &&
                             std::ranges::all_of(accounts, [&](const auto& account) { return has(account.first); });
        // The form's list of tabs always takes a page from here, so a page without content is
        // returned, with a condition that keeps it hidden.
        if (!offered)
            return {title, {}, [] { return false; }};

        // The letters matter outside this form: fnc_cuentasbodega reads "S" as yes, "N" or an
        // empty flag as no, and reports anything else as inconsistent.
        Items items{check_si_no("cuticuenbo", "Utiliza cuentas de la bodega para registros contables")
                        .named("chk_cuticuenbo")
                        .initially("N")};
        for (const auto& [column, label] : accounts)
            items.push_back(account(column, label, ticked("cuticuenbo")));
        if (session_.fnc_eselcliente(sellsMeals))
            items.push_back(account("ccuevencom", "Ingresos por ventas de comidas", ticked("cuticuenbo")));
        return {title, Fields(items)};
    }

    // The box exists only where costCentrePayment was added to the page, so its presence is tested
    // before its value is read; elsewhere the answer is no. This box is declared with the values 1
    // and 0, hence the comparison with a number.
    static bool chargesCostCentre(Form& form) {
        return form.findField("cfpctrcost") && form["cfpctrcost"].number() == 1;
    }

    // Fills the twins from the columns they stand for, or empties them when the option is off.
    // With "5101" in `ccuentacos` and the box ticked, `ccuentacos2` receives "5101"; once the box
    // is cleared the twin becomes empty, while `ccuentacos` keeps "5101". Ticking the box again
    // therefore brings the account back and drops what had been typed in the twin.
    static void showOwnCostAccounts(Form& form) {
        const bool loaded = form["cusacucobo"].yes() && !form.session.fnc_eselcliente(ignoresOwnCostAccounts);
        for (const QString& column : ownCostColumns)
            form[column + '2'].set(loaded ? form[column].value() : "");
    }

private:
    // Reads the box from the form each time the condition is evaluated, unlike at(), whose answer
    // is fixed when the page is built.
    static Condition ticked(const QString& check) {
        return [=](Form& form) { return form[check].yes(); };
    }

    // The answer is worked out here and captured by value. The Pages object is a local of
    // warehousesForm, so a condition that captured `this` would refer to a destroyed object once
    // the form is in use.
    Condition at(const Quirk& installations) const {
        return [here = session_.fnc_eselcliente(installations)] { return here; };
    }

    bool has(const QString& column) const { return session_.catalogue.fnc_existecampotabla("inbodegas", column); }

    /// Shown even where the database lacks its column.
    FieldSpec extra(const FieldSpec& field) const { return has(field.rules().column) ? field : field.unbound(); }

    // Where habilita_cuenta says no, an account can still be seen under the caller's condition but
    // is not enabled.
    Item account(const QString& column, const QString& label, Condition shown = {}) const {
        return accountField(
            campo(column, label).shownIf(shown).enabledIf([editable = accountsEditable_] { return editable; }));
    }

    // Pairs a cost centre's code with its name, which is read-only and follows the code. The
    // action uses form.session and copies of the two field descriptions, so it does not depend on
    // this object.
    Item costCentre(const FieldSpec& code, const FieldSpec& name, CostCentres which) const {
        const Action showName = [=](Form& form) {
            form[name.rules().name].set(costCentreName(form.session, which, form[code.rules().name].text()));
        };
        // An unbound name has no column to load it from, so it is looked up whenever the code is
        // set, for instance when a record is shown. A bound name comes with the record and is
        // looked up again only when the user leaves the code.
        const FieldSpec field = code.zeroPadded(4).onLeave(showName).onSet(name.rules().bound ? Action() : showName);
        return Across{accountsEditable_ ? field.search(lookUpInto(code.rules().name, costCentreLookup(which))) : field,
                      name.readOnly().wide()};
    }

    // Each field passes through extra() by itself, so a database that lacks one of the columns
    // still shows that field, unbound, beside the bound ones.
    Item costCentrePayment() const {
        // Runs when the box is ticked as well as when it is cleared, so a centre chosen earlier
        // does not stay behind in fields that are then hidden.
        const Action forgetCentre = [](Form& form) { form.setValues({{"ccodctrcos", ""}, {"cdesctrcos", ""}}); };
        const Condition choosable = [editable = accountsEditable_](Form& form) {
            return editable && (!form["cusacucobo"].yes() || chargesCostCentre(form));
        };
        return Fields{
            extra(check_si_no("cfpctrcost", "Maneja forma de pago Centro de Costo", 1, 0).named("chkFPCentroCosto"))
                .enabledIf(choosable)
                .onChange(forgetCentre),
            shownIf(chargesCostCentre, costCentre(extra(campo("ccodctrcos", "Centro de Costo")),
                                                  extra(campo("cdesctrcos").named("cdescentro")), CostCentres::All))};
    }

    Session& session_;
    bool accountsEditable_;
};

// An empty twin leaves the column as the row has it. If the row holds "5101" and the twin "5202",
// then "5202" is saved; if the twin is empty, "5101" stays. The tick is not consulted, because
// clearing the box has already emptied the twins.
void takeOwnCostAccounts(Form& form, Row& warehouse) {
    for (const QString& column : ownCostColumns) {
        if (!form[column + '2'].isEmpty() && !form.session.fnc_eselcliente(ignoresOwnCostAccounts))
            warehouse.set(column, form[column + '2'].value());
    }
}

void checkWarehouse(MaintenanceForm& form, const Row& warehouse) {
    // As the code is compared as a number, "0000" is refused too.
    refuseIf(form.isNew() && warehouse.number("ccodbodega") == 0, codeMissing, "ccodbodega");
    refuseIf(warehouse["cdesbodega"].isEmpty(), "Debe incluir la descripción de la bodega", "cdesbodega");
    // Both accounts are demanded only when an existing warehouse is saved, not when one is
    // created. They are looked for in the form's twins, since the twins are what the user sees and
    // edits under this option.
    if (!form.isNew() && form.session.fnc_eselcliente(requiresOwnCostAccounts) &&
        warehouse.optional("cusacucobo").yes()) {
        refuseIf(
            form["ccuentacos2"].isEmpty(),
            "Ha seleccionado utilizar cuenta de costo por bodega pero no ha definido la cuenta de costo de entrada",
            "ccuentacos2");
        refuseIf(form["ccuentauti2"].isEmpty(),
                 "Ha seleccionado utilizar cuenta de costo por bodega pero no ha definido la cuenta de costo de salida",
                 "ccuentauti2");
    }
    // The row is asked for the column first: where extra() left the box unbound, the tick is not
    // stored and no centre is required for it.
    refuseIf(warehouse.has("cfpctrcost") && Pages::chargesCostCentre(form) && form["ccodctrcos"].isEmpty(),
             "Por favor defina el Centro de Costo para la forma de pago por Centro de Costo", "ccodctrcos");
}

Item usersButton(const Session& session) {
    // An empty Item keeps the place in the layout, so the form's body has the same shape with or
    // without the button.
    if (session.mirvol && !session.fnc_eselcliente(assignsUsersInsideSuite))
        return {};
    const Action edit = [](Form& form) {
        refuseIf(form["ccodbodega"].isEmpty(), {"Debe seleccionar una bodega para poder realizar este proceso",
                                                Icon::Warning, "Mensaje del Sistema"});
        // The cast holds because this button is placed only in a maintenance form. In any other
        // kind of Form, dynamic_cast to a reference would throw std::bad_cast. Assigning users
        // counts as modifying the warehouse, hence the right that is passed.
        editWarehouseUsers(form.workspace, form["ccodbodega"].text(), form["cdesbodega"].text(),
                           dynamic_cast<MaintenanceForm&>(form).writeRight(RightKind::Modify));
    };
    return Buttons{comando("cmdBodega", "Usuarios", edit)
                       .icon("people")
                       .key(Qt::Key_F6)
                       .tip("Editar los usuarios asignados por bodega.")};
}

} // namespace

Maintenance warehousesForm(Session& session) {
    const Pages pages(session);
    // The twins are unbound, so nothing but showOwnCostAccounts refreshes them. It is attached
    // both to showing a record and to starting a new one; without either, the accounts of the
    // previous warehouse would remain in the fields and could be saved with the next.
    return {
        .caption = "Bodegas",
        .tabla = "inbodegas",
        .body =
            Down{
                Tabs{{"Generales", pages.general()}, {"Otras Cuentas", pages.otherAccounts()}, pages.productAccounts()},
                usersButton(session)},
        .mensaje_dups = "Ya existe una bodega con el código seleccionado",
        .lookup = warehouseLookup(),
        .imprimir = [](Form& form) { printWarehouses(form.session); },
        .shown = Pages::showOwnCostAccounts,
        .enable_nuevo = Pages::showOwnCostAccounts,
        .complete = takeOwnCostAccounts,
        .valid_salvar = checkWarehouse,
        .validborrar = [](Form& form,
                          const Row& row) { refuseIfWarehouseHasStock(form.session, row.text("ccodbodega")); },
    };
}

} // namespace nivar
