/*
 * Builds the form that keeps product categories and the smaller one that keeps tax tariffs. The
 * category form first settles what the installation shows, then builds its tabs from those flags,
 * so some fields do not exist at all where their switch is off. A save runs the checks, then a
 * pending process update if a button set one, then the row, and at last passes the chosen
 * percentages and general category on. The two process buttons go through that same save, so the
 * category and its products change in one transaction.
 */
#include "catalog/categories.h"
#include "catalog/ui/catalog_forms.h"
#include "core/errors.h"
#include "core/form_rights.h"
#include "core/session_core.h"
#include "forms/lookup_buttons.h"

namespace nivar {
namespace {

// Installations whose categories show the percentage for frequent customer points, `nporcfrecu`.
NIVAR_QUIRK(showsPointsPercentage, "E045");
// Installations whose categories show a prefix, `ccodprecat`.
NIVAR_QUIRK(showsPrefix, "0226");
// Installations that show the daily menu box whatever the restaurant parameters say; elsewhere
// those parameters decide.
NIVAR_QUIRK(showsDailyMenu, "0258", "0008");
/// Installations whose categories show "Aplica código de barras por peso", for products sold by weight.
NIVAR_QUIRK(weighsBarCodes, "0008");
// Installations whose categories can allow selling products with a stock of zero or less, through
// `cpermvent0`.
NIVAR_QUIRK(sellsBeyondStock, "0143", "0171", "0355");
// Installations that show the account for tax on purchases. The tax rate switch shows it too, at
// any installation.
NIVAR_QUIRK(showsPurchaseTax, "0450", "0478", "0498", "0340");
// Installations that call that account "Impuesto de compras" instead of "IVA de Compras". Without
// the tax rate switch, "0478" sees the first caption and "0450", which is missing here, sees the
// second.
NIVAR_QUIRK(namesPurchaseTax, "0478", "0498", "0340");

const char* const title = "Mensaje del sistema";

/// The accounts under "Referencias Contables": column, caption and the field of its name.
struct AccountLine {
    QString column;
    QString caption;
    QString nameField;
};

// The constructor sets every flag and loads every list before it calls describe, because the
// functions that build the tabs read them at that moment. Setting one later would not add or
// remove a field, and conditions that hold a copy of a flag would not notice.
class CategoriesForm : public MaintenanceForm {
public:
    CategoriesForm(Workspace& workspace, const QString& name)
        : MaintenanceForm(workspace, name, "Categoría de productos"), switches_(categorySwitches(session)),
          editableAccounts_(habilita_cuenta(session)) {
        // The same codes are matched in two ways, by startsAs when the session has `mirvol` and by
        // fnc_eselcliente when it does not. New installation tests in this form should go through
        // this helper, so that both cases stay covered.
        const bool hosted = session.mirvol.has_value();
        const auto at = [&](const Quirk& codes) {
            return hosted ? session.startsAs(codes) : session.fnc_eselcliente(codes);
        };
        taxInstallation_ = hasOwnTaxUpdate(session);
        purchaseTaxShown_ = at(showsPurchaseTax) || switches_.taxRate;
        purchaseTaxNamed_ = at(namesPurchaseTax) || switches_.taxRate;
        generalCategories_ = at(keepsGeneralCategories);
        taxShown_ = switches_.taxRate || taxInstallation_;
        // Asked of the database because the column may be missing; the process buttons stay
        // disabled without it.
        hasTaxColumn_ = session.catalogue.fnc_existecampotabla("incateprod", "nimpuestos");
        // The restaurant parameters are queried only when the installation code has not already
        // settled the answer.
        dailyMenu_ = at(showsDailyMenu) || restaurantOffersDailyMenu();
        if (switches_.tariff)
            tariffs_ = taxTariffs(session);
        if (switches_.activity)
            activities_ = economicActivities(session);
        if (generalCategories_)
            general_ = generalCategories(session);

        describe({
            .tabla = "incateprod",
            .body = Tabs{{"Referencias Contables", Down{identity(), accounts()}},
                         {"Otras cuentas", otherAccounts()},
                         {"Opciones", options(at)}},
            .mensaje_dups = "Ya existe una categoría de producto con el códgio seleccionado",
            .ofocnuevo = "ccateprodu",
            .ofocmodif = "cdesccateg",
            .lookup = categoryLookup(),
            .imprimir = [](Form& form) { printCategories(form.session); },
            .shown = [this](Form&) { showCategory(); },
            .enable_nuevo = [this](Form&) { startCategory(); },
            .valid_salvar = [this](MaintenanceForm&, Row& row) { check(row); },
            .presalvar =
                [this](MaintenanceForm&, Row&) {
                    // Empty in an ordinary save. It is set while saveWith runs, which places the
                    // products' update inside the same transaction, ahead of the category row.
                    if (beforeWrite_)
                        beforeWrite_();
                },
            .postsalvar = [this](MaintenanceForm&, Row& row) { propagate(row); },
            .validborrar = [](MaintenanceForm& form,
                              Row& row) { refuseIfCategoryInUse(form.session, row.text("ccateprodu")); },
        });
        // The choices beside the income and the cost account take one width, so that the names before them line up.
        QWidget& income = (*this)["ctipoctain"].box();
        QWidget& cost = (*this)["ctipoctaco"].box();
        const int width = std::max(income.sizeHint().width(), cost.sizeHint().width());
        income.setMinimumWidth(width);
        cost.setMinimumWidth(width);
    }

private:
    // The descending order decides which row answers when there are several. The result starts as
    // false and the query is tolerated, so an installation where it fails still opens the form,
    // just without the daily menu box unless its code grants it.
    bool restaurantOffersDailyMenu() {
        bool offered = false;
        tolerate(session, [&] {
            offered = session.db.orSay({"Inconsistencia al cargar parámetros de restaurante.", Icon::Stop})
                          .value("select cprodinvbo from faparasoda order by cprodinvbo desc")
                          .yes();
        });
        return offered;
    }

