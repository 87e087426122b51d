/*
 * Supplies the invoicing parameters that exist at certain installations. A table pairs each quirk
 * with the controls it brings, and installationControls walks through it, keeps the rows that
 * match the session and returns their items in table order. Small helpers for dependent fields are
 * shared by the builders: unlocks opens and locks, clears resets a value, and editingWith governs
 * search buttons. The handlers work on the form passed to them and find fields by column, so a
 * builder keeps no state of its own.
 */
#include "core/session_core.h"
#include "forms/lookup_buttons.h"
#include "forms/lookup_dialog.h"
#include "registers/setup/parameters.h"
#include "registers/ui/setup/parameter_pages.h"

#include <QFileDialog>

namespace nivar::setup {
namespace {

/// Installations whose invoicing parameters set the discounts.
NIVAR_QUIRK(invoiceDiscounts, "0045");
/// Installations whose invoicing parameters set the shopping cart.
NIVAR_QUIRK(shoppingCartParameters, "0336");
/// Installations whose invoicing parameters set the withdrawal from a product.
NIVAR_QUIRK(withdrawalParameters, "0017");
/// Installations whose invoicing parameters set the observations and contacts.
NIVAR_QUIRK(observationsAndContactsParameters, "K001");
/// Installations whose invoicing parameters set the credit requests.
NIVAR_QUIRK(creditRequestParameters, "0010");
/// Installations whose invoicing parameters set the proximity reader.
NIVAR_QUIRK(proximityReaderParameters, "0101");
/// Installations whose invoices print a logo of their own.
NIVAR_QUIRK(invoiceLogo, "0118");
/// Installations that show a logo on a second monitor.
NIVAR_QUIRK(secondMonitorLogo, "0032");
/// Installations whose invoices carry a tax legend.
NIVAR_QUIRK(taxLegend, "0450");
/// Installations that number their parking tickets.
NIVAR_QUIRK(parkingCounter, "0114");
/// Installations that give one subsidy percentage.
NIVAR_QUIRK(subsidyPercentage, "E040");
/// Installations whose cafeteria invoicing prints on a default printer of its own.
NIVAR_QUIRK(cafeteriaPrinter, "0340");
/// Installations that may check credit lines against the register's rights.
NIVAR_QUIRK(creditLinesByRegister, "1530");
/// Installations that may mail their orders.
NIVAR_QUIRK(mailsOrders, "E048", "0008");
/// Installations that cap the amount invoiced by a percentage for each credit line.
NIVAR_QUIRK(percentagesByLine, "0008");

/// Ticking the box unlocks those fields and clearing it locks them. An edit starts with all of them open.
Action unlocks(const QString& box, const QStringList& fields) {
    // Locking keeps what the fields hold: a percentage typed before the box was cleared is still
    // there when it is ticked again. Use clears where the value must go too.
    return [=](Form& form) {
        for (const QString& field : fields)
            form[field].setEnabled(form[box].yes());
    };
}

/// Clearing the box gives the field that value.
Action clears(const QString& box, const QString& field, const Value& blank) {
    // Acts when the box is cleared; ticking it leaves the field as it stands. The blank is given
    // by the caller because it depends on the field: 0 for the amount nmtorefcar, an empty text
    // for an account.
    return [=](Form& form) {
        if (!form[box].yes())
            form[field].set(blank);
    };
}

// Meant for search buttons beside read-only fields. The button is the user's way to fill such a
// field, so it has to be shut both outside an edit and while the box is clear.
Condition editingWith(const QString& box) {
    return [box](Form& form) { return editing(form) && form[box].yes(); };
}

Item orderLetterAndKey(Session&) {
    // The key is unbound, so an empty field does not mean that the stored key is empty; the tip
    // tells the user that leaving it blank keeps the current one.
    return Fields{campo("cconspedid", "Caracter de inicio del Pedido")
                      .named("txtConPedido")
                      .mask("A")
                      .tip("Caracter con el que desea que se inicien los pedidos"),
                  campo("cclavefact", "Clave de autorización para facturación")
                      .password()
                      .unbound()
                      .tip("Si se deja en blanco se conserva la clave actual")};
}

// An installation either consults a consolidation database or is the main one. Ticking cconsolida
// opens the database name and both locks and clears cconsolidP; clearing it does the reverse but
// leaves cconsolidP unticked. The client search button is enabled through cbasedatos, so it
// follows this handler as well.
void consolidationChanged(Form& form) {
    const bool consults = form["cconsolida"].yes();
    form["cbasedatos"].setEnabled(consults);
    form["cconsolidP"].setEnabled(!consults);
    if (consults)
        form["cconsolidP"].set("N");
}

void mainDatabaseChanged(Form& form) {
    // Read before the box may be reset, because the refusal below needs to know what the user has
    // just asked for.
    const bool isMain = form["cconsolidP"].yes();
    // The box is cleared before the call that may refuse, so that it does not stay ticked if that
    // call leaves the function. With cconsolida ticked, ticking cconsolidP sets it back to "N" and
    // then calls the check with true and true.
    if (form["cconsolida"].yes())
        form["cconsolidP"].set("N");
    refuseBothConsolidationRoles(form["cconsolida"].yes(), isMain);
}

void searchConsolidatedClient(Form& form) {
    // The lookup is built at the moment of the click, since it depends on the database name typed
    // in the form. A name of nothing but spaces counts as empty, and then nothing opens.
    if (const QString database = form["cbasedatos"].text().trimmed(); !database.isEmpty())
        lookUpInto("cidasociad", consolidatedClientsLookup(form.session, database))(form);
}

Item consolidation(Session&) {
    // The client's ID is read-only and comes from the search button, which is enabled while
    // cbasedatos can be edited.
    return Fields{
        counterField("nnumfaclot", "Consecutivo de lote de Facturas"),
        check_si_no("cconsolida", "Consulta Consolidada de Existencia")
            .named("Chk_cconsolida")
            .onChange(consolidationChanged),
        campo("cbasedatos", "Base de datos de consolidación"),
        check_si_no("cconsolidP", "Es la Base Principal de Consolidación de Existencias")
            .named("chk_BDPrincipal")
            .onChange(mainDatabaseChanged),
        Across{campo("cidasociad", "ID de cuenta para generar Orden de Pedido")
                   .named("txt_cidasociad")
                   .readOnly()
                   .tip("Indica el id del cliente de cuentas por cobrar para generar las ordenes de pedido "
                        "consolidadas"),
               searchButton("cmd_buscarcliente",
                            "Inicia la ventana de busqueda para el id del cliente a asignar las ordenes de Pedido.",
                            searchConsolidatedClient)
                   .enabledIf([](Form& form) { return form["cbasedatos"].isEditable(); })},
        check_si_no("ccuentclie", "Utiliza cuenta contable del maestro de clientes").named("chk_validcuenta"),
        check_si_no("caccesuser", "Validar Acceso a Usuarios en Mov.Interbodega").named("chkAccesUser"),
    };
}

/// An account whose description has a help text.
Item explainedAccount(const FieldSpec& code, const QString& nameField, const QString& nameTip) {
    // The field for the name is created by accountField and not here, so its tip cannot be given
    // along with the description. It is set each time the code gets a value, which repeats the
    // same text and does no harm.
    const auto explainName = [=](Form& form) { form[nameField].editor().setToolTip(nameTip); };
    return accountField(code.onSet(explainName), {.nameField = nameField, .masked = false});
}

Item replication(Session&) {
    // The search stays shut until a replication database has been named. The chart it then opens
    // comes from wholeChartLookup, which is not given that name.
    const auto search = [](Form& form) {
        if (!form["cdbreplcre"].isEmpty())
            lookUpInto("cctarepcre", wholeChartLookup("Buscar Cuenta Contable: "))(form);
    };
    // The database and the account are both tied to cusdbrepcr by enabledIf, which locks them when
    // the box is clear but does not empty them.
    return Fields{
        check_si_no("cusdbrepcr", "Utiliza base de datos para replicar crédito")
            .named("chk_cDBreplcre")
            .tip("Duplica crédito en la base indicada"),
        campo("cdbreplcre", "Base de datos")
            .named("txtcbaserepli")
            .tip("Nombre de Base de datos para replicar el credito")
            .enabledIf(ticked("cusdbrepcr")),
        explainedAccount(
            campo("cctarepcre", "Cuenta por Cobrar")
                .named("txtccuentacre")
                .tip("Cuenta Contable Cuenta por Cobrar Replica Credito\n"
                     "F3: Inicia la ventana de busqueda para seleccionar la cuenta contable para duplicar el crédito")
                .enabledIf(ticked("cusdbrepcr"))
                .search(search),
            "txtcdesctacre", "Descripción de Cuenta Contable para replicar creditos"),
    };
}

Item chargesAccount() {
    // The account is read-only and is filled by the button, which works during an edit with
    // ccobcarcxc ticked. Clearing the box empties the account, so no unused one is saved.
    return Fields{
        check_si_no("ccobcarcxc", "Cobrar cargos a los asociados")
            .named("chkccobcarcxc")
            .tip("Activa cobro de cargos cuando la forma de pago de la factura es cuenta por pagar a asociado. No "
                 "aplica para clientes de cuentas por pagar.")
            .onChange(clears("ccobcarcxc", "cctacarcxc", "")),
        Across{explainedAccount(campo("cctacarcxc", "Cuenta contable registro de cargos")
                                    .named("txtcctacarcxc")
                                    .readOnly()
                                    .tip("Cuenta contable para registro de cargos en facturación"),
                                "txtcdesctacar", "Descripción de cuenta contable de los cargos"),
               searchButton("cmdcctacarcxc",
                            "Inicia la ventana de búsqueda para seleccionar la cuenta contable para los cargos de la "
                            "factura",
                            lookUpInto("cctacarcxc", wholeChartLookup("Buscar cuenta contable: ")))
                   .enabledIf(editingWith("ccobcarcxc"))},
    };
}

Item charges(Session& session) {
    // Two similar columns meet on this page: ccobracarg switches the charges from a given amount,
    // and ccobcarcxc, inside chargesAccount, switches the charges to associates. Each clears its
    // own dependent field, and the second appears just where prp_calccargos holds. Clearing
    // ccobracarg turns an amount of 5,000.00 into 0, and the old figure does not come back when
    // the box is ticked again.
    return Down{
        Across{check_si_no("ccobracarg", "Cobro de cargos en fac. a partir del monto >=")
                   .named("chk_ccobracarg")
                   .tip("Valida si se cobran cargos en las facturas que tienen como forma de pago cuenta por cobrar")
                   .onChange(clears("ccobracarg", "nmtorefcar", 0)),
               numero("nmtorefcar", {}, "999,999,999.99")
                   .tip("Si el parámetro cobro de cargos está marcado se aplican cargos cuando el monto es mayor o "
                        "igual al que aparece en este campo")
                   .enabledIf(ticked("ccobracarg"))},
        onlyIf(prp_calccargos(session), chargesAccount())};
}

Item adjustment(Session&) {
    // Box, read-only account and search button work together as in chargesAccount. The difference
    // is emptiesStale, which is asked for here and left out in explainedAccount.
    return Across{check_si_no("cajusteasi", "Ajuste Contable")
                      .named("chkcajusteasi")
                      .optional()
                      .tip("Indica si se ajustan los asientos de Ventas de Contado y Ventas de Soda con una cuenta "
                           "contable específica")
                      .onChange(clears("cajusteasi", "ccuentacon", "")),
                  accountField(campo("ccuentacon").readOnly(),
                               {.nameField = "cdescripci1", .masked = false, .emptiesStale = true}),
                  searchButton("cmdcta1", "Busca la cuenta contable", buscacuenta("ccuentacon"))
                      .enabledIf(editingWith("cajusteasi"))};
}

Item bonusPeriods(Session&) {
    // The four date columns form two pairs: cperiodop1 and cperiodop2 are the start and end of the
    // first period, cperiodop3 and cperiodop4 those of the second. The control names do not follow
    // the same numbering, so go by the column.
    const auto period = [](const char* title, const FieldSpec& first, const FieldSpec& last) {
        return Group(title, Fields{first, last});
    };
    return Group("Uso del Bono",
                 Down{Across{period("Periodo 1", fecha("cperiodop1", "Fecha Inicial").named("dfechaini"),
                                    fecha("cperiodop2", "Fecha Final").named("dfechafin")),
                             period("Periodo 2", fecha("cperiodop3", "Fecha Inicial").named("dfechaini1"),
                                    fecha("cperiodop4", "Fecha Final").named("dfechafin2"))},
                      numero("nporcentaj", "Porcentaje Aplicar", "9999.99")
                          .named("Txt_Porcen")
                          .suffix("%")
                          .tip("Porcentaje de Bonificación Aplicar ")});
}

Item discounts(Session& session) {
    // The box governs the two percentages, the product and the movement type. The names in the
    // list must match fields built below, since the handler looks each one up on the form. The
    // mail box cenviamail is not in the list and stays independent.
    return Fields{
        check_si_no("cchkapldes", "Utilizar Descuentos")
            .named("Check_Descuento")
            .onChange(unlocks("cchkapldes", {"nporceasoc", "nporcefami", "ccoddeducc", "ctipomovim"})),
        Group("% del Descuento Aplicar", Across{numero("nporceasoc", "Asociado", "9999.99")
                                                    .named("txtdescAsociados")
                                                    .tip("Porcentaje de Descuento Aplicar  para los Asociados"),
                                                numero("nporcefami", "Familiares", "9999.99")
                                                    .named("txtdescFamiliares")
                                                    .tip("Porcentaje de Descuento Aplicar para los Familiares ")}),
        combos("ccoddeducc", "Seleccionar Producto", choicesWithCodes(cargar_productos(session)))
            .named("cmb_productos"),
        combos("ctipomovim", "Seleccionar Tipo de Movimiento", choicesWithCodes(met_tipomovi(session)))
            .named("cmb_tipomovi"),
        check_si_no("cenviamail", "Enviar por correo la factura generada").named("chk_email"),
    };
}

Item shoppingCart(Session&) {
    return Fields{
        check_si_no("ccarritweb", "Habilita el Carrito de Compras").named("chk_carrito"),
        Group("Banco y cuenta bancaria para mensajes de carrito de compras",
              Across{campo("cbancocarr", "Banco"), campo("ccuentacar", "Cuenta")}),
        campo("cemailpedi", "Correo para Pedidos").named("txtcorreopedi"),
        check_si_no("cmaxiprodu", "Cantidad máxima de productos por socio")
            .named("chkmaxprod")
            .tip("Permite validar la cantidad máxima de productos a facturar por socio"),
    };
}

// The product goes into ccoddeducc, the column that discounts also uses, though the list is loaded
// by another function. An installation that matched both quirks would get two controls for one
// column, so the two quirks should not share a code.
Item productWithdrawal(Session& session) {
    return Across{
        check_si_no("cvalidprod", "Utiliza forma de pago Retiro de Producto")
            .named("chk_producto")
            .tip("Valida si se utilizará la forma de pago de Retiro de producto en el proceso de facturación"),
        combos("ccoddeducc", {}, choicesWithCodes(cargarproductos(session)))
            .named("cmbproducto")
            .tip("Producto al que se le aplicará las deducciones.")
            .enabledIf(ticked("cvalidprod"))};
}

Item observationsAndContacts(Session&) {
    return Fields{descripcion("cobservafa", "Observaciones de la factura:").named("edtcObserv").runsTogether(),
                  campo("cdircorcon", "Contactos Directos para el envío electrónico de Facturas")
                      .wide()
                      .tip("Digite los correos de los contactos directos, separados por punto y coma"),
                  counterField("nnumpedrep", "Consecutivo de pedidos repetitivos")};
}

Item creditRequests(Session&) {
    return Down{
        check_si_no("ccreasolic", "Crea solicitud de crédito desde pedidos").named("chk_ccreasolic"),
        check_si_no("cbloqueaso", "¿Desea evaluar los congelamientos de créditos a como se hace en Mirvol Plenum?")
            .named("chkCongelar"),
        descripcion("cmencoprep", "Detalle adicional de la garantía")
            .named("edtcGarantia2")
            .runsTogether()
            .tip("Agrega un detalle adicional a la factura cuando se genera contra cuenta por pagar")};
}

Item proximityReader(Session&) {
    return Across{check_si_no("cusalector", "Facturar mediante lector de proximidad")
                      .named("chkcusalector")
                      .tip("Marque si desea utilizar en facturación el lector de proximidad"),
                  campo("cpuertocom", "Puerto:")
                      .named("txtcpuertocom")
                      .tip("Ingrese el puerto al que se va a conectar el lector de proximidad")};
}

// Shows a picture whose path is kept in the given column. The label and the button have fixed
// names, whatever the column, so a page has room for one logo; invoiceLogo and secondMonitorLogo
// must therefore not match together.
Item logo(const QString& column, const QString& caption) {
    const auto picture = Item([](Form& form) {
        // The label is created when the item is placed on a form. The form is its parent and
        // deletes it, so nobody else has to.
        auto* area = new QLabel(&form);
        area->setObjectName("imagen");
        area->setFrameShape(QFrame::StyledPanel);
        area->setFixedSize(240, 160);
        // The picture is stretched to fill the area without keeping its proportions: a square one
        // of 100 by 100 is drawn 240 wide and 160 high.
        area->setScaledContents(true);
        return Placed{area};
    });
    // Hung on the field's onSet, so that the picture follows the path. A path that is empty or
    // cannot be read gives a null pixmap, which leaves the area blank and removes the picture of
    // the row shown before.
    const auto draw = [column](Form& form) { form.control<QLabel>("imagen").setPixmap(QPixmap(form[column].text())); };
    const auto pick = [column](Form& form) {
        const QString path =
            QFileDialog::getOpenFileName(&form, "Foto del logo", {}, "Imágenes (*.bmp *.gif *.jpg *.jpeg *.png)");
        // Cancelling the dialog returns an empty path, and the logo chosen earlier stays.
        if (!path.isEmpty())
            form[column].set(path.trimmed());
    };
    return Fields{Across{campo(column, caption).readOnly().wide().onSet(draw),
                         searchButton("cmdFoto", "Buscar Ruta de la Foto", pick)},
                  picture};
}

// One row of the table: the quirk to test and the way to obtain its controls. Both constructors
// end in the same kind of function, so installationControls need not know which was used.
struct OwnControls {
    // Held by address and not copied, so it has to point to a quirk that outlives the row, as
    // those declared at namespace level do. A temporary would leave it dangling.
    const Quirk* quirk;
    std::function<Item(Session&)> describe;

