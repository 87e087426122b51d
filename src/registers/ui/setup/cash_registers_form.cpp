/*
 * Builds the maintenance form for the facajas table and fits it to the installation that runs it.
 * The constructor hands the base class a description: a body put together by item builders that
 * test the installation's quirks, and a set of callbacks. Showing a row runs showRegister, which
 * fills the unbound fund field and corrects dependent fields. On saving, complete copies values
 * into the row, check refuses bad ones and storeFund writes the period's fund. The flag fundKnown_
 * links the two halves: showing sets it, and saving reads it to decide whether the fund may be
 * written.
 */
#include "core/errors.h"
#include "core/session_core.h"
#include "forms/lookup_buttons.h"
#include "forms/lookup_dialog.h"
#include "registers/register_quirks.h"
#include "registers/setup/cash_registers.h"
#include "registers/setup/lists.h"
#include "registers/ui/setup/parts.h"
#include "registers/ui/setup/setup_forms.h"

namespace nivar::setup {
namespace {

/// The installation that has a newer form, once its database is ready for it.
NIVAR_QUIRK(hasNewerForm, "0258");
// Both codes lose the general discount box. E048 gets the cautordesc box through
// authorisesDiscounts, while 0032 gets no other box in its place.
NIVAR_QUIRK(withoutGeneralDiscount, "E048", "0032");
NIVAR_QUIRK(authorisesDiscounts, "E048");
// 0345 is also in revenueIsPayable, which changes just the label: the account still goes into
// cctaingres.
NIVAR_QUIRK(ownRevenueAccount, "0294", "E033", "0345", "0032", "0258");
NIVAR_QUIRK(revenueIsPayable, "0345");
NIVAR_QUIRK(ownCostAccount, "0294");
NIVAR_QUIRK(sellsLayaways, "E033", "0345");
// The field cfondocaja is built just where this matches, so code that reaches for the field has to
// test the quirk first.
NIVAR_QUIRK(keepsFundInPeriod, "0017");
NIVAR_QUIRK(restaurantPrinting, "0032");
/// Installations whose register shows the box "Parámetro Web Services".
NIVAR_QUIRK(usesWebService, "0450");
NIVAR_QUIRK(usesProximityReader, "0101");
NIVAR_QUIRK(choosesReceiptPrinting, "0121");
/// Installations whose register may be marked "Es caja de Restaurantes".
NIVAR_QUIRK(hasRestaurantRegisters, "0336");
NIVAR_QUIRK(mayStopInvoiceLogic, "0294", "0114");
NIVAR_QUIRK(mayStopElectronicInvoices, "0374");

// Used twice: as a warning when the user leaves the empty code field, and as the refusal when a
// new register is saved.
const char* const codeMissing = "Debe incluir el código de la caja";

/// A user's code with the name beside it. A typed code that is nobody's is emptied.
Item userField(const QString& column, const QString& label, const QString& nameField) {
    return nivar::userField(campo(column, label).search(lookUpInto(column, cashierLookup())), nameField,
                            buscar_usuario);
}

/// Ticking the box clears those others.
FieldSpec excluding(const FieldSpec& box, const QStringList& others) {
    // The names are captured by value because the handler runs long after this function has
    // returned. findField is needed since a named box may not be on the form: cautordesc exists at
    // some installations and not at others. The test on the box's own value means that clearing it
    // does nothing, so two boxes that name each other, such as cpermidesc and cDescGener, cannot
    // keep clearing one another.
    return box.onChange([column = box.rules().column, others](Form& form) {
        for (const QString& name : others) {
            if (Field* other = form.findField(name); other && form[column].yes())
                other->set("N");
        }
    });
}

class CashRegistersForm : public MaintenanceForm {
public:
    explicit CashRegistersForm(Workspace& workspace) : MaintenanceForm(workspace, "fafpcajas", "Parametros de Cajas") {
        // The newer form needs the column cmanecuent, so its presence in facajas is the sign that
        // the database is ready. Until then the installation stays with this form.
        if (startsAs(hasNewerForm) && hasColumn("cmanecuent"))
            workspace.handOverTo("fafpcaja3");
        describe({
            .tabla = "facajas",
            .body = Down{identity(), Group("Ventas", sellingSwitches()), printing(), ownControls()},
            .mensaje_dups = "Ya existe una caja con el código seleccionado",
            .ofocmodif = "cnombrecaj",
            .lookup = cashRegisterLookup(),
            .shown = [this](Form&) { showRegister(); },
            .enable_nuevo = [this](Form&) { offerPanelChoice(); },
            .complete = [this](Form&, Row& row) { complete(row); },
            .valid_salvar = [this](Form&, const Row& row) { check(row); },
            .postsalvar = [this](Form&, const Row& row) { storeFund(row); },
            .validborrar = [this](Form&, Row& row) { refuseIfRegisterHasInvoices(session, row.text("ccodigocaj")); },
        });
    }

private:
    // Quirks are matched in two ways, and each has to be tested with the one it is meant for. Here
    // hasNewerForm, invoicesFromSpreadsheet and choosesReceiptPrinting go through startsAs, the
    // others through at.
    bool at(const Quirk& installations) const { return session.fnc_eselcliente(installations); }
    bool startsAs(const Quirk& codes) const { return session.startsAs(codes); }
    // Some columns of facajas are not in every database; cmanecuent and cfondocaja are tested here
    // before the form relies on them.
    bool hasColumn(const char* column) const { return session.catalogue.fnc_existecampotabla("facajas", column); }
    // For controls that the body is known to contain. Where a control depends on the installation,
    // the code uses findField and tests the result instead.
    Field& field(const QString& name) const { return (*this)[name]; }