    // The general category box is unbound, so the row neither fills nor stores it: showCategory
    // and showStoredChoices set it, and propagate hands it on after the save. It is built only
    // where general categories are kept.
    Item identity() {
        return Fields{
            campo("ccateprodu", "Código de la categoría").key().digits(4).onLeave([this](Form& form) {
                // An empty code gets a message and no lookup; the refusal that stops a save is in
                // check.
                if (form["ccateprodu"].isEmpty())
                    return session.user.tell({"Debe incluir el código de la categoría de productos"});
                showStoredChoices(form["ccateprodu"].text());
            }),
            campo("cdesccateg", "Descripción de la categoría"),
            generalCategories_ ? Item(combos("ccategener", "Categoría general", choicesOf(general_))
                                          .named("cmbccategener")
                                          .unbound()
                                          .tip("Seleccione el código de categoría general del producto")
                                          .enabledIf([this] { return editableAccounts_ && !general_.empty(); }))
                               : Item(),
        };
    }

    // Masked accounts can be edited only by users that habilita_cuenta allows. Unmasked ones, used
    // for the off-line accounts, get no such condition here.
    Item account(const AccountLine& line, bool masked = true, Condition shown = {}, const QString& tip = {}) const {
        FieldSpec code = campo(line.column, line.caption).shownIf(shown);
        if (!tip.isEmpty())
            code = code.tip(tip);
        if (masked)
            code = code.enabledIf([editable = editableAccounts_] { return editable; });
        return accountField(code, {.nameField = line.nameField, .masked = masked, .emptiesStale = true});
    }

