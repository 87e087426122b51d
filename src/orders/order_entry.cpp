#include "orders/order_entry.h"

#include "catalog/sale_price.h"
#include "core/errors.h"
#include "core/installations.h"
#include "core/user.h"
#include "credit/availability.h"
#include "db/catalogue.h"
#include "db/connection.h"
#include "sales/entry/invoice_extras.h"
#include "sales/line_amounts.h"
#include "sales/stored_order.h"
#include "stock/costing.h"
#include "stock/stock_levels.h"

namespace nivar {
namespace {

/// Installations that tell orders from pro-formas, and require a seller.
NIVAR_QUIRK(ordersOrProformas, "E002");
/// Installations whose new orders take a guide's text in their notes.
NIVAR_QUIRK(orderGuides, "0046");
/// Installations whose orders need a promissory note beyond the associate's available credit.
NIVAR_QUIRK(promissoryNotes, "0379");
/// Installations whose orders carry their currency.
NIVAR_QUIRK(orderCurrency, "K001");
/// Installations whose order net amount is the lines' gross amount.
NIVAR_QUIRK(netIsGross, "0046");
/// Installations that sell only active products.
NIVAR_QUIRK(activeProductsOnly, "E017");
/// Installations whose prices may always be typed over, never below the product's cost.
NIVAR_QUIRK(pricesTypedOver, "0381");
/// Installations whose orders can wait for a deposit, and where only some users keep orders.
NIVAR_QUIRK(depositOrders, "0336");
/// Installations whose exempt clients pay the general rate less their exemption on lightly taxed products.
NIVAR_QUIRK(generalRateExemption, "0118", "0336");
/// Installations where a discount above the category's limit needs the supervisor.
NIVAR_QUIRK(supervisedDiscounts, "0018");
/// Installations whose invoice layout limits the lines of an order.
NIVAR_QUIRK(linesByInvoiceLayout, "E048");
/// Installations whose order lines show their warehouse's name once loaded.
NIVAR_QUIRK(orderLinesShowWarehouse, "0345");
/// Installations with repetitive orders.
NIVAR_QUIRK(repetitiveOrders, "K001");
/// Installations that load orders from a workbook.
NIVAR_QUIRK(ordersFromWorkbooks, "0345");

const Message repeatedLine{"El producto seleccionado ya está incluido en la factura, utilice modificar", Icon::Stop};
const Message noCredit{"No posee disponible.", Icon::Warning, "CONTROL"};

QString lineKey(const OrderLine& line) {
    return line.ccodbodega + '|' + line.cnumproduc + (line.cmaneexist ? QString() : '|' + line.cdescprodu);
}

/// An associate's name as the suite keeps it: three fixed parts of 12, 12 and 18 characters.
QString associateName(const QString& stored) {
    QStringList parts;
    for (const auto& [from, size] : {std::pair{0, 12}, {12, 12}, {24, 18}}) {
        const QString part = stored.mid(from, size);
        QString trimmed = part;
        while (trimmed.endsWith(' '))
            trimmed.chop(1);
        parts << trimmed;
    }
    return parts.join(' ').trimmed();
}

} // namespace

OrderEntry::OrderEntry(Session& session, OrderServices services)
    : session_(session), services_(std::move(services)), lines_(lineKey, repeatedLine) {
    settings_.exemptionColumn = session_.catalogue.fnc_existecampotabla("faencapedi", "cexoneraiv");
    settings_.currency = session_.fnc_eselcliente(orderCurrency) &&
                         session_.catalogue.fnc_existecampotabla("faencapedi", "ccodmoneda") &&
                         session_.catalogue.fnc_existecampotabla("faencapere", "ccodmoneda");
    openLists();

    const std::optional<Row> inventory = session_.db.orSay({"No fue posible cargar los parametros de inventarios"})
                                             .row("select cdecimales from inparametr");
    refuseIf(!inventory, {"No fue posible cargar los parametros de inventarios"});
    rounding_ = inventory->text("cdecimales");

    guides_ = session_.db.orSay(stop("{error}", "Cargar_marcas"))
                  .query("select ccdescguias, ccodiguias from inventguia order by ccodiguias");
    operationTypeRequired_ = session_.db.orSay({"No fue posible consultar la base de datos.", Icon::Warning, "CONTROL"})
                                 .value("select cpidetipop from faparametr")
                                 .yes();
    if (settings_.currency) {
        currencies_ = session_.db.orSay(stop("Se produjo una inconsistencia cargando las monedas.", "Pedidos"))
                          .query("select cdescmoned, ccodmoneda from comoneda order by ccodmoneda");
        refuseIf(currencies_.empty(), stop("No están definidas las monedas.", "Pedidos"));
    }
    kinds_ = Table({"cdescripci", "cestadoped"}, {{"Pedido", "PED"}, {"Proforma", "PRO"}});
    const std::optional<Row> invoicing = session_.db.orSay({"No fue posible cargar los parametros de facturacion"})
                                             .row("select ccreasolic from faparametr");
    refuseIf(!invoicing, {"No fue posible cargar los parametros de facturacion"});
    settings_.ccreasolic = invoicing->yes("ccreasolic");
    settings_.linkedRequests = session_.catalogue.fnc_existecampotabla("fapedisoli", "cnumpedido") &&
                               session_.catalogue.fnc_existeusp("Usp_Upd_Fact_AnularSolicitudCredPedidos_Filter") &&
                               session_.catalogue.fnc_existecampotabla("faencapedi", "ctipodispo");
    const auto yes = [&](const char* column) {
        return session_.catalogue.fnc_existecampotabla("faparametr", column) &&
               session_.db.value(QString("select %1 from faparametr").arg(column)).yes();
    };
    settings_.exemptionLogic = yes("cconecthac") && yes("clogexoner") &&
                               session_.catalogue.fnc_existeusp("USP_SEL_Facturacion_InformExoneraci_Filter");
    pendingOnly_ = session_.fnc_eselcliente(depositOrders);
    if (session_.fnc_eselcliente(depositOrders))
        readRights();
    clear();
}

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

void OrderEntry::openLists() {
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
    if (control == u"cmddeposito")
        return session_.fnc_eselcliente(depositOrders) && header_.cbloqueape == u"1";
    if (control == u"Comando1")
        return session_.fnc_eselcliente(repetitiveOrders);
    if (control == u"Botonprocesa1")
        return session_.fnc_eselcliente(ordersFromWorkbooks);
    return true;
}

bool OrderEntry::enabled(const QString& control) const {
    const bool editing = mode_ != 0;
    static const QStringList header{"cidasociad", "Buscasocio1", "cmdvendor",  "ccodigolin", "cmdDispo",
                                    "cAtencion",  "cTiemEntre",  "ccodformpa", "cProyecto",  "dVigencia",
                                    "cPresupues", "ccodmoneda",  "cnotadocum"};
    static const QStringList lineFields{"ccodbodega", "ncantidad", "cnumproduc", "cmdProducto",
                                        "ndescuento", "nmontodes", "ccodtipcli", "ccodoperac"};
    if (control == u"cmdNuevo" || control == u"cmdModificar")
        return editing || mayEdit_;
    if (control == u"cmdNuevoItem" || control == u"cmdModificaItem")
        return editing;
    if (control == u"cmdBorraItem")
        return editing && !lineOpen() && lines_.selected();
    if (header.contains(control))
        return editing;
    if (control == u"cnombrecli")
        return editing && header_.cidasociad.isEmpty();
    if (control == u"ccodigguia")
        return mode_ == 1;
    if (control == u"cmbestado")
        return editing && (lineOpen() || !header_.cestadoped.isEmpty());
    if (lineFields.contains(control))
        return editing && lineOpen();
    if (control == u"npreciouni")
        return editing && lineOpen() && (line_.cmodipreci || session_.fnc_eselcliente(pricesTypedOver));
    if (control == u"cdescprodu")
        return editing && lineOpen() && !line_.cnumproduc.isEmpty() && !line_.cmaneexist &&
               (!session_.fnc_eselcliente(ordersOrProformas) || lines_.mode() == LineMode::Modify);
    if (control == u"cmdImprimir" || control == u"cmdAnular" || control == u"cmdBuscar" || control == u"cmdSalir")
        return !editing;
    return true;
}

QString OrderEntry::newTooltip() const {
    return mode_ == 0   ? "Agregar nuevo pedido"
           : mode_ == 1 ? "Guardar el nuevo pedido"
                        : "Guardar los cambios hechos al pedido";
}

QString OrderEntry::modifyTooltip() const {
    return mode_ == 0 ? "Modificar el pedido actual" : "Revertir los cambios";
}

void OrderEntry::clear() {
    header_ = OrderHeader{.dfechacrea = session_.workDate(), .dvigencia = QDate::currentDate().addDays(30)};
    if (!creditLines_.empty())
        header_.clineacred = creditLines_.front().text("ccodigolin");
    line_ = OrderLineFields();
    lines_.clear();
    guide_.clear();
    available_ = capacity_ = withoutNote_ = withNote_ = Decimal();
}

bool OrderEntry::nuevo() {
    refuseIf(!enabled("cmdNuevo"), Message());
    if (mode_ == 0) {
        totals();
        clear();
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
    OrderSave save{.header = header_, .lines = lines_.lines(), .settings = settings_, .guide = guide_};
    if (mode_ == 1)
        save.header.cnumpedido.clear();
    SavedOrder saved;
    try {
        saved = salvar(session_, save);
    } catch (const Refusal&) {
        // A register invoiced the order, or another workstation voided it, since it was loaded: the order is shown
        // as it now stands, no longer being modified.
        if (const QString state = mode_ == 2 ? orderState(session_, header_.cnumpedido) : "P"; state != u"P") {
            lines_.cancel();
            if (state.isEmpty())
                clear();
            else
                cargar_pedido(header_.cnumpedido);
            mode_ = 0;
            guide_.clear();
        }
        throw;
    }
    header_.cnumpedido = saved.cnumpedido;
    header_.cnumsolici = saved.cnumsolici;
    header_.dvigencia = saved.dvigencia;
    mode_ = 0;
    session_.user.notice("Pedido salvado satisfactoriamente...");
    return true;
}

void OrderEntry::validar() {
    refuseIf(session_.fnc_eselcliente(ordersOrProformas) && header_.ccodvendor.isEmpty(),
             {"Debe definir un vendedor para continuar.", Icon::Warning, "fafpPedido.Validar"});
    refuseIf(header_.nmontotota.isZero() || lines_.empty(), {"No se ha incluido ningún producto en el pedido"});
    refuseIf(header_.cnombrecli.trimmed().isEmpty(), {"No se ha definido el nombre del cliente"}, "cnombrecli");
    refuseIf(header_.ccodtipcli.isEmpty(), {"No se ha definido el tipo de cliente"}, "ccodtipcli");
    if (session_.fnc_eselcliente(promissoryNotes) && !header_.cidasociad.isEmpty() &&
        header_.nmontotota > withoutNote_) {
        const Answer signedNote = session_.user.ask(
            {{"¿El asociado ya firmó el pagaré?", Icon::Question, "Mensaje del sistema"}, Answer::Yes});
        refuseIf(signedNote != Answer::Yes, Message());
    }
}

void OrderEntry::modificar() {
    refuseIf(!enabled("cmdModificar"), Message());
    if (mode_ == 0) {
        refuseIf(header_.cnumpedido.isEmpty(), stop("Debe seleccionar el pedido a modificar"));
        refuseIf(header_.cstatdocum != u"P", stop("El estado del documento no permite modificarlo"));
        startModification(session_, header_.cnumpedido, header_.cnumsolici, settings_.ccreasolic);
        mode_ = 2;
        guide_.clear();
        // The client's exemption as it stands now.
        if (settings_.exemptionLogic && !header_.cidasociad.isEmpty())
            enterClient(header_.cidasociad);
        return;
    }
    lines_.cancel();
    if (mode_ == 1) {
        clear();
        mode_ = 0;
        return;
    }
    const QString number = header_.cnumpedido;
    cargar_pedido(number);
    if (settings_.ccreasolic)
        revertModification(session_, number, header_.cnumsolici);
    mode_ = 0;
    guide_.clear();
}

bool OrderEntry::anular() {
    refuseIf(header_.cnumpedido.isEmpty(), stop("Debe seleccionar el pedido que desea anular"));
    refuseIf(header_.cstatdocum != u"P", stop("El estado del documento no permite anularlo"));
    if (session_.user.ask({{"¿Realmente desea anular el pedido seleccionado?", Icon::Question}, Answer::No}) !=
        Answer::Yes)
        return false;
    nivar::anular(session_, header_, settings_);
    header_.cstatdocum = "A";
    session_.user.tell({"El pedido fue anulado satisfactoriamente", Icon::Information});
    return true;
}

void OrderEntry::cargar_pedido(const QString& cnumpedido) {
    const std::optional<StoredOrder> stored = readStoredOrder(session_.db, cnumpedido);
    refuseIf(!stored, stop("No existe el pedido seleccionado"));
    const Row& row = stored->header;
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
    exemptPercent_ = Decimal();
    lines_.clear();
    if (settings_.exemptionLogic && header_.exonerated && !met_infoexone(header_.cidasociad)) {
        header_.cidasociad.clear();
        header_.cnombrecli.clear();
        return;
    }
    const bool concatenates =
        session_.fnc_eselcliente(ordersOrProformas) && session_.db.value("select cprodconca from faparametr").yes();
    // A web-cart order's lines take the products' present taxes, and are refreshed once in the database too.
    const bool webCart =
        settings_.exemptionLogic && session_.fnc_eselcliente(depositOrders) &&
        session_.db.value("select Fun_ValidarPedidoCarritoCompras(:n)", {{"n", header_.cnumpedido}}).text() == u"S";
    const bool presentTax = webCart || (!settings_.exemptionLogic && session_.fnc_eselcliente(pricesTypedOver));
    if (webCart && session_.catalogue.hasTable("fapediactu") &&
        !session_.db.exists("select 1 from fapediactu where cnumpedido = :n and cactualiza = 'S'",
                            {{"n", header_.cnumpedido}})) {
        session_.db.run("update fadetapedi d set nimpuestos = p.nimpuestos from inproducto p "
                        "where p.cnumproduc = d.cnumproduc and d.cnumpedido = :n",
                        {{"n", header_.cnumpedido}});
        session_.db.insert("fapediactu", {{"cnumpedido", header_.cnumpedido}, {"cactualiza", "S"}});
    }
    std::vector<OrderLine> lines;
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
            line.cdescprodu = stored.text("cmarcaprod").trimmed() + "-" + stored.text("cmodelopro").trimmed() + "-" +
                              stored.text("cnomproduc").trimmed();
        }
        if (presentTax)
            line.nimpuestos = stored.number("nimpuestosprod");
        if (header_.exonerated && !settings_.exemptionLogic)
            line.nimpuestos = 0;
        if (!session_.fnc_eselcliente(orderLinesShowWarehouse))
            line.cdesbodega.clear();
        lines.push_back(line);
    }
    lines_.replace(lines);
    line_ = OrderLineFields();
    if (!lines_.empty())
        selectLine(0);
    withoutNote_ = withNote_ = Decimal();
    if (session_.fnc_eselcliente(promissoryNotes) && !header_.cidasociad.isEmpty())
        computeNoteAvailabilities();
    if (settings_.ccreasolic) {
        computeAvailability();
        // The order's own request holds its amount already.
        available_ += header_.nmontotota;
    }
}

