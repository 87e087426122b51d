/*
 * Builds the restaurant's parameters screen over one table, with parts that appear or not
 * according to the installation and a set of switches. The constructor reads the choice lists and
 * flags first and then builds the body from them, so a list loaded after that call would not reach
 * its field. Conditions and change handlers run later against the live fields and clear values
 * that a new choice makes meaningless. Opening, checking and completing the row are handed to
 * functions outside the form.
 */
#include "core/installations.h"
#include "core/session_core.h"
#include "forms/lookup_buttons.h"
#include "restaurant/restaurant_parameters.h"
#include "restaurant/restaurant_quirks.h"
#include "restaurant/ui/restaurant_forms.h"

namespace nivar {
namespace {

/// Installations whose restaurant parameters set up the proximity reader and may update the menu's sales without stock.
NIVAR_QUIRK(readsProximityCards, "E014");
// Installations offered the choice of invoicing associates who are inactive or have resigned.
NIVAR_QUIRK(invoicesInactiveAssociates, "0200");
// Installations that may edit the check of membership time; elsewhere the box is shown but
// disabled.
NIVAR_QUIRK(checksRestaurantMembershipTime, "0013");
// Installations offered the special choice of tax per product, visible only while tax is always
// charged.
NIVAR_QUIRK(selectsTaxPerProduct, "0251");
// Installations with an account for rounding. The same test brings in the general tax rate for
// recipes, even when that rate's own switch is off.
NIVAR_QUIRK(keepsRoundingAccount, "0419");
// Installations with the parameter cutisubsid, which alone is enough to bring up both the group
// and the tab called Otros.
NIVAR_QUIRK(appliesSubsidyPercentage, "0355");
/// Installations whose restaurant parameters keep a general subsidy type and the days after which special orders are
/// voided.
NIVAR_QUIRK(keepsGeneralSubsidyType, "0143");

/// A list read when the form opens, with an empty first choice for none.
Choices listOf(Session& session, const QString& select, bool withNone = true) {
    // The blank choice lets a parameter be stored as unset. The lists of products, origins and
    // subsidy types do without it, so they are empty when their query finds nothing.
    Choices choices;
    if (withNone)
        choices.push_back({"", ""});
    // The first column selected is the caption and the second the stored value, which is why the
    // queries in the constructor name the description before the code.
    for (const Choice& choice : choicesOf(session.db.query(select)))
        choices.push_back(choice);
    return choices;
}

// For values stored exactly as they are shown, such as COM1 or 9600. Lists whose caption differs
// from the value are written out as pairs, as the time out is: 1 Segundo is stored as 1000.
Choices fixed(const QStringList& values) {
    Choices choices;
    for (const QString& value : values)
        choices.push_back({value, value});
    return choices;
}

// Holds the lists and flags the body is built from. They are read once per opening, so a record
// added to a source table later appears when the form is opened again.
class ParametersForm : public MaintenanceForm {
public:
    // The switches are read in the initializer list, ahead of the lists, because they decide
    // whether the document types are queried.
    explicit ParametersForm(Workspace& workspace)
        : MaintenanceForm(workspace, "fafppasoda", "Parámetros"), switches_(session) {
        const auto at = [this](const Quirk& quirk) { return session.fnc_eselcliente(quirk); };
        entryTypes_ = listOf(session, "select cdesasien, ctipasient from cotipasien where cutilconta = 'S' "
                                      "order by cdesasien");
        concepts_ = listOf(session, "select cdetaconce, ccodconcep from crconcepto order by cdetaconce");
        // A failure here is explained to the user and then thrown on, so the form does not open
        // without its price lists. The other queries let their errors pass without a message of
        // their own.
        try {
            priceLists_ = listOf(session, "select cnomtipcli, ccodtipcli from intipclien order by cnomtipcli");
        } catch (const DbError&) {
            session.user.tell("No fue posible cargar los tipos de clientes.");
            throw;
        }
        // Kept as a member because the body needs it again: for the subsidy group, for the reader
        // group and for the tab that holds them.
        savings_ = at(prepaysWithSavings);
        if (savings_) {
            // Only products with all three flags set to S are offered. Both this query and the
            // next are skipped when the prepay fields will not exist.
            products_ = listOf(session,
                               "select cdesdeducc, ccoddeducc from decdeducci where caceegreso = 'S' and "
                               "caceingres = 'S' and cutilfactu = 'S' order by ccoddeducc",
                               false);
            origins_ = listOf(session,
                              "select cdescmovim, corigmovim from georigmovi where ctipomovim = 'PR' order by "
                              "corigmovim",
                              false);
        }
        // The same switch decides whether the field is built, so the query runs only when its list
        // has a place to go.
        if (switches_.prp_ccodtipdoc)
            documentTypes_ = listOf(session, "select cnomtipdoc, ccodtipdoc from fatipdocar order by cnomtipdoc");
        // The table is looked up in the catalogue first, so a database without it does not stop
        // the form. The list then stays empty, while the field still appears, as the body asks
        // only about the installation.
        if (at(keepsGeneralSubsidyType) && session.catalogue.hasTable("fasubsidi1"))
            subsidyTypes_ = listOf(session, "select trim(cdessubsid), ccodsubsid from fasubsidi1", false);
        cards_ = at(readsProximityCards);
        // The body is built during this call, so the lists and flags set above must already have
        // their values. The three callbacks run later and capture the form, which outlives them as
        // their owner.
        describe({
            .caption = "Parámetros",
            .tabla = "faparasoda",
            .body = body(at),
            .opened = [this](MaintenanceForm&) { ensureRestaurantParameters(session); },
            .valid_salvar = [this](MaintenanceForm&, Row& row) { checkRestaurantParameters(session, switches_, row); },
            .presalvar = [this](MaintenanceForm&, Row& row) { completeRestaurantParameters(session, row); },
        });
    }

private:
    // A template because the argument is a lambda, whose type has no name. It is asked only while
    // the body is being built; handlers that run later keep the answers as plain values, not the
    // lambda itself.
    template <typename Quirks>
    Item body(const Quirks& at) {
        const bool subsidies = savings_;
        // The two conditions treat a blank mode differently. Service counts as charged for
        // anything but 1, so a blank leaves its rate enabled; tax must be exactly 2 or 3, so a
        // blank or a 4 leaves its rate disabled.
        const Condition serviceCharged = [](Form& form) { return form["cservicios"].text() != "1"; };
        const Condition taxCharged = [](Form& form) {
            return form["cimpuestos"].text() == "2" || form["cimpuestos"].text() == "3";
        };
        // For the plain accounts of the tax group. The receivable account cctarepcre is built
        // separately, as it needs its own lookup and no mask.
        const auto account = [](const char* column, const char* label, Condition shown = {}) {
            return accountField(campo(column, label).shownIf(shown), {.emptiesStale = true});
        };
        // A negative percentage is turned into 0 on leaving the field, so -5 becomes 0 without a
        // message. The handler keeps the column name as a QString of its own, since it runs long
        // after this call has ended.
        const auto rate = [](const char* column, const char* label) {
            return numero(column, label, "999.9999").onLeave([column = QString(column)](Form& form) {
                if (form[column].number() < 0)
                    form[column].set(0);
            });
        };
        const bool rounding = at(keepsRoundingAccount);
        // Either reason is enough: the recipe rate's own switch, or an installation with a
        // rounding account.
        const bool generalRecipeRate = switches_.prp_cimpurecet || rounding;
        const bool perRecipe = switches_.prp_cimpuxrece;
        // Local copies for the handlers, which then depend on neither the form's members nor their
        // later values.
        const RestaurantParameterSwitches switches = switches_;
        const bool showsDocumentType = switches_.prp_ccodtipdoc;
        const Item accounting = Group(
            "Contabilidad y crédito",
            Fields{combos("ctipasient", "Tipo de Asiento", entryTypes_).width(30),
                   combos("ccodconcep", "Concepto para Notas de Débito a Préstamos", concepts_).width(30),
                   combos("ccodconce1", "Concepto para Notas de Crédito a Préstamos (Anulación)", concepts_).width(30),
                   check_si_no("cvalidispo", "Validar Disponible de Crédito"),
                   combos("ccodtipcli", "Lista de Precio para Internos", priceLists_).width(30),
                   combos("ccodtipcl1", "Lista de Precio para el Público", priceLists_).width(30)});
        // A parameter that does not apply is replaced by an empty item, so its field does not
        // exist at all. One hidden by shownIf does exist and keeps its value. Handlers that touch
        // a field of the first kind must therefore ask findField before using it.
        const Item taxes = Group(
            "Impuestos",
            Fields{
                optgroup("cservicios", "Impuestos de servicio",
                         {{"Nunca se cobra", "1"}, {"Se decide al facturar", "2"}, {"Siempre se cobra", "3"}})
                    .onChange([](Form& form) {
                        // The rate is disabled in this mode, so a leftover percentage is cleared:
                        // a 10 becomes 0 on choosing 1, and going back to 2 does not bring the 10
                        // back.
                        if (form["cservicios"].text() == "1")
                            form["nservicios"].set(0);
                    }),
                rate("nservicios", "Porcentaje Servicio")
                    .tip("Ingrese el porcentaje de impuestos de servicio")
                    .enabledIf(serviceCharged),
                showsDocumentType ? Item(combos("ccodtipdoc", "Tipo documento", documentTypes_)
                                             .width(30)
                                             .tip("Se debe seleccionar el tipo de documento para el impuesto por "
                                                  "servicio.")
                                             .shownIf(serviceCharged))
                                  : Item(),
                account("ccuentaser", "Cuenta Impuesto Servicios"),
                optgroup("cimpuestos", "I.V.A.",
                         {{"Nunca se cobra", "1"},
                          {"Se decide al facturar", "2"},
                          {"Siempre se cobra", "3"},
                          {byProductCaption(switches, 0), "4"}})
                    .onChange([](Form& form) {
                        // Modes 1 and 4 do not use the general percentage, as tax is either never
                        // charged or decided by product, so it is cleared. Modes 2 and 3 keep what
                        // was typed.
                        const QString mode = form["cimpuestos"].text();
                        if (mode == "1" || mode == "4")
                            form["nimpuestos"].set(0);
                        // The special choice is visible only in mode 3, so leaving that mode also
                        // switches it off; otherwise a hidden 1 would be saved. The field exists
                        // only on some installations, hence the lookup.
                        if (mode != "3" && form.findField("clogespeci"))
                            form["clogespeci"].set("0");
                    }),
                rate("nimpuestos", "Porcentaje de I.V.A.")
                    .tip("Ingrese el porcentaje de I.V.A. al facturar desde restaurante, esta opción solo esta "
                         "disponible si siempre se cobra o con el parámetro se decide al facturar.")
                    .enabledIf(taxCharged),
                at(selectsTaxPerProduct)
                    ? Item(check_si_no("clogespeci", "Lógica especial KURVEN", "1", "0")
                               .tip("Indica si usará lógica especial para seleccionar o deseleccionar cobro del IVA "
                                    "por producto en restaurantes")
                               .shownIf([](Form& form) { return form["cimpuestos"].text() == "3"; }))
                    : Item(),
                account("ccuentaimp", "Cuenta I.V.A."), account("ccuentatiq", "Cuenta Pago con Tiquetes"),
                rounding ? account("cctaredond", "Cuenta para redondeo") : Item(),
                generalRecipeRate
                    ? Item(
                          rate("nimpurecet", "I.V.A. general para recetas").onChange([perRecipe, switches](Form& form) {
                              // The caption of the fourth choice depends on the recipe rate, so
                              // the whole list is given again when the rate changes. The stored
                              // codes 1 to 4 stay the same; only the wording of 4 can differ.
                              // Before the first change it is worded for a rate of 0.
                              if (perRecipe)
                                  form["cimpuestos"].setChoices(
                                      {{"Nunca se cobra", "1"},
                                       {"Se decide al facturar", "2"},
                                       {"Siempre se cobra", "3"},
                                       {byProductCaption(switches, form["nimpurecet"].number()), "4"}});
                          }))
                    : Item()});
        // The receivable account needs two things at once, its switch and a prp_cdbreplcre that is
        // not empty. The other optional entries depend on a single switch or installation test
        // each.
        const Item sale = Group(
            "Venta",
            Fields{check_si_no("cmultiplica", "Usar cantidades digitadas en pantalla"),
                   check_si_no("ccontroles", "Usar botones grandes para el formulario de venta"),
                   check_si_no("csinexiste", "Vender articulos sin existencia").onChange([](Form& form) {
                       // Updating the menu's sales can be chosen only while selling without stock
                       // is on, so turning the latter off also sets the former to N. A disabled
                       // box would otherwise keep its S. The lookup is needed because only
                       // installations with the proximity reader have the field.
                       if (!form["csinexiste"].yes() && form.findField("cactvenmen"))
                           form["cactvenmen"].set("N");
                   }),
                   at(readsProximityCards)
                       ? Item(check_si_no("cactvenmen", "Actualizar ventas al menú")
                                  .tip("Actualizar el producto vendido en el menú, sin validar la existencia")
                                  .enabledIf([](Form& form) { return form["csinexiste"].yes(); }))
                       : Item(),
                   check_si_no("cimprcompr", "No imprimir Comprobante"),
                   check_si_no("cusamonitr", "Utilizar monitor de punto de venta")
                       .tip("Indica si utliza monitor de punto de venta para mostrar totales"),
                   check_si_no("cvalidplaz", "Plazo = 1 para la cuenta por cobrar sin importar la frecuencia de pago "
                                             "del asociado"),
                   check_si_no("cvaldcarne", "Utiliza Carnet del Asociado en Ventas")
                       .tip("Actualizar el carnet para la facturacion en ventas. Esta logica no aplicara para aquellos "
                            "clientes con desarrollos a la medida."),
                   check_si_no("cutimenbod", "Utiliza Menú por Bodega"),
                   switches_.prp_prodinvbot
                       ? Item(check_si_no("cprodinvbo", "Habilitar productos del inventario ordenados por categoría")
                                  .tip("Solo aplica para el formulario estándar de restaurantes"))
                       : Item(),
                   switches_.prp_cutisuperv
                       ? Item(check_si_no("cutisuperv", "Utiliza clave de supervisor")
                                  .tip("Utiliza autorización de usuario supervisor para incluir, modificar o eliminar "
                                       "productos en facturas de sodas / restaurantes marcadas como listas para "
                                       "facturar. Formulario de ventas de sodas especial."))
                       : Item(),
                   switches_.prp_cexivtarec
                       ? Item(check_si_no("cexivtarec",
                                          "Valida movimientos de inventarios en ventas de productos de recetas")
                                  .tip("Controla existencias del inventario en venta de recetas. Para formulario "
                                       "especial de ventas de sodas / restaurantes."))
                       : Item(),
                   switches_.prp_cctarepcre && !switches_.prp_cdbreplcre.isEmpty()
                       ? accountField(campo("cctarepcre", "Cuenta por Cobrar")
                                          .tip("Cuenta Contable Cuenta por Cobrar Replica Credito"),
                                      {.masked = false,
                                       .lookup = Lookup{.title = "Buscar Cuenta Contable: ",
                                                        .source = "cocatalogo",
                                                        .columns = {{"ccuentacon", "Cuenta Contable", 150},
                                                                    {"cdescripci", "Descripción", 300}}},
                                       .emptiesStale = true})
                       : Item(),
                   at(invoicesInactiveAssociates)
                       ? Item(check_si_no("ccondiasoc", "Permitir Facturar a Asociados Inactivos/Renuncia"))
                       : Item(),
                   check_si_no("cvalafilia", "Valida tiempo de Afiliación CXC")
                       .enabledIf([editable = at(checksRestaurantMembershipTime)] { return editable; })});
        // The whole group depends on prepayment from savings; without it none of these fields
        // exists.
        const Item subsidy =
            subsidies
                ? Group("Subsidios y prepago",
                        Fields{optgroup("ctiposubsi", "Tipo de Subsidio", {{"Porcentaje", "P"}, {"Monto", "M"}})
                                   .onChange([](Form& form) {
                                       // Percentage and amount exclude each other, so choosing one
                                       // clears the other: P sets nmntosubsi to 0, and M sets
                                       // nporcsubsi to 0.
                                       form[form["ctiposubsi"].text() == "P" ? "nmntosubsi" : "nporcsubsi"].set(0);
                                   }),
                               rate("nporcsubsi", "Porcentaje Subsidio").shownIf([](Form& form) {
                                   // The percentage is shown only for P and the amount for
                                   // anything else, so exactly one of them is visible, and a blank
                                   // type shows the amount.
                                   return form["ctiposubsi"].text() == "P";
                               }),
                               numero("nmntosubsi", "Monto Subsidio", "999,999.99")
                                   .shownIf([](Form& form) { return form["ctiposubsi"].text() != "P"; })
                                   .onLeave([](Form& form) {
                                       // The same rule as in rate, written out because an amount
                                       // has another mask, with two decimals.
                                       if (form["nmntosubsi"].number() < 0)
                                           form["nmntosubsi"].set(0);
                                   }),
                               check_si_no("cusasubsid", "Utiliza subsidios por frecuencia de pago del asociado")
                                   .tip("Indica si utiliza el subsidio asignado a un asociado"),
                               check_si_no("cnolinimpu",
                                           "No muestra la línea del impuesto de ventas en resumen de factura"),
                               check_si_no("cvalidprod", "Utiliza forma de pago Prepago con producto"),
                               combos("ccoddeducc", "Producto", products_).width(30).enabledIf([](Form& form) {
                                   // Turning prepayment off only disables the product and the
                                   // origin; their values stay and are there again when it is
                                   // turned back on.
                                   return form["cvalidprod"].yes();
                               }),
                               combos("corigmovim", "Código de Origen", origins_).width(30).enabledIf([](Form& form) {
                                   return form["cvalidprod"].yes();
                               })})
                : Item();
        // The group appears for either kind of installation, and each entry then asks for its own,
        // so one kind does not see the other's parameters.
        const Item others =
            at(appliesSubsidyPercentage) || at(keepsGeneralSubsidyType)
                ? Group("Otros",
                        Fields{at(appliesSubsidyPercentage)
                                   ? Item(check_si_no("cutisubsid", "Al utilizar subsidio aplica"))
                                   : Item(),
                               at(keepsGeneralSubsidyType)
                                   ? Item(combos("ccodsubsid", "Tipo de subsidio general", subsidyTypes_).width(30))
                                   : Item(),
                               at(keepsGeneralSubsidyType)
                                   ? Item(numero("ndiasanula", "Días a anular pedidos especiales", "999"))
                                   : Item()})
                : Item();
        // Reads cproximida, which exists only where cards is true, so it may be called only in
        // that case.
        const Condition reading = [](Form& form) { return form["cproximida"].yes(); };
        const bool cards = cards_;
        // Installations that prepay from savings without the card reader get the port alone, and
        // it is always enabled. The port's condition tests cards first, so that reading, and with
        // it the absent field, is never reached there. With cards, the port follows the reader's
        // box like the other settings.
        const Item reader =
            cards_ || savings_
                ? Group("Lector de proximidad",
                        Fields{
                            cards ? Item(check_si_no("cproximida", "Parámetros de Comunicación de Lector de Proximidad")
                                             .tip("Parámetros para la comunicación con el dispositivo de lector "
                                                  "de proximidad"))
                                  : Item(),
                            combos("cpuerto", "Puerto", fixed({"COM1", "COM2", "COM3", "COM4"}))
                                .enabledIf([cards, reading](Form& form) { return !cards || reading(form); }),
                            cards ? Item(combos("cbaudrate", "BaudRate (Velocidad)",
                                                fixed({"9600", "19200", "28800", "34400", "48000", "57600"}))
                                             .enabledIf(reading))
                                  : Item(),
                            cards ? Item(combos("cdatabit", "Data Bit", fixed({"5", "7", "8"})).enabledIf(reading))
                                  : Item(),
                            cards ? Item(combos("cparidad", "Paridad",
                                                {{"N Sin Paridad", "N"},
                                                 {"Paridad par ('Even')", "E"},
                                                 {"Paridad impar ('Odd')", "O"},
                                                 {"Paridad marca ('Marck')", "M"},
                                                 {"Paridad espacio ('Space')", "S"}})
                                             .enabledIf(reading))
                                  : Item(),
                            cards ? Item(combos("cstopbit", "Stop Bit", fixed({"1", "1.5", "2"})).enabledIf(reading))
                                  : Item(),
                            cards ? Item(combos("ctimeout", "Time Out",
                                                {{"1 Segundo", "1000"}, {"2 Segundos", "2000"}, {"3 Segundos", "3000"}})
                                             .enabledIf(reading))
                                  : Item()})
                : Item();
        // Copied so that the condition below holds a plain value.
        const bool subsidyAccounts = switches_.prp_mostrarboton;
        // Both buttons open another form by name and skip validation, so they work while a field
        // here is still incomplete. The first keeps itself enabled at all times and depends only
        // on being shown, which follows the box cutimenbod as it is ticked.
        const Item dialogs =
            Buttons{comando("cmdmenuxbod", "Menú por Bodegas", [](Form& form) { form.workspace.doform("FAFPMENXBO"); })
                        .skipsValidation()
                        .enabledIf([] { return true; })
                        .shownIf([](Form& form) { return form["cutimenbod"].yes(); }),
                    comando("cmdcuentsub", "Cuentas contables subsidio",
                            [](Form& form) { form.workspace.doform("FAFPCUESUB"); })
                        .skipsValidation()
                        .shownIf([subsidyAccounts] { return subsidyAccounts; })};
        // Must list the conditions of the groups inside the last tab: savings for the subsidies,
        // cards or savings for the reader, and the two installation tests for the rest. A group
        // given a further condition needs it here too, or its tab would stay hidden; without any
        // of them the tab would be empty.
        const bool extra = savings_ || cards_ || at(appliesSubsidyPercentage) || at(keepsGeneralSubsidyType);
        // The buttons stand below the tabs and not inside one, so they can be reached from any of
        // them.
        return Down{Tabs{{"Contabilidad", accounting},
                         {"Impuestos", taxes},
                         {"Venta", sale},
                         {"Otros", Across{Down{subsidy, others, stretch()}, Down{reader, stretch()}},
                          [extra] { return extra; }}},
                    dialogs};
    }

    // Read once when the form is made. The body copies what its handlers need, while the check
    // before saving uses this member.
    RestaurantParameterSwitches switches_;
    // A list whose field does not apply is not queried and stays empty.
    Choices entryTypes_, concepts_, priceLists_, products_, origins_, documentTypes_, subsidyTypes_;
    // Both must be set before the body is built, as they decide which groups it contains.
    bool savings_ = false, cards_ = false;
};

} // namespace

// The name given here is the one the form passes to its base.
FormEntry restaurantParametersForm() {
    return formEntry<ParametersForm>("fafppasoda");
}

} // namespace nivar