    // Each account names the field that shows its description, and these names must stay distinct
    // across both account tabs: this one uses `cdescripci0` to `cdescripci8`, the other goes on
    // from 9 to 12. The choices beside income and cost start at "C", the account given here; "I"
    // and "G" leave it to the type set for the customer.
    Item accounts() const {
        const auto always = [this](const AccountLine& line) { return account(line); };
        return Down{
            Fields{
                Across{always({"ccuentauti", "Ingresos por ventas", "cdescripci1"}),
                       optgroup("ctipoctain", {}, {{"Cuenta Contable", "C"}, {"Tipo de Ingreso del Cliente", "I"}})
                           .initially("C")},
                Across{always({"ccuentacos", "Costo de la mercadería", "cdescripci2"}),
                       optgroup("ctipoctaco", {}, {{"Cuenta Contable", "C"}, {"Tipo de Costo del Cliente", "G"}})
                           .initially("C")},
                always({"ccuentaimp", "Impuesto valor agregado", "cdescripci3"}),
                always({"ccuentadev", "Devoluciones de clientes", "cdescripci4"}),
                always({"ccuentades", "Descuentos a clientes", "cdescripci5"}),
                always({"ccuentagas", "Gasto por cambio de precios de costo", "cdescripci6"}),
                always({"ccuentaing", "Ingreso cambio de precio costo", "cdescripci7"}),
                always({"ccuentadep", "Descuentos de proveedores", "cdescripci8"}),
                always({"ccuentaap", "Ingresos por  Vta.Apartado", "cdescripci0"}),
            },
        };
    }

    // The purchase tax account is always built and merely hidden, while the credit note and
    // instalment accounts are left out when their switch is off. Code that reads `ccuentancr` must
    // therefore test the switch first, as check does.
    Item otherAccounts() const {
        const Condition purchaseTaxShown = [shown = purchaseTaxShown_] { return shown; };
        const QString purchaseTaxCaption = purchaseTaxNamed_ ? "Impuesto de compras" : "IVA de Compras";
        const QString purchaseTaxTip =
            purchaseTaxNamed_ ? "Cuenta contable del impuesto de compras" : "Cuenta contable del IVA de la compra";
        return Down{
            Fields{
                account({"ccuentaiva", purchaseTaxCaption, "cdescripci12"}, true, purchaseTaxShown, purchaseTaxTip),
                switches_.creditNote
                    ? account({"ccuentancr", "Cuenta para NCR", "cdescripciNCR"}, true, {}, "Cuenta contable de la NCR")
                    : Item(),
                switches_.instalment ? account({"ccuencuota", "Cuenta contable cuota extraordinaria", "cdesccuencuota"})
                                     : Item(),
            },
            Group("Cuentas Contables OFF-LINE",
                  Fields{account({"ccuentaut2", "Ingresos por ventas", "cdescripci9"}, false),
                         account({"ccuentaco2", "Costo de la mercadería", "cdescripci10"}, false),
                         account({"ccuentaim2", "Descuentos a clientes", "cdescripci11"}, false)}),
            Group("Sobre Cuentas Contables de Ingresos y Costo de la Mercadería",
                  Down{hint("Cuando se selecciona cuenta contable, al facturar, el sistema siempre utilizará esta "
                            "cuenta independientemente si es un asociado o un cliente de cuentas por cobrar"),
                       hint("Si selecciona Tipo de Ingreso o de Gasto el sistema utilizará la cuenta contable definida "
                            "aquí, si la facturación es a un asociado, sino utiliza la cuenta de Ingreso o Gasto de "
                            "acuerdo a como está definido en el cliente.")}),
        };
    }

