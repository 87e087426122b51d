/*
 * Runs the order entry as a small state machine on mode_: 0 shows an order, 1 builds a new one, 2
 * modifies a stored one. nuevo begins an order or saves the one being edited; modificar begins a
 * modification or drops the edit. They work on the same header_, lines_, line_ and guide_, which
 * clear empties and cargar_pedido fills from the database. The constructor first reads the lists,
 * parameters and schema features that later decide what is shown, enabled and computed.
 */
#include "orders/order_entry.h"

#include "core/errors.h"
#include "core/session_core.h"
#include "core/user.h"
#include "db/catalogue.h"
#include "db/connection.h"
#include "orders/order_entry_parts.h"
#include "sales/entry/invoice_extras.h"
#include "sales/stored_order.h"

/// The order entry's opening, its states and its commands: the lists it opens with, what each control shows and
/// enables in each mode, the save, the revert, the void and the loading of a stored order.
namespace nivar {
namespace {

/// Installations whose new orders take a guide's text in their notes.
NIVAR_QUIRK(orderGuides, "0046");
/// Installations whose orders carry their currency.
NIVAR_QUIRK(orderCurrency, "K001");
/// Installations whose orders can wait for a deposit, and where only some users keep orders.
NIVAR_QUIRK(depositOrders, "0336");
/// Installations with repetitive orders.
NIVAR_QUIRK(repetitiveOrders, "K001");
/// Installations that load orders from a workbook.
NIVAR_QUIRK(ordersFromWorkbooks, "0345");

} // namespace

// The order of the steps matters: openLists comes before clear, which takes its default credit
// line from the lists, and the currency setting is found before the currencies are read. A missing
// parameter row refuses the opening, while the lists of openLists may fail and leave the form
// usable.
OrderEntry::OrderEntry(Session& session, OrderServices services)
    : session_(session), services_(std::move(services)), lines_(lineKey, repeatedLine) {
    settings_.exemptionColumn = session_.catalogue.fnc_existecampotabla("faencapedi", "cexoneraiv");
    // The currency is used only where both header tables have the column, so one table without it
    // turns the feature off for the whole form.
    settings_.currency = session_.fnc_eselcliente(orderCurrency) &&
                         session_.catalogue.fnc_existecampotabla("faencapedi", "ccodmoneda") &&
                         session_.catalogue.fnc_existecampotabla("faencapere", "ccodmoneda");
    openLists();

    // Two different failures share this text: orSay covers a query that fails, and the refusal
    // below covers a table without a row.
    const std::optional<Row> inventory = session_.db.orSay({"No fue posible cargar los parametros de inventarios"})
                                             .row("select cdecimales from inparametr");
    refuseIf(!inventory, {"No fue posible cargar los parametros de inventarios"});
    rounding_ = inventory->text("cdecimales");

    guides_ = session_.db.orSay(stop("{error}", "Cargar_marcas"))
                  .query("select ccdescguias, ccodiguias from inventguia order by ccodiguias");
    operationTypeRequired_ = session_.db.orSay({"No fue posible consultar la base de datos.", Icon::Warning, "CONTROL"})
                                 .value("select cpidetipop from faparametr")
                                 .yes();
    // Currencies are read only where orders carry one; elsewhere the list stays empty and its
    // control is hidden.
    if (settings_.currency) {
        currencies_ = session_.db.orSay(stop("Se produjo una inconsistencia cargando las monedas.", "Pedidos"))
                          .query("select cdescmoned, ccodmoneda from comoneda order by ccodmoneda");
        refuseIf(currencies_.empty(), stop("No están definidas las monedas.", "Pedidos"));
    }
    kinds_ = Table({"cdescripci", "cestadoped"}, {{"Pedido", "PED"}, {"Proforma", "PRO"}});
    const std::optional<Row> invoicing = session_.db.orSay({"No fue posible cargar los parametros de facturacion"})
                                             .row("select ccreasolic from faparametr");
    refuseIf(!invoicing, {"No fue posible cargar los parametros de facturacion"});
    // This switch decides whether leaving a modification restores the order's request, and whether
    // loading an order computes the available credit.
    settings_.ccreasolic = invoicing->yes("ccreasolic");
    // Linked requests need three things in the database: the link column, the stored procedure and
    // the ctipodispo column. If one is absent the setting is false.
    settings_.linkedRequests = session_.catalogue.fnc_existecampotabla("fapedisoli", "cnumpedido") &&
                               session_.catalogue.fnc_existeusp("Usp_Upd_Fact_AnularSolicitudCredPedidos_Filter") &&
                               session_.catalogue.fnc_existecampotabla("faencapedi", "ctipodispo");
    // The column is looked up first, so the select never names one that the table lacks; a missing
    // column counts as no. The name is spliced into the statement, so pass only names written in
    // the code.
    const auto yes = [&](const char* column) {
        return session_.catalogue.fnc_existecampotabla("faparametr", column) &&
               session_.db.value(QString("select %1 from faparametr").arg(column)).yes();
    };
    // Both parameters must say yes and the procedure must exist. The setting then changes how
    // modificar and cargar_pedido treat an exempt client and the lines' taxes.
    settings_.exemptionLogic = yes("cconecthac") && yes("clogexoner") &&
                               session_.catalogue.fnc_existeusp("USP_SEL_Facturacion_InformExoneraci_Filter");
    pendingOnly_ = session_.fnc_eselcliente(depositOrders);
    if (session_.fnc_eselcliente(depositOrders))
        readRights();
    clear();
}

// Without the cfacsoloped column there is no such right to read, and mayEdit_ keeps the value it
// had. Otherwise the user needs a row whose cfacsoloped is N.
void OrderEntry::readRights() {
    if (!session_.catalogue.fnc_existecampotabla("derecajfac", "cfacsoloped"))
        return;
    // A failed read keeps the commands shut, as a missing right does.
    mayEdit_ = false;
    tolerate(session_, [&] {
        mayEdit_ = session_.db.exists("select 1 from derecajfac where ccodigousu = :user and cfacsoloped = 'N'",
                                      {{"user", session_.vpbc_codusuario}});
    });
}

// Each list is set to a table with its columns before its query runs, and each query is guarded on
// its own. One failed read therefore leaves that list short without stopping the others.
void OrderEntry::openLists() {
    // The entry with an empty code is put first and the stored warehouses are appended after it,
    // so no warehouse can be chosen even when the table is empty.
    warehouses_ = Table({"cdesbodega", "ccodbodega"}, {{"NO APLICA", ""}});
    tolerate(session_, [&] {
        const Table stored =
            session_.db.query("select cdesbodega, ccodbodega from inbodegas order by cdesbodega, ccodbodega");
        if (stored.empty())
            session_.user.tell("No han sido definidas las bodegas");
        warehouses_.append(stored);
    });
    priceLists_ = Table({"cnomtipcli", "ccodtipcli"});
    if (session_.db.attempt([&] {
            priceLists_ = session_.db.query("select cnomtipcli, ccodtipcli from intipclien order by cnomtipcli");
        }))
        session_.user.tell("No fue posible cargar el tipo de cliente");
    creditLines_ = Table({"cdetalleli", "ccodigolin"});
    tolerate(session_, [&] {
        // The union drops lines that both tables hold alike. The sort is by description, and clear
        // takes the first row as the default line of a new order.
        creditLines_ =
            session_.db.query("select cdetalleli, ccodigolin from crcodlinea where cligafactu = 'S' union "
                              "select cdelinea, cidlinea from cclineas where cligafactu = 'S' order by 1, 2");
    });
    paymentForms_ = Table({"cdetformpa", "ccodformpa"}, {{"Ninguna", ""}});
    tolerate(session_, [&] {
        const Table forms = session_.db.query(
            "select cdetformpa, ccodformpa from faformapag where cutilcajas = 'S' order by cdetformpa, ccodformpa");
        if (forms.empty())
            session_.user.tell("No están definidas las formas de pago.");
        paymentForms_.append(forms);
    });
}

// Answers for the controls that depend on the installation; a name not listed is shown. Names are
// compared exactly, so a new control must be spelt as the form spells it.
bool OrderEntry::shown(const QString& control) const {
    if (control == u"cmbestado")
        return session_.fnc_eselcliente(ordersOrProformas);
    if (control == u"ccodigguia")
        return session_.fnc_eselcliente(orderGuides);
    if (control == u"ccodmoneda")
        return settings_.currency;
    if (control == u"nDisponibleSin" || control == u"nDisponibleCon")
        return session_.fnc_eselcliente(promissoryNotes);
    if (control == u"npreciocos")
        return !session_.fnc_eselcliente(ordersOrProformas);
    if (control == u"chkPendiente")
        return session_.fnc_eselcliente(depositOrders);
    // The deposit command depends on the order too: it appears only while the loaded header has
    // cbloqueape 1, so the answer can change with each load.
    if (control == u"cmddeposito")
        return session_.fnc_eselcliente(depositOrders) && header_.cbloqueape == u"1";
    if (control == u"Comando1")
        return session_.fnc_eselcliente(repetitiveOrders);
    if (control == u"Botonprocesa1")
        return session_.fnc_eselcliente(ordersFromWorkbooks);
    return true;
}

// Rules by mode, by whether a line is open and by what the header holds. An unlisted name is
// enabled. nuevo and modificar ask here again before they act, so a change to their rules also
// changes what the commands accept.
bool OrderEntry::enabled(const QString& control) const {
    const bool editing = mode_ != 0;
    static const QStringList header{"cidasociad", "Buscasocio1", "cmdvendor",  "ccodigolin", "cmdDispo",
                                    "cAtencion",  "cTiemEntre",  "ccodformpa", "cProyecto",  "dVigencia",
                                    "cPresupues", "ccodmoneda",  "cnotadocum"};
    static const QStringList lineFields{"ccodbodega", "ncantidad", "cnumproduc", "cmdProducto",
                                        "ndescuento", "nmontodes", "ccodtipcli", "ccodoperac"};
    // During an edit these two buttons save and revert, so they stay enabled even for a user
    // without the right; the right only matters for starting.
    if (control == u"cmdNuevo" || control == u"cmdModificar")
        return editing || mayEdit_;
    if (control == u"cmdNuevoItem" || control == u"cmdModificaItem")
        return editing;
    // Not while a line is open, since the line being typed must first be finished or cancelled.
    if (control == u"cmdBorraItem")
        return editing && !lineOpen() && lines_.selected();
    if (header.contains(control))
        return editing;
    // The name can be typed only for a buyer without a client code.
    if (control == u"cnombrecli")
        return editing && header_.cidasociad.isEmpty();
    if (control == u"ccodigguia")
        return mode_ == 1;
    if (control == u"cmbestado")
        return editing && (lineOpen() || !header_.cestadoped.isEmpty());
    if (lineFields.contains(control))
        return editing && lineOpen();
    // The price opens when the line's cmodipreci allows it, or at installations where prices are
    // typed over.
    if (control == u"npreciouni")
        return editing && lineOpen() && (line_.cmodipreci || session_.fnc_eselcliente(pricesTypedOver));
    // Only a line with a product whose cmaneexist is false can have its text changed.
    // Installations with orders and proformas add a condition: the line must be one being
    // modified, not a new one.
    if (control == u"cdescprodu")
        return editing && lineOpen() && !line_.cnumproduc.isEmpty() && !line_.cmaneexist &&
               (!session_.fnc_eselcliente(ordersOrProformas) || lines_.mode() == LineMode::Modify);
    if (control == u"cmdImprimir" || control == u"cmdAnular" || control == u"cmdBuscar" || control == u"cmdSalir")
        return !editing;
    return true;
}

// The same button starts an order and saves it, so its tooltip follows the mode; the save text
// differs between a new order and a modified one.
QString OrderEntry::newTooltip() const {
    return mode_ == 0   ? "Agregar nuevo pedido"
           : mode_ == 1 ? "Guardar el nuevo pedido"
                        : "Guardar los cambios hechos al pedido";
}

QString OrderEntry::modifyTooltip() const {
    return mode_ == 0 ? "Modificar el pedido actual" : "Revertir los cambios";
}

// Empties the order but leaves mode_ alone, so callers set the mode themselves. The creation date
// is the session's work date, while the validity runs from the clock's date: 1 March gives 31
// March.
void OrderEntry::clear() {
    header_ = OrderHeader{.dfechacrea = session_.workDate(), .dvigencia = session_.clock().date().addDays(30)};
    if (!creditLines_.empty())
        header_.clineacred = creditLines_.front().text("ccodigolin");
    line_ = OrderLineFields();
    lines_.clear();
    guide_.clear();
    available_ = capacity_ = withoutNote_ = withNote_ = Decimal();
}

// Answers false when it only opened a new order, and true when it saved one. While the save fails,
// the exception leaves the method and the mode stays as it was, except where the stored order has
// changed state.
bool OrderEntry::nuevo() {
    refuseIf(!enabled("cmdNuevo"), Message());
    if (mode_ == 0) {
        totals();
        clear();
        // This number is for the screen. The save blanks it, and the header takes the number that
        // salvar answers, which may be another.
        header_.cnumpedido = getconsecutivo(session_);
        header_.cstatdocum = "P";
        if (!priceLists_.empty())
            header_.ccodtipcli = priceLists_.front().text("ccodtipcli");
        if (session_.fnc_eselcliente(ordersOrProformas))
            header_.cestadoped = "PED";
        if (settings_.currency && !currencies_.empty())
            header_.ccodmoneda = currencies_.front().text("ccodmoneda");
        mode_ = 1;
        return false;
    }
    refuseIf(lineOpen(), Message());
    validar();
    // The header is copied, so blanking the number below does not touch the screen: if a new order
    // is refused, the user still sees it as typed and can try again.
    OrderSave save{.header = header_,
                   .lines = lines_.lines(),
                   .settings = settings_,
                   .guide = guide_,
                   .right = mode_ == 1 ? orderFormRight(RightKind::Insert) : orderFormRight(RightKind::Modify)};
    if (mode_ == 1)
        save.header.cnumpedido.clear();
    SavedOrder saved;
    // Only a refusal is handled here; other exceptions pass straight through.
    try {
        saved = salvar(session_, save);
    } catch (const Refusal&) {
        // A register invoiced the order, or another workstation voided it, since it was loaded: the order is shown
        // as it now stands, no longer being modified.
        if (const QString state = mode_ == 2 ? orderState(session_, header_.cnumpedido) : "P"; state != u"P") {
            // The open line is dropped before the order is replaced, since it belongs to lines
            // that are about to go. An empty state leaves nothing to load, so the form is cleared
            // instead.
            lines_.cancel();
            if (state.isEmpty())
                clear();
            else
                cargar_pedido(header_.cnumpedido);
            mode_ = 0;
            guide_.clear();
        }
        // Passed on in both cases, so the user learns why the save was refused even when the order
        // was reloaded.
        throw;
    }
    // The save may have given the order a number, a request and a validity date, so the screen
    // takes them over before the mode returns to 0.
    header_.cnumpedido = saved.cnumpedido;
    header_.cnumsolici = saved.cnumsolici;
    header_.dvigencia = saved.dvigencia;
    mode_ = 0;
    session_.user.notice("Pedido salvado satisfactoriamente...");
    return true;
}

// Checks in order and stops at the first failure, before salvar is called. An order whose total is
// zero is refused even if it has lines.
void OrderEntry::validar() {
    refuseIf(session_.fnc_eselcliente(ordersOrProformas) && header_.ccodvendor.isEmpty(),
             {"Debe definir un vendedor para continuar.", Icon::Warning, "fafpPedido.Validar"});
    refuseIf(header_.nmontotota.isZero() || lines_.empty(), {"No se ha incluido ningún producto en el pedido"});
    refuseIf(header_.cnombrecli.trimmed().isEmpty(), {"No se ha definido el nombre del cliente"}, "cnombrecli");
    refuseIf(header_.ccodtipcli.isEmpty(), {"No se ha definido el tipo de cliente"}, "ccodtipcli");
    // Asked only when the total exceeds what the client may owe without a note: with 1000
    // available, 1200 asks and 1000 does not. Any answer but yes stops the save.
    if (session_.fnc_eselcliente(promissoryNotes) && !header_.cidasociad.isEmpty() &&
        header_.nmontotota > withoutNote_) {
        const Answer signedNote = session_.user.ask(
            {{"¿El asociado ya firmó el pagaré?", Icon::Question, "Mensaje del sistema"}, Answer::Yes});
        refuseIf(signedNote != Answer::Yes, Message());
    }
}

// Has three outcomes: it starts a modification from mode 0, drops an unsaved new order in mode 1,
// and in mode 2 leaves the modification and shows the stored order again.
void OrderEntry::modificar() {
    refuseIf(!enabled("cmdModificar"), Message());
    if (mode_ == 0) {
        refuseIf(header_.cnumpedido.isEmpty(), stop("Debe seleccionar el pedido a modificar"));
        refuseIf(header_.cstatdocum != u"P", stop("El estado del documento no permite modificarlo"));
        // Called before the mode changes, so if it refuses, the form is still only showing the
        // order.
        startModification(session_, header_.cnumpedido, header_.cnumsolici, settings_.ccreasolic,
                          orderFormRight(RightKind::Modify));
        mode_ = 2;
        guide_.clear();
        // The client's exemption as it stands now.
        if (settings_.exemptionLogic && !header_.cidasociad.isEmpty())
            enterClient(header_.cidasociad);
        return;
    }
    // A new order has not been stored yet, so leaving it needs no work in the database.
    if (mode_ == 1) {
        lines_.cancel();
        clear();
        mode_ = 0;
        return;
    }
    // Whatever the rights: a modification begun can always be left. A revert that fails leaves the modification on
    // the screen, its request still out of force.
    const QString number = header_.cnumpedido;
    // The request is restored before the reload, so the stored order is read after the
    // modification has been undone.
    leave();
    cargar_pedido(number);
}

// The revert comes first because it can fail: the line, the mode and the guide are then still as
// they were, and leaving can be tried again. In other modes there is no request to restore.
void OrderEntry::leave() {
    if (mode_ == 2 && settings_.ccreasolic)
        revertModification(session_, header_.cnumpedido, header_.cnumsolici);
    lines_.cancel();
    mode_ = 0;
    guide_.clear();
}

// Answers false when the user declines, with nothing changed. Only an order in state P gets as far
// as the question.
bool OrderEntry::anular() {
    refuseIf(header_.cnumpedido.isEmpty(), stop("Debe seleccionar el pedido que desea anular"));
    refuseIf(header_.cstatdocum != u"P", stop("El estado del documento no permite anularlo"));
    if (session_.user.ask({{"¿Realmente desea anular el pedido seleccionado?", Icon::Question}, Answer::No}) !=
        Answer::Yes)
        return false;
    // The qualified name is needed: inside the class, plain anular would find this method instead
    // of the free function.
    nivar::anular(session_, header_, settings_, orderFormRight(RightKind::Delete));
    // Set only after the void has succeeded. The screen then shows the new state, and a second
    // void or a modification is refused without a reload.
    header_.cstatdocum = "A";
    session_.user.tell({"El pedido fue anulado satisfactoriamente", Icon::Information});
    return true;
}

// Replaces what the screen holds with the stored order and does not touch mode_, which the callers
// set. The order is read before anything is overwritten, so an unknown number leaves the current
// one in place.
void OrderEntry::cargar_pedido(const QString& cnumpedido) {
    const std::optional<StoredOrder> stored = readStoredOrder(session_.db, cnumpedido);
    refuseIf(!stored, stop("No existe el pedido seleccionado"));
    const Row& row = stored->header;
    // Columns that the table may lack are read through optional, and the currency only where the
    // setting says it exists. Keep to this when adding a column that not each installation has.
    header_ = OrderHeader{.cnumpedido = row.text("cnumpedido"),
                          .ccodtipcli = row.text("ccodtipcli"),
                          .cstatdocum = row.text("cstatdocum"),
                          .cestadoped = row.text("cestadoped"),
                          .cnombrecli = row.text("cnombrecli"),
                          .cidasociad = row.text("cidasociad"),
                          .cnotadocum = row.text("cnotadocum"),
                          .ccodvendor = row.text("ccodvendor"),
                          .catencion = row.text("catencion"),
                          .ctiementre = row.text("ctiementre"),
                          .ccodformpa = row.text("ccodformpa"),
                          .cproyecto = row.text("cproyecto"),
                          .cpresupues = row.text("cpresupues"),
                          .clineacred = row.text("clineacred"),
                          .cnumsolici = row.text("cnumsolici"),
                          .ccodmoneda = settings_.currency ? row.text("ccodmoneda") : QString(),
                          .ctipodispo = row.optional("ctipodispo").text(),
                          .cbloqueape = row.optional("cbloqueape").text(),
                          .dfechacrea = row.date("dfechacrea"),
                          .dvigencia = row.date("dvigencia"),
                          .exonerated = row.optional("cexoneraiv").text() == u"S",
                          .nmontoneto = row.number("nmontoneto"),
                          .nmontodesc = row.number("nmontodesc"),
                          .nmontoimpu = row.number("nmontoimpu"),
                          .nmontotota = row.number("nmontotota")};
    // The percentage and the lines of the order shown before must go first, because the check
    // below can end the load early.
    exemptPercent_ = Decimal();
    lines_.clear();
    // When the exemption check answers false, the client is taken off the order and the load stops
    // here, with no lines. The other header fields stay as read.
    if (settings_.exemptionLogic && header_.exonerated && !met_infoexone(header_.cidasociad)) {
        header_.cidasociad.clear();
        header_.cnombrecli.clear();
        return;
    }
    // The parameter is read only at installations with orders and proformas; elsewhere the first
    // test already settles it.
    const bool concatenates =
        session_.fnc_eselcliente(ordersOrProformas) && session_.db.value("select cprodconca from faparametr").yes();
    // A web-cart order's lines take the products' present taxes, and are refreshed once in the database too.
    const bool webCart =
        settings_.exemptionLogic && session_.fnc_eselcliente(depositOrders) &&
        session_.db.value("select Fun_ValidarPedidoCarritoCompras(:n)", {{"n", header_.cnumpedido}}).text() == u"S";
    // With the exemption logic on, only web-cart orders take present taxes; with it off,
    // installations where prices are typed over do.
    const bool presentTax = webCart || (!settings_.exemptionLogic && session_.fnc_eselcliente(pricesTypedOver));
    if (webCart && session_.catalogue.hasTable("fapediactu") &&
        !session_.db.exists("select 1 from fapediactu where cnumpedido = :n and cactualiza = 'S'",
                            {{"n", header_.cnumpedido}})) {
        // The stored lines were read before this update, so the copies in memory still have the
        // old tax; presentTax corrects them below. The mark is inserted after the update, so a
        // failed update leaves no mark and the next load tries again.
        session_.db.run("update fadetapedi d set nimpuestos = p.nimpuestos from inproducto p "
                        "where p.cnumproduc = d.cnumproduc and d.cnumpedido = :n",
                        {{"n", header_.cnumpedido}});
        session_.db.insert("fapediactu", {{"cnumpedido", header_.cnumpedido}, {"cactualiza", "S"}});
    }
    std::vector<OrderLine> lines;
    // Inside the loop, stored is one line's row and hides the order of the same name; the range
    // itself is still taken from the order.
    for (const Row& stored : stored->lines) {
        OrderLine line{.cnumproduc = stored.text("cnumproduc"),
                       .ccodbodega = stored.text("ccodbodega"),
                       .cdesbodega = stored.text("cdesbodega"),
                       .cunimedida = stored.text("cunimedida"),
                       .cdescprodu = stored.text("cdescprodu"),
                       .ncantidad = stored.number("ncantidad"),
                       .npreciouni = stored.number("npreciouni"),
                       .ndescuento = stored.number("ndescuento"),
                       .nmontodesc = stored.number("nmontodesc"),
                       .nmtoimpues = stored.number("nmtoimpues"),
                       .npreciotot = stored.number("npreciotot"),
                       .nmontocost = stored.number("nmontocost"),
                       .nimpuestos = stored.number("nimpuestos"),
                       .nporcexone = stored.number("nporcexone"),
                       .cmaneexist = stored.yes("cmaneexist"),
                       .ccodoperac = stored.text("ccodoperac"),
                       .ccodcentro = stored.text("ccodcentro")};
        if (concatenates) {
            // Brand A, model B and name C give A-B-C. The dashes are fixed, so an empty brand
            // gives -B-C.
            line.cdescprodu = stored.text("cmarcaprod").trimmed() + "-" + stored.text("cmodelopro").trimmed() + "-" +
                              stored.text("cnomproduc").trimmed();
        }
        if (presentTax)
            line.nimpuestos = stored.number("nimpuestosprod");
        // Comes after the present tax so that it wins: an exempt order's lines end with no tax.
        // Where the exemption logic is on, the rate is kept here.
        if (header_.exonerated && !settings_.exemptionLogic)
            line.nimpuestos = 0;
        lines.push_back(line);
    }
    lines_.replace(lines);
    // The fields of a line from the order shown before are emptied first, so an order without
    // lines leaves them blank.
    line_ = OrderLineFields();
    if (!lines_.empty())
        selectLine(0);
    // Reset even where notes are not used or the order has no client, so figures from another
    // client do not remain.
    withoutNote_ = withNote_ = Decimal();
    if (session_.fnc_eselcliente(promissoryNotes) && !header_.cidasociad.isEmpty())
        computeNoteAvailabilities();
    if (settings_.ccreasolic) {
        // If this leaves 300 in available_ and the order totals 200, the figure becomes 500.
        // Without the addition, an order saved at its limit would seem to exceed it when loaded
        // again.
        computeAvailability();
        // The order's own request holds its amount already.
        available_ += header_.nmontotota;
    }
}

} // namespace nivar