void OrderEntry::enterClient(const QString& typed) {
    header_.cidasociad = typed.trimmed();
    header_.exonerated = false;
    exemptPercent_ = Decimal();
    if (header_.cidasociad.isEmpty()) {
        withoutNote_ = withNote_ = Decimal();
        return;
    }
    const QString id = header_.cidasociad;
    std::optional<Row> parameters;
    tolerate(session_, [&] { parameters = session_.db.row("select cemitemoro, cvalidalet from faparametr"); });
    if (parameters && parameters->yes("cvalidalet")) {
        // A client who has handed in neither a bill of exchange nor an exception is made inactive.
        tolerate(session_, [&] {
            const std::optional<Row> file =
                session_.db.row("select ctraedolc, ctraexcep from ccexpedien where cidcliente = :c", {{"c", id}});
            if (!file || file->yes("ctraedolc") || file->yes("ctraexcep"))
                return;
            const std::optional<Row> client =
                session_.db.row("select dfechainic, cinactivo from ccclientes where cidcliente = :c", {{"c", id}});
            if (!client)
                return;
            if (client->date("dfechainic").isValid() && client->date("dfechainic").daysTo(session_.workDate()) > 15) {
                session_.user.tell({"Se le informa que el cliente '" + id +
                                        "' no ha entregado la letra de cambio\ny no tiene excepción alguna para no "
                                        "presentarlo",
                                    Icon::Information, "Informando..."});
            }
            if (client->text("cinactivo") != u"S") {
                session_.db.run("update ccclientes set cinactivo = 'S', dfechaboq = :day where cidcliente = :c",
                                {{"day", QDateTime(session_.workDate(), QTime())}, {"c", id}});
            }
        });
    }
    if (parameters && parameters->yes("cemitemoro")) {
        tolerate(session_, [&] {
            const bool overdue =
                session_.db.exists("select 1 from cccreditos c join cclineas l on l.cidlinea = c.cidlinea "
                                   "join ccclientes k on k.cidcliente = c.cidcliente "
                                   "where c.cidcliente = :c and c.nsaldoactu > 0 and k.cnobloquea = 'N' "
                                   "and exists (select 1 from ccfrecuenc f where f.cfrecupago = c.cfrecupago) "
                                   "and c.dfechafina < current_date - l.ndiasmoros",
                                   {{"c", id}});
            if (overdue) {
                session_.user.tell({"Se le informa que el cliente '" + id + "' está moroso...", Icon::Information,
                                    "Informando Estatus del Cliente"});
            }
            session_.db.run("update ccclientes set cestamoro = :flag where cidcliente = :c",
                            {{"flag", overdue ? "S" : "N"}, {"c", id}});
        });
    }

    bool associate = false;
    const Value name = session_.db.value("select cnombreaso from asmaestras where cidasociad = :c", {{"c", id}});
    if (!name.isNull()) {
        header_.cnombrecli = associateName(name.text());
        associate = true;
    }
    const std::optional<Row> client =
        session_.db.row("select cdecliente, ccontacto, cexoneraiv from ccclientes where cidcliente = :c", {{"c", id}});
    if (client) {
        header_.cnombrecli = client->text("cdecliente");
        header_.catencion = client->text("ccontacto").left(30);
        header_.exonerated = client->yes("cexoneraiv");
        if (settings_.exemptionLogic && header_.exonerated && !met_infoexone(id)) {
            header_.cidasociad.clear();
            header_.cnombrecli.clear();
            header_.exonerated = false;
            return;
        }
    }
    if (session_.fnc_eselcliente(promissoryNotes)) {
        refuseIf(!associate, {"El código digitado no corresponde a un asociado."}, "cidasociad");
        computeNoteAvailabilities();
    }
}