    // The helper passed in belongs to the constructor and is gone once the form is shown, so it
    // may be called while building but must not be kept in a condition.
    template <typename At>
    Item options(const At& at) {
        // Read anew each time, since the mode changes while the form is open: processing needs a
        // row being added or edited, and the tax column in the table.
        const Condition processing = [this](Form& form) { return form.mode() != Mode::Browse && hasTaxColumn_; };
        // Tests the code once, now, and keeps just the resulting bool in the condition.
        const auto shownAt = [&](const Quirk& codes) { return [shown = at(codes)] { return shown; }; };
        // The two update boxes are unbound and are not stored with the category; they are requests
        // that propagate reads after the save. The tax group is left out when there is no tariff,
        // tax or activity to show. Under tariffs the percentage cannot be typed, because it
        // follows from the tariff chosen.
        return Down{
            Fields{
                numero("nporcdescu", "% Descuento por Defecto", "999.99").notNegative(),
                check_si_no("chkaplicaporc", "Actualizar los Productos con el porcentaje por Defecto")
                    .unbound()
                    .initially("N")
                    .tip("Si se selecciona la opción se actualizarán todos los productos de la categoría con el "
                         "porcentaje establecido para la misma"),
                numero("nporcutil", "% Utilidad por defecto para esta categoría:", "999.99").notNegative(),
                check_si_no("chkporcutil", "Actualizar porcentaje de utilidad de los productos de esta categoría")
                    .unbound()
                    .initially("N")
                    .tip("Si se selecciona la opción se actualizarán todos los productos de la categoría con el "
                         "porcentaje de utilidad establecido para la misma"),
                numero("nporcfrecu", "% calculo de puntos cliente frecuente", "999.99")
                    .notNegative()
                    .shownIf(shownAt(showsPointsPercentage)),
                numero("nindiccatg", "Índice de Categoría", "999").named("txtnindiccatg"),
                campo("ccodprecat", "Prefijo de Categoría").shownIf(shownAt(showsPrefix)),
                check_si_no("cpermimenu", "Categoría para menú diario")
                    .named("chk_cpermimenu")
                    .shownIf([shown = dailyMenu_] { return shown; })
                    .tip("Si se selecciona la opción indica que la categoría de producto puede incluirse en el menú "
                         "diario"),
                check_si_no("caplicodpe", "Aplica código de barras por peso")
                    .named("Chkcaplicodpe")
                    .shownIf(shownAt(weighsBarCodes))
                    .tip("Si se selecciona la opción indicará que esta categoría aplicará el uso de código de barra "
                         "por peso."),
                check_si_no("cpermvent0", "Permite venta de productos con existencia igual o menor a cero")
                    .named("chkcpermvent0")
                    .initially("N")
                    .shownIf(shownAt(sellsBeyondStock))
                    .tip("Si se encuentra marcado en el proceso de venta de facturación al seleccionar un producto de "
                         "la categoría permitirá vender aunque su existencia sea menor o igual a cero."),
            },
            !switches_.tariff && !taxShown_ && !switches_.activity
                ? Item()
                : Group("Impuestos",
                        Fields{
                            tariffField(),
                            Across{numero("nimpuestos", "% de IVA por defecto de esta categoría", "999.99")
                                       .optional()
                                       .named("txtnimpuestos")
                                       .initially(0)
                                       .shownIf([shown = taxShown_] { return shown; })
                                       .enabledIf([tariff = switches_.tariff] { return !tariff; })
                                       .tip("% de IVA por defecto de esta categoría. Para actualizar los "
                                            "productos de esta categoría debe ejecutar el proceso de "
                                            "actualización."),
                                   comando("Btnnimpuestos", "Actualiza tarifa IVA", [this](Form&) { updateTaxes(); })
                                       .icon("arrow-repeat")
                                       .tip("Mediante este proceso se actualiza el % de IVA de los productos "
                                            "asignados a esta categoría.")
                                       .shownIf([shown = taxShown_] { return shown; })
                                       .enabledIf([this](Form& form) {
                                           // With tariffs the percentage comes from the chosen
                                           // tariff, so its sign is tested only where the user
                                           // types it. 0 is accepted and -1 keeps the button
                                           // disabled.
                                           return form.mode() != Mode::Browse && hasTaxColumn_ &&
                                                  (switches_.tariff || form["nimpuestos"].number() >= 0);
                                       })},
                            activityField(processing),
                        }),
            Buttons{comando("Buscacuenta13", "Tarifas imp.", [](Form& form) { form.workspace.doform("infptarimp"); })
                        .icon("percent")
                        .shownIf([tariff = switches_.tariff] { return tariff; })
                        .enabledIf([this](Form& form) { return !hasTaxColumn_ || form.mode() == Mode::Browse; })},
        };
    }

    // Gives an empty item without the tariff switch, so `ccodtarimp` is then not a field of the
    // form and must not be read by name.
    Item tariffField() const {
        if (!switches_.tariff)
            return {};
        // The columns are put in the order that a choice list takes, caption before code.
        return combos("ccodtarimp", "Tarifa IVA", choicesOf(tariffs_.selected({"cdescripta", "ccodtarimp"})))
            .optional()
            .named("cmb_ccodtarimp")
            .enabledIf([editable = editableAccounts_] { return editable; })
            .tip("Tarifa IVA por defecto de esta categoría. Para actualizar los productos de esta categoría debe "
                 "ejecutar el proceso de actualización.")
            .onChange([this](Form& form) {
                // Choosing a tariff copies its percentage: one with `nporcentaj` 13 puts 13 in
                // `nimpuestos`. A blank choice, or a code that is not in the list, leaves the
                // percentage as it was.
                if (const Row* tariff = tariffs_.find("ccodtarimp", form["ccodtarimp"].value());
                    tariff && !tariff->text("ccodtarimp").isEmpty())
                    form["nimpuestos"].set(tariff->number("nporcentaj"));
            });
    }