    Item identity() {
        // This is a reminder and does not hold the user back; the refusal comes from check when
        // the register is saved.
        const auto warnIfEmpty = [this] {
            if (field("ccodigocaj").isEmpty())
                session.user.tell(codeMissing);
        };
        // A negative number becomes 1, not 0: -5 turns into 1, while a typed 0 stays 0.
        const auto neverNegative = [this] {
            if (field("nconsfactu").number() < 0)
                field("nconsfactu").set(1);
        };
        // The button for additional cashiers works while browsing and not during an edit, because
        // editCashiers hides this form and opens another on the register being shown.
        return Fields{
            Across{campo("ccodigocaj", "Código Caja").key().digits(4).onLeave(warnIfEmpty),
                   optgroup("cestadoact", "Estado actual", {{"Ocupada", "O"}, {"Desocupada", "D"}})
                       .modifyOnly()
                       .initially("D"),
                   stretch(),
                   comando("cmdCajeros", "Cajeros adicionales", [this] { editCashiers(); })
                       .icon("people")
                       .enabledIf(browsing)},
            campo("cnombrecaj", "Descripción de la caja").wide(),
            userField("ccodigousu", "Cajero", "cnombreusu"),
            userField("cusuasuper", "Supervisor", "csupervisor"),
            Across{numero("nconsfactu", "Consecutivo de facturas").onLeave(neverNegative),
                   fecha("dultcierre", "Fecha del último cierre").readOnly()},
            optgroup("ctipoclien", "Tipos de clientes a considerar en la facturación",
                     {{"Ambos", "T"}, {"Maestro de Clientes/Asociados", "A"}, {"Clientes de Cuentas por Cobrar", "C"}}),
            entryType(),
        };
    }

    Item entryType() {
        if (!prp_marcado(session))
            return {};
        // When the entry types cannot be read the list is empty and the form still opens.
        return combos("ctipasifac", "Tipo de asiento para facturación",
                      choicesOf(cargar_tiposasientos(session).value_or(Table())));
    }