bool OrderEntry::met_infoexone(const QString& client) {
    Table answer;
    const std::optional<DbError> failed = session_.db.attempt([&] {
        answer = session_.db.call("USP_SEL_Facturacion_InformExoneraci_Filter",
                                  {client, QString("C"), QString(), QString(), QString(), 0, QString("N")});
    });
    if (failed) {
        session_.user.tell(stop("Inconsistencia al consultar la información de exoneración de impuestos del cliente."));
        return false;
    }
    if (!answer.empty() && answer.has("cmensainco") && !answer.front().text("cmensainco").trimmed().isEmpty()) {
        session_.user.tell(stop(answer.front().text("cmensainco").trimmed()));
        return false;
    }
    exemptPercent_ = answer.empty() ? Decimal() : answer.front().number("impuexone");
    return true;
}

Decimal OrderEntry::exemptTax(Decimal tax) const {
    if (!header_.exonerated)
        return tax;
    if (!settings_.exemptionLogic)
        return 0;
    if (tax >= exemptPercent_)
        return tax - exemptPercent_;
    if (session_.fnc_eselcliente(generalRateExemption) && tax > 0)
        return 13 - exemptPercent_;
    return 0;
}

bool OrderEntry::applyDeposit() {
    if (session_.user.ask(
            {{"Esta seguro que desea aplicar el depósito a este pedido?", Icon::Question, "Mensaje del Sistema"},
             Answer::No}) != Answer::Yes)
        return false;
    session_.db.orSay(stop("{error}"))
        .run("update faencapedi set cbloqueape = '2' where cnumpedido = :n", {{"n", header_.cnumpedido}});
    header_.cbloqueape = "2";
    session_.user.tell({"Depósito aplicado correctamente.", Icon::Information, "Mensaje Sistema"});
    return true;
}