    // As with the tariff, neither the list nor its button exists without the switch. Changing the
    // list affects the category alone; its products follow when the button is used.
    Item activityField(const Condition& processing) {
        if (!switches_.activity)
            return {};
        return Across{combos("ccodacteco", "Actividad económica", choicesOf(activities_))
                          .enabledIf([editable = editableAccounts_] { return editable; }),
                      comando("Btnactecon", "Actualiza actividad económica", [this](Form&) { updateActivity(); })
                          .icon("arrow-repeat")
                          .tip("Mediante este proceso se actualiza la actividad económica de los productos asignados "
                               "a esta categoría.")
                          .enabledIf(processing)};
    }

    /// In a new row, the code of an existing category shows what that one has stored.
    void showStoredChoices(const QString& code) {
        // Set for existing rows as well, as this unbound box has no other source for its value.
        if (generalCategories_)
            (*this)["cmbccategener"].set(buscar_categoria(session, code));
        // In an existing row the bound lists already hold its values, perhaps with changes not yet
        // saved, so they are left alone.
        if (!isNew() || (!switches_.tariff && !switches_.activity))
            return;
        // A code that no category has empties both lists, so that choices shown for a code typed
        // earlier do not stay behind.
        const std::optional<Row> stored = session.db.find("incateprod", {{"ccateprodu", code}});
        if (switches_.tariff)
            (*this)["ccodtarimp"].set(stored ? stored->text("ccodtarimp") : QString());
        if (switches_.activity)
            (*this)["ccodacteco"].set(stored ? stored->text("ccodacteco") : QString());
    }

    // Runs when a row is shown. With no current row there is no code to look up, and the box is
    // left as it is.
    void showCategory() {
        if (generalCategories_ && row())
            (*this)["cmbccategener"].set(buscar_categoria(session, row()->text("ccateprodu")));
    }

    // Clears what the previous category left in the unbound boxes, so that its requests to update
    // products do not carry over to the new one. The general category starts at the first of its
    // list, or empty when the list is.
    void startCategory() {
        for (const char* box : {"chkaplicaporc", "chkporcutil"})
            (*this)[box].set("N");
        if (generalCategories_)
            (*this)["cmbccategener"].set(general_.empty() ? Value("") : general_.front()["ccodigocat"]);
        // Looked up with findField because these lists are missing from the form when their switch
        // is off.
        for (const char* list : {"ccodtarimp", "ccodacteco"}) {
            if (Field* field = findField(list))
                field->set("");
        }
    }

    // The description comes from the list loaded with the form, not from a new query; it is empty
    // for a code that the list lacks.
    QString tariffName() const {
        const Row* tariff = tariffs_.find("ccodtarimp", (*this)["ccodtarimp"].value());
        return tariff ? tariff->text("cdescripta").trimmed() : QString();
    }

    // The checks run in the order written, which the user sees: under tariffs the question comes
    // before the activity and the credit note account are checked, so a save confirmed there can
    // still be refused. The process buttons save through here too.
    void check(const Row& category) {
        const Message missingCode{"Debe incluir el código de la categoría de producto"};
        // Compared as a number, so an empty code and one made of zeros, such as "0000", are both
        // refused. An existing category is not asked again.
        refuseIf(isNew() && category.number("ccateprodu") == 0, missingCode, "ccateprodu");
        refuseIf(category["cdesccateg"].isEmpty(), "Debe incluir la descripción de la categoría de producto",
                 "cdesccateg");
        if (switches_.tariff) {
            refuseIf((*this)["ccodtarimp"].isEmpty(), "Debe seleccionar la tarifa de impuesto", "cmb_ccodtarimp");
            // Answering no stops the save through a refusal with an empty message, as the user
            // needs no explanation of their own answer. The tariff was checked just above, so the
            // question does not name a blank one.
            refuseIf(!session.user.confirm("Estimado usuario se definió la tarifa " + tariffName() +
                                           " a la categoría " + category.text("cdesccateg").trimmed() +
                                           "\n\n¿Desea guardar los cambios?"),
                     Message());
        }
        if (switches_.activity)
            refuseIf((*this)["ccodacteco"].isEmpty(), "Debe seleccionar la actividad económica", "ccodacteco");
        // A new category may be saved without this account; it is demanded from the next change
        // on.
        if (switches_.creditNote && !isNew())
            refuseIf((*this)["ccuentancr"].isEmpty(), "Debe seleccionar la cuenta contable de la NCR.", "ccuentancr");
    }