    /// The box that only has a meaning while lines are saved automatically.
    FieldSpec autoSaveDetail() const {
        // The box writes to chabitgrid or to cguardcant, depending on the installation.
        // followAutoSave asks this same method for the column, so the choice between the two is
        // made in one place.
        const FieldSpec box =
            at(typesQuantitiesInGrid)
                ? check_si_no("chabitgrid", "Digitar cantidad de productos desde la Grid").named("Checkhabitagrid")
                : check_si_no("cguardcant", "Guardar después de digitar la cantidad").named("chkcguardcant");
        return box.shownIf(ticked("cAutoSave"));
    }

    // Clears the dependent box when automatic saving is off. Without this, a tick in a box that
    // has just been hidden would stay in the row and be saved unseen.
    void followAutoSave() {
        if (!field("cAutoSave").yes())
            field(autoSaveDetail().rules().column).set("N");
    }

    // Discounts by article and the other discount boxes exclude each other from both sides:
    // ticking cpermidesc clears cDescGener and cautordesc, and ticking either of those clears
    // cpermidesc. Both directions have to be listed, since excluding works one way.
    Item sellingSwitches() {
        const QStringList lineDiscounts{"cpermidesc"};
        const Items boxes{
            excluding(check_si_no("cpermidesc", "Hacer descuentos en las ventas por artículo."),
                      {"cDescGener", "cautordesc"}),
            excluding(check_si_no("cDescGener", "Descuento general a todos los artículos de la factura"), lineDiscounts)
                .named("chkDescGener")
                .shownIf([this] { return !at(withoutGeneralDiscount); }),
            onlyIf(at(authorisesDiscounts),
                   excluding(check_si_no("cautordesc", "Autoriza aplicar descuentos a la factura "), lineDiscounts)
                       .named("chkpermisodes")),
            excluding(check_si_no("cResumeAsi", "Resume los Asientos Contables generados"), lineDiscounts)
                .named("Check_si_no1"),
            check_si_no("cImpuestos", "Preguntar si desea vender exonerado").named("chkTaxes"),
            check_si_no("csinexiste", "Vender artículos que no manejan existencia."),
            check_si_no("cusodescho", "Agregar al detalle del producto la utilización").named("chkcusodescho"),
            check_si_no("cperautser", "Caja especial de auto servicio de facturación").named("Chkcperautser"),
            check_si_no("cAutoSave", "Guardar automáticamente cada artículo.").named("chkAutoSave").onChange([this] {
                followAutoSave();
            }),
            autoSaveDetail(),
        };
        return Fields(boxes, 2);
    }

    static Item printing() {
        const QString example = "Términos CHR(n) y textos entre comillas, unidos por \"+\": CHR(27)+\"i\"";
        return Across{campo("ccortarpap", "Comando corte de papel:").named("txtccortepap").width(20).tip(example),
                      campo("cabrircaja", "Comando apertura de Caja:").named("txtcabrircaja").width(20).tip(example),
                      check_si_no("cselecimpr", "Puede seleccionar impresora").named("chkcselecimpr")};
    }

    // With emptiesStale, showing a register may empty an account code that no longer holds. The
    // complete method therefore copies cctaingres and cctacostos from the fields into the row.
    static Item account(const char* column, const char* label, const char* nameField) {
        return accountField(campo(column, label), {.nameField = nameField, .masked = false, .emptiesStale = true});
    }

    Item layaways() {
        // The warehouse and the credit line are open while cApartado is ticked; the address and
        // telephones do not depend on it. Both lists are read once, when the form is built.
        return Fields{
            Across{check_si_no("cApartado", "Puede usar Facturación de Apartados").named("Check_si_no2"),
                   combos("ccodbodega", "Bodega", choicesOf(met_cargar_bodegas(session)))
                       .named("cbodinv")
                       .enabledIf(ticked("cApartado"))},
            combos("cidlinea", "Línea de Crédito por Omisión en Apartado", choicesOf(met_cargar_lineascredito(session)))
                .enabledIf(ticked("cApartado")),
            Across{campo("cdireccion", "Dirección").width(30).wide(), campo("ctelefonos", "Telefono(s)").width(18)},
        };
    }