    // For controls that need the session, for instance to load a list. The function is called
    // after the quirk has matched, so other installations do not pay for its queries.
    OwnControls(const Quirk& quirk, Item (*describe)(Session&)) : quirk(&quirk), describe(describe) {}
    // For controls that can be described without the session. The item is built along with the
    // table at every installation, and the function merely hands out the stored copy, so nothing
    // costly belongs here.
    OwnControls(const Quirk& quirk, const Item& item) : quirk(&quirk), describe([item](Session&) { return item; }) {}
};

// The order of the rows is the order of the controls on the page, and one installation may match
// several. Code 0008, for example, is in both mailsOrders and percentagesByLine and gets the box
// for mailing orders first and the button for percentages after it. To add controls for an
// installation, declare a quirk and add a row.
std::vector<OwnControls> controlsByInstallation() {
    return {
        {datesOrderNumbers, orderLetterAndKey},
        {consolidatesStock, consolidation},
        {replicatesCredits, replication},
        {addsInvoiceCharges, charges},
        {adjustsEntries, adjustment},
        {invoiceDiscounts, discounts},
        {shoppingCartParameters, shoppingCart},
        {withdrawalParameters, productWithdrawal},
        {observationsAndContactsParameters, observationsAndContacts},
        {creditRequestParameters, creditRequests},
        {proximityReaderParameters, proximityReader},
        {invoiceLogo, logo("crutaimgfa", "Logo")},
        {secondMonitorLogo, logo("crutalogos", "Logo segundo Monitor")},
        {taxLegend, descripcion("cleyendatr", "Nota tributaria:").named("edtcCleyendatr").runsTogether().optional()},
        {parkingCounter, counterField("nconseparq", "Consecutivo de Parqueos")},
        {numbersLaboratoryOrders, counterField("ncodiorden", "Consecutivo ordenes de laboratorio:")
                                      .tip("Consecutivo utilizado para las ordenes de laboratorios")},
        {subsidyPercentage, counterField("nporctasub", "Porcentaje de subsidio")
                                .mask("9999.99")
                                .suffix("%")
                                .tip("Porcentaje de subsidio")},
        {cafeteriaPrinter, campo("crutaimpre", "Impresora por defecto:")
                               .named("txtImpresora")
                               .tip("Ingrese la impresora a utilizar en la facturación de cafetería")},
        {creditLinesByRegister,
         check_si_no("clincredca", "Valida las líneas de crédito según derechos de la caja.")
             .named("chkValidaLineasCredito")
             .tip("Evalúa las líneas permitidas en la caja en mantenimiento/líneas de crédito por caja.")},
        {mailsOrders, check_si_no("cenvcorreo", "Enviar por correo electrónico los pedidos").named("chkEnvPedCorreo")},
        {percentagesByLine, Across{comando("cmdPorcSalar", "Porcentajes por línea", opens("fafpsaxlin"))
                                       .tip("Asignar porcentaje por línea para validar máximo a facturar")}},
    };
}

} // namespace

// Returns the matching controls, or an empty list when no quirk applies. The table is a temporary
// that lives until the loop ends; this is enough, because the items are taken out of it by value.
Items installationControls(Session& session) {
    Items items;
    for (const OwnControls& controls : controlsByInstallation()) {
        if (session.fnc_eselcliente(*controls.quirk))
            items.push_back(controls.describe(session));
    }
    // Bonus periods stand outside the table because they depend on session.mirvol as well as on a
    // quirk, and a row can test just a quirk. They come last on the page.
    if (session.fnc_eselcliente(grantsBonusPeriods) && !session.mirvol)
        items.push_back(bonusPeriods(session));
    return items;
}

} // namespace nivar::setup