void OrderEntry::computeNoteAvailabilities() {
    const Statements db =
        session_.db.orSay(stop("Inconsistencia consultando el disponible del asociado.", "Mensaje del sistema"));
    const auto available = [&](const char* line) {
        const Table answer = db.call("USP_Sel_DisponibleCredito_Filter", {header_.cidasociad, QString(line)});
        return answer.empty() ? Decimal() : answer.front().number("ndispo");
    };
    withoutNote_ = available("0000000001");
    withNote_ = available("0000000012");
}

void OrderEntry::enterNotes(const QString& notes) {
    QString text = notes;
    text.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
    for (const QChar dropped : QStringLiteral("'\"´{}¨-.;,¬|°!¡&/()?"))
        text.remove(dropped);
    header_.cnotadocum = text.left(500);
}

void OrderEntry::chooseCreditLine(const QString& code) {
    if (code != header_.clineacred)
        available_ = Decimal();
    header_.clineacred = code;
}

void OrderEntry::computeAvailability() {
    available_ = capacity_ = Decimal();
    if (!header_.clineacred.isEmpty() && !header_.cidasociad.isEmpty()) {
        session_.user.notice("Calculando disponible de crédito...");
        if (session_.onOlderSuite()) {
            available_ = getdisp50(session_, header_.clineacred, header_.cidasociad);
        } else {
            const bool global =
                settings_.ccreasolic &&
                session_.db
                    .value("select cdiscreglo from crcodlinea where ccodigolin = :l", {{"l", header_.clineacred}})
                    .yes();
            const std::optional<CreditFigure> figure = getdisp(session_, header_.clineacred, header_.cidasociad);
            if (figure && figure->availability) {
                const Availability& result = *figure->availability;
                const AvailabilityRow* row = result.first(global ? AvailabilityKind::Global : AvailabilityKind::Line);
                if (!row && !result.rows.empty())
                    row = &result.rows.front();
                if (row) {
                    available_ = row->ndispo;
                    capacity_ = row->ncapaci;
                }
            }
        }
        session_.user.notice({});
    }
    if (settings_.ccreasolic)
        available_ -= header_.nmontotota;
}