    // The warehouse list is visible while cutiliboto is ticked. What is stored when it is hidden
    // is settled in complete, not here.
    Item buttonPanel() {
        return Across{
            check_si_no("cutiliboto", "Usar formulario botonera en proceso de facturación").named("chk_botonera"),
            combos("cbodproexi", "Bodega a facturar productos con existencia", choicesOf(met_cargabodproexi(session)))
                .named("cmbbodproexi")
                .shownIf(ticked("cutiliboto"))};
    }

    Item ownControls() {
        // The control's name comes before the column, and both are plain strings, so swapping them
        // compiles: in the first use chkCodigoBarra is the control and csolobarra the column.
        const auto box = [this](const Quirk& installations, const char* name, const char* column, const char* caption) {
            return onlyIf(at(installations), check_si_no(column, caption).named(name));
        };
        // Controls that do not apply become empty items. The fund is unbound, so the form does not
        // fill it from the row: showRegister gives it its value, and complete and storeFund take
        // it from there.
        return Fields{
            onlyIf(at(ownRevenueAccount),
                   account("cctaingres", at(revenueIsPayable) ? "Cta x Pagar" : "Cta. Ingreso", "cdescripci1")),
            onlyIf(at(ownCostAccount), account("cctacostos", "Cta. Costos", "cdescripci2")),
            at(sellsLayaways) ? layaways() : Item(),
            prp_botonera(session) ? buttonPanel() : Item(),
            onlyIf(at(keepsFundInPeriod),
                   numero("cfondocaja", "Fondo de Caja", "999,999,999.99").unbound().initially(0)),
            box(readsCustomerBarCodes, "chkCodigoBarra", "csolobarra", "Usar únicamente código de barra"),
            box(restaurantPrinting, "chkcnouselect", "cnouselect", "No Utilizar lector actual"),
            box(restaurantPrinting, "comiteimpr", "comiteimpr", "Omite la impresión automática de la factura"),
            box(usesWebService, "cusawebser", "cusawebser", "Parámetro Web Services"),
            box(usesProximityReader, "chkcusalector", "cusalector", "Facturar mediante lector de proximidad"),
            onlyIf(at(usesProximityReader), campo("cpuertocom", "Puerto:").named("txtcpuertocom")),
            onlyIf(at(usesProximityReader), comando("Comando2", "Mantenimiento de Firmas", opens("fafpsolfir"))),
            onlyIf(startsAs(invoicesFromSpreadsheet),
                   check_si_no("cperfacexc", "Registra productos a facturar desde Excel")),
            box(hasRestaurantRegisters, "chk_ccajaresta", "ccajaresta", "Es caja de Restaurantes"),
            box(mayStopInvoiceLogic, "chkDesacLogi", "cdesalogic",
                "Desactiva la lógica de generación de la factura electrónica para esta caja"),
            box(mayStopElectronicInvoices, "ChkDesFactElec", "cdefactele", "Desactiva facturación electrónica"),
            onlyIf(startsAs(choosesReceiptPrinting), optgroup("csiempimpr", {},
                                                              {{"No imprimir recibos", "N"},
                                                               {"Preguntar si desea imprimir recibos", "P"},
                                                               {"Siempre imprimir recibos", "S"}})
                                                         .named("cimprecibo")
                                                         .initially("P")),
        };
    }

    void editCashiers() {
        // Tested before the form is hidden, so a refusal leaves the user in front of the form.
        refuseIf(field("ccodigocaj").isEmpty(),
                 {"Debe seleccionar una caja para poder realizar este proceso", Icon::Warning, "Mensaje del Sistema"});
        hide();
        // The guard shows the form again however the method ends, also when the cashiers' form
        // throws.
        const QScopeGuard comeBack([this] { show(); });
        // The register's cashiers are a change of the register.
        fafpcjrxca(workspace, field("ccodigocaj").text(), field("cnombrecaj").text(),
                   {objectName(), RightKind::Modify, rightsPolicy, {"No posee derechos para modificar registros"}});
    }