    // Runs after the row is written and still within the save. The discount and profit of the
    // products are touched on request, when their box is ticked, while the general category goes
    // along at each save where it is kept.
    void propagate(const Row& category) {
        CategoryPush push{.discount = (*this)["chkaplicaporc"].yes(), .profit = (*this)["chkporcutil"].yes()};
        if (generalCategories_)
            push.generalCategory = (*this)["cmbccategener"].text();
        propagateCategory(session, category, push);
    }

    /// The right to process, with the refusal that names the process.
    PostingRight processRight(const QString& process) const {
        // The right is looked up under this form's own object name, so the form registered under
        // two names can have separate rights for each. The process text becomes the second line of
        // the refusal.
        return {
            objectName(),
            RightKind::Process,
            {},
            {"El usuario actualmente en el sistema no posee derechos para procesar datos en esta opción.\n" + process,
             Icon::Warning, "Validar derechos del usuario"}};
    }

    // Asked before any question, so that a user without the right does not answer them for
    // nothing.
    void refuseWithoutProcessRight(const QString& process) {
        const PostingRight right = processRight(process);
        refuseIf(!fun_validaopcn(session, right.form, right.kind, right.policy), right.refusal);
    }

    /// Saves the category as the bar does, with the update inside the save's transaction; the success is told only
    /// when both are done.
    void saveWith(std::function<void()> update) {
        beforeWrite_ = std::move(update);
        // The pending update must be cleared on both ways out. If it stayed after a failed save,
        // the next ordinary save would run it and rewrite products that nobody asked to change.
        // The error is thrown on, so the success message is not reached.
        try {
            save();
        } catch (...) {
            beforeWrite_ = {};
            throw;
        }
        beforeWrite_ = {};
        session.user.tell({"¡Proceso realizado satisfactoriamente!", Icon::Information, title});
    }

    // Each question answered with no returns before anything is written. Under tariffs there are
    // two questions here, and the save adds the one in check; without tariffs there is a single
    // one.
    void updateTaxes() {
        // Comes first, so that a value still being typed counts in the questions and in the
        // update.
        commitField();
        const QString process = "El proceso de actualización de impuestos por categoría no se ejecutará.";
        refuseWithoutProcessRight(process);
        const QString name = (*this)["cdesccateg"].text().trimmed();
        const QString percentage = (*this)["nimpuestos"].number().toString(2);
        QString question;
        if (switches_.tariff) {
            // Checked here as well as in check, because the questions below name the tariff.
            refuseIf((*this)["ccodtarimp"].isEmpty(), "Debe seleccionar la tarifa de impuesto", "cmb_ccodtarimp");
            if (!session.user.confirm("Estimado usuario se va a actualizar la tarifa " + tariffName() +
                                      " a todos los productos de la categoría " + name +
                                      "\n\n¿Desea guardar los cambios?"))
                return;
            question = "Tenga en cuenta que los productos con tarifa y porcentaje de IVA ya configurado serán "
                       "sustituidos por tarifa: " +
                       tariffName() + ", porcentaje: " + percentage + "%. \n\n¿Desea continuar con el proceso? ";
        } else {
            question =
                "Tenga en cuenta que los productos con un porcentaje de IVA ya configurado será sustituido por " +
                percentage + "%. \n\n¿Desea continuar con el proceso? ";
        }
        if (!session.user.confirm(question))
            return;
        // The right is read again inside the save's transaction, as the products are rewritten.
        saveWith([this, right = processRight(process)] {
            // Throws when the right is no longer there, before the products' taxes are updated.
            requirePostingRight(session, right);
            // Without tariffs the field does not exist, so nothing is read and the update receives
            // no tariff at all, which is different from an empty code.
            const std::optional<QString> tariff =
                switches_.tariff ? std::optional((*this)["ccodtarimp"].text()) : std::nullopt;
            updateCategoryTaxes(session, (*this)["ccateprodu"].text(), (*this)["nimpuestos"].number(), tariff);
        });
    }