void OrderEntry::enterValidity(QDate date) {
    header_.dvigencia = date;
    if (date.isValid() && header_.dfechacrea > date)
        session_.user.tell(stop("La fecha de vigencia debe ser mayor a la fecha del documento"));
}

void OrderEntry::choosePriceList(const QString& code) {
    header_.ccodtipcli = code;
    if (lineOpen() && !line_.cnumproduc.isEmpty())
        loadProduct();
}

void OrderEntry::chooseGuide(const QString& code) {
    const Row* row = guides_.find("ccodiguias", code);
    guide_ = row ? row->text("ccdescguias") : QString();
}

void OrderEntry::nuevoItem() {
    if (!lineOpen()) {
        line_ = OrderLineFields();
        tolerate(session_, [&] {
            if (session_.db.value("select cutibodped from faparametr").yes())
                return;
            line_.ccodbodega = session_.db.value("select ccodbodega from cpparametr").text();
        });
        lines_.startNew();
        return;
    }
    validarItem();
    salvarItem();
}

void OrderEntry::validarItem() {
    OrderLine probe{.cnumproduc = line_.cnumproduc,
                    .ccodbodega = line_.ccodbodega,
                    .cdescprodu = line_.cdescprodu,
                    .cmaneexist = line_.cmaneexist};
    if (const std::optional<qsizetype> holder = lines_.repeated(lineKey(probe)); holder && lineMode() == LineMode::New)
        throw Refusal(repeatedLine);
    if (session_.fnc_eselcliente(ordersOrProformas) && lines_.lines().size() >= 12 && lineMode() == LineMode::New) {
        const Answer more = session_.user.ask({{"Ha sobrepasado el número de artículos por pedido, desea continuar?",
                                                Icon::Question, "fafPedido.Validar_Item"},
                                               Answer::No});
        refuseIf(more != Answer::Yes, Message());
    }
    if (session_.fnc_eselcliente(linesByInvoiceLayout)) {
        const Value layout = session_.db.orSay(stop("No existe formato de factura."))
                                 .value("select creporte from faencimpre where cformacons = 'G' order by cconsforma");
        const QString name = layout.text().section('.', 0, 0).toUpper();
        const qsizetype present = qsizetype(lines_.lines().size());
        refuseIf((name == u"FACTUGRAF_ZELU1" && present >= 14) || (name == u"FACTUGRAF_ZELU2" && present >= 26),
                 {"No puede facturar más artículos", Icon::Information});
    }
    refuseIf(line_.cmaneexist && line_.ccodbodega.isEmpty(), {"Debe seleccionar una bodega"}, "ccodbodega");
    refuseIf(line_.cnumproduc.isEmpty(), {"Debe seleccionar un producto"}, "cnumproduc");
    refuseIf(line_.ncantidad <= 0, {"La cantidad de producto es incorrecta"}, "ncantidad");
    refuseIf(line_.npreciouni <= 0, {"El precio del producto debe ser mayor que cero"}, "cnumproduc");
    refuseIf(operationTypeRequired_ && line_.ccodoperac == u"00",
             {"Debe eligir el tipo de operación para el producto.", Icon::Warning, "CONTROL"}, "ccodoperac");
    if (settings_.ccreasolic) {
        // The line's total must fit, less what the line held before when it is changed.
        Decimal held;
        if (lineMode() == LineMode::Modify && lines_.selectedLine())
            held = lines_.selectedLine()->npreciotot;
        refuseIf(available_ + held < line_.npreciotot, noCredit);
    }
}