    void showRegister() {
        // Runs at the installations whose box is chabitgrid. A register stored with that box
        // ticked but automatic saving off is corrected on screen, and complete carries the
        // correction into the row.
        if (at(typesQuantitiesInGrid))
            followAutoSave();
        offerPanelChoice();
        if (at(keepsFundInPeriod)) {
            // Three cases are kept apart. Without a row the fund counts as a known 0; a fund that
            // was read is shown and known; one that could not be read shows 0 but leaves
            // fundKnown_ false, so this 0 is not mistaken for a stored amount.
            const std::optional<Decimal> fund = row() ? periodFund(session, row()->text("ccodigocaj")) : Decimal(0);
            field("cfondocaja").set(fund.value_or(0));
            fundKnown_ = fund.has_value();
        }
    }

    /// A stored warehouse that the list does not offer shows as the entry that asks for a choice.
    void offerPanelChoice() {
        // The list exists just where prp_botonera holds, so it may be missing. An empty caption
        // means that the value matches no entry. With no choices at all there is nothing to ask
        // for, and the value is left alone.
        Field* list = findField("cbodproexi");
        if (list && list->caption().isEmpty() && !list->rules().choices.empty())
            list->set(noPanelWarehouse);
    }

    /// A fund that could not be read is stored only when the user has typed one.
    bool storesFund() const {
        // The quirk is tested first because the field is not on the form elsewhere.
        return at(keepsFundInPeriod) && (isNew() || fundKnown_ || !field("cfondocaja").isEmpty());
    }

    void complete(Row& edited) {
        // What showing the register has cleared is stored cleared.
        for (const char* column : {"chabitgrid", "cctaingres", "cctacostos"}) {
            // The account fields and chabitgrid are on the form at some installations; where one
            // is missing, the row keeps its own value.
            if (const Field* shown = findField(column))
                edited.set(column, shown->value());
        }
        // With the panel unticked, the row keeps the warehouse it had, since the hidden list may
        // hold the placeholder from offerPanelChoice. If "05" is stored and "07" is chosen, saving
        // with the box ticked stores "07" and with it unticked "05". A new register has no earlier
        // row to read, hence the test on isNew.
        if (prp_botonera(session)) {
            const Value stored = isNew() ? "" : (*row())["cbodproexi"];
            edited.set("cbodproexi", edited.yes("cutiliboto") ? field("cbodproexi").value() : stored);
        }
        // The register's own copy of the fund, where the table has a column for it. The period's
        // fund is written separately by storeFund, whether or not the column exists.
        if (storesFund() && hasColumn("cfondocaja"))
            edited.set("cfondocaja", field("cfondocaja").value());
        // A state set here is the administrator's: it holds whether or not a workstation's session still runs.
        if (isNew() || edited.text("cestadoact") != (*row()).text("cestadoact"))
            edited.set("cocupsesio", "N");
    }

    void check(const Row& edited) {
        // The code is compared as a number, so "0000" is refused like a missing one. Existing
        // registers skip this test but still go through checkCashRegister.
        refuseIf(isNew() && edited.number("ccodigocaj") == 0, codeMissing, "ccodigocaj");
        checkCashRegister(session, edited);
    }

    // Takes the code from the saved row, so that the fund of a new register is filed under the
    // code it was saved with.
    void storeFund(const Row& saved) {
        if (storesFund())
            setPeriodFund(session, saved.text("ccodigocaj"), field("cfondocaja").number());
    }

    // True once showRegister has read the fund of the register on screen. It starts false, so that
    // a fund nobody has read is not taken for a known one.
    bool fundKnown_ = false;
};

} // namespace

// The name is the same one that the constructor gives to the base class; the two have to stay
// equal.
FormEntry cashRegistersEntry() {
    return formEntry<CashRegistersForm>("fafpcajas");
}

} // namespace nivar::setup