    // Follows the same path as updateTaxes: commit, right, required choice, two questions, then
    // the save with the update inside it. The button exists only with the activity switch, so the
    // list can be read by name here.
    void updateActivity() {
        commitField();
        const QString process = "El proceso de actualización actividad económica por categoría no se ejecutará.";
        refuseWithoutProcessRight(process);
        refuseIf((*this)["ccodacteco"].isEmpty(), "Debe seleccionar la actividad económica", "ccodacteco");
        if (!session.user.confirm("Este proceso actualiza la actividad económica a todos los productos asignados a la "
                                  "categoría: " +
                                  (*this)["cdesccateg"].text().trimmed() + "\n\n¿Desea realizar el proceso? "))
            return;
        if (!session.user.confirm("Tenga en cuenta que los productos con una actividad económica ya configurada serán "
                                  "sustituidas por la seleccionada por usted.\n\n¿Desea continuar con el proceso? "))
            return;
        saveWith([this, right = processRight(process)] {
            requirePostingRight(session, right);
            updateCategoryActivity(session, (*this)["ccateprodu"].text(), (*this)["ccodacteco"].text());
        });
    }

    CategorySwitches switches_;
    // Whether this user may edit the masked accounts and the tariff, activity and general category
    // lists; read once, when the form opens.
    bool editableAccounts_;
    bool taxInstallation_ = false, purchaseTaxShown_ = false, purchaseTaxNamed_ = false;
    bool generalCategories_ = false, taxShown_ = false, hasTaxColumn_ = false, dailyMenu_ = false;
    // Each list is loaded only where its switch is on and stays empty elsewhere.
    Table tariffs_, activities_, general_;
    /// The update that a process button runs inside the save.
    std::function<void()> beforeWrite_;
};

} // namespace

// The factory runs later, when the form is opened, so it keeps its own copy of the name. The name
// reaches the form itself, which lets one class serve several registrations.
FormEntry categoriesForm(const QString& name) {
    return {name, [name](Workspace& workspace) { return std::make_unique<CategoriesForm>(workspace, name); }};
}

// Keeps the tariffs that categories and products refer to by code. The percentage kept here is the
// one that the category form copies when a tariff is chosen; changing it does not by itself change
// categories that already took the old value.
Maintenance taxTariffsForm(Session&) {
    return {
        .caption = "Tarifas de impuesto",
        .tabla = "intarimpue",
        .body =
            Fields{campo("ccodtarimp", "Código de la tarifa").key(),
                   campo("cdescripta", "Descripción de la tarifa").required("Debe incluir la descripción de la tarifa"),
                   numero("nporcentaj", "Porcentaje de impuesto", "999.99").notNegative()},
        .mensaje_dups = "Ya existe una tarifa con el código seleccionado",
        // No bar opens it: the categories form opens it, and that form's rights guard it.
        .rightsForm = "infpcatpro",
        .lookup = Lookup{.title = "Buscar tarifa",
                         .source = "intarimpue",
                         .columns = {{"ccodtarimp", "Código", 80}, {"cdescripta", "Descripción", 350}}},
        .validborrar =
            [](MaintenanceForm& form, Row& row) {
                // One category or one product with the tariff is enough to refuse. Products are
                // queried only when no category has it.
                refuseIf(form.session.db.has("incateprod", {{"ccodtarimp", row.text("ccodtarimp")}}) ||
                             form.session.db.has("inproducto", {{"ccodtarimp", row.text("ccodtarimp")}}),
                         "No se puede eliminar la tarifa ya que existen categorías o productos con esta tarifa");
            },
    };
}

} // namespace nivar