void OrderEntry::salvarItem() {
    QString centre;
    if (!line_.ccodbodega.isEmpty()) {
        centre = session_.db.value("select ccodcentro from inbodegas where ccodbodega = :b", {{"b", line_.ccodbodega}})
                     .text();
    }
    const Row* warehouse = warehouses_.find("ccodbodega", line_.ccodbodega);
    lines_.save({.cnumproduc = line_.cnumproduc,
                 .ccodbodega = line_.ccodbodega,
                 .cdesbodega = warehouse ? warehouse->text("cdesbodega") : QString("NO APLICA"),
                 .cunimedida = line_.cunimedida,
                 .cdescprodu = line_.cdescprodu,
                 .ncantidad = line_.ncantidad,
                 .npreciouni = line_.npreciouni,
                 .ndescuento = line_.ndescuento,
                 .nmontodesc = line_.nmontodes,
                 .nmtoimpues = line_.nmtoimpues,
                 .npreciotot = line_.npreciotot,
                 .nmontocost = line_.npreciocos,
                 .nimpuestos = line_.nimpuestos,
                 .nporcexone = settings_.exemptionLogic ? exemptPercent_ : Decimal(),
                 .cmaneexist = line_.cmaneexist,
                 .ccodoperac = line_.ccodoperac,
                 .ccodcentro = centre});
    lines_.select(0);
    totals();
    if (settings_.ccreasolic)
        computeAvailability();
}

void OrderEntry::modificarItem() {
    if (lineOpen()) {
        lines_.cancel();
        if (lines_.selected())
            selectLine(*lines_.selected());
        return;
    }
    lines_.startModify();
}

bool OrderEntry::borrarItem() {
    if (!lines_.selected())
        return false;
    if (session_.user.ask({{"¿Desea eliminar el producto actual?", Icon::Question}, Answer::Yes}) != Answer::Yes)
        return false;
    const std::optional<OrderLine> removed = lines_.remove();
    if (removed && settings_.ccreasolic)
        available_ += removed->npreciotot;
    totals();
    if (lines_.selected())
        selectLine(*lines_.selected());
    return true;
}

void OrderEntry::selectLine(qsizetype row) {
    if (lineOpen())
        return;
    lines_.select(row);
    const OrderLine* line = lines_.selectedLine();
    if (!line)
        return;
    const QString operation = line_.ccodoperac;
    line_ = OrderLineFields{.cnumproduc = line->cnumproduc,
                            .cdescprodu = line->cdescprodu,
                            .cunimedida = line->cunimedida,
                            .ccodbodega = line->ccodbodega,
                            .ccodoperac = operation,
                            .ncantidad = line->ncantidad,
                            .npreciouni = line->npreciouni,
                            .ndescuento = line->ndescuento,
                            .nmontodes = line->nmontodesc,
                            .npreciotot = line->npreciotot,
                            .nimpuestos = line->nimpuestos,
                            .nmtoimpues = line->nmtoimpues,
                            .npreciocos = line->nmontocost,
                            .cmaneexist = line->cmaneexist};
    if (session_.db.attempt([&] { line_.operationTypes = operationTypes(session_.db, line->cnumproduc); }))
        return;
    line_.ccodoperac = line->ccodoperac;
}

void OrderEntry::enterQuantity(Decimal quantity) {
    if (quantity <= 0) {
        session_.user.notice("Cantidad incorrecta");
        quantity = 1;
    }
    line_.ncantidad = quantity;
    lineTotal();
    totals();
}

void OrderEntry::enterProduct(const QString& typed) {
    const QString code = typed.trimmed();
    if (code.isEmpty()) {
        line_.cnumproduc.clear();
        return;
    }
    line_.cnumproduc = code.rightJustified(15, '0');
    try {
        loadProduct();
    } catch (...) {
        line_.cnumproduc.clear();
        throw;
    }
    lineTotal();
    totals();
}

void OrderEntry::loadProduct() {
    QString condition;
    if (session_.fnc_eselcliente(activeProductsOnly))
        condition = " and p.cprodinact = 'N'";
    const std::optional<Row> product =
        session_.db.orSay(stop("{error}"))
            .row("select p.cnumproduc, p.cnomproduc, p.cunimedida, p.npreciouni, p.cprecbarra, p.cmaneexist, "
                 "p.nimpuestos, p.ctipvaluac, p.cmarcaprod, p.cmodelopro, p.cmodipreci, p.ccodmoneda "
                 "from inproducto p where p.cnumproduc = :p" +
                     condition,
                 {{"p", line_.cnumproduc}});
    refuseIf(!product, stop("El producto seleccionado no existe"), "cnumproduc");
    Decimal cost = product->number("npreciouni");
    if (product->text("ctipvaluac") != u"P") {
        const Decimal total = getcosto(
            session_,
            StockMove{.product = line_.cnumproduc, .quantity = line_.ncantidad, .warehouse = line_.ccodbodega});
        refuseIf(total <= 0, stop("No fue posible obtener el precio de costo del producto seleccionado"), "cnumproduc");
        cost = total / line_.ncantidad;
    }
    const bool concatenates =
        session_.fnc_eselcliente(ordersOrProformas) && session_.db.value("select cprodconca from faparametr").yes();
    if (lineMode() != LineMode::Modify || line_.cdescprodu.isEmpty()) {
        line_.cdescprodu = concatenates
                               ? product->text("cmarcaprod").trimmed() + "-" + product->text("cmodelopro").trimmed() +
                                     "-" + product->text("cnomproduc").trimmed()
                               : product->text("cnomproduc");
    }
    const std::optional<Row> consolidation =
        session_.fnc_eselcliente(ordersOrProformas)
            ? session_.db.orSay(stop("{error}")).row("select cconsolida, cbasedatos from faparametr")
            : std::nullopt;
    if (consolidation && consolidation->yes("cconsolida") && !consolidation->text("cbasedatos").isEmpty()) {
        // A branch sells from the principal's warehouse.
        line_.nexistenci = product->yes("cmaneexist") ? existencia2(session_, "0001", line_.cnumproduc) : Decimal();
        if (product->yes("cmaneexist") && line_.nexistenci.isZero()) {
            session_.user.tell({"Este producto no cuenta con las existencias requeridas en este pedido, \n"
                                "favor validar el inventario antes de guardar en firme"});
        }
    } else {
        line_.nexistenci =
            line_.ccodbodega.isEmpty() ? Decimal() : existencia(session_, line_.ccodbodega, line_.cnumproduc);
    }
    line_.cunimedida = product->text("cunimedida");
    line_.npreciouni =
        precioventa(session_, line_.cnumproduc, header_.ccodtipcli, cost, product->text("ccodmoneda")).rounded(4);
    line_.cmodipreci = product->yes("cmodipreci");
    line_.nimpuestos = exemptTax(product->number("nimpuestos"));
    productPrice_ = product->number("npreciouni");
    line_.npreciocos = cost;
    line_.cmaneexist = product->yes("cmaneexist");

    line_.operationTypes = operationTypes(
        session_.db.orSay({"No fue posible consultar los tipos de operaciones.", Icon::Warning, "CONTROL"}),
        line_.cnumproduc);
    refuseIf(line_.operationTypes.size() <= 1 && operationTypeRequired_,
             {"Este producto no tiene definido tipos de operación, por lo que no puede ser incluido en el pedido.",
              Icon::Warning, "CONTROL"},
             "cnumproduc");
    line_.ccodoperac = line_.operationTypes.empty() ? QString("00") : line_.operationTypes.front().text("ccodoperac");
    lineTotal();
}

void OrderEntry::chooseWarehouse(const QString& code) {
    line_.ccodbodega = code;
    if (!line_.cnumproduc.isEmpty())
        loadProduct();
}

void OrderEntry::enterPrice(Decimal price) {
    if (price < 0) {
        session_.user.notice("Precio incorrecto");
        price = 0;
    }
    if (session_.fnc_eselcliente(pricesTypedOver) && price < productPrice_) {
        throw Refusal(Message{"Precio Unitario no puede ser menor al precio de costo", Icon::Warning, "Validación ..."})
            .at("npreciouni");
    }
    line_.npreciouni = price;
    lineTotal();
    totals();
}

void OrderEntry::enterDiscountPercent(Decimal percent) {
    if (percent < 0 || percent >= 100) {
        session_.user.notice("Descuento incorrecto");
        percent = 0;
    }
    if (session_.fnc_eselcliente(supervisedDiscounts) && percent > 0) {
        QString supervisor;
        explaining(stop("No fue posible consultar usuario supervisor.\n{error}"), [&] {
            const Value stored = session_.db.value("select cusuasuper from facajas order by ccodigocaj");
            supervisor = stored.isNull() ? session_.vpbc_codusuario : stored.text();
        });
        if (!supervisor.isEmpty() && !line_.cnumproduc.isEmpty()) {
            const std::optional<Row> category =
                session_.db
                    .orSay({"No fue posible consultar las tablas de productos y categorías.\n{error}", Icon::Stop,
                            "ndescuento.valid"})
                    .row("select c.nporcdescu from inproducto p join incateprod c on c.ccateprodu = p.ccateprodu "
                         "where p.cnumproduc = :p",
                         {{"p", line_.cnumproduc}});
            refuseIf(!category, {"No está definida la categoría del producto", Icon::Warning, "ndescuento.valid"},
                     "ndescuento");
            const Decimal limit = category->number("nporcdescu");
            if (limit > 0 && percent > limit && !services_.fafpususup(supervisor)) {
                session_.user.notice("No se puede realizar ese descuento");
                throw Refusal().at("ndescuento");
            }
        }
    }
    line_.ndescuento = percent;
    lineTotal();
    totals();
}

void OrderEntry::enterDiscountAmount(Decimal amount) {
    if (amount < 0) {
        session_.user.notice("Descuento incorrecto");
        amount = 0;
    }
    line_.nmontodes = amount;
    lineTotal(true);
    if (line_.ndescuento < 0 || line_.ndescuento >= 100) {
        line_.ndescuento = 0;
        lineTotal();
    }
    totals();
}

void OrderEntry::lineTotal(bool amountTyped) {
    LineTerms terms{.quantity = line_.ncantidad,
                    .price = line_.npreciouni,
                    .discountPercent = line_.ndescuento,
                    .taxPercent = line_.nimpuestos};
    if (amountTyped)
        terms.discountAmount = line_.nmontodes;
    const LineAmounts amounts =
        total_linea(terms, {.mode = rounding_, .installation = session_.installation(), .percentDecimals = 2});
    line_.ndescuento = amounts.discountPercent;
    line_.nmontodes = amounts.discount;
    line_.nmtoimpues = amounts.tax;
    line_.npreciotot = amounts.total;
}

void OrderEntry::totals() {
    Decimal discount, tax, total, gross;
    for (const OrderLine& line : lines_.lines()) {
        discount += line.nmontodesc;
        tax += line.nmtoimpues;
        total += line.npreciotot;
        gross += line.ncantidad * line.npreciouni;
    }
    header_.nmontodesc = discount;
    header_.nmontoimpu = tax;
    header_.nmontotota = total;
    header_.nmontoneto = session_.fnc_eselcliente(netIsGross) ? gross : total - tax;
}

} // namespace nivar
